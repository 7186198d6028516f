/*
 * Drives the page that edits the members of one set and compares its tables with the store after
 * each step. Every test starts from the same two common nodes, two super nodes and two sets, then
 * adds members directly in the store or by clicking row buttons on the page. selectSet() decides
 * whose members are listed and which set an added row goes to, so it comes before any click. The
 * tables sort by identifier, and the row numbers used in the tests depend on that.
 */
#include "editorfixture.h"
#include "inputcheck.h"
#include "qsetcontentmanagerdlg.h"
#include "qsetmanagerdlg.h"
#include "statusline.h"
#include "windowfixture.h"

#include "halvex_store.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class TestQSetContentManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sourcesFilledBeforeAnySetIsSelected();
    void membersShownByKind_data();
    void membersShownByKind();
    void memberOfUnknownKindIsSkipped();
    void addFromSourceTable_data();
    void addFromSourceTable();
    void setCycleRefused_data();
    void setCycleRefused();
    void duplicateRefusedByTheStore();
    void superNodeDeletedByItsFullIdentifier();
    void setShownDecimalHereAndHexOnTheSetPage();
    void memberOfADeletedSetStaysWithAnEmptyName();
    void selectionPicksUpChangesMadeElsewhere();
    void noTableIsEditable();

private:
    // Gives null for an unknown name. init() checks the four names the tests use, so they can use
    // the result without checking again.
    QTableView *table(const char *name) const { return m_page->findChild<QTableView *>(QLatin1String(name)); }
    // Kept out of the slots section because QtTest would run a private slot as a test of its own.
    void addProjectNodes();

    windowtest::Fixture m_fixture;
    QScopedPointer<QSetContentManagerDlg> m_page;
};

void TestQSetContentManagerDlg::addProjectNodes()
{
    // Each pair is stored with the larger identifier first, so a table that lists the smaller one
    // first has sorted them and not just kept the order of insertion.
    QCOMPARE(MatrixDbCommDevAdd(0x0302, QStringLiteral("Desk")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x0105, QStringLiteral("Door")), 0);
    QCOMPARE(MatrixDbSuperDevAdd(0xFFFFFE0A, QStringLiteral("Control"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevAdd(0xFFFFFE06, QStringLiteral("Mobile"), SUPER_DEVICE_TYPE_WIRELESS), 0);
    QCOMPARE(MatrixDbSetAdd(26, QStringLiteral("Floor")), 0);
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("Hall")), 0);
}

void TestQSetContentManagerDlg::init()
{
    QVERIFY(m_fixture.init());
    addProjectNodes();
    // The page comes after the nodes, because its source tables are expected to be filled as soon
    // as it exists, before any set is selected.
    m_page.reset(new QSetContentManagerDlg);
    for (const char *name : { "m_tableSetContent", "m_tableCommonNode", "m_tableSuperNode", "m_tableSet" })
        QVERIFY2(table(name), name);
}

void TestQSetContentManagerDlg::cleanup()
{
    // The page goes first, while the fixture it was built on is still up.
    m_page.reset();
    m_fixture.cleanup();
}

void TestQSetContentManagerDlg::sourcesFilledBeforeAnySetIsSelected()
{
    QCOMPARE(rowCount(table("m_tableSetContent")), 0);
    // Common nodes are shown as eight hex digits with leading zeros, so 0x0105 reads 00000105.
    QCOMPARE(columnTexts(table("m_tableCommonNode"), 0),
             (QStringList { QStringLiteral("00000105"), QStringLiteral("00000302") }));
    QCOMPARE(columnTexts(table("m_tableCommonNode"), 1),
             (QStringList { QStringLiteral("Door"), QStringLiteral("Desk") }));
    // A super node shows only a short number: 0xFFFFFE06 reads 6 and 0xFFFFFE0A reads 10. The full
    // identifier stays available from the same cell, as the next check confirms.
    QCOMPARE(columnTexts(table("m_tableSuperNode"), 0), (QStringList { QStringLiteral("6"), QStringLiteral("10") }));
    QCOMPARE(columnIds(table("m_tableSuperNode"), 0), (QList<uint> { 0xFFFFFE06, 0xFFFFFE0A }));
    QCOMPARE(columnTexts(table("m_tableSet"), 0), (QStringList { QStringLiteral("5"), QStringLiteral("26") }));
    QCOMPARE(columnTexts(table("m_tableSet"), 1), (QStringList { QStringLiteral("Hall"), QStringLiteral("Floor") }));
}

