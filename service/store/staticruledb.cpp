/*
 * Stores static rules as bare numbers in static_rule_list, and the nodes of each rule in two
 * tables of its own, one for sources and one for destinations. The member calls take a Side, which
 * picks the statement text, and then share one path for both sides through StoreConnection.
 * addStaticRule and deleteStaticRule keep the list and the table pairs together. The member
 * connection is tried at construction and, if that failed, again at each operation, while the
 * list's waits for its first use.
 */
#include "staticruledb.h"

#include "projectstore.h"
#include "schema.h"
#include "stores.h"

using namespace halvex::store;

namespace {

const QString idParameter = QStringLiteral(":id");

// Rule 12 turns "static_rule_%1_src" into "static_rule_12_src". Values such as node ids stay out
// of the text and are bound as :id, so one prepared statement serves every node of that table.
QString ruleTable(const char *statement, unsigned int rule)
{
    return tableStatement(statement, rule);
}

// The statement for one side of a rule: the sources' text or the destinations'.
QString sideTable(QStaticRule::Side side, const char *sources, const char *destinations, unsigned int rule)
{
    // Both texts must carry the %1 for the rule's number. Whatever is not Sources is taken as
    // Destinations.
    return ruleTable(side == QStaticRule::Sources ? sources : destinations, rule);
}

// Reads the first column of each row into the caller's array, which needs room for num entries. A
// null array or a num of 0 or less gives 0 without touching the database, so that 0 does not prove
// the table empty.
int fillIds(StoreConnection &connection, const QString &sql, unsigned int *ids, int num)
{
    if (!ids || num <= 0)
        return 0;
    return connection.rows(sql, num, [ids](const QSqlQuery &row, int i) {
        ids[i] = static_cast<unsigned int>(row.value(0).toLongLong());
    });
}

// The unbounded counterpart of fillIds: the caller needs no count beforehand, and learns through
// result, when given, how the read went. Both take column 0, so they fit only tables whose first
// column is the id.
IdList allIds(StoreConnection &connection, const QString &sql, int *result)
{
    return connection.all<unsigned int>(
        sql, [](const QSqlQuery &row) { return static_cast<unsigned int>(row.value(0).toLongLong()); }, result);
}

} // namespace

// ---- Rule list ------------------------------------------------------------------------

QStaticRuleListDB::QStaticRuleListDB(const QString &filePath)
    : m_connection(QStringLiteral("static_rule_list_db"), filePath, StoreConnection::Opening::EachOperation)
{
}

int QStaticRuleListDB::add(unsigned int rule)
{
    return m_connection.execute(QStringLiteral("insert into static_rule_list VALUES (:id)"), {{idParameter, rule}});
}

// Takes the number off the list only; the rule's two member tables stay until dropTables is
// called.
int QStaticRuleListDB::remove(unsigned int rule)
{
    return m_connection.execute(QStringLiteral("delete from static_rule_list where id=:id"), {{idParameter, rule}});
}

int QStaticRuleListDB::count()
{
    return m_connection.count(QStringLiteral("select count(*) from static_rule_list"));
}

int QStaticRuleListDB::fill(unsigned int *ids, int num)
{
    return fillIds(m_connection, QStringLiteral("select * from static_rule_list"), ids, num);
}

IdList QStaticRuleListDB::all(int *result)
{
    return allIds(m_connection, QStringLiteral("select * from static_rule_list"), result);
}

// ---- Rule members ---------------------------------------------------------------------

QStaticRule::QStaticRule(const QString &filePath)
    : m_connection(QStringLiteral("static_rule_db"), filePath, StoreConnection::Opening::AtCreationAndEachOperation)
{
}

// Stops at the first failure, so the code tells which table is missing. After StoreSecondFailed
// the sources table exists already; calling again is fine, as existing tables are kept.
int QStaticRule::createTables(unsigned int rule)
{
    const int sources = m_connection.execute(schema::createRuleSourcesTable(rule, schema::Existing::Kept));
    if (sources != StoreOk)
        return sources;
    const int destinations = m_connection.execute(schema::createRuleDestinationsTable(rule, schema::Existing::Kept));
    return destinations == StoreOk ? int(StoreOk) : int(StoreSecondFailed);
}

