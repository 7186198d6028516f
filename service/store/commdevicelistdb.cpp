/*
 * Adds, removes, renames and reads the rows of comm_device_list by handing one connection and one
 * set of SQL statements to the shared named-table functions. No method keeps rows in memory, and
 * each returns what the shared function or the connection gave it.
 */
#include "commdevicelistdb.h"

#include "namedtable.h"
#include "stores.h"

#include "halvex_store.h"

using namespace halvex::store;

namespace {

// The statements are told apart by position alone, so a new one must not shift the others: count()
// relies on table().count, while fill() and all() rely on table().all. The set is built at the
// first call and then shared by all instances.
const NamedTable &table()
{
    static const NamedTable statements{
        QStringLiteral("insert into comm_device_list VALUES (:id, :name)"),
        QStringLiteral("delete from comm_device_list where id=:id"),
        QStringLiteral("update comm_device_list set name=:name where id=:id"),
        QStringLiteral("select name from comm_device_list where id=:id"),
        QStringLiteral("select count(*) from comm_device_list"),
        QStringLiteral("select * from comm_device_list"),
    };
    return statements;
}

} // namespace

QCommDeviceListDB::QCommDeviceListDB(const QString &filePath)
    : m_connection(QStringLiteral("comm_device_list_db"), filePath, StoreConnection::Opening::EachOperation)
{
}

int QCommDeviceListDB::add(unsigned int id, const QString &name)
{
    return namedAdd(m_connection, table(), id, name);
}

int QCommDeviceListDB::remove(unsigned int id)
{
    return namedRemove(m_connection, table(), id);
}

int QCommDeviceListDB::changeName(unsigned int id, const QString &name)
{
    return namedRename(m_connection, table(), id, name);
}

QString QCommDeviceListDB::name(unsigned int id)
{
    return namedName(m_connection, table(), id);
}

int QCommDeviceListDB::count()
{
    return m_connection.count(table().count);
}

int QCommDeviceListDB::fill(COMM_DEVICE_DB_INFO *info, int num)
{
    return namedFill(m_connection, table().all, info, num);
}

std::vector<NamedRow> QCommDeviceListDB::all(int *result)
{
    return namedAll(m_connection, table().all, result);
}
