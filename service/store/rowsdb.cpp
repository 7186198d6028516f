/*
 * Reads rows of the open project into the caller's records and writes such records back, where a
 * record marked absent asks for its row to be deleted. readRows() and replaceRows() take the
 * zones' connection and hand the work to a short-lived Rows object; writeRows() is replaceRows()
 * without its check. The table kind picks the table name, identifier and value columns from which
 * Rows builds its SQL. Rows caches table names and contents, so its writing methods must drop what
 * they make stale. replaceRows() checks first, then deletes from the deepest level up, then puts
 * from the top down, in one transaction.
 */
#include "rowsdb.h"

#include "domain/logging.h"
#include "schema.h"
#include "storeconnection.h"
#include "stores.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace halvex {
namespace store {
namespace {

// Key numbers run from 0 to 31. remove() relies on this range to find the member tables of a super
// node, so a key outside it would leave its table behind.
constexpr unsigned int KeysPerSuperNode = 32;

// How deep a row sits: records hold keys, keys and records hold members.
int level(unsigned int table)
{
    // Deletions are sorted by falling level and puts by rising level. Kinds not named here count
    // as level 0, and read() turns away those that have no table.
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
    // The per-object names depend on owner and, for key members, on key: owner 7 and key 3 give
    // super_dev_7_key_3. Those fields must be set before a record is read or written.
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
    // The cast matters for negative zones: an owner of 4294967295 is looked up as -1, whereas in
    // the other tables it stays 4294967295.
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
    // The order must match the column positions in valuesOf(). Rules and their sides have no
    // values, yet the select needs a column for a found row to show up, so the identifier is read
    // again.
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
    // Level 0 tables are read one row at a time by id. The deeper ones may be missing and are
    // looked up in the list of tables first, then loaded whole.
    return level(table) == 0;
}

bool sameValues(const MATRIX_DB_ROW_INFO &a, const MATRIX_DB_ROW_INFO &b)
{
    // QString compares null and empty as equal, so isNull() is compared too; otherwise a change
    // from NULL to an empty text would be lost. Presence is left to the caller. Fields the table
    // doesn't hold read back as 0 or null, and a record with something else there counts as
    // different.
    return a.type == b.type && a.ip == b.ip && a.name == b.name && a.name.isNull() == b.name.isNull()
        && a.serial == b.serial && a.serial.isNull() == b.serial.isNull();
}

// The values a row's table holds besides its identifier.
struct Values {
    // Fields a table has no column for keep these defaults, which is what makes records of the
    // same row comparable.
    unsigned int type = 0;
    unsigned int ip = 0;
    QString name;
    QString serial;
};

void assign(MATRIX_DB_ROW_INFO &row, const Values &values)
{
    // Table, owner, key and member stay as the caller set them, since they say which row this is.
    row.present = 1;
    row.type = values.type;
    row.ip = values.ip;
    row.name = values.name;
    row.serial = values.serial;
}

QString text(sqlite3_stmt *statement, int column)
{
    // Keeps NULL apart from an empty text, which sameValues() and the binding in execute() also
    // do.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return QString();
    // The text is fetched before its length, so that the byte count is that of the UTF-8 form. The
    // pointer belongs to SQLite and dies with the next step or reset, hence the copy into a
    // QString.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
}

// The value columns after the identifier, as valueColumns() lists them.
Values valuesOf(unsigned int table, sqlite3_stmt *statement, int first)
{
    // The argument first is the index of the first value column: 1 after loadTable()'s leading id,
    // 0 in the single-row select of read().
    Values values;
    switch (table) {
    case MATRIX_DB_ROW_SUPER_NODE:
        values.name = text(statement, first);
        // The column is declared TEXT, so a type of 2 is stored as text and SQLite converts it
        // back to a number here. A type of 4294967295 is written as -1 and the cast to unsigned
        // restores it.
        values.type = unsigned(sqlite3_column_int64(statement, first + 1));
        break;
    case MATRIX_DB_ROW_KEY_MEMBER:
    case MATRIX_DB_ROW_SET_MEMBER:
        values.type = unsigned(sqlite3_column_int64(statement, first));
        break;
    case MATRIX_DB_ROW_RULE:
    case MATRIX_DB_ROW_RULE_SOURCE:
    case MATRIX_DB_ROW_RULE_DESTINATION:
        break;
    case MATRIX_DB_ROW_MATRIX:
        values.name = text(statement, first);
        values.serial = text(statement, first + 1);
        values.ip = unsigned(sqlite3_column_int64(statement, first + 2));
        break;
    default:
        values.name = text(statement, first);
        break;
    }
    return values;
}

// A named parameter and its value: a number or a text (null binds NULL).
struct Bind {
    // Includes the colon, as in ":id", because SQLite looks parameters up by their full name.
    const char *name;
    QVariant value;
};

// Reads and writes rows on the SQLite handle of one store connection. A step
// names a few hundred rows in as many tables, and each through Qt's query
// objects costs tens of microseconds; straight on the handle it costs a few,
// and the connection keeps the statements prepared for the step's undo and
// redo. The per-object tables a step names are read whole, once each, and
// which of them exist is read once: a row of a missing table is absent.
class Rows
{
public:
    // The handle must be that of the given connection: statements are prepared through the one,
    // while errors and the transaction state belong to the other.
    Rows(StoreConnection &connection, sqlite3 *db)
        : m_connection(connection)
        , m_db(db)
    {
    }
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    // Success does not mean the row was found; present tells that. An absent row and a missing
    // per-object table both give StoreOk with present at 0.
    int read(MATRIX_DB_ROW_INFO &row);
    // Deletes the row together with the tables that hang off it; a row that is already gone is a
    // success.
    int remove(const MATRIX_DB_ROW_INFO &row);
    // Makes the stored row equal to the record, by inserting, updating or leaving it alone.
    int put(const MATRIX_DB_ROW_INFO &row);

private:
    sqlite3_stmt *statement(const QString &sql);
    // 1 when the table exists, 0 when not, or -2.
    int exists(const QString &table);
    // Puts a whole table into m_read, or does nothing when it is already there.
    int loadTable(unsigned int kind, const QString &table);
    int failed();
    int execute(const QString &sql, std::initializer_list<Bind> binds = {});
    int create(const QString &statement);
    int drop(const QString &table);
    int insert(const MATRIX_DB_ROW_INFO &row, const QString &table);
    int update(const MATRIX_DB_ROW_INFO &row, const QString &table);

