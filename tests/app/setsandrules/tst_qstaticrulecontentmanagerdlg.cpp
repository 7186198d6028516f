/*
 * Drives the page that edits the source and destination members of one static rule, against a
 * store that init fills with three nodes and two empty rules. Tests pick a rule with
 * selectStaticRule, press row buttons through click, and compare the tables with the counts the
 * store reports. The store is filled before the page is built, and cleanup drops the page before
 * the fixture. The _data functions supply the rows for the test of the same name, so both sides go
 * through the same steps.
 */
#include "editorfixture.h"
#include "qstaticrulecontentmanagerdlg.h"
#include "qstaticrulemanagerdlg.h"
#include "windowfixture.h"

#include "halvex_store.h"
#include "statusline.h"

#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class TestQStaticRuleContentManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyUntilARuleIsSelected();
    void selectionShowsEveryNodeAsCandidate();
    void addFromCandidates_data();
    void addFromCandidates();
    void membersListedInAscendingOrder_data();
    void membersListedInAscendingOrder();
    void sameNodeTwiceIsRefused_data();
    void sameNodeTwiceIsRefused();
    void deletingOneSideLeavesTheOther();
    void memberOfADeletedNodeStaysDeletable_data();
    void memberOfADeletedNodeStaysDeletable();
    void candidatesFollowOnlyANewSelection();
    void noCellOpensAnEditor();

private:
    // Returns null if the page has no child table of that name; init checks the four names, so the
    // tests use the result without a check.
    QTableView *table(const char *name) const { return m_page->findChild<QTableView *>(QLatin1String(name)); }
    void click(const char *tableName, int row, const char *button);

    // Declared before m_page, so the page is destroyed first even when cleanup has not run.
    windowtest::Fixture m_fixture;
    QScopedPointer<QStaticRuleContentManagerDlg> m_page;
};

namespace {
const char *const tables[] = { "m_tableSrc", "m_tableComSrc", "m_tableDst", "m_tableComDst" };
}

void TestQStaticRuleContentManagerDlg::init()
{
    QVERIFY(m_fixture.init());
    // Added out of number order, and with names that do not sort the same way (Door, Bar, Desk by
    // number), so a table in insertion or name order fails the tests.
    QCOMPARE(MatrixDbCommDevAdd(0x0302, QStringLiteral("Desk")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x0105, QStringLiteral("Door")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x0301, QStringLiteral("Bar")), 0);
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(MatrixDbStaticRuleListAdd(2), 0);
    m_page.reset(new QStaticRuleContentManagerDlg);
    for (const char *name : tables)
        QVERIFY2(table(name), name);
}

void TestQStaticRuleContentManagerDlg::cleanup()
{
    m_page.reset();
    m_fixture.cleanup();
}

void TestQStaticRuleContentManagerDlg::click(const char *tableName, int row, const char *button)
{
    // Checks that the row holds the expected button before pressing it, so a wrong row fails here
    // instead of running another operation. A failed QCOMPARE returns from this helper only; the
    // calling test goes on, already marked as failed.
    QCOMPARE(operationOf(table(tableName), row), QLatin1String(button));
    clickRowButton(table(tableName), row);
}

void TestQStaticRuleContentManagerDlg::emptyUntilARuleIsSelected()
{
    for (const char *name : tables) {
        QCOMPARE(rowCount(table(name)), 0);
        QCOMPARE(table(name)->model()->columnCount(), 3);
    }
}

void TestQStaticRuleContentManagerDlg::selectionShowsEveryNodeAsCandidate()
{
    m_page->selectStaticRule(1);

    QCOMPARE(rowCount(table("m_tableSrc")), 0);
    QCOMPARE(rowCount(table("m_tableDst")), 0);
    for (const char *name : { "m_tableComSrc", "m_tableComDst" }) {
        QTableView *t = table(name);
        // Numbers appear as eight hex digits in ascending order, although init stored 0x0302
        // first.
        QCOMPARE(columnTexts(t, 0),
                 (QStringList { QStringLiteral("00000105"), QStringLiteral("00000301"), QStringLiteral("00000302") }));
        QCOMPARE(columnTexts(t, 1),
                 (QStringList { QStringLiteral("Door"), QStringLiteral("Bar"), QStringLiteral("Desk") }));
        // Unlike the other content pages, the name cell carries the identifier.
        QCOMPARE(columnIds(t, 1), (QList<uint> { 0x0105, 0x0301, 0x0302 }));
        QCOMPARE(operationOf(t, 0), QStringLiteral("m_btnAdd"));
    }
}

void TestQStaticRuleContentManagerDlg::addFromCandidates_data()
{
    QTest::addColumn<QString>("candidates");
    QTest::addColumn<QString>("members");
    // Tells the test which store count must rise to 1 and which must stay at 0.
    QTest::addColumn<bool>("source");

    QTest::newRow("source") << QStringLiteral("m_tableComSrc") << QStringLiteral("m_tableSrc") << true;
    QTest::newRow("destination") << QStringLiteral("m_tableComDst") << QStringLiteral("m_tableDst") << false;
}