// IF EXISTS makes dropping an absent table a success, so a call that ended with StoreSecondFailed,
// its sources already gone, can be repeated.
int QStaticRule::dropTables(unsigned int rule)
{
    const int sources = m_connection.execute(ruleTable("DROP TABLE IF EXISTS static_rule_%1_src", rule));
    if (sources != StoreOk)
        return sources;
    const int destinations = m_connection.execute(ruleTable("DROP TABLE IF EXISTS static_rule_%1_dst", rule));
    return destinations == StoreOk ? int(StoreOk) : int(StoreSecondFailed);
}

// The rule's tables must exist: without them the statement cannot be prepared and the result is a
// negative code. The list is not consulted.
int QStaticRule::add(Side side, unsigned int rule, unsigned int node)
{
    return m_connection.execute(
        sideTable(side, "insert into static_rule_%1_src values (:id)", "insert into static_rule_%1_dst values (:id)",
                  rule),
        {{idParameter, node}});
}

int QStaticRule::remove(Side side, unsigned int rule, unsigned int node)
{
    return m_connection.execute(sideTable(side, "delete from static_rule_%1_src where id=:id",
                                          "delete from static_rule_%1_dst where id=:id", rule),
                                {{idParameter, node}});
}

// Negative when the read failed, so callers must test for that before using the result as a size.
int QStaticRule::count(Side side, unsigned int rule)
{
    return m_connection.count(
        sideTable(side, "select count(*) from static_rule_%1_src", "select count(*) from static_rule_%1_dst", rule));
}

int QStaticRule::fill(Side side, unsigned int rule, unsigned int *ids, int num)
{
    return fillIds(m_connection,
                   sideTable(side, "select * from static_rule_%1_src", "select * from static_rule_%1_dst", rule), ids,
                   num);
}

IdList QStaticRule::all(Side side, unsigned int rule, int *result)
{
    return allIds(m_connection,
                  sideTable(side, "select * from static_rule_%1_src", "select * from static_rule_%1_dst", rule),
                  result);
}

std::vector<IdList> QStaticRule::allOf(Side side, const IdList &rules)
{
    QStringList tables;
    tables.reserve(int(rules.size()));
    // Keeps tables in step with rules: rule 5 at position 2 gives table 2, and the last lambda
    // gets back to rule 5 through rules[2]. A rule listed twice simply has two entries.
    for (const unsigned int rule : rules)
        tables.append(sideTable(side, "static_rule_%1_src", "static_rule_%1_dst", rule));
    // first is the position of the id within the row, which need not be 0: compoundRead, for one,
    // selects the table's number ahead of the columns.
    return m_connection.allOfEach<unsigned int>(
        tables, QStringLiteral("id"),
        [](const QSqlQuery &row, int first) { return static_cast<unsigned int>(row.value(first).toLongLong()); },
        [this, side, &rules](int i) { return all(side, rules[size_t(i)]); });
}

// ---- Rules with their member tables --------------------------------------------

namespace halvex {
namespace store {

int addStaticRule(unsigned int rule)
{
    Stores &s = stores();
    if (!s.staticRuleList)
        return StoreOpenFailed;
    // The tables come first, so that adding a rule that exists keeps its members.
    const int tables = s.staticRule->createTables(rule);
    // The number is added even when creating the tables failed; withAuxiliary receives both
    // results, the list's first.
    return withAuxiliary(s.staticRuleList->add(rule), tables);
}

int deleteStaticRule(unsigned int rule)
{
    Stores &s = stores();
    if (!s.staticRuleList)
        return StoreOpenFailed;
    // The members go before the number does, and the number is removed even if a drop failed. As
    // dropTables stops at a failed sources table, the destinations table may then still be there.
    const int tables = s.staticRule->dropTables(rule);
    return withAuxiliary(s.staticRuleList->remove(rule), tables);
}

} // namespace store
} // namespace halvex
