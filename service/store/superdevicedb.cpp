/*
 * Keeps a project's super nodes, the keys of each super node and the members of each key in SQLite
 * tables. Super nodes are rows of one shared table, while every super node has its own key table
 * and every key its own member table, so the last two classes put the ids into the statement text
 * before handing it to their connection. The three classes share no objects, only the database
 * file, and none of them cascades: a caller that removes a super node or a key has to drop the
 * tables below it as well. Results pass up as the connection's codes, with negative values for
 * failures, except in the single-value getters and the grouped reads, which fall back to empty
 * values.
 */
#include "superdevicedb.h"

#include "namedtable.h"
#include "schema.h"
#include "stores.h"

using namespace halvex::store;

namespace {

// These must match the placeholders in the SQL texts letter for letter, colon included, because
// values are bound by name and not by position.
const QString idParameter = QStringLiteral(":id");
const QString nameParameter = QStringLiteral(":name");
const QString typeParameter = QStringLiteral(":type");

// SQL cannot bind a table name as a parameter, so the id becomes part of the text: super 12 turns
// super_dev_%1_key into super_dev_12_key. Row values stay as bound parameters, which lets one
// prepared statement per table serve every row.
QString keyTable(const char *statement, unsigned int super)
{
    return tableStatement(statement, super);
}

// The order of the ids matters: super 12 with key 3 gives super_dev_12_key_3, and swapping them
// names the table of another super node's key.
QString memberTable(const char *statement, unsigned int super, unsigned int key)
{
    return tableStatement(statement, super, key);
}

// Decodes by position, so it relies on the table's columns being id, name, type in that order, as
// the "select *" reads and the insert without a column list also do.
SuperNodeRow superNodeRow(const QSqlQuery &row)
{
    return { static_cast<unsigned int>(row.value(0).toLongLong()), row.value(1).toString(), row.value(2).toUInt() };
}

MemberRow keyMemberRow(const QSqlQuery &row)
{
    // Going through 64 bits keeps ids above the signed 32-bit range, such as 4000000000, intact. A
    // stored type of -1 comes out here as 4294967295, whereas type() of the member store returns
    // it as -1.
    return { static_cast<unsigned int>(row.value(0).toLongLong()),
             static_cast<unsigned int>(row.value(1).toLongLong()) };
}

} // namespace

// ---- Super nodes ----------------------------------------------------------------

QSuperDeviceListDB::QSuperDeviceListDB(const QString &filePath)
    : m_connection(QStringLiteral("super_device_list_db"), filePath, StoreConnection::Opening::EachOperation)
{
}

int QSuperDeviceListDB::add(unsigned int id, const QString &name, int type)
{
    return m_connection.execute(QStringLiteral("insert into super_device_list VALUES (:id, :name, :type)"),
                                {{idParameter, id}, {nameParameter, name}, {typeParameter, type}});
}

// Deletes the list row alone. The node's key table and member tables stay until they are dropped
// through the other two stores. An id that has no row still gives 0, since the statement itself
// succeeds.
int QSuperDeviceListDB::remove(unsigned int id)
{
    return m_connection.execute(QStringLiteral("delete from super_device_list where id=:id"), {{idParameter, id}});
}

int QSuperDeviceListDB::changeName(unsigned int id, const QString &name)
{
    return m_connection.execute(QStringLiteral("update super_device_list set name=:name where id=:id"),
                                {{nameParameter, name}, {idParameter, id}});
}

QString QSuperDeviceListDB::name(unsigned int id)
{
    // Both no row (0) and a failed read (-1 or -2) end in an empty string, so a caller cannot tell
    // a missing node from an unreadable database here.
    QVariant value;
    if (m_connection.lookup(QStringLiteral("select name from super_device_list where id=:id"), {{idParameter, id}},
                            &value) != 1)
        return QString();
    return value.toString();
}

unsigned int QSuperDeviceListDB::type(unsigned int id)
{
    // The column is declared TEXT, so SQLite hands the type back as text.
    QVariant value;
    if (m_connection.lookup(QStringLiteral("select type from super_device_list where id=:id"), {{idParameter, id}},
                            &value) != 1)
        return 0;
    return value.toUInt();
}

