/*
 * Checks the page that edits what one super node key contains: a member table beside three tables
 * of nodes and sets that can be added. init() fills a fresh store, openPage() shows the page and
 * selects the key, and the tests then click row buttons and compare the tables with the store.
 * Members a test needs up front must be stored before openPage(), because selecting the key is
 * what loads the tables. Several tests also watch the source models for resets, to prove that rows
 * which did not change are not rebuilt.
 */
#include "editortestsupport.h"
#include "windowfixture.h"

#include "listeditorkit.h"
#include "membertexts.h"
#include "qsupernodekeycontentmanagerdlg.h"

#include "halvex_store.h"

#include <QPointer>
#include <QSignalSpy>

using namespace EditorTest;

namespace {
// The full store identifier; the page shows it as 6, the part above 0xFFFFFE00.
constexpr uint Super = 0xFFFFFE06u;
constexpr uint Key = 3;
} // namespace

// Each test gets a new store and builds its own page in m_page, mostly through openPage().
class TestSuperNodeKeyContentManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyUntilSelected();
    void sourceTables();
    void memberRows_data();
    void memberRows();
    void unknownKindIsHidden();
    void deleteUsesStoreIdentifier_data();
    void deleteUsesStoreIdentifier();
    void addFromSourceRefreshesMembersOnly_data();
    void addFromSourceRefreshesMembersOnly();
    void duplicateAddChangesNothing();
    void reselectingFollowsTheStore_data();
    void reselectingFollowsTheStore();
    void noCellIsEditable();

private:
    void openPage();
    QTableView *table(const char *name) const;

    windowtest::Fixture m_fixture;
    // Null until a test creates the page, so table() may be called only after that.
    std::unique_ptr<QSuperNodeKeyContentManagerDlg> m_page;
};

// The tests count on these records by row: two common nodes, two super nodes and one set, each
// table in identifier order. Adding a record here shifts the rows and texts they expect.
void TestSuperNodeKeyContentManagerDlg::init()
{
    QVERIFY(m_fixture.init());
    MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED);
    // Number 10 beside number 6 makes the order telling, since as text "10" would come before "6".
    MatrixDbSuperDevAdd(0xFFFFFE0A, QStringLiteral("Tower"), SUPER_DEVICE_TYPE_WIRELESS);
    MatrixDbSuperDevKeyAdd(Super, Key, QStringLiteral("Call"));
    MatrixDbCommDevAdd(0x0105, QStringLiteral("Gate"));
    // A common node despite its high identifier; it has to appear among the common nodes, after
    // 00000105.
    MatrixDbCommDevAdd(0xFFFFFF20, QStringLiteral("Everywhere"));
    MatrixDbSetAdd(26, QStringLiteral("Staff"));
}

// The page goes first, while the store it reads is still there.
void TestSuperNodeKeyContentManagerDlg::cleanup()
{
    m_page.reset();
    m_fixture.cleanup();
}

// The key is selected only after the page is shown, and the selection fills all four tables.
void TestSuperNodeKeyContentManagerDlg::openPage()
{
    m_page.reset(new QSuperNodeKeyContentManagerDlg);
    showPage(m_page.get());
    m_page->selectKey(Super, Key);
}

QTableView *TestSuperNodeKeyContentManagerDlg::table(const char *name) const
{
    return m_page->findChild<QTableView *>(QLatin1String(name));
}

// A member is stored beforehand, so the empty tables show that nothing was loaded, not that there
// was nothing to load.
void TestSuperNodeKeyContentManagerDlg::emptyUntilSelected()
{
    MatrixDbSuperDevKeyContentAdd(Super, Key, 0x0105, KEY_CONTENT_TYPE_COMM_DEVICE);
    // openPage() is no use here because it selects the key.
    m_page.reset(new QSuperNodeKeyContentManagerDlg);
    for (const char *name : {"m_tableKeyContent", "m_tableCommonNode", "m_tableSuperNode", "m_tableSet"})
        QCOMPARE(rowCount(table(name)), 0);
}

