// Helper of tst_mtxcheck: changes a project file from a process of its own.
//   project_sql <database file> <statement>...
// Runs the statements in order on one connection; exits 1 at the first that fails.

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(args.at(1));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return 1;
    for (int i = 2; i < args.size(); ++i) {
        QSqlQuery query(db);
        if (!query.exec(args.at(i))) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(args.at(i)), qPrintable(query.lastError().text()));
            return 1;
        }
    }
    return 0;
}
