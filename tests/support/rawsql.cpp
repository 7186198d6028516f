/*
 * Opens a connection for one call, runs the statements in turn until one fails, and removes the
 * connection again. Its name is fixed, so two calls must not overlap.
 */
#include "rawsql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace testsupport {

bool runSql(const QString &file, const QStringList &statements, QList<QVariantList> *rows)
{
    const QString name = QStringLiteral("testsupport_raw_sql");
    bool ok = true;
    {
        // Both db and the queries must be gone before removeDatabase, which warns about a
        // connection still in use; the inner block ends them.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open();
        for (const QString &statement : statements) {
            if (!ok)
                break;
            QSqlQuery query(db);
            ok = query.exec(statement);
            while (ok && rows && query.next()) {
                QVariantList row;
                for (int i = 0; i < query.record().count(); ++i)
                    row << query.value(i);
                rows->append(row);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace testsupport