void TestSuperNodeKeyContentManagerDlg::sourceTables()
{
    openPage();
    QCOMPARE(columnTexts(table("m_tableCommonNode"), 0),
             (QStringList{QStringLiteral("00000105"), QStringLiteral("FFFFFF20")}));
    QCOMPARE(columnTexts(table("m_tableCommonNode"), 1),
             (QStringList{QStringLiteral("Gate"), QStringLiteral("Everywhere")}));
    QCOMPARE(columnTexts(table("m_tableSuperNode"), 0), (QStringList{QStringLiteral("6"), QStringLiteral("10")}));
    QCOMPARE(columnTexts(table("m_tableSet"), 0), QStringList{QStringLiteral("26")});
    // The name cell carries the bare name in its role as well, apart from the text it shows.
    QCOMPARE(cellRole(table("m_tableSet"), 0, 1).toString(), QStringLiteral("Staff"));
    QCOMPARE(rowCount(table("m_tableKeyContent")), 0);
}

void TestSuperNodeKeyContentManagerDlg::memberRows_data()
{
    QTest::addColumn<uint>("member");
    QTest::addColumn<uint>("kind");
    QTest::addColumn<QString>("idText");
    // The number expected in the identifier cell's role, which is not always the store's
    // identifier.
    QTest::addColumn<uint>("carried");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kindText");

    QTest::newRow("common node") << 0x0105u << uint(KEY_CONTENT_TYPE_COMM_DEVICE) << "00000105" << 0x0105u << "Gate"
                                 << "普通节点";
    // Stored as 0xFFFFFE0A, but both shown and carried as 10. The cell alone therefore cannot tell
    // this super node from a set numbered 10; the kind is needed too.
    QTest::newRow("super node") << 0xFFFFFE0Au << uint(KEY_CONTENT_TYPE_SUPER_DEVICE) << "10" << 0x0Au << "Tower"
                                << "超级节点";
    QTest::newRow("set") << 26u << uint(KEY_CONTENT_TYPE_SET) << "26" << 26u << "Staff"
                         << "集合";
}

void TestSuperNodeKeyContentManagerDlg::memberRows()
{
    QFETCH(uint, member);
    QFETCH(uint, kind);
    QFETCH(QString, idText);
    QFETCH(uint, carried);
    QFETCH(QString, name);
    QFETCH(QString, kindText);

    // The data column holds the kind as a plain uint, so it is cast back to the store's enum.
    MatrixDbSuperDevKeyContentAdd(Super, Key, member, SUPER_DEVICE_KEY_CONTENT_TYPE(kind));
    openPage();
    QTableView *members = table("m_tableKeyContent");
    QCOMPARE(rowCount(members), 1);
    QCOMPARE(cellText(members, 0, 0), idText);
    QCOMPARE(cellRole(members, 0, 0).toUInt(), carried);
    QCOMPARE(cellText(members, 0, 1), name);
    QCOMPARE(cellRole(members, 0, 1).toString(), name);
    QCOMPARE(cellText(members, 0, 2), kindText);
}

// A member of a kind the page does not know gets no row, yet it must stay in the store untouched.
void TestSuperNodeKeyContentManagerDlg::unknownKindIsHidden()
{
    MatrixDbSuperDevKeyContentAdd(Super, Key, 0x0105, KEY_CONTENT_TYPE_COMM_DEVICE);
    // The value 4 stands for a kind outside the three that the page shows.
    MatrixDbSuperDevKeyContentAdd(Super, Key, 0x0200, SUPER_DEVICE_KEY_CONTENT_TYPE(4));
    MatrixDbSuperDevKeyContentAdd(Super, Key, 26, KEY_CONTENT_TYPE_SET);
    openPage();
    // The set comes first although it was stored last: 26 is less than 0x0105, which is 261.
    QCOMPARE(columnTexts(table("m_tableKeyContent"), 0), (QStringList{QStringLiteral("26"), QStringLiteral("00000105")}));
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(Super, Key, 0x0200), 4);
}

