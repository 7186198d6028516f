#ifndef STORETESTSUPPORT_H
#define STORETESTSUPPORT_H

// A fresh data directory per test, with the project list and, on request, a
// loaded project; and direct looks into the database files beside the store.

#include "store/datadir.h"
#include "store/stores.h"

#include "halvex_store.h"
#include "rawsql.h"
#include "temporaryproject.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace storetest {

using testsupport::runSql;

// The names of the tables in file, sorted; sqlite's own tables left out.
inline QStringList tablesIn(const QString &file)
{
    QList<QVariantList> rows;
    runSql(file,
           {QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' "
                           "order by name")},
           &rows);
    QStringList names;
    for (const QVariantList &row : rows)
        names << row.value(0).toString();
    return names;
}

inline bool hasTable(const QString &file, const QString &table)
{
    return tablesIn(file).contains(table);
}

// Makes file a database SQLite may only read: a write version above 2 in its
// header (byte 18) tells SQLite to open it read-only. Unlike the file's
// mode bits, this holds for a test running as root too.
inline bool markReadOnly(const QString &file)
{
    QFile db(file);
    if (!db.open(QIODevice::ReadWrite) || !db.seek(18))
        return false;
    const char version = 3;
    return db.write(&version, 1) == 1;
}

// True when a connection of its own can take the file's exclusive lock at
// once: no other connection holds a shared lock or a transaction on it.
inline bool exclusiveLockFree(const QString &file)
{
    const QString name = QStringLiteral("store_test_lock");
    bool free = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery query(db);
            free = query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            query.exec(QStringLiteral("COMMIT"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return free;
}

// One record asked for through a list's malloc, fill and free functions;
// the fill function's answer returned.
template <typename Record, typename Malloc, typename Fill, typename Release>
qint64 fillOne(Malloc malloc, Fill fill, Release release)
{
    Record *records = malloc(1);
    const int result = fill(records, 1);
    release(records, 1);
    return result;
}

// startEmpty, startProject, stop and the paths come from the shared fixture.
class Fixture : public testsupport::TemporaryProject
{
public:
    // A data directory no file can be created in: a path below a plain file.
    bool startUnopenable()
    {
        if (!makeDirectory())
            return false;
        QFile blocker(path(QStringLiteral("blocker")));
        if (!blocker.open(QIODevice::WriteOnly))
            return false;
        blocker.close();
        halvex::store::setDataDirectoryForTesting(path(QStringLiteral("blocker/data")));
        return MatrixDbInitial() == 0 && MatrixDbReload(1) == 0;
    }
};

} // namespace storetest

#endif // STORETESTSUPPORT_H
