// corvane-largesite [--over-capacity] <directory | file.db>: writes the
// large-site sample project. Given a directory (existing, without a project
// list), it writes the project list "MatrixMs.db" with the project "大型站点"
// (id 1) and its file "matrix_system_1.db", ready for the program; given a
// path ending in ".db", it writes only the project file there. By default the
// site is one the matrices can receive; --over-capacity writes the site whose
// super node records and channel list no frame can carry.

#include "largesite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const bool over = args.removeAll(QStringLiteral("--over-capacity")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: corvane-largesite [--over-capacity] <directory | file.db>\n";
        return 2;
    }
    const QString target = args.first();
    QString error;
    QElapsedTimer timer;
    timer.start();
    const largesite::Shape shape = over ? largesite::overCapacity() : largesite::Shape();
    const bool written = target.endsWith(QLatin1String(".db"))
        ? largesite::writeProject(target, shape, &error)
        : largesite::writeSite(target, QStringLiteral("大型站点"), shape, &error);
    if (!written) {
        err << "corvane-largesite: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "wrote " << target << " in " << timer.elapsed() << " ms\n";
    return 0;
}