void TestSuperNodeKeyContentManagerDlg::deleteUsesStoreIdentifier_data()
{
    QTest::addColumn<uint>("member");
    QTest::addColumn<uint>("kind");

    QTest::newRow("common node") << 0x0105u << uint(KEY_CONTENT_TYPE_COMM_DEVICE);
    QTest::newRow("super node") << 0xFFFFFE0Au << uint(KEY_CONTENT_TYPE_SUPER_DEVICE);
    QTest::newRow("set") << 26u << uint(KEY_CONTENT_TYPE_SET);
}

// A super node's row carries only 10, so the button must get back to 0xFFFFFE0A before it asks the
// store to delete. Passing on the carried number would leave the member in place.
void TestSuperNodeKeyContentManagerDlg::deleteUsesStoreIdentifier()
{
    QFETCH(uint, member);
    QFETCH(uint, kind);

    // A second member of each other kind shows that only the clicked one goes.
    const QList<QPair<uint, SUPER_DEVICE_KEY_CONTENT_TYPE>> all { { 0x0105u, KEY_CONTENT_TYPE_COMM_DEVICE },
                                                                  { 0xFFFFFE0Au, KEY_CONTENT_TYPE_SUPER_DEVICE },
                                                                  { 26u, KEY_CONTENT_TYPE_SET } };
    for (const auto &m : all)
        MatrixDbSuperDevKeyContentAdd(Super, Key, m.first, m.second);
    openPage();
    QTableView *members = table("m_tableKeyContent");
    int row = -1;
    for (int r = 0; r < rowCount(members); ++r) {
        // The row is found by its kind text, which is unique here because each kind has exactly
        // one member. The test thus does not depend on the row order.
        if (cellText(members, r, 2) == MemberTexts::kindText(kind))
            row = r;
    }
    QVERIFY(row >= 0);
    clickRowButton(members, row);
    QCOMPARE(rowCount(members), 2);
    // Type 0 is the store's answer for something that is not a member.
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(Super, Key, member), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(Super, Key), 2);
}

void TestSuperNodeKeyContentManagerDlg::addFromSourceRefreshesMembersOnly_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("row");
    QTest::addColumn<uint>("member");
    // An int, to match the type of the store's answer in QCOMPARE, which does not compare mixed
    // types.
    QTest::addColumn<int>("kind");

    // Row 1 is FFFFFF20, the second node in identifier order; the rows of the other sources are
    // counted the same way.
    QTest::newRow("common node") << "m_tableCommonNode" << 1 << 0xFFFFFF20u << int(KEY_CONTENT_TYPE_COMM_DEVICE);
    QTest::newRow("super node") << "m_tableSuperNode" << 1 << 0xFFFFFE0Au << int(KEY_CONTENT_TYPE_SUPER_DEVICE);
    QTest::newRow("set") << "m_tableSet" << 0 << 26u << int(KEY_CONTENT_TYPE_SET);
}

void TestSuperNodeKeyContentManagerDlg::addFromSourceRefreshesMembersOnly()
{
    QFETCH(QString, source);
    QFETCH(int, row);
    QFETCH(uint, member);
    QFETCH(int, kind);

    openPage();
    // The spies are held by pointer because a QObject can be neither copied nor moved into the
    // vector.
    std::vector<std::unique_ptr<QSignalSpy>> sourceResets;
    // Attached after openPage(), so the resets from loading the page are not counted.
    for (const char *name : { "m_tableCommonNode", "m_tableSuperNode", "m_tableSet" })
        sourceResets.emplace_back(new QSignalSpy(table(name)->model(), &QAbstractItemModel::modelReset));
    clickRowButton(table(source.toLatin1().constData()), row);
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(Super, Key, member), kind);
    QCOMPARE(rowCount(table("m_tableKeyContent")), 1);
    // Adding a member changes no source, so even the table that was clicked must not have been
    // reset.
    for (const auto &resets : sourceResets)
        QCOMPARE(resets->count(), 0);
}

// The second click offers a node the key already has; store and table must both still hold it
// once.
void TestSuperNodeKeyContentManagerDlg::duplicateAddChangesNothing()
{
    openPage();
    clickRowButton(table("m_tableCommonNode"), 0);
    clickRowButton(table("m_tableCommonNode"), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(Super, Key), 1);
    QCOMPARE(columnTexts(table("m_tableKeyContent"), 0), QStringList{QStringLiteral("00000105")});
}

