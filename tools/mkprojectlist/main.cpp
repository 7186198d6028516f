// mkprojectlist <file>: creates the empty project list database at <file>
// unless a file of that name exists already, which is then left untouched.

#include "store/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

bool createList(const QString &path)
{
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("project_list"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            created = query.exec(QLatin1String(halvex::store::schema::projectListTable));
            if (!created)
                QTextStream(stderr) << query.lastError().text() << '\n';
        } else {
            QTextStream(stderr) << db.lastError().text() << '\n';
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("project_list"));
    return created;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: mkprojectlist <file>\n";
        return 2;
    }
    const QString target = arguments.at(1);
    if (QFileInfo::exists(target))
        return 0;
    // Built under a temporary name and renamed, so that an interrupted build
    // never leaves a half-made list where the program looks for it.
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!createList(partial) || !QFile::rename(partial, target)) {
        QFile::remove(partial);
        QTextStream(stderr) << "mkprojectlist: cannot create " << target << '\n';
        return 1;
    }
    return 0;
}
