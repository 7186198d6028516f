#include "rowsdb.h"

#include "schema.h"
#include "storeconnection.h"
#include "stores.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace halvex {
namespace store {
namespace {

constexpr unsigned int KeysPerSuperNode = 32;

const QString idParameter = QStringLiteral(":id");
const QString nameParameter = QStringLiteral(":name");
const QString typeParameter = QStringLiteral(":type");

// How deep a row sits: records hold keys, keys and records hold members.
int level(unsigned int table)
{
    switch (table) {
    case MATRIX_DB_ROW_KEY:
        return 1;
    case MATRIX_DB_ROW_KEY_MEMBER:
    case MATRIX_DB_ROW_SET_MEMBER:
    case MATRIX_DB_ROW_RULE_SOURCE:
    case MATRIX_DB_ROW_RULE_DESTINATION:
        return 2;
    default:
        return 0;
    }
}

// The table that holds the row; empty for a table value that names none.
QString tableOf(const MATRIX_DB_ROW_INFO &row)
{
    switch (row.table) {
    case MATRIX_DB_ROW_ZONE:
        return QStringLiteral("proxy_list");
    case MATRIX_DB_ROW_COMMON_NODE:
        return QStringLiteral("comm_device_list");
    case MATRIX_DB_ROW_SUPER_NODE:
        return QStringLiteral("super_device_list");
    case MATRIX_DB_ROW_KEY:
        return schema::keysTable(row.owner);
    case MATRIX_DB_ROW_KEY_MEMBER:
        return schema::keyMembersTable(row.owner, row.key);
    case MATRIX_DB_ROW_SET:
        return QStringLiteral("set_list");
    case MATRIX_DB_ROW_SET_MEMBER:
        return schema::setMembersTable(row.owner);
    case MATRIX_DB_ROW_RULE:
        return QStringLiteral("static_rule_list");
    case MATRIX_DB_ROW_RULE_SOURCE:
        return schema::ruleSourcesTable(row.owner);
    case MATRIX_DB_ROW_RULE_DESTINATION:
        return schema::ruleDestinationsTable(row.owner);
    case MATRIX_DB_ROW_MATRIX:
        return QStringLiteral("matrix_list");
    default:
        return QString();
    }
}

// The identifier of the row within its table. Zones are signed in their
// table; the other tables hold unsigned identifiers.
QVariant rowId(const MATRIX_DB_ROW_INFO &row)
{
    switch (row.table) {
    case MATRIX_DB_ROW_ZONE:
        return int(row.owner);
    case MATRIX_DB_ROW_KEY:
        return row.key;
    case MATRIX_DB_ROW_KEY_MEMBER:
    case MATRIX_DB_ROW_SET_MEMBER:
    case MATRIX_DB_ROW_RULE_SOURCE:
    case MATRIX_DB_ROW_RULE_DESTINATION:
        return row.member;
    default:
        return row.owner;
    }
}

// The value columns a table's row is read with.
const char *valueColumns(unsigned int table)
{
    switch (table) {
    case MATRIX_DB_ROW_SUPER_NODE:
        return "name, type";
    case MATRIX_DB_ROW_KEY_MEMBER:
    case MATRIX_DB_ROW_SET_MEMBER:
        return "type";
    case MATRIX_DB_ROW_RULE:
    case MATRIX_DB_ROW_RULE_SOURCE:
    case MATRIX_DB_ROW_RULE_DESTINATION:
        return "id";
    case MATRIX_DB_ROW_MATRIX:
        return "name, serial, ip";
    default:
        return "name";
    }
}

bool fixedTable(unsigned int table)
{
    return level(table) == 0;
}

bool sameValues(const MATRIX_DB_ROW_INFO &a, const MATRIX_DB_ROW_INFO &b)
{
    return a.type == b.type && a.ip == b.ip && a.name == b.name && a.name.isNull() == b.name.isNull()
        && a.serial == b.serial && a.serial.isNull() == b.serial.isNull();
}

// Reads and writes rows on one connection, knowing which per-object tables
// exist: a row of a missing table is absent, and a statement on one would
// fail.
class Rows
{
public:
    explicit Rows(StoreConnection &connection)
        : m_c(connection)
    {
    }

    int read(MATRIX_DB_ROW_INFO &row);
    int remove(const MATRIX_DB_ROW_INFO &row);
    int put(const MATRIX_DB_ROW_INFO &row);

private:
    // 1 when the table exists, 0 when not, or a negative store result.
    int exists(const QString &table);
    int execute(const QString &sql, Bindings bindings = {}) { return m_c.execute(sql, bindings); }
    int create(const QString &statement);
    int drop(const QString &table);
    int insert(const MATRIX_DB_ROW_INFO &row, const QString &table);
    int update(const MATRIX_DB_ROW_INFO &row, const QString &table);

