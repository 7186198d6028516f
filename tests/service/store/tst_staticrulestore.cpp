/*
 * Checks static rules, where a rule is a listed row plus two member tables, static_rule_<id>_src
 * and static_rule_<id>_dst. Tests build rules through the store's functions, read them back with
 * the three list helpers, and look into the project file where the tables themselves matter. The
 * results keep three failures apart from success: -2 for a duplicate or a missing table, -3 for a
 * rule listed without both of its tables, and 0 for deletes that find nothing to remove in an
 * existing table.
 */
#include "storetestsupport.h"

#include <QtTest>

using storetest::Fixture;

namespace {

using Ids = QList<unsigned int>;

// Asks for the count, then fills a buffer of that size and copies as many ids as the fill reports.
// A missing table (-2) and an empty one (0) both end as an empty list, so tests about missing
// tables call the count function directly.
Ids sources(unsigned int rule)
{
    Ids result;
    const int n = MatrixDbStaticRuleGetSrcNum(rule);
    if (n <= 0)
        return result;
    unsigned int *ids = MatrixDbStaticRuleMalloc(n);
    const int filled = MatrixDbStaticRuleGetSrcInfo(rule, ids, n);
    for (int i = 0; i < filled; ++i)
        result << ids[i];
    MatrixDbStaticRuleFree(ids);
    return result;
}

Ids destinations(unsigned int rule)
{
    Ids result;
    const int n = MatrixDbStaticRuleGetDstNum(rule);
    if (n <= 0)
        return result;
    unsigned int *ids = MatrixDbStaticRuleListMalloc(n);
    const int filled = MatrixDbStaticRuleGetDstInfo(rule, ids, n);
    for (int i = 0; i < filled; ++i)
        result << ids[i];
    MatrixDbStaticRuleFree(ids);
    return result;
}

// Returns the ids in the order the store delivers them, without sorting, because the order is
// itself under test.
Ids rules()
{
    Ids result;
    const int n = MatrixDbStaticRuleListGetNum();
    if (n <= 0)
        return result;
    unsigned int *ids = MatrixDbStaticRuleListMalloc(n);
    const int filled = MatrixDbStaticRuleListGetInfo(ids, n);
    for (int i = 0; i < filled; ++i)
        result << ids[i];
    MatrixDbStaticRuleListFree(ids);
    return result;
}

} // namespace

class TestStaticRuleStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.startProject()); }
    void cleanup() { m_fixture.stop(); }

    void addCreatesRowAndMemberTables();
    void rulesInAscendingOrder();
    void membersInAscendingOrder();
    void duplicateMembersFail_data();
    void duplicateMembersFail();
    void nodeMayBeSourceAndDestination();
    void deleteAndAddAgainStartsEmpty();
    void addingAnExistingRuleKeepsItsMembers();
    void ruleThatWasNeverAdded();
    void missingMemberTablesAreReported();

private:
    Fixture m_fixture;
};

void TestStaticRuleStore::addCreatesRowAndMemberTables()
{
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(rules(), (Ids{1}));
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), 0);
    QCOMPARE(MatrixDbStaticRuleGetDstNum(1), 0);
    const QStringList tables = storetest::tablesIn(m_fixture.projectFile());
    QVERIFY(tables.contains(QStringLiteral("static_rule_1_src")));
    QVERIFY(tables.contains(QStringLiteral("static_rule_1_dst")));
}

void TestStaticRuleStore::rulesInAscendingOrder()
{
    // Added as 3, 1, 2 so that insertion order cannot pass for ascending order.
    for (unsigned int rule : {3u, 1u, 2u})
        QCOMPARE(MatrixDbStaticRuleListAdd(rule), 0);
    QCOMPARE(rules(), (Ids{1, 2, 3}));
}

void TestStaticRuleStore::membersInAscendingOrder()
{
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    for (unsigned int node : {0x30u, 0x10u, 0x20u}) {
        QCOMPARE(MatrixDbStaticRuleAddSrc(1, node), 0);
        // Destinations are the sources plus one (0x31, 0x11, 0x21), so the two lists share no
        // value and a mix-up of their tables would show.
        QCOMPARE(MatrixDbStaticRuleAddDst(1, node + 1), 0);
    }
    QCOMPARE(sources(1), (Ids{0x10, 0x20, 0x30}));
    QCOMPARE(destinations(1), (Ids{0x11, 0x21, 0x31}));
    // One delete takes the middle source and the other the last destination; the neighbours 0x21
    // and 0x30 in the opposite lists must stay.
    QCOMPARE(MatrixDbStaticRuleDeleteSrc(1, 0x20), 0);
    QCOMPARE(MatrixDbStaticRuleDeleteDst(1, 0x31), 0);
    QCOMPARE(sources(1), (Ids{0x10, 0x30}));
    QCOMPARE(destinations(1), (Ids{0x11, 0x21}));
    // Deleting a node that is not listed succeeds.
    QCOMPARE(MatrixDbStaticRuleDeleteSrc(1, 0x99), 0);
    QCOMPARE(MatrixDbStaticRuleDeleteDst(1, 0x99), 0);
}