// Selecting a key again shows the store's sources; rows that did not change
// stay as they are.
void TestSuperNodeKeyContentManagerDlg::reselectingFollowsTheStore_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("names");
    // True where the model must not be reset. A rename keeps the rows, while an added or deleted
    // node rebuilds them.
    QTest::addColumn<bool>("widgetsKept");

    const QStringList ids { QStringLiteral("00000105"), QStringLiteral("FFFFFF20") };
    QTest::newRow("nothing") << "" << ids << QStringList { QStringLiteral("Gate"), QStringLiteral("Everywhere") }
                             << true;
    QTest::newRow("renamed") << "rename" << ids << QStringList { QStringLiteral("Door"), QStringLiteral("Everywhere") }
                             << true;
    // 00000106 belongs between the two existing nodes, so the last row moves down by one.
    QTest::newRow("added")
        << "add" << QStringList { QStringLiteral("00000105"), QStringLiteral("00000106"), QStringLiteral("FFFFFF20") }
        << QStringList { QStringLiteral("Gate"), QStringLiteral("New"), QStringLiteral("Everywhere") } << false;
    QTest::newRow("deleted") << "delete" << QStringList { QStringLiteral("FFFFFF20") }
                             << QStringList { QStringLiteral("Everywhere") } << false;
}

void TestSuperNodeKeyContentManagerDlg::reselectingFollowsTheStore()
{
    QFETCH(QString, change);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, names);
    QFETCH(bool, widgetsKept);

    openPage();
    QTableView *nodes = table("m_tableCommonNode");
    // Created after the first selection, so it records only what the second one causes.
    QSignalSpy rebuilt(nodes->model(), &QAbstractItemModel::modelReset);
    // The store is changed behind the page's back; the empty change of the first data row matches
    // no branch and leaves it alone.
    if (change == QLatin1String("rename"))
        MatrixDbCommDevChangeName(0x0105, QStringLiteral("Door"));
    else if (change == QLatin1String("add"))
        MatrixDbCommDevAdd(0x0106, QStringLiteral("New"));
    else if (change == QLatin1String("delete"))
        MatrixDbCommDevDelete(0x0105);
    // The same key is selected again, which must not be skipped as no change.
    m_page->selectKey(Super, Key);
    QCOMPARE(columnTexts(nodes, 0), ids);
    QCOMPARE(columnTexts(nodes, 1), names);
    // The role has to follow a rename along with the visible text.
    for (int row = 0; row < rowCount(nodes); ++row)
        QCOMPARE(cellRole(nodes, row, 1).toString(), names.at(row));
    QCOMPARE(rebuilt.isEmpty(), widgetsKept);
    // Every row's add button adds its own node.
    clickRowButton(nodes, rowCount(nodes) - 1);
    // FFFFFF20 is the last row in all four cases, at index 1, 2 or 0, so a button still tied to an
    // old row would add the wrong node or none.
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(Super, Key, 0xFFFFFF20), int(KEY_CONTENT_TYPE_COMM_DEVICE));
}

void TestSuperNodeKeyContentManagerDlg::noCellIsEditable()
{
    // Gives the member table a row 0 to try; the source tables have theirs from init().
    MatrixDbSuperDevKeyContentAdd(Super, Key, 0x0105, KEY_CONTENT_TYPE_COMM_DEVICE);
    openPage();
    for (const char *name : {"m_tableKeyContent", "m_tableCommonNode", "m_tableSuperNode", "m_tableSet"}) {
        // The table's name is the failure message, since the loop runs the same check on all four.
        QVERIFY2(!editCell(table(name), 0, 0, QStringLiteral("1")), name);
        QVERIFY2(!editCell(table(name), 0, 1, QStringLiteral("x")), name);
    }
}

QTEST_MAIN(TestSuperNodeKeyContentManagerDlg)
#include "tst_supernodekeycontentmanagerdlg.moc"
