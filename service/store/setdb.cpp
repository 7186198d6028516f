/*
 * Keeps a project's sets on two levels: set_list has a row of id and name for each set, and a
 * table of its own, set_<id>, holds that set's members. Each call becomes SQL text with bound
 * values and runs on its class's own StoreConnection, which opens the file at the first operation
 * rather than at construction. addSet and deleteSet join the two levels; the member calls rely on
 * the set's table being there.
 */
#include "setdb.h"

#include "namedtable.h"
#include "projectstore.h"
#include "schema.h"
#include "stores.h"

using namespace halvex::store;

namespace {

const QString idParameter = QStringLiteral(":id");

// The texts reach NamedTable by position: insert, delete, rename, name, count, all. Two of them
// swapped would still compile. The static is built on the first call and shared by later ones.
const NamedTable &table()
{
    static const NamedTable statements{
        QStringLiteral("insert into set_list VALUES (:id, :name)"),
        QStringLiteral("delete from set_list where id=:id"),
        QStringLiteral("update set_list set name=:name where id=:id"),
        QStringLiteral("select name from set_list where id=:id"),
        QStringLiteral("select count(*) from set_list"),
        QStringLiteral("select * from set_list"),
    };
    return statements;
}

// A table name cannot be a bound parameter, so the set's number goes into the text: for set 7,
// "delete from set_%1 where id=:id" becomes "delete from set_7 where id=:id".
QString memberTable(const char *statement, unsigned int set)
{
    return tableStatement(statement, set);
}

// The member tables keep the type before the id.
MemberRow setMemberRow(const QSqlQuery &row)
{
    // MemberRow takes the id first, hence column 1 before column 0. Reading through 64 bits keeps
    // ids above 2147483647 whole.
    return { static_cast<unsigned int>(row.value(1).toLongLong()),
             static_cast<unsigned int>(row.value(0).toLongLong()) };
}

} // namespace

// ---- Sets ---------------------------------------------------------------------------

QSetListDb::QSetListDb(const QString &filePath)
    : m_connection(QStringLiteral("set_list_db"), filePath, StoreConnection::Opening::EachOperation)
{
}

int QSetListDb::add(unsigned int id, const QString &name)
{
    return namedAdd(m_connection, table(), id, name);
}

int QSetListDb::remove(unsigned int id)
{
    return namedRemove(m_connection, table(), id);
}

int QSetListDb::changeName(unsigned int id, const QString &name)
{
    return namedRename(m_connection, table(), id, name);
}

QString QSetListDb::name(unsigned int id)
{
    return namedName(m_connection, table(), id);
}

int QSetListDb::count()
{
    return m_connection.count(table().count);
}

int QSetListDb::fill(SET_LIST_INFO *info, int num)
{
    return namedFill(m_connection, table().all, info, num);
}

std::vector<NamedRow> QSetListDb::all(int *result)
{
    return namedAll(m_connection, table().all, result);
}

// ---- Set members --------------------------------------------------------------------

QSetDB::QSetDB(const QString &filePath)
    : m_connection(QStringLiteral("set_db"), filePath, StoreConnection::Opening::EachOperation)
{
}

// Existing::Kept lets a repeated call succeed and leaves the members of an existing table alone.
int QSetDB::createTable(unsigned int set)
{
    return m_connection.execute(schema::createSetMembersTable(set, schema::Existing::Kept));
}

int QSetDB::dropTable(unsigned int set)
{
    return m_connection.execute(memberTable("DROP TABLE IF EXISTS set_%1", set));
}

int QSetDB::add(unsigned int set, unsigned int member, int type)
{
    return m_connection.execute(memberTable("insert into set_%1 VALUES (:type, :id)", set),
                                {{QStringLiteral(":type"), type}, {idParameter, member}});
}

// StoreOk means that the statement ran, not that a row went: removing a member the set does not
// hold gives StoreOk too.
int QSetDB::remove(unsigned int set, unsigned int member)
{
    return m_connection.execute(memberTable("delete from set_%1 where id=:id", set), {{idParameter, member}});
}

int QSetDB::type(unsigned int set, unsigned int member)
{
    QVariant value;
    // lookup gives 1 for a row, 0 for none and a negative code for a failure. The last two both
    // come out as type 0, just like a member stored with type 0.
    if (m_connection.lookup(memberTable("select type from set_%1 where id=:id", set), {{idParameter, member}},
                            &value) != 1)
        return 0;
    return static_cast<int>(value.toLongLong());
}

// A set without a member table gives a negative code, not 0, because the statement cannot be
// prepared.
int QSetDB::count(unsigned int set)
{
    return m_connection.count(memberTable("select count(*) from set_%1", set));
}

int QSetDB::fill(unsigned int set, SET_INFO *info, int num)
{
    if (!info || num <= 0)
        return 0;
    return m_connection.rows(memberTable("select * from set_%1", set), num, [info](const QSqlQuery &row, int i) {
        const MemberRow read = setMemberRow(row);
        info[i].type = read.type;
        info[i].id = read.id;
    });
}

std::vector<MemberRow> QSetDB::all(unsigned int set, int *result)
{
    return m_connection.all<MemberRow>(memberTable("select * from set_%1", set), setMemberRow, result);
}

std::vector<std::vector<MemberRow>> QSetDB::allOf(const IdList &sets)
{
    QStringList tables;
    tables.reserve(int(sets.size()));
    // Table i belongs to sets[i]; the last lambda below relies on this to find the set again from
    // the position alone.
    for (const unsigned int set : sets)
        tables.append(memberTable("set_%1", set));
    // The columns are named here, id before type, so setMemberRow with its fixed positions does
    // not fit. The id is read at first and the type right after it; compoundRead puts the table's
    // number ahead of them, as in "SELECT 0, id, type".
    return m_connection.allOfEach<MemberRow>(
        tables, QStringLiteral("id, type"),
        [](const QSqlQuery &row, int first) {
            return MemberRow{ static_cast<unsigned int>(row.value(first).toLongLong()),
                              static_cast<unsigned int>(row.value(first + 1).toLongLong()) };
        },
        [this, &sets](int i) { return all(sets[size_t(i)]); });
}

// ---- Sets with their member tables ---------------------------------------------

namespace halvex {
namespace store {

int addSet(unsigned int id, const QString &name)
{
    Stores &s = stores();
    if (!s.setList)
        return StoreOpenFailed;
    const int inserted = s.setList->add(id, name);
    // The table is created whatever the insert returned. The list's result goes first and the
    // table's second, as in deleteSet.
    return withAuxiliary(inserted, s.set->createTable(id));
}

int deleteSet(unsigned int id)
{
    Stores &s = stores();
    if (!s.setList)
        return StoreOpenFailed;
    // Held in a local so that the drop surely runs before the row is removed: the order in which
    // call arguments are evaluated is not fixed. A failed drop does not stop the removal.
    const int dropped = s.set->dropTable(id);
    return withAuxiliary(s.setList->remove(id), dropped);
}

} // namespace store
} // namespace halvex