void TestQStaticRuleContentManagerDlg::addFromCandidates()
{
    QFETCH(QString, candidates);
    QFETCH(QString, members);
    QFETCH(bool, source);
    // Kept in named arrays because constData points into them; a pointer into a temporary would
    // dangle after its statement.
    const QByteArray candidateName = candidates.toLatin1();
    const QByteArray memberName = members.toLatin1();
    const QByteArray otherName = source ? QByteArray("m_tableDst") : QByteArray("m_tableSrc");

    // Rule 2 is used so that a page writing to the first rule, whatever is selected, is caught by
    // the check on rule 1 below.
    m_page->selectStaticRule(2);
    // Attached after the selection, so whatever that does to the model is not counted and the spy
    // covers the two clicks alone.
    QSignalSpy rebuilt(table(candidateName.constData())->model(), &QAbstractItemModel::modelReset);
    click(candidateName.constData(), 0, "m_btnAdd");
    // A second click on the same button is refused.
    click(candidateName.constData(), 0, "m_btnAdd");

    QTableView *t = table(memberName.constData());
    QCOMPARE(columnTexts(t, 0), QStringList { QStringLiteral("00000105") });
    QCOMPARE(columnTexts(t, 1), QStringList { QStringLiteral("Door") });
    QCOMPARE(columnIds(t, 0), QList<uint> { 0x0105 });
    QCOMPARE(columnIds(t, 1), QList<uint> { 0x0105 });
    QCOMPARE(operationOf(t, 0), QStringLiteral("m_btnDelete"));
    QCOMPARE(rowCount(table(otherName.constData())), 0);
    QCOMPARE(source ? MatrixDbStaticRuleGetSrcNum(2) : MatrixDbStaticRuleGetDstNum(2), 1);
    QCOMPARE(source ? MatrixDbStaticRuleGetDstNum(2) : MatrixDbStaticRuleGetSrcNum(2), 0);
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1) + MatrixDbStaticRuleGetDstNum(1), 0);
    // Candidate tables are not rebuilt by an add.
    QCOMPARE(rebuilt.count(), 0);
}

void TestQStaticRuleContentManagerDlg::membersListedInAscendingOrder_data()
{
    QTest::addColumn<QString>("candidates");
    QTest::addColumn<QString>("members");

    QTest::newRow("sources") << QStringLiteral("m_tableComSrc") << QStringLiteral("m_tableSrc");
    QTest::newRow("destinations") << QStringLiteral("m_tableComDst") << QStringLiteral("m_tableDst");
}

void TestQStaticRuleContentManagerDlg::membersListedInAscendingOrder()
{
    QFETCH(QString, candidates);
    QFETCH(QString, members);
    const QByteArray candidateName = candidates.toLatin1();

    m_page->selectStaticRule(1);
    // Clicked from the highest number down, so a result with 0x0302 first would mean click order.
    // The row numbers stay valid because an add leaves the candidate table alone.
    click(candidateName.constData(), 2, "m_btnAdd"); // 0x0302
    click(candidateName.constData(), 1, "m_btnAdd"); // 0x0301

    QCOMPARE(columnTexts(table(members.toLatin1().constData()), 0),
             (QStringList { QStringLiteral("00000301"), QStringLiteral("00000302") }));
}

void TestQStaticRuleContentManagerDlg::sameNodeTwiceIsRefused_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    // The plain literals are read as UTF-8 into the QString columns. In the two mixed cases the
    // message names the side that already holds the node, then the side that is refused.
    QTest::newRow("source twice") << "m_tableComSrc"
                                  << "m_tableComSrc"
                                  << "节点 00000301 已是本规则的源成员";
    QTest::newRow("destination twice") << "m_tableComDst"
                                       << "m_tableComDst"
                                       << "节点 00000301 已是本规则的目的成员";
    QTest::newRow("source, then destination") << "m_tableComSrc"
                                              << "m_tableComDst"
                                              << "节点 00000301 已是本规则的源成员，不能同时作为目的成员";
    QTest::newRow("destination, then source") << "m_tableComDst"
                                              << "m_tableComSrc"
                                              << "节点 00000301 已是本规则的目的成员，不能同时作为源成员";
}

// A node routed to itself, or listed twice, is refused with the reason.
void TestQStaticRuleContentManagerDlg::sameNodeTwiceIsRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QMainWindow main;
    // The page has no parent window here, so this window supplies the status line. It takes
    // ownership of the widget and, as a local, stays alive until the last check.
    main.setCentralWidget(new QStatusLineWidget);
    m_page->selectStaticRule(1);
    click(first.toLatin1().constData(), 1, "m_btnAdd");
    // An accepted add leaves the line empty, so the text checked next must come from the second
    // click.
    QCOMPARE(statusline::current(m_page.get()), QString());
    click(second.toLatin1().constData(), 1, "m_btnAdd");
    QCOMPARE(statusline::current(m_page.get()), message);
    // Summing both sides lets one check serve all four cases: the first add stands and the second
    // wrote nothing.
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1) + MatrixDbStaticRuleGetDstNum(1), 1);
    QCOMPARE(rowCount(table("m_tableSrc")) + rowCount(table("m_tableDst")), 1);
    // The other rule may take the node.
    m_page->selectStaticRule(2);
    click(second.toLatin1().constData(), 1, "m_btnAdd");
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(2) + MatrixDbStaticRuleGetDstNum(2), 1);
}