void TestQSetContentManagerDlg::membersShownByKind_data()
{
    QTest::addColumn<uint>("member");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("idText");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kindText");

    QTest::newRow("common node") << 0x0105u << int(SET_TYPE_COMM_DEVICE) << QStringLiteral("00000105")
                                 << QStringLiteral("Door") << QStringLiteral("普通节点");
    QTest::newRow("super node") << 0xFFFFFE0Au << int(SET_TYPE_SUPER_DEVICE) << QStringLiteral("10")
                                << QStringLiteral("Control") << QStringLiteral("超级节点");
    QTest::newRow("set") << 26u << int(SET_TYPE_SET) << QStringLiteral("26") << QStringLiteral("Floor")
                         << QStringLiteral("集合");
    // The page refuses to add a set to itself, but this member is written straight to the store,
    // and such a member must still be listed.
    QTest::newRow("the set itself") << 5u << int(SET_TYPE_SET) << QStringLiteral("5") << QStringLiteral("Hall")
                                    << QStringLiteral("集合");
}

void TestQSetContentManagerDlg::membersShownByKind()
{
    QFETCH(uint, member);
    QFETCH(int, kind);
    QFETCH(QString, idText);
    QFETCH(QString, name);
    QFETCH(QString, kindText);

    QCOMPARE(MatrixDbSetContentAdd(5, member, SET_TYPE(kind)), 0);
    m_page->selectSet(5);

    QTableView *members = table("m_tableSetContent");
    QCOMPARE(rowCount(members), 1);
    QCOMPARE(cellText(members, 0, 0), idText);
    QCOMPARE(cellRole(members, 0, 0).toUInt(), member);
    QCOMPARE(cellText(members, 0, 1), name);
    // Here the name cell carries the name itself as its data, unlike the set list page, where the
    // name cell carries the identifier.
    QCOMPARE(cellRole(members, 0, 1).toString(), name);
    QCOMPARE(cellText(members, 0, 2), kindText);
    QCOMPARE(operationOf(members, 0), QStringLiteral("m_btnDelete"));
}

void TestQSetContentManagerDlg::memberOfUnknownKindIsSkipped()
{
    // The store accepts the unknown kind 7. The identifier belongs to an existing common node, so
    // it is the kind alone that keeps the row out of the table.
    QCOMPARE(MatrixDbSetContentAdd(5, 0x0302, SET_TYPE(7)), 0);
    QCOMPARE(MatrixDbSetContentAdd(5, 0x0105, SET_TYPE_COMM_DEVICE), 0);
    m_page->selectSet(5);

    QCOMPARE(columnTexts(table("m_tableSetContent"), 0), QStringList { QStringLiteral("00000105") });
}

void TestQSetContentManagerDlg::addFromSourceTable_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("row");
    QTest::addColumn<uint>("member");
    QTest::addColumn<int>("kind");

    // Row 1 is the larger identifier of each sorted pair, for example 0x0302 after 0x0105.
    QTest::newRow("common node") << QStringLiteral("m_tableCommonNode") << 1 << 0x0302u << int(SET_TYPE_COMM_DEVICE);
    QTest::newRow("super node") << QStringLiteral("m_tableSuperNode") << 1 << 0xFFFFFE0Au << int(SET_TYPE_SUPER_DEVICE);
    QTest::newRow("set") << QStringLiteral("m_tableSet") << 1 << 26u << int(SET_TYPE_SET);
}

