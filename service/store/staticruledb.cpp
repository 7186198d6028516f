#include "staticruledb.h"

#include "stores.h"

#include "halvex_store.h"

#include <cstdint>
#include <cstdlib>

using namespace halvex::store;

namespace {

const QString idParameter = QStringLiteral(":id");

QString ruleTable(const char *statement, unsigned int rule)
{
    return tableStatement(statement, rule);
}

// The statement for one side of a rule: the sources' text or the destinations'.
QString sideTable(QStaticRule::Side side, const char *sources, const char *destinations, unsigned int rule)
{
    return ruleTable(side == QStaticRule::Sources ? sources : destinations, rule);
}

int fillIds(StoreConnection &connection, const QString &sql, unsigned int *ids, int num)
{
    if (!ids || num <= 0)
        return 0;
    return connection.rows(sql, num, [ids](const QSqlQuery &row, int i) {
        ids[i] = static_cast<unsigned int>(row.value(0).toLongLong());
    });
}

IdList allIds(StoreConnection &connection, const QString &sql, int *result)
{
    return connection.all<unsigned int>(
        sql, [](const QSqlQuery &row) { return static_cast<unsigned int>(row.value(0).toLongLong()); }, result);
}

unsigned int *allocateIds(int num)
{
    const std::size_t n = num > 0 ? std::size_t(num) : 0;
    if (n > SIZE_MAX / sizeof(unsigned int) - 1)
        return nullptr;
    // One spare element keeps an empty array from being a null pointer.
    return static_cast<unsigned int *>(std::malloc((n + 1) * sizeof(unsigned int)));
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

int QStaticRule::createTables(unsigned int rule)
{
    const int sources = m_connection.execute(
        ruleTable("CREATE TABLE IF NOT EXISTS static_rule_%1_src (id INTEGER PRIMARY KEY AUTOINCREMENT)", rule));
    if (sources != StoreOk)
        return sources;
    const int destinations = m_connection.execute(
        ruleTable("CREATE TABLE IF NOT EXISTS static_rule_%1_dst (id INTEGER PRIMARY KEY AUTOINCREMENT)", rule));
    return destinations == StoreOk ? int(StoreOk) : int(StoreSecondFailed);
}

int QStaticRule::dropTables(unsigned int rule)
{
    const int sources = m_connection.execute(ruleTable("DROP TABLE IF EXISTS static_rule_%1_src", rule));
    if (sources != StoreOk)
        return sources;
    const int destinations = m_connection.execute(ruleTable("DROP TABLE IF EXISTS static_rule_%1_dst", rule));
    return destinations == StoreOk ? int(StoreOk) : int(StoreSecondFailed);
}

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
                  sideTable(side, "select * from static_rule_%1_src", "select * from static_rule_%1_dst", rule), result);
}

// ---- Exported functions -------------------------------------------------------

int MatrixDbStaticRuleListAdd(unsigned int rule)
{
    Stores &s = stores();
    if (!s.staticRuleList)
        return StoreOpenFailed;
    // The tables come first, so that adding a rule that exists keeps its members.
    const int tables = s.staticRule->createTables(rule);
    return withAuxiliary(s.staticRuleList->add(rule), tables);
}

int MatrixDbStaticRuleListDelete(unsigned int rule)
{
    Stores &s = stores();
    if (!s.staticRuleList)
        return StoreOpenFailed;
    const int tables = s.staticRule->dropTables(rule);
    return withAuxiliary(s.staticRuleList->remove(rule), tables);
}

int MatrixDbStaticRuleListGetNum()
{
    QStaticRuleListDB *store = stores().staticRuleList;
    return store ? store->count() : StoreOpenFailed;
}

int MatrixDbStaticRuleListGetInfo(unsigned int *ids, int num)
{
    QStaticRuleListDB *store = stores().staticRuleList;
    return store ? store->fill(ids, num) : StoreOpenFailed;
}

unsigned int *MatrixDbStaticRuleListMalloc(int num)
{
    return allocateIds(num);
}

int MatrixDbStaticRuleListFree(unsigned int *ids)
{
    std::free(ids);
    return 0;
}

namespace {

int memberAdd(QStaticRule::Side side, unsigned int rule, unsigned int node)
{
    QStaticRule *store = stores().staticRule;
    return store ? store->add(side, rule, node) : StoreOpenFailed;
}

int memberDelete(QStaticRule::Side side, unsigned int rule, unsigned int node)
{
    QStaticRule *store = stores().staticRule;
    return store ? store->remove(side, rule, node) : StoreOpenFailed;
}

int memberCount(QStaticRule::Side side, unsigned int rule)
{
    QStaticRule *store = stores().staticRule;
    return store ? store->count(side, rule) : StoreOpenFailed;
}

int memberFill(QStaticRule::Side side, unsigned int rule, unsigned int *ids, int num)
{
    QStaticRule *store = stores().staticRule;
    return store ? store->fill(side, rule, ids, num) : StoreOpenFailed;
}

} // namespace

int MatrixDbStaticRuleAddSrc(unsigned int rule, unsigned int node)
{
    return memberAdd(QStaticRule::Sources, rule, node);
}

int MatrixDbStaticRuleDeleteSrc(unsigned int rule, unsigned int node)
{
    return memberDelete(QStaticRule::Sources, rule, node);
}

int MatrixDbStaticRuleGetSrcNum(unsigned int rule)
{
    return memberCount(QStaticRule::Sources, rule);
}

int MatrixDbStaticRuleGetSrcInfo(unsigned int rule, unsigned int *ids, int num)
{
    return memberFill(QStaticRule::Sources, rule, ids, num);
}

int MatrixDbStaticRuleAddDst(unsigned int rule, unsigned int node)
{
    return memberAdd(QStaticRule::Destinations, rule, node);
}

int MatrixDbStaticRuleDeleteDst(unsigned int rule, unsigned int node)
{
    return memberDelete(QStaticRule::Destinations, rule, node);
}

int MatrixDbStaticRuleGetDstNum(unsigned int rule)
{
    return memberCount(QStaticRule::Destinations, rule);
}

int MatrixDbStaticRuleGetDstInfo(unsigned int rule, unsigned int *ids, int num)
{
    return memberFill(QStaticRule::Destinations, rule, ids, num);
}

unsigned int *MatrixDbStaticRuleMalloc(int num)
{
    return allocateIds(num);
}

int MatrixDbStaticRuleFree(unsigned int *ids)
{
    std::free(ids);
    return 0;
}