// A project brought in from elsewhere may hold a node on both sides.
void TestQStaticRuleContentManagerDlg::deletingOneSideLeavesTheOther()
{
    // Written straight to the store, which accepts the node on both sides; the page's add buttons
    // would refuse the second one.
    QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x0301), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x0301), 0);
    m_page->selectStaticRule(1);
    QCOMPARE(columnIds(table("m_tableSrc"), 0), QList<uint> { 0x0301 });
    QCOMPARE(columnIds(table("m_tableDst"), 0), QList<uint> { 0x0301 });

    click("m_tableDst", 0, "m_btnDelete");
    QCOMPARE(rowCount(table("m_tableDst")), 0);
    QCOMPARE(columnIds(table("m_tableSrc"), 0), QList<uint> { 0x0301 });
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), 1);
    QCOMPARE(MatrixDbStaticRuleGetDstNum(1), 0);
    QCOMPARE(QStaticRuleManagerDlg::ruleText(1), QStringLiteral("00000301 => "));
}

void TestQStaticRuleContentManagerDlg::memberOfADeletedNodeStaysDeletable_data()
{
    QTest::addColumn<bool>("source");
    QTest::newRow("source") << true;
    QTest::newRow("destination") << false;
}

void TestQStaticRuleContentManagerDlg::memberOfADeletedNodeStaysDeletable()
{
    QFETCH(bool, source);
    const char *members = source ? "m_tableSrc" : "m_tableDst";

    QCOMPARE(source ? MatrixDbStaticRuleAddSrc(1, 0x0105) : MatrixDbStaticRuleAddDst(1, 0x0105), 0);
    QCOMPARE(source ? MatrixDbStaticRuleAddSrc(1, 0x0302) : MatrixDbStaticRuleAddDst(1, 0x0302), 0);
    QCOMPARE(MatrixDbCommDevDelete(0x0105), 0);
    m_page->selectStaticRule(1);

    QCOMPARE(columnTexts(table(members), 0), (QStringList { QStringLiteral("00000105"), QStringLiteral("00000302") }));
    // Deleting node 0x0105 left its membership in the rule. Its name is gone, so the cell is
    // empty, but the number still identifies the row for deletion.
    QCOMPARE(columnTexts(table(members), 1), (QStringList { QString(), QStringLiteral("Desk") }));
    click(members, 0, "m_btnDelete");

    QCOMPARE(columnIds(table(members), 0), QList<uint> { 0x0302 });
    QCOMPARE(source ? MatrixDbStaticRuleGetSrcNum(1) : MatrixDbStaticRuleGetDstNum(1), 1);
}

void TestQStaticRuleContentManagerDlg::candidatesFollowOnlyANewSelection()
{
    m_page->selectStaticRule(1);
    // Sorts ahead of 0x0105, so a rebuilt candidate table would have it in row 0.
    QCOMPARE(MatrixDbCommDevAdd(0x0001, QStringLiteral("New")), 0);
    // Row 0 is still 0x0105 because the table predates the new node; the last check of this test
    // confirms which node was added.
    click("m_tableComSrc", 0, "m_btnAdd");
    QCOMPARE(rowCount(table("m_tableComSrc")), 3);

    m_page->selectStaticRule(2);

    QCOMPARE(rowCount(table("m_tableComSrc")), 4);
    QCOMPARE(cellText(table("m_tableComDst"), 0, 0), QStringLiteral("00000001"));
    QCOMPARE(rowCount(table("m_tableSrc")), 0);
    // Rule 1 kept what was added to it while it was selected.
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), 1);
    m_page->selectStaticRule(1);
    QCOMPARE(columnIds(table("m_tableSrc"), 0), QList<uint> { 0x0105 });
}

void TestQStaticRuleContentManagerDlg::noCellOpensAnEditor()
{
    // Gives both member tables a row to double-click. The store is used directly since the page
    // refuses one node on both sides.
    QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x0105), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x0105), 0);
    m_page->selectStaticRule(1);
    EditorTest::showPage(m_page.data());

    for (const char *name : tables) {
        QCOMPARE(table(name)->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY2(!doubleClickOpensEditor(table(name), 0, 0), name);
        QVERIFY2(!doubleClickOpensEditor(table(name), 0, 1), name);
    }
}

// The class is declared in a .cpp file, so the moc output is included below; without it the
// Q_OBJECT parts would not link.
QTEST_MAIN(TestQStaticRuleContentManagerDlg)
#include "tst_qstaticrulecontentmanagerdlg.moc"