void TestQSetContentManagerDlg::addFromSourceTable()
{
    QFETCH(QString, source);
    QFETCH(int, row);
    QFETCH(uint, member);
    QFETCH(int, kind);

    m_page->selectSet(5);
    QTableView *sources = table(source.toLatin1().constData());
    // The spy starts after selectSet(5), which reads the source tables again, so it counts only
    // what the click causes.
    QSignalSpy rebuilt(sources->model(), &QAbstractItemModel::modelReset);
    const int sourceRows = rowCount(sources);
    QCOMPARE(operationOf(sources, row), QStringLiteral("m_btnAdd"));
    clickRowButton(sources, row);

    QCOMPARE(MatrixDbSetContentGetNum(5), 1);
    QCOMPARE(MatrixDbSetContentGetType(5, member), kind);
    QCOMPARE(columnIds(table("m_tableSetContent"), 0), QList<uint> { member });
    // Only the member table is rebuilt; the source rows stay as they were.
    QCOMPARE(rowCount(sources), sourceRows);
    QCOMPARE(rebuilt.count(), 0);
}

void TestQSetContentManagerDlg::setCycleRefused_data()
{
    QTest::addColumn<bool>("through26"); // set 26 already lists set 5
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("why");
    // Row 0 of the sets on offer is set 5 and row 1 is set 26.
    QTest::newRow("the set itself") << false << 0 << QStringLiteral("集合 5 不能包含它自己");
    QTest::newRow("a set that lists it") << true << 1 << QStringLiteral("集合 26 已经");
}

void TestQSetContentManagerDlg::setCycleRefused()
{
    QFETCH(bool, through26);
    QFETCH(int, row);
    QFETCH(QString, why);
    // With set 5 already inside set 26, adding 26 to 5 would close the loop 5, 26, 5.
    if (through26)
        QCOMPARE(MatrixDbSetContentAdd(26, 5, SET_TYPE_SET), 0);
    // The page's window shows the reason on its message line.
    QStatusLineWidget line(m_page.data());
    m_page->show();
    m_page->selectSet(5);
    clickRowButton(table("m_tableSet"), row);
    // A refusal has three visible effects: nothing is stored, the member table is marked, and the
    // reason is shown. The expected text is only a part of the message, so contains() is used.
    QCOMPARE(MatrixDbSetContentGetNum(5), 0);
    QVERIFY(inputcheck::isMarked(table("m_tableSetContent")));
    QVERIFY2(statusline::current(m_page.data()).contains(why), qPrintable(statusline::current(m_page.data())));
}

void TestQSetContentManagerDlg::duplicateRefusedByTheStore()
{
    QCOMPARE(MatrixDbSetContentAdd(5, 26, SET_TYPE_SET), 0);
    // The same identifier as a common node: the store keeps one member per identifier.
    QCOMPARE(MatrixDbCommDevAdd(26, QStringLiteral("Twin")), 0);
    m_page->selectSet(5);

    // Row 1 is set 26, which is already a member. The common node 26 is 0x1A, below 0x0105, so it
    // sorts to row 0 of its table.
    clickRowButton(table("m_tableSet"), 1);
    clickRowButton(table("m_tableCommonNode"), 0);

    QTableView *members = table("m_tableSetContent");
    QCOMPARE(rowCount(members), 1);
    QCOMPARE(cellText(members, 0, 2), QStringLiteral("集合"));
    // The kind is still that of the first entry, so the refused node has not replaced it.
    QCOMPARE(MatrixDbSetContentGetType(5, 26), int(SET_TYPE_SET));
}

void TestQSetContentManagerDlg::superNodeDeletedByItsFullIdentifier()
{
    QCOMPARE(MatrixDbSetContentAdd(5, 0xFFFFFE0A, SET_TYPE_SUPER_DEVICE), 0);
    // A member whose identifier equals the super node's shown number must stay.
    QCOMPARE(MatrixDbSetContentAdd(5, 10, SET_TYPE_SET), 0);
    m_page->selectSet(5);
    QTableView *members = table("m_tableSetContent");
    QCOMPARE(columnTexts(members, 0), (QStringList { QStringLiteral("10"), QStringLiteral("10") }));
    // Both rows read 10, so the row to click can only be told apart by the full identifier.
    const int superRow = columnIds(members, 0).indexOf(0xFFFFFE0A);
    QVERIFY(superRow >= 0);

    clickRowButton(members, superRow);

    // The store reports kind 0 for an identifier that is not a member.
    QCOMPARE(MatrixDbSetContentGetType(5, 0xFFFFFE0A), 0);
    QCOMPARE(MatrixDbSetContentGetType(5, 10), int(SET_TYPE_SET));
    QCOMPARE(columnIds(members, 0), QList<uint> { 10 });
}

