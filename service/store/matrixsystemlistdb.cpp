#include "matrixsystemlistdb.h"

#include "datadir.h"
#include "events/eventlog.h"
#include "recordarrays.h"
#include "schema.h"
#include "stores.h"

#include "halvex_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace halvex::store;

namespace {

const QString idParameter = QStringLiteral(":id");
const QString nameParameter = QStringLiteral(":name");

// Creates (or completes) the project database with its fixed tables, on a
// connection that lives only for this call so the new file is not held open.
// The tables go in together: a file with only some of them would load as a
// project that fails every statement on the others.
bool createProjectDatabase(const QString &filePath)
{
    // This connection is not one of the store's, so the store's reads of the
    // file must not hold it while it writes.
    endReadTransactions();
    bool complete = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(filePath);
        if (db.open()) {
            QSqlQuery query(db);
            complete = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
            for (const char *statement : schema::fixedTables)
                complete = complete && query.exec(QLatin1String(statement));
            complete = complete && query.exec(QStringLiteral("COMMIT"));
            if (!complete)
                query.exec(QStringLiteral("ROLLBACK"));
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return complete;
}

// Removes what a failed creation left of a project file that was not there
// before: the file SQLite made when it opened it, and its journal.
void removeCreatedFile(const QString &filePath)
{
    QFile::remove(filePath + QStringLiteral("-journal"));
    QFile::remove(filePath);
}

// The check runs on a read-only connection of its own, which neither creates
// a missing file nor writes a journal into a damaged one.
int checkProjectDatabase(const QString &filePath)
{
    if (!QFileInfo(filePath).isFile())
        return StoreOpenFailed;
    const QString name = QStringLiteral("matrix_system_check_db");
    int result = StoreStatementFailed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            const bool sound = query.exec(QStringLiteral("PRAGMA quick_check")) && query.next()
                && query.value(0).toString() == QLatin1String("ok");
            query.finish();
            int tables = 0;
            if (sound && query.exec(QStringLiteral("select name from sqlite_master where type='table'"))) {
                QSet<QString> present;
                while (query.next())
                    present.insert(query.value(0).toString());
                for (const char *table : schema::fixedTableNames)
                    tables += present.contains(QLatin1String(table)) ? 1 : 0;
            }
            query.finish();
            if (sound && tables == schema::fixedTableCount)
                result = StoreOk;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

QMatrixSystemListDB::QMatrixSystemListDB()
    : m_connection(QStringLiteral("matrix_system_list_db"), dataFilePath(QStringLiteral("MatrixMs.db")),
                   StoreConnection::Opening::EachOperation)
{
}

// The row is only committed once its database is complete, so that a project
// that cannot be created (a full disk, a file in the way) leaves neither a
// tile that opens nothing nor a half-made file.
int QMatrixSystemListDB::add(unsigned int id, const QString &name)
{
    const QString filePath = projectFilePath(id);
    const bool existed = QFileInfo::exists(filePath);
    const int result = m_connection.transaction([&] {
        const int inserted = m_connection.execute(QStringLiteral("insert into matrix_system_list VALUES (:id,:name)"),
                                                  {{idParameter, id}, {nameParameter, name}});
        if (inserted != StoreOk)
            return inserted;
        return createProjectDatabase(filePath) ? int(StoreOk) : int(StoreSecondFailed);
    });
    if (result != StoreOk && !existed)
        removeCreatedFile(filePath);
    // A log that outlived an earlier project of this id (deleted by a
    // process that could not remove it) is no history of this one.
    if (result == StoreOk && !existed)
        halvex::events::EventLog::instance().discard(int(id));
    return result;
}

int QMatrixSystemListDB::addPlaced(unsigned int id, unsigned int last, const QString &name,
                                   const std::function<bool(unsigned int)> &place, unsigned int *chosen)
{
    unsigned int placed = 0;
    const int result = m_connection.transaction([&] {
        int read = 0;
        const std::vector<unsigned int> listed = m_connection.all<unsigned int>(
            QStringLiteral("select id from matrix_system_list"),
            [](const QSqlQuery &row) { return row.value(0).toUInt(); }, &read);
        if (read < 0)
            return read;
        QSet<unsigned int> taken;
        for (unsigned int listedId : listed)
            taken.insert(listedId);
        const unsigned int first = id ? id : 1;
        const unsigned int end = id ? id : last;
        for (unsigned int candidate = first; candidate <= end; ++candidate) {
            // A file without a row is what a process killed between the two
            // leaves: it is someone's project all the same, never replaced.
            if (taken.contains(candidate) || QFileInfo::exists(projectFilePath(candidate)) || !place(candidate))
                continue;
            placed = candidate;
            return m_connection.execute(QStringLiteral("insert into matrix_system_list VALUES (:id,:name)"),
                                        { { idParameter, candidate }, { nameParameter, name } });
        }
        return int(StoreSecondFailed);
    });
    if (result == StoreOk) {
        *chosen = placed;
        halvex::events::EventLog::instance().discard(int(placed));
        return StoreOk;
    }
    if (placed)
        QFile::remove(projectFilePath(placed));
    return result;
}

int QMatrixSystemListDB::check(unsigned int id)
{
    return checkProjectDatabase(projectFilePath(id));
}

int QMatrixSystemListDB::remove(unsigned int id)
{
    const int deleted =
        m_connection.execute(QStringLiteral("delete from matrix_system_list where id=:id"), {{idParameter, id}});
    if (deleted != StoreOk)
        return deleted;
    // A file left behind would come back, rows and all, as the next project
    // created with this id, so a failed removal is reported.
    const QString filePath = projectFilePath(id);
    endReadTransactions();
    if (QFile::exists(filePath) && !QFile::remove(filePath))
        return StoreSecondFailed;
    // The journal the store keeps beside the file, zeroed between writes;
    // one left by a write cut off would be rolled into the next project
    // made under this id.
    QFile::remove(filePath + QStringLiteral("-journal"));
    // The project's history goes with it.
    if (!halvex::events::EventLog::instance().discard(int(id)))
        return StoreSecondFailed;
    return StoreOk;
}

int QMatrixSystemListDB::changeName(unsigned int id, const QString &name)
{
    return m_connection.execute(QStringLiteral("update matrix_system_list set name=:name where id=:id"),
                                {{nameParameter, name}, {idParameter, id}});
}

QString QMatrixSystemListDB::name(unsigned int id)
{
    QVariant value;
    if (m_connection.lookup(QStringLiteral("select name from matrix_system_list where id=:id"), {{idParameter, id}},
                            &value) != 1)
        return QString();
    return value.toString();
}

int QMatrixSystemListDB::count()
{
    return m_connection.count(QStringLiteral("select count(*) from matrix_system_list"));
}

int QMatrixSystemListDB::fill(MATRIX_SYSTEM_INFO *info, int num)
{
    if (!info || num <= 0)
        return 0;
    return m_connection.rows(QStringLiteral("select * from matrix_system_list"), num,
                             [info](const QSqlQuery &row, int i) {
                                 info[i].id = row.value(0).toUInt();
                                 assignString(info[i].name, row.value(1).toString());
                             });
}

QStringList QMatrixSystemListDB::names(int *read)
{
    int result = 0;
    const std::vector<QString> listed = m_connection.all<QString>(
        QStringLiteral("select name from matrix_system_list"),
        [](const QSqlQuery &row) { return row.value(0).toString(); }, &result);
    if (read)
        *read = result;
    QStringList names;
    for (const QString &name : listed)
        names << name;
    return names;
}