    StoreConnection &m_c;
    QHash<QString, bool> m_exists;
};

int Rows::exists(const QString &table)
{
    const auto known = m_exists.constFind(table);
    if (known != m_exists.constEnd())
        return known.value() ? 1 : 0;
    const int found = m_c.count(QStringLiteral("select count(*) from sqlite_master where type='table' and name=:name"),
                                { { nameParameter, table } });
    if (found < 0)
        return found;
    m_exists.insert(table, found > 0);
    return found > 0 ? 1 : 0;
}

int Rows::read(MATRIX_DB_ROW_INFO &row)
{
    row.present = 0;
    row.type = 0;
    row.ip = 0;
    row.name = QString();
    row.serial = QString();
    const QString table = tableOf(row);
    if (table.isEmpty())
        return StoreStatementFailed;
    if (!fixedTable(row.table)) {
        const int found = exists(table);
        if (found <= 0)
            return found;
    }
    const QString sql
        = QStringLiteral("select %1 from %2 where id=:id").arg(QLatin1String(valueColumns(row.table)), table);
    const int seen = m_c.rows(sql, 1,
                              [&row](const QSqlQuery &query, int) {
                                  row.present = 1;
                                  switch (row.table) {
                                  case MATRIX_DB_ROW_SUPER_NODE:
                                      row.name = query.value(0).toString();
                                      row.type = query.value(1).toUInt();
                                      break;
                                  case MATRIX_DB_ROW_KEY_MEMBER:
                                  case MATRIX_DB_ROW_SET_MEMBER:
                                      row.type = query.value(0).toUInt();
                                      break;
                                  case MATRIX_DB_ROW_RULE:
                                  case MATRIX_DB_ROW_RULE_SOURCE:
                                  case MATRIX_DB_ROW_RULE_DESTINATION:
                                      break;
                                  case MATRIX_DB_ROW_MATRIX:
                                      row.name = query.value(0).toString();
                                      row.serial = query.value(1).toString();
                                      row.ip = unsigned(query.value(2).toLongLong());
                                      break;
                                  default:
                                      row.name = query.value(0).toString();
                                      break;
                                  }
                              },
                              { { idParameter, rowId(row) } });
    return seen < 0 ? seen : int(StoreOk);
}

// The per-object tables are made with the very statements the stores' own
// add functions use, so that a row put back leaves the schema as the add left
// it.
int Rows::create(const QString &statement)
{
    const int result = execute(statement);
    m_exists.clear();
    return result;
}

int Rows::drop(const QString &table)
{
    const int result = execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    m_exists.insert(table, false);
    return result;
}

int Rows::remove(const MATRIX_DB_ROW_INFO &row)
{
    MATRIX_DB_ROW_INFO now = row;
    const int read = this->read(now);
    if (read != StoreOk || !now.present)
        return read;
    int result = StoreOk;
    switch (row.table) {
    case MATRIX_DB_ROW_SUPER_NODE:
        for (unsigned int key = 0; key < KeysPerSuperNode && result == StoreOk; ++key)
            result = drop(schema::keyMembersTable(row.owner, key));
        if (result == StoreOk)
            result = drop(schema::keysTable(row.owner));
        break;
    case MATRIX_DB_ROW_KEY:
        result = drop(schema::keyMembersTable(row.owner, row.key));
        break;
    case MATRIX_DB_ROW_SET:
        result = drop(schema::setMembersTable(row.owner));
        break;
    case MATRIX_DB_ROW_RULE:
        result = drop(schema::ruleSourcesTable(row.owner));
        if (result == StoreOk)
            result = drop(schema::ruleDestinationsTable(row.owner));
        break;
    default:
        break;
    }
    if (result != StoreOk)
        return result;
    return execute(QStringLiteral("delete from %1 where id=:id").arg(tableOf(row)), { { idParameter, rowId(row) } });
}

int Rows::insert(const MATRIX_DB_ROW_INFO &row, const QString &table)
{
    const QVariant id = rowId(row);
    const int type = int(row.type);
    switch (row.table) {
    case MATRIX_DB_ROW_SUPER_NODE: {
        const int result = execute(QStringLiteral("insert into super_device_list VALUES (:id, :name, :type)"),
                                   { { idParameter, id }, { nameParameter, row.name }, { typeParameter, type } });
        return result != StoreOk ? result : create(schema::createKeysTable(row.owner, schema::Existing::Kept));
    }
    case MATRIX_DB_ROW_KEY: {
        const int result = execute(QStringLiteral("insert into %1 VALUES (:id, :name)").arg(table),
                                   { { idParameter, id }, { nameParameter, row.name } });
        return result != StoreOk ? result
                                 : create(schema::createKeyMembersTable(row.owner, row.key, schema::Existing::Kept));
    }
    case MATRIX_DB_ROW_KEY_MEMBER:
        return execute(QStringLiteral("insert into %1 VALUES (:id, :type)").arg(table),
                       { { idParameter, id }, { typeParameter, type } });
    case MATRIX_DB_ROW_SET: {
        const int result = execute(QStringLiteral("insert into set_list VALUES (:id, :name)"),
                                   { { idParameter, id }, { nameParameter, row.name } });
        return result != StoreOk ? result : create(schema::createSetMembersTable(row.owner, schema::Existing::Kept));
    }
    case MATRIX_DB_ROW_SET_MEMBER:
        return execute(QStringLiteral("insert into %1 VALUES (:type, :id)").arg(table),
                       { { typeParameter, type }, { idParameter, id } });
    case MATRIX_DB_ROW_RULE: {
        int result = create(schema::createRuleSourcesTable(row.owner, schema::Existing::Kept));
        if (result == StoreOk)
            result = create(schema::createRuleDestinationsTable(row.owner, schema::Existing::Kept));
        return result != StoreOk
            ? result
            : execute(QStringLiteral("insert into static_rule_list VALUES (:id)"), { { idParameter, id } });
    }
    case MATRIX_DB_ROW_RULE_SOURCE:
    case MATRIX_DB_ROW_RULE_DESTINATION:
        return execute(QStringLiteral("insert into %1 values (:id)").arg(table), { { idParameter, id } });
    case MATRIX_DB_ROW_MATRIX:
        return execute(QStringLiteral("insert into matrix_list VALUES (:id, :name, :serial, :ip)"),
                       { { idParameter, id },
                         { nameParameter, row.name },
                         { QStringLiteral(":serial"), row.serial },
                         { QStringLiteral(":ip"), row.ip } });
    default: // zones and common nodes
        return execute(QStringLiteral("insert into %1 values (:id, :name)").arg(table),
                       { { idParameter, id }, { nameParameter, row.name } });
    }
}

int Rows::update(const MATRIX_DB_ROW_INFO &row, const QString &table)
{
    const QVariant id = rowId(row);
    switch (row.table) {
    case MATRIX_DB_ROW_SUPER_NODE:
        return execute(QStringLiteral("update super_device_list set name=:name, type=:type where id=:id"),
                       { { nameParameter, row.name }, { typeParameter, int(row.type) }, { idParameter, id } });
    case MATRIX_DB_ROW_KEY_MEMBER:
    case MATRIX_DB_ROW_SET_MEMBER:
        return execute(QStringLiteral("update %1 set type=:type where id=:id").arg(table),
                       { { typeParameter, int(row.type) }, { idParameter, id } });
    case MATRIX_DB_ROW_RULE:
    case MATRIX_DB_ROW_RULE_SOURCE:
    case MATRIX_DB_ROW_RULE_DESTINATION:
        return StoreOk; // nothing but the identifier
    case MATRIX_DB_ROW_MATRIX:
        return execute(QStringLiteral("update matrix_list set name=:name, serial=:serial, ip=:ip where id=:id"),
                       { { nameParameter, row.name },
                         { QStringLiteral(":serial"), row.serial },
                         { QStringLiteral(":ip"), row.ip },
                         { idParameter, id } });
    default:
        return execute(QStringLiteral("update %1 set name=:name where id=:id").arg(table),
                       { { nameParameter, row.name }, { idParameter, id } });
    }
}

int Rows::put(const MATRIX_DB_ROW_INFO &row)
{
    MATRIX_DB_ROW_INFO now = row;
    const int read = this->read(now);
    if (read != StoreOk)
        return read;
    const QString table = tableOf(row);
    if (!fixedTable(row.table) && exists(table) != 1)
        return StoreStatementFailed; // the holder is missing: the row cannot be
    if (now.present)
        return sameValues(now, row) ? int(StoreOk) : update(row, table);
    return insert(row, table);
}

} // namespace

int readRows(MATRIX_DB_ROW_INFO *rows, int n)
{
    StoreConnection *c = stores().proxyList;
    if (!c)
        return StoreOpenFailed;
    Rows reader(*c);
    for (int i = 0; i < n; ++i) {
        const int result = reader.read(rows[i]);
        if (result != StoreOk)
            return result;
    }
    return std::max(n, 0);
}

int writeRows(const MATRIX_DB_ROW_INFO *rows, int n)
{
    StoreConnection *c = stores().proxyList;
    if (!c)
        return StoreOpenFailed;
    if (n <= 0)
        return StoreOk;
    std::vector<int> absent;
    std::vector<int> present;
    for (int i = 0; i < n; ++i)
        (rows[i].present ? present : absent).push_back(i);
    std::stable_sort(absent.begin(), absent.end(),
                     [rows](int a, int b) { return level(rows[a].table) > level(rows[b].table); });
    std::stable_sort(present.begin(), present.end(),
                     [rows](int a, int b) { return level(rows[a].table) < level(rows[b].table); });
    return c->transaction([&] {
        Rows writer(*c);
        for (int i : absent) {
            const int result = writer.remove(rows[i]);
            if (result != StoreOk)
                return result;
        }
        for (int i : present) {
            const int result = writer.put(rows[i]);
            if (result != StoreOk)
                return result;
        }
        return int(StoreOk);
    });
}

} // namespace store
} // namespace halvex