int QSuperDeviceListDB::count()
{
    // May be negative when the read fails, so check the sign before using it as a size.
    return m_connection.count(QStringLiteral("select count(*) from super_device_list"));
}

// info must have room for num entries. Returns how many were filled, which is less than num when
// the table is shorter. After a negative result the leading entries may already have been
// overwritten, because rows are written as they are stepped through.
int QSuperDeviceListDB::fill(SUPER_DEVICE_DB_INFO *info, int num)
{
    if (!info || num <= 0)
        return 0;
    return m_connection.rows(QStringLiteral("select * from super_device_list"), num,
                             [info](const QSqlQuery &row, int i) {
                                 const SuperNodeRow read = superNodeRow(row);
                                 info[i].id = read.id;
                                 assignString(info[i].name, read.name);
                                 info[i].type = read.type;
                             });
}

// Without result, a failed read looks the same as an empty table.
std::vector<SuperNodeRow> QSuperDeviceListDB::all(int *result)
{
    return m_connection.all<SuperNodeRow>(QStringLiteral("select * from super_device_list"), superNodeRow, result);
}

// ---- Keys -------------------------------------------------------------------------

QSuperDeviceKeyDB::QSuperDeviceKeyDB(const QString &filePath)
    : m_connection(QStringLiteral("super_device_key_db"), filePath,
                   StoreConnection::Opening::AtCreationAndEachOperation)
{
}

int QSuperDeviceKeyDB::createTable(unsigned int super)
{
    return m_connection.execute(schema::createKeysTable(super, schema::Existing::Kept));
}

int QSuperDeviceKeyDB::dropTable(unsigned int super)
{
    // IF EXISTS makes dropping an absent table a success, so the call can be repeated. Member
    // tables of the node's keys are separate tables and are not touched.
    return m_connection.execute(keyTable("DROP TABLE IF EXISTS super_dev_%1_key", super));
}

int QSuperDeviceKeyDB::add(unsigned int super, unsigned int key, const QString &name)
{
    return m_connection.execute(keyTable("insert into super_dev_%1_key VALUES (:id, :name)", super),
                                {{idParameter, key}, {nameParameter, name}});
}

int QSuperDeviceKeyDB::remove(unsigned int super, unsigned int key)
{
    return m_connection.execute(keyTable("delete from super_dev_%1_key where id=:id", super), {{idParameter, key}});
}

int QSuperDeviceKeyDB::changeName(unsigned int super, unsigned int key, const QString &name)
{
    return m_connection.execute(keyTable("update super_dev_%1_key set name=:name where id=:id", super),
                                {{nameParameter, name}, {idParameter, key}});
}

QString QSuperDeviceKeyDB::name(unsigned int super, unsigned int key)
{
    QVariant value;
    if (m_connection.lookup(keyTable("select name from super_dev_%1_key where id=:id", super), {{idParameter, key}},
                            &value) != 1)
        return QString();
    return value.toString();
}

int QSuperDeviceKeyDB::count(unsigned int super)
{
    return m_connection.count(keyTable("select count(*) from super_dev_%1_key", super));
}

int QSuperDeviceKeyDB::fill(unsigned int super, SUPER_DEVICE_KEY_INFO *info, int num)
{
    return namedFill(m_connection, keyTable("select * from super_dev_%1_key", super), info, num);
}

std::vector<NamedRow> QSuperDeviceKeyDB::all(unsigned int super, int *result)
{
    return namedAll(m_connection, keyTable("select * from super_dev_%1_key", super), result);
}

// Element i of the result belongs to supers[i], repeated ids included. A super node whose table is
// missing or unreadable gets an empty list, the same as one without keys.
std::vector<IdList> QSuperDeviceKeyDB::keysOf(const IdList &supers)
{
    QStringList tables;
    tables.reserve(int(supers.size()));
    for (const unsigned int super : supers)
        tables.append(keyTable("super_dev_%1_key", super));
    // Tables are read in groups of up to 200: 450 super nodes take three compound reads, starting
    // at 0, 200 and 400. Column 0 of each row holds the table's place in its group, which is why
    // the decoder takes the id from index first and not from 0.
    return m_connection.allOfEach<unsigned int>(
        tables, QStringLiteral("id"),
        [](const QSqlQuery &row, int first) { return static_cast<unsigned int>(row.value(first).toLongLong()); },
        [this, &supers](int i) {
            // Runs for each table of a group whose compound read failed. Its list replaces
            // whatever that read had already collected, so no key appears twice.
            IdList ids;
            for (const NamedRow &row : all(supers[size_t(i)]))
                ids.push_back(row.id);
            return ids;
        });
}