    StoreConnection &m_connection;
    sqlite3 *m_db;
    // While false, the contents of m_tables mean nothing and exists() fills it again.
    bool m_tablesRead = false;
    // Follows the tables this object creates and drops. Changes made elsewhere go unseen, so a
    // Rows object should not outlive the transaction it was made for.
    QSet<QString> m_tables;
    // The rows of the per-object tables read so far, by table and id.
    QHash<QString, QHash<qint64, Values>> m_read;
};

// Must run before another SQLite call on the handle replaces the message. Resetting the failed
// statement first does no harm, as the reset reports the same error again.
int Rows::failed()
{
    // The store's own failures are told the same way (MatrixDbGetLastError).
    stores().lastFailure = QString::fromUtf8(sqlite3_errmsg(m_db));
    ++stores().failures;
    return StoreStatementFailed;
}

sqlite3_stmt *Rows::statement(const QString &sql)
{
    // The connection owns the statement, so it must be reset after use and never finalized here.
    return static_cast<sqlite3_stmt *>(m_connection.keptStatement(sql));
}

int Rows::exists(const QString &table)
{
    if (!m_tablesRead) {
        sqlite3_stmt *names = statement(QStringLiteral("select name from sqlite_master where type='table'"));
        if (!names)
            return failed();
        int step;
        while ((step = sqlite3_step(names)) == SQLITE_ROW)
            m_tables.insert(text(names, 0));
        // Reset before the result is judged, on success and failure alike. A select left open
        // would make a later DROP TABLE fail with a locked table.
        sqlite3_reset(names);
        if (step != SQLITE_DONE)
            return failed();
        // Set only after a complete read. After a failure the next call starts over, and names
        // already in the set do no harm.
        m_tablesRead = true;
    }
    return m_tables.contains(table) ? 1 : 0;
}

int Rows::loadTable(unsigned int kind, const QString &table)
{
    if (m_read.contains(table))
        return StoreOk;
    // The id comes first so that it can serve as the key of the hash, with the value columns from
    // position 1 on. For a rule side this becomes "select id, id".
    sqlite3_stmt *all
        = statement(QStringLiteral("select id, %1 from %2").arg(QLatin1String(valueColumns(kind)), table));
    if (!all)
        return failed();
    QHash<qint64, Values> rows;
    int step;
    while ((step = sqlite3_step(all)) == SQLITE_ROW)
        rows.insert(sqlite3_column_int64(all, 0), valuesOf(kind, all, 1));
    sqlite3_reset(all);
    if (step != SQLITE_DONE)
        return failed();
    // Stored only once the last row was read; a half-read table would make existing rows look
    // absent.
    m_read.insert(table, rows);
    return StoreOk;
}

int Rows::read(MATRIX_DB_ROW_INFO &row)
{
    // Cleared up front, so that an absent row comes back with zeros and null strings whatever the
    // record held before.
    row.present = 0;
    row.type = 0;
    row.ip = 0;
    row.name = QString();
    row.serial = QString();
    const QString table = tableOf(row);
    if (table.isEmpty())
        return StoreStatementFailed;
    const qint64 id = rowId(row).toLongLong();
    if (!fixedTable(row.table)) {
        const int found = exists(table);
        // A missing table gives 0, which ends the read as a success with the row absent; a failed
        // lookup passes its negative code on.
        if (found <= 0)
            return found;
        const int loaded = loadTable(row.table, table);
        if (loaded != StoreOk)
            return loaded;
        const QHash<qint64, Values> &rows = m_read[table];
        const auto at = rows.constFind(id);
        if (at != rows.constEnd())
            assign(row, at.value());
        return StoreOk;
    }
    // Fixed tables are not cached, so a row written earlier in the same transaction is seen here
    // at once.
    sqlite3_stmt *one = statement(
        QStringLiteral("select %1 from %2 where id=:id").arg(QLatin1String(valueColumns(row.table)), table));
    if (!one)
        return failed();
    sqlite3_bind_int64(one, sqlite3_bind_parameter_index(one, ":id"), id);
    const int step = sqlite3_step(one);
    // The values are copied out before the reset below, which invalidates the column texts.
    if (step == SQLITE_ROW)
        assign(row, valuesOf(row.table, one, 0));
    sqlite3_reset(one);
    return step == SQLITE_ROW || step == SQLITE_DONE ? int(StoreOk) : failed();
}

int Rows::execute(const QString &sql, std::initializer_list<Bind> binds)
{
    // Counted as the connections count their own writes, so that whoever
    // keeps a picture of the project reads it again.
    noteWrite(sql);
    sqlite3_stmt *write = statement(sql);
    if (!write)
        return failed();
    // Kept statements hold their old bindings after a reset. The caller must therefore name every
    // parameter of the SQL, or the value of an earlier row would be written again.
    for (const Bind &bind : binds) {
        const int index = sqlite3_bind_parameter_index(write, bind.name);
        if (bind.value.type() == QVariant::String) {
            const QString value = bind.value.toString();
            if (value.isNull()) {
                sqlite3_bind_null(write, index);
            } else {
                const QByteArray utf8 = value.toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, as utf8 is gone by the time the
                // statement is stepped.
                sqlite3_bind_text(write, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            }
        } else {
            // Unsigned values are widened, not wrapped: an ip of 3232235777 is stored as that
            // positive number.
            sqlite3_bind_int64(write, index, bind.value.toLongLong());
        }
    }
    const int step = sqlite3_step(write);
    sqlite3_reset(write);
    // An update or delete that matches no row also ends in SQLITE_DONE and counts as a success.
    return step == SQLITE_DONE ? int(StoreOk) : failed();
}

int Rows::create(const QString &statement)
{
    // The parameter named statement hides the method of the same name within this function.
    const int result = execute(statement);
    // The statement's table is not known here: the list is read again.
    m_tablesRead = false;
    // A key put right after its super node depends on this: put() asks exists() for the new keys
    // table, and an old list would say it is missing.
    m_tables.clear();
    return result;
}

int Rows::drop(const QString &table)
{
    // The table may never have been created, as for most unused key numbers, so its absence is no
    // error. With the name known, the list is corrected in place instead of being read again.
    const int result = execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    m_tables.remove(table);
    m_read.remove(table);
    return result;
}

int Rows::remove(const MATRIX_DB_ROW_INFO &row)
{
    MATRIX_DB_ROW_INFO now = row;
    // Reads into a copy, because the caller's record is const and read() overwrites the value
    // fields.
    const int read = this->read(now);
    if (read != StoreOk || !now.present)
        return read;
    int result = StoreOk;
    switch (row.table) {
    case MATRIX_DB_ROW_SUPER_NODE:
        // For owner 7 this drops super_dev_7_key_0 to super_dev_7_key_31, and super_dev_7_key
        // after them. The first failure stops the loop and the row itself stays.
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
    const QString table = tableOf(row);
    // The cached contents still hold the deleted row. Without this a later read in the same
    // transaction would find it present.
    m_read.remove(table);
    return execute(QStringLiteral("delete from %1 where id=:id").arg(table), { { ":id", rowId(row) } });
}

int Rows::insert(const MATRIX_DB_ROW_INFO &row, const QString &table)
{
    const QVariant id = rowId(row);
    const int type = int(row.type);
    // Dropped before the write, so the next read of this table loads it with the new row.
    m_read.remove(table);
    switch (row.table) {
    case MATRIX_DB_ROW_SUPER_NODE: {
        const int result = execute(QStringLiteral("insert into super_device_list VALUES (:id, :name, :type)"),
                                   { { ":id", id }, { ":name", row.name }, { ":type", type } });
        // Existing::Kept lets a keys table that is already there stand, along with its rows. Key
        // member tables are not made here; they come with the key rows.
        return result != StoreOk ? result : create(schema::createKeysTable(row.owner, schema::Existing::Kept));
    }
    case MATRIX_DB_ROW_KEY: {
        const int result = execute(QStringLiteral("insert into %1 VALUES (:id, :name)").arg(table),
                                   { { ":id", id }, { ":name", row.name } });
        return result != StoreOk ? result
                                 : create(schema::createKeyMembersTable(row.owner, row.key, schema::Existing::Kept));
    }
    case MATRIX_DB_ROW_KEY_MEMBER:
        return execute(QStringLiteral("insert into %1 VALUES (:id, :type)").arg(table),
                       { { ":id", id }, { ":type", type } });
    case MATRIX_DB_ROW_SET: {
        const int result = execute(QStringLiteral("insert into set_list VALUES (:id, :name)"),
                                   { { ":id", id }, { ":name", row.name } });
        return result != StoreOk ? result : create(schema::createSetMembersTable(row.owner, schema::Existing::Kept));
    }
    case MATRIX_DB_ROW_SET_MEMBER:
        // VALUES goes by position, and a set's member table has type before id, the reverse of a
        // key's member table.
        return execute(QStringLiteral("insert into %1 VALUES (:type, :id)").arg(table),
                       { { ":type", type }, { ":id", id } });
    case MATRIX_DB_ROW_RULE: {
        // Both side tables come before the row here; the other holders insert their row first. A
        // failure in between is undone by the surrounding transaction.
        int result = create(schema::createRuleSourcesTable(row.owner, schema::Existing::Kept));
        if (result == StoreOk)
            result = create(schema::createRuleDestinationsTable(row.owner, schema::Existing::Kept));
        return result != StoreOk
            ? result
            : execute(QStringLiteral("insert into static_rule_list VALUES (:id)"), { { ":id", id } });
    }
    case MATRIX_DB_ROW_RULE_SOURCE:
    case MATRIX_DB_ROW_RULE_DESTINATION:
        return execute(QStringLiteral("insert into %1 values (:id)").arg(table), { { ":id", id } });
    case MATRIX_DB_ROW_MATRIX:
        return execute(QStringLiteral("insert into matrix_list VALUES (:id, :name, :serial, :ip)"),
                       { { ":id", id }, { ":name", row.name }, { ":serial", row.serial }, { ":ip", row.ip } });
    default: // zones and common nodes
        return execute(QStringLiteral("insert into %1 values (:id, :name)").arg(table),
                       { { ":id", id }, { ":name", row.name } });
    }
}

int Rows::update(const MATRIX_DB_ROW_INFO &row, const QString &table)
{
    const QVariant id = rowId(row);
    // The cached values of the row are about to be outdated. Fixed tables are never in the cache,
    // so for them this does nothing.
    m_read.remove(table);
    switch (row.table) {
    case MATRIX_DB_ROW_SUPER_NODE:
        return execute(QStringLiteral("update super_device_list set name=:name, type=:type where id=:id"),
                       { { ":name", row.name }, { ":type", int(row.type) }, { ":id", id } });
    case MATRIX_DB_ROW_KEY_MEMBER:
    case MATRIX_DB_ROW_SET_MEMBER:
        return execute(QStringLiteral("update %1 set type=:type where id=:id").arg(table),
                       { { ":type", int(row.type) }, { ":id", id } });
    case MATRIX_DB_ROW_RULE:
    case MATRIX_DB_ROW_RULE_SOURCE:
    case MATRIX_DB_ROW_RULE_DESTINATION:
        return StoreOk; // nothing but the identifier
    case MATRIX_DB_ROW_MATRIX:
        return execute(QStringLiteral("update matrix_list set name=:name, serial=:serial, ip=:ip where id=:id"),
                       { { ":name", row.name }, { ":serial", row.serial }, { ":ip", row.ip }, { ":id", id } });
    default:
        return execute(QStringLiteral("update %1 set name=:name where id=:id").arg(table),
                       { { ":name", row.name }, { ":id", id } });
    }
}

int Rows::put(const MATRIX_DB_ROW_INFO &row)
{
    MATRIX_DB_ROW_INFO now = row;
    const int read = this->read(now);
    if (read != StoreOk)
        return read;
    const QString table = tableOf(row);
    // read() reports a row of a missing table as merely absent, which would lead to an insert.
    // Fixed tables skip the test.
    if (!fixedTable(row.table) && exists(table) != 1) {
        // What the store's own add reports for a holder without its table.
        stores().lastFailure = QStringLiteral("no such table: %1").arg(table);
        ++stores().failures;
        return StoreStatementFailed;
    }
    if (now.present)
        return sameValues(now, row) ? int(StoreOk) : update(row, table);
    return insert(row, table);
}

sqlite3 *handleOf(StoreConnection *c)
{
    // Null stands for a missing connection as well as for one without a handle; both callers turn
    // it into StoreOpenFailed.
    return c ? static_cast<sqlite3 *>(c->sqliteHandle()) : nullptr;
}

} // namespace

int readRows(MATRIX_DB_ROW_INFO *rows, int n)
{
    StoreConnection *c = stores().proxyList;
    sqlite3 *db = handleOf(c);
    if (!db)
        return StoreOpenFailed;
    // One read transaction for all of it, unless the connection holds one.
    const bool own = sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The count of records on success, with a negative n taken as 0. The first failure replaces
    // it, and the records after that one stay untouched.
    int result = std::max(n, 0);
    {
        Rows reader(*c, db);
        for (int i = 0; i < n; ++i) {
            const int read = reader.read(rows[i]);
            if (read != StoreOk) {
                result = read;
                break;
            }
        }
    }
    // Nothing was written, so committing is right after a failed read too; a transaction begun by
    // someone else is left open.
    if (own)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return result;
}

int writeRows(const MATRIX_DB_ROW_INFO *rows, int n)
{
    // Without expected rows the comparison is skipped, and the records are written whatever the
    // tables hold now.
    return replaceRows(nullptr, rows, n);
}

int replaceRows(const MATRIX_DB_ROW_INFO *expected, const MATRIX_DB_ROW_INFO *rows, int n)
{
    StoreConnection *c = stores().proxyList;
    sqlite3 *db = handleOf(c);
    // Comes before the test of n, so an unopened project is reported even for an empty request.
    if (!db)
        return StoreOpenFailed;
    if (n <= 0)
        return StoreOk;
    std::vector<int> absent;
    std::vector<int> present;
    for (int i = 0; i < n; ++i)
        (rows[i].present ? present : absent).push_back(i);
    // Given a super node, its key and a member of that key, the member goes first, then the key,
    // then the super node. The sort is stable, so rows of one level keep the caller's order.
    std::stable_sort(absent.begin(), absent.end(),
                     [rows](int a, int b) { return level(rows[a].table) > level(rows[b].table); });
    // The reverse order: a holder's insert creates the table that its keys or members need, so it
    // has to come first.
    std::stable_sort(present.begin(), present.end(),
                     [rows](int a, int b) { return level(rows[a].table) < level(rows[b].table); });
    // Where a step's time goes, for halvex.store.debug: the check against
    // what the step expects, the writes, and the commit.
    QElapsedTimer timer;
    timer.start();
    qint64 checked = 0;
    qint64 written = 0;
    const int result = c->transaction([&] {
        // Created inside the transaction, so its caches start from the state the transaction sees.
        // Tables loaded by the check serve the writes too, until one of them is changed.
        Rows writer(*c, db);
        // All expected rows are checked before the first write, since removing one row can drop
        // the table of another still to be compared.
        for (int i = 0; expected && i < n; ++i) {
            MATRIX_DB_ROW_INFO now = expected[i];
            const int read = writer.read(now);
            if (read != StoreOk)
                return read;
            // read() sets present to 0 or 1, so expected records must use exactly these. For a row
            // absent on both sides the values are ignored.
            if (now.present != expected[i].present || (now.present && !sameValues(now, expected[i])))
                return 1; // someone else changed it: the transaction is rolled back
        }
        checked = timer.nsecsElapsed();
        // Removals precede puts. The other way round, removing a key could drop a member table
        // that a put had just filled.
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
        written = timer.nsecsElapsed();
        return int(StoreOk);
    });
    // Times are taken in nanoseconds and shown in milliseconds: 2500000 becomes 2.50.
    qCDebug(storeLog, "rows replaced: %d, result %d; check %.2f ms, writes %.2f ms, commit %.2f ms", n, result,
            double(checked) / 1e6, double(written - checked) / 1e6, double(timer.nsecsElapsed() - written) / 1e6);
    return result;
}

} // namespace store
} // namespace halvex