void TestQSetContentManagerDlg::setShownDecimalHereAndHexOnTheSetPage()
{
    QCOMPARE(MatrixDbSetContentAdd(5, 26, SET_TYPE_SET), 0);
    m_page->selectSet(5);
    QSetManagerDlg setPage;

    QCOMPARE(columnTexts(table("m_tableSetContent"), 0), QStringList { QStringLiteral("26") });
    QCOMPARE(columnTexts(table("m_tableSet"), 0), (QStringList { QStringLiteral("5"), QStringLiteral("26") }));
    // Set 26 is what tells the two notations apart, as 1a in hex; 5 looks the same in both.
    QCOMPARE(columnTexts(setPage.findChild<QTableView *>(QStringLiteral("m_tableSetList")), 0),
             (QStringList { QStringLiteral("5"), QStringLiteral("1a") }));
}

void TestQSetContentManagerDlg::memberOfADeletedSetStaysWithAnEmptyName()
{
    QCOMPARE(MatrixDbSetContentAdd(5, 26, SET_TYPE_SET), 0);
    // Deleting a set does not take it out of the sets that list it. The leftover row has no name
    // to show but must still be removable with its button.
    QCOMPARE(MatrixDbSetDelete(26), 0);
    m_page->selectSet(5);
    QTableView *members = table("m_tableSetContent");
    QCOMPARE(columnTexts(members, 1), QStringList { QString() });

    clickRowButton(members, 0);

    QCOMPARE(rowCount(members), 0);
    QCOMPARE(MatrixDbSetContentGetNum(5), 0);
}

void TestQSetContentManagerDlg::selectionPicksUpChangesMadeElsewhere()
{
    m_page->selectSet(5);
    QCOMPARE(MatrixDbCommDevAdd(0x0001, QStringLiteral("New")), 0);
    QCOMPARE(MatrixDbSetContentAdd(26, 0x0105, SET_TYPE_COMM_DEVICE), 0);
    // The page does not follow the store on its own. The new node appears only once a set is
    // selected again.
    QCOMPARE(rowCount(table("m_tableCommonNode")), 2);

    m_page->selectSet(26);

    QCOMPARE(columnTexts(table("m_tableCommonNode"), 0),
             (QStringList { QStringLiteral("00000001"), QStringLiteral("00000105"), QStringLiteral("00000302") }));
    QCOMPARE(columnTexts(table("m_tableSetContent"), 1), QStringList { QStringLiteral("Door") });

    // Adding now goes to the set selected last.
    clickRowButton(table("m_tableCommonNode"), 0);
    // The two members are 0x0105, stored directly above, and 0x0001, which now sorts to row 0 of
    // the common nodes.
    QCOMPARE(MatrixDbSetContentGetNum(26), 2);
    QCOMPARE(MatrixDbSetContentGetNum(5), 0);
}

void TestQSetContentManagerDlg::noTableIsEditable()
{
    // Gives the member table a row to double-click; the other three tables have rows from init().
    QCOMPARE(MatrixDbSetContentAdd(5, 0x0105, SET_TYPE_COMM_DEVICE), 0);
    m_page->selectSet(5);
    EditorTest::showPage(m_page.data());
    for (const char *name : { "m_tableSetContent", "m_tableCommonNode", "m_tableSuperNode", "m_tableSet" }) {
        QTableView *t = table(name);
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY2(!doubleClickOpensEditor(t, 0, 0), name);
        QVERIFY2(!doubleClickOpensEditor(t, 0, 1), name);
    }
}

QTEST_MAIN(TestQSetContentManagerDlg)
#include "tst_qsetcontentmanagerdlg.moc"