// ---- Key members ------------------------------------------------------------------

QSuperDeviceKeyContentDB::QSuperDeviceKeyContentDB(const QString &filePath)
    : m_connection(QStringLiteral("super_device_key_content_db"), filePath,
                   StoreConnection::Opening::AtCreationAndEachOperation)
{
}

int QSuperDeviceKeyContentDB::createTable(unsigned int super, unsigned int key)
{
    return m_connection.execute(schema::createKeyMembersTable(super, key, schema::Existing::Kept));
}

int QSuperDeviceKeyContentDB::dropTable(unsigned int super, unsigned int key)
{
    return m_connection.execute(memberTable("DROP TABLE IF EXISTS super_dev_%1_key_%2", super, key));
}

int QSuperDeviceKeyContentDB::add(unsigned int super, unsigned int key, unsigned int member, int type)
{
    return m_connection.execute(memberTable("insert into super_dev_%1_key_%2 VALUES (:id, :type)", super, key),
                                {{idParameter, member}, {typeParameter, type}});
}

int QSuperDeviceKeyContentDB::remove(unsigned int super, unsigned int key, unsigned int member)
{
    return m_connection.execute(memberTable("delete from super_dev_%1_key_%2 where id=:id", super, key),
                                {{idParameter, member}});
}

int QSuperDeviceKeyContentDB::type(unsigned int super, unsigned int key, unsigned int member)
{
    // 0 stands for no such member and for a failed read, and is also what a stored 0 gives.
    QVariant value;
    if (m_connection.lookup(memberTable("select type from super_dev_%1_key_%2 where id=:id", super, key),
                            {{idParameter, member}}, &value) != 1)
        return 0;
    return static_cast<int>(value.toLongLong());
}

int QSuperDeviceKeyContentDB::count(unsigned int super, unsigned int key)
{
    return m_connection.count(memberTable("select count(*) from super_dev_%1_key_%2", super, key));
}

int QSuperDeviceKeyContentDB::fill(unsigned int super, unsigned int key, SUPER_DEVICE_KEY_CONTENT_INFO *info, int num)
{
    if (!info || num <= 0)
        return 0;
    return m_connection.rows(memberTable("select * from super_dev_%1_key_%2", super, key), num,
                             [info](const QSqlQuery &row, int i) {
                                 const MemberRow read = keyMemberRow(row);
                                 info[i].id = read.id;
                                 info[i].type = read.type;
                             });
}

std::vector<MemberRow> QSuperDeviceKeyContentDB::all(unsigned int super, unsigned int key, int *result)
{
    return m_connection.all<MemberRow>(memberTable("select * from super_dev_%1_key_%2", super, key), keyMemberRow,
                                       result);
}

// Each pair is the super node's id, then the key's id. The result keeps the order of keys, with an
// empty list where a member table is empty or cannot be read.
std::vector<std::vector<MemberRow>>
QSuperDeviceKeyContentDB::allOf(const std::vector<std::pair<unsigned int, unsigned int>> &keys)
{
    QStringList tables;
    tables.reserve(int(keys.size()));
    for (const auto &key : keys)
        tables.append(memberTable("super_dev_%1_key_%2", key.first, key.second));
    return m_connection.allOfEach<MemberRow>(
        tables, QStringLiteral("id, type"),
        [](const QSqlQuery &row, int first) {
            // The columns are requested as "id, type", so with first being 1 the id is at index 1
            // and the type at index 2. The order of that column list and these two reads must
            // change together.
            return MemberRow{ static_cast<unsigned int>(row.value(first).toLongLong()),
                              static_cast<unsigned int>(row.value(first + 1).toLongLong()) };
        },
        [this, &keys](int i) { return all(keys[size_t(i)].first, keys[size_t(i)].second); });
}
