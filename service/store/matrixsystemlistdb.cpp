#include "matrixsystemlistdb.h"

#include "datadir.h"
#include "recordarrays.h"
#include "stores.h"

#include "halvex_store.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace halvex::store;

namespace {

const QString idParameter = QStringLiteral(":id");
const QString nameParameter = QStringLiteral(":name");

// The fixed tables of a project, in the order they are created.
const char *const fixedTables[] = {
    "CREATE TABLE IF NOT EXISTS set_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) ",
    "CREATE TABLE IF NOT EXISTS static_rule_list (id INTEGER PRIMARY KEY AUTOINCREMENT)",
    "CREATE TABLE IF NOT EXISTS comm_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) ",
    "CREATE TABLE IF NOT EXISTS super_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,type TEXT) ",
    "CREATE TABLE IF NOT EXISTS matrix_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,serial TEXT,ip INTEGER) ",
    "CREATE TABLE IF NOT EXISTS proxy_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) ",
};

// Creates (or completes) the project database with its fixed tables, on a
// connection that lives only for this call so the new file is not held open.
bool createProjectDatabase(const QString &filePath)
{
    // This connection is not one of the store's, so the store's reads of the
    // file must not hold it while it writes.
    endReadTransactions();
    bool complete = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(filePath);
        if (db.open()) {
            QSqlQuery query(db);
            for (const char *statement : fixedTables)
                complete = query.exec(QLatin1String(statement)) && complete;
            query.finish();
        } else {
            complete = false;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return complete;
}

} // namespace

QMatrixSystemListDB::QMatrixSystemListDB()
    : m_connection(QStringLiteral("matrix_system_list_db"), dataFilePath(QStringLiteral("MatrixMs.db")),
                   StoreConnection::Opening::EachOperation)
{
}

int QMatrixSystemListDB::add(unsigned int id, const QString &name)
{
    const int inserted = m_connection.execute(QStringLiteral("insert into matrix_system_list VALUES (:id,:name)"),
                                              {{idParameter, id}, {nameParameter, name}});
    if (inserted != StoreOk)
        return inserted;
    return createProjectDatabase(projectFilePath(id)) ? StoreOk : StoreSecondFailed;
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

// ---- Exported functions -------------------------------------------------------

int MatrixDbSystemAdd(unsigned int id, QString name)
{
    QMatrixSystemListDB *store = stores().systemList;
    return store ? store->add(id, name) : StoreOpenFailed;
}

int MatrixDbSystemDelete(unsigned int id)
{
    QMatrixSystemListDB *store = stores().systemList;
    return store ? store->remove(id) : StoreOpenFailed;
}

int MatrixDbSystemChangeName(unsigned int id, QString name)
{
    QMatrixSystemListDB *store = stores().systemList;
    return store ? store->changeName(id, name) : StoreOpenFailed;
}

QString MatrixDbGetLastError()
{
    return stores().lastFailure;
}

QString MatrixDbSystemGetName(unsigned int id)
{
    QMatrixSystemListDB *store = stores().systemList;
    return store ? store->name(id) : QString();
}

int MatrixDbSystemGetNum()
{
    QMatrixSystemListDB *store = stores().systemList;
    return store ? store->count() : StoreOpenFailed;
}

int MatrixDbSystemGetInfo(MATRIX_SYSTEM_INFO *info, int num)
{
    QMatrixSystemListDB *store = stores().systemList;
    return store ? store->fill(info, num) : StoreOpenFailed;
}

MATRIX_SYSTEM_INFO *MatrixDbSystemGetInfoMalloc(int num)
{
    return allocateRecords<MATRIX_SYSTEM_INFO, &MATRIX_SYSTEM_INFO::name>(num);
}

int MatrixDbSystemGetInfoFree(MATRIX_SYSTEM_INFO *info, int num)
{
    releaseRecords<MATRIX_SYSTEM_INFO, &MATRIX_SYSTEM_INFO::name>(info, num);
    return 0;
}