void TestStaticRuleStore::duplicateMembersFail_data()
{
    QTest::addColumn<bool>("source");
    QTest::newRow("source") << true;
    QTest::newRow("destination") << false;
}

void TestStaticRuleStore::duplicateMembersFail()
{
    QFETCH(bool, source);
    // Both lists offer functions of the same signature, so one body runs the same steps on
    // whichever table the data row selects.
    const auto add = source ? MatrixDbStaticRuleAddSrc : MatrixDbStaticRuleAddDst;
    const auto count = source ? MatrixDbStaticRuleGetSrcNum : MatrixDbStaticRuleGetDstNum;
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(add(1, 0x10), 0);
    QCOMPARE(add(1, 0x10), -2);
    QCOMPARE(count(1), 1);
    // A different node goes in after the refusal, so the failed insert has not blocked the table.
    QCOMPARE(add(1, 0x11), 0);
    QCOMPARE(count(1), 2);
}

void TestStaticRuleStore::nodeMayBeSourceAndDestination()
{
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x10), 0);
    // A node is unique within its table, not across the rule, so the same 0x10 is accepted on both
    // sides.
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x10), 0);
    QCOMPARE(sources(1), (Ids{0x10}));
    QCOMPARE(destinations(1), (Ids{0x10}));
}

void TestStaticRuleStore::deleteAndAddAgainStartsEmpty()
{
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x10), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x20), 0);
    QCOMPARE(MatrixDbStaticRuleListDelete(1), 0);
    QCOMPARE(rules(), Ids());
    QVERIFY(!storetest::hasTable(m_fixture.projectFile(), QStringLiteral("static_rule_1_src")));
    QVERIFY(!storetest::hasTable(m_fixture.projectFile(), QStringLiteral("static_rule_1_dst")));
    // The count tells a dropped table (-2) from the empty one that the next add creates (0).
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), -2);
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), 0);
    QCOMPARE(MatrixDbStaticRuleGetDstNum(1), 0);
}

void TestStaticRuleStore::addingAnExistingRuleKeepsItsMembers()
{
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x10), 0);
    // The refusal must leave the existing tables alone; recreating them would lose source 0x10.
    QCOMPARE(MatrixDbStaticRuleListAdd(1), -2);
    QCOMPARE(sources(1), (Ids{0x10}));
    QCOMPARE(MatrixDbStaticRuleListGetNum(), 1);
}

void TestStaticRuleStore::ruleThatWasNeverAdded()
{
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(4), -2);
    QCOMPARE(MatrixDbStaticRuleGetDstNum(4), -2);
    // The buffer has a fixed size because a rule without tables has no count to size it by.
    unsigned int ids[2] = {0, 0};
    QCOMPARE(MatrixDbStaticRuleGetSrcInfo(4, ids, 2), -2);
    QCOMPARE(MatrixDbStaticRuleAddSrc(4, 0x10), -2);
    QCOMPARE(MatrixDbStaticRuleAddDst(4, 0x10), -2);
    // Deleting from a missing table fails, unlike deleting an unlisted node from an existing
    // table, which returns 0.
    QCOMPARE(MatrixDbStaticRuleDeleteSrc(4, 0x10), -2);
    // Deleting it drops nothing and deletes no row, which is no failure.
    QCOMPARE(MatrixDbStaticRuleListDelete(4), 0);
}

void TestStaticRuleStore::missingMemberTablesAreReported()
{
    // An index holding the destination table's name makes its CREATE fail
    // while the sources' succeeds.
    QVERIFY(storetest::runSql(m_fixture.projectFile(),
                              {QStringLiteral("create table holder (x)"),
                               QStringLiteral("create index static_rule_2_dst on holder (x)")}));
    // SQLite keeps tables and indexes in one namespace, hence the clash. The rule's row is not
    // rolled back: -3 comes with rule 2 listed, its source table usable and its destination table
    // absent.
    QCOMPARE(MatrixDbStaticRuleListAdd(2), -3);
    QCOMPARE(rules(), (Ids{2}));
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(2), 0);
    QCOMPARE(MatrixDbStaticRuleGetDstNum(2), -2);
}

QTEST_GUILESS_MAIN(TestStaticRuleStore)
#include "tst_staticrulestore.moc"
