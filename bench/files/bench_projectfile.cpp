// A whole project out to its JSON document and back in as a new project,
// against copying the project's database file, in the same run.
//
//   bench_projectfile [--quick]
//
// Project: 3,000 common nodes (100 zones of 30), 27 super nodes x 32 keys x 10
// members, 300 sets, 1,000 static rules of 10 members, 100 matrices. Each step
// runs five times (once with --quick) and the median is taken. Prints the
// times and the ratios to the file copy; the aim is at most 10x.

#include "store/datadir.h"
#include "store/stores.h"

#include "halvex_files.h"
#include "halvex_store.h"
#include "largesite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<bool(int)> &step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!step(i)) {
            std::fprintf(stderr, "step failed\n");
            std::exit(1);
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = app.arguments().contains(QStringLiteral("--quick")) ? 1 : 5;
    QTemporaryDir dir;
    halvex::store::setDataDirectoryForTesting(dir.path());

    const largesite::Shape shape = largesite::overCapacity();
    QString error;
    if (!largesite::writeSite(dir.path(), QStringLiteral("bench"), shape, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    MatrixDbInitial();
    const QString source = halvex::store::projectFilePath(1);
    const QString document = dir.filePath(QStringLiteral("project.json"));

    const double copy = medianMs(runs, [&](int i) {
        return QFile::copy(source, dir.filePath(QStringLiteral("copy_%1.db").arg(i)));
    });
    const double exported = medianMs(runs, [&](int) { return MatrixDbProjectExport(1, document, &error) == 0; });
    const double imported = medianMs(runs, [&](int i) {
        return MatrixDbProjectImport(document, unsigned(i + 2), QString(), &error) == 0;
    });

    std::printf("project file %lld bytes, document %lld bytes\n", QFile(source).size(), QFile(document).size());
    std::printf("copy of the project file  %8.1f ms\n", copy);
    std::printf("export to JSON            %8.1f ms  %5.1fx the copy\n", exported, exported / copy);
    std::printf("import as a new project   %8.1f ms  %5.1fx the copy\n", imported, imported / copy);
    std::printf("export + import           %8.1f ms  %5.1fx the copy (aim: at most 10x)\n", exported + imported,
                (exported + imported) / copy);
    halvex::store::releaseAllStores();
    return 0;
}
