/*
 * Drives the common node page through its own widgets and checks the outcome both in the table the
 * user sees and in the project store. A test stores the zones and nodes it needs first and opens
 * the page afterwards, because the zone selector does not follow later store changes until it is
 * told to refresh. The add() helper then plays the user, while WriteCounter and QSignalSpy count
 * store writes and model resets where their number matters. The last test builds its own page
 * inside a host widget and leaves the shared members alone.
 */
#include "editortestsupport.h"
#include "windowfixture.h"

#include "inputcheck.h"
#include "qcommonnodemanagerdlg.h"

#include "halvex_store.h"

#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "listeditorkit.h"

using namespace EditorTest;

class TestCommonNodeManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectors();
    void add_data();
    // This slot is the test that takes its rows from add_data(). The overload with three
    // parameters below is a plain private method, so QtTest does not run it as a test.
    void add();
    void zoneAbove24BitsIsRefused();
    void takenIdentifierIsIgnored();
    void emptyNameIsIgnored();
    void zoneChoicesFollowOnlyRefresh();
    void fillWritesNothing();
    void renameWritesOnce();
    void deleteButtonRemovesNode();
    void editsTouchOnlyTheirRow_data();
    void editsTouchOnlyTheirRow();

private:
    void openPage();
    // Chooses a zone entry by its text, a group by its number, types the name and clicks add.
    void add(const QString &zone, int group, const QString &name);

    windowtest::Fixture m_fixture;
    // Owned here and released in cleanup(), so a page never lives on into the next test's project.
    std::unique_ptr<QCommonNodeManagerDlg> m_page;
    // This pointer and the two below belong to the page and are valid only while m_page holds it;
    // openPage() looks them up afresh.
    QTableView *m_table = nullptr;
    QComboBox *m_zones = nullptr;
    QComboBox *m_groups = nullptr;
};

void TestCommonNodeManagerDlg::init()
{
    QVERIFY(m_fixture.init());
}

void TestCommonNodeManagerDlg::cleanup()
{
    // The page goes first, while the project it works on is still there; only then is the fixture
    // taken down.
    m_page.reset();
    m_fixture.cleanup();
}

void TestCommonNodeManagerDlg::openPage()
{
    m_page.reset(new QCommonNodeManagerDlg);
    showPage(m_page.get());
    m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tableCommonNodeList"));
    m_zones = m_page->findChild<QComboBox *>(QStringLiteral("m_comZone"));
    m_groups = m_page->findChild<QComboBox *>(QStringLiteral("m_comGroupID"));
    QVERIFY(m_table && m_zones && m_groups);
}

void TestCommonNodeManagerDlg::add(const QString &zone, int group, const QString &name)
{
    // A zone is looked up by its text because its position depends on which zones the test stored.
    const int zoneIndex = m_zones->findText(zone);
    QVERIFY2(zoneIndex >= 0, qPrintable(zone));
    m_zones->setCurrentIndex(zoneIndex);
    // findText() matches the whole text, so group 1 cannot pick the entry for 10 or 12.
    m_groups->setCurrentIndex(m_groups->findText(QString::number(group)));
    typeAndAdd(m_page.get(), name);
}

void TestCommonNodeManagerDlg::selectors()
{
    // Stored as 3 and then 1, so the expected order, Lobby before Hall, shows that the selector
    // does not follow the order of adding. The entry for all zones comes last.
    MatrixDbProxyAdd(3, QStringLiteral("Hall"));
    MatrixDbProxyAdd(1, QStringLiteral("Lobby"));
    openPage();
    QStringList zones;
    for (int i = 0; i < m_zones->count(); ++i)
        zones << m_zones->itemText(i);
    QCOMPARE(zones, (QStringList{QStringLiteral("Lobby"), QStringLiteral("Hall"), QStringLiteral("全部区域")}));
    QCOMPARE(m_zones->currentIndex(), 0);
    // Groups 0 to 32 inclusive make 33 entries, and each entry's index equals its group number.
    QCOMPARE(m_groups->count(), 33);
    QCOMPARE(m_groups->itemText(0), QStringLiteral("0"));
    QCOMPARE(m_groups->itemText(32), QStringLiteral("32"));
}

void TestCommonNodeManagerDlg::add_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("group");
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("shown");

    // The identifier is the zone shifted left by 8 bits with the group in the low byte: zone 1 and
    // group 5 give 0x100 | 5 = 0x105. For all zones the upper 24 bits are all ones, so group 32
    // (0x20) gives 0xFFFFFF20.
    QTest::newRow("zone 1 group 5") << "Lobby" << 5 << 0x00000105u << "00000105";
    QTest::newRow("zone 1 group 0") << "Lobby" << 0 << 0x00000100u << "00000100";
    QTest::newRow("all zones group 32") << "全部区域" << 32 << 0xFFFFFF20u << "FFFFFF20";
    QTest::newRow("all zones group 0") << "全部区域" << 0 << 0xFFFFFF00u << "FFFFFF00";
}

void TestCommonNodeManagerDlg::add()
{
    QFETCH(QString, zone);
    QFETCH(int, group);
    QFETCH(uint, id);
    QFETCH(QString, shown);

    MatrixDbProxyAdd(1, QStringLiteral("Lobby"));
    // Wide is in the list as well, so these identifiers are also checked with a zone beside them
    // whose number does not fit in 24 bits.
    MatrixDbProxyAdd(0x1000001, QStringLiteral("Wide"));
    openPage();
    add(zone, group, QStringLiteral("Desk"));
    QCOMPARE(columnTexts(m_table, 0), QStringList{shown});
    QCOMPARE(columnTexts(m_table, 1), QStringList{QStringLiteral("Desk")});
    // The cell must carry the identifier as a number besides its text, and that same number must
    // find the name in the store.
    QCOMPARE(cellRole(m_table, 0, 0).toUInt(), id);
    QCOMPARE(MatrixDbCommDevGetNameByID(id), QStringLiteral("Desk"));
    // The name input keeps its text.
    QCOMPARE(m_page->findChild<QLineEdit *>(QStringLiteral("m_lineName"))->text(), QStringLiteral("Desk"));
}

// A zone an older program let the user add: its node would keep 24 bits of
// the zone and be zone 1's 00000102.
void TestCommonNodeManagerDlg::zoneAbove24BitsIsRefused()
{
    MatrixDbProxyAdd(1, QStringLiteral("Lobby"));
    MatrixDbProxyAdd(0x1000001, QStringLiteral("Wide"));
    openPage();
    add(QStringLiteral("Wide"), 2, QStringLiteral("Desk"));
    // Nothing may reach the store or the table, and the zone selector is the field that gets
    // marked.
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 0);
    QCOMPARE(rowCount(m_table), 0);
    QVERIFY(inputcheck::isMarked(m_zones));
}

void TestCommonNodeManagerDlg::takenIdentifierIsIgnored()
{
    MatrixDbProxyAdd(1, QStringLiteral("Lobby"));
    openPage();
    add(QStringLiteral("Lobby"), 5, QStringLiteral("Desk"));
    // Counting starts after the first add, so only the second one, which asks for 0x105 again,
    // could raise the count.
    WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("comm_device_list") });
    add(QStringLiteral("Lobby"), 5, QStringLiteral("Other"));
    QCOMPARE(writes.count(), 0);
    QCOMPARE(columnTexts(m_table, 1), QStringList{QStringLiteral("Desk")});
}

void TestCommonNodeManagerDlg::emptyNameIsIgnored()
{
    openPage();
    add(QStringLiteral("全部区域"), 1, QString());
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 0);
    QCOMPARE(rowCount(m_table), 0);
}

void TestCommonNodeManagerDlg::zoneChoicesFollowOnlyRefresh()
{
    openPage();
    // With no zone stored, the entry for all zones is the only choice.
    QCOMPARE(m_zones->count(), 1);
    QCOMPARE(m_zones->itemText(0), QStringLiteral("全部区域"));

    MatrixDbProxyAdd(4, QStringLiteral("Roof"));
    QCOMPARE(m_zones->count(), 1);
    // 0x0401 is group 1 of the new zone 4. Refreshing the node list here gives the table its row
    // before the spy starts, so this refresh is not counted as a reset.
    MatrixDbCommDevAdd(0x0401, QStringLiteral("Desk"));
    m_page->refreshList();
    QSignalSpy rebuilt(m_table->model(), &QAbstractItemModel::modelReset);
    m_page->refreshZoneChoices();
    QCOMPARE(m_zones->count(), 2);
    QCOMPARE(m_zones->itemText(0), QStringLiteral("Roof"));
    // The table is not touched by the zone refresh.
    QCOMPARE(rebuilt.count(), 0);

    // The new choice must also work for adding: zone 4 and group 7 give 0x0407.
    add(QStringLiteral("Roof"), 7, QStringLiteral("Door"));
    QCOMPARE(MatrixDbCommDevGetNameByID(0x0407), QStringLiteral("Door"));
}

void TestCommonNodeManagerDlg::fillWritesNothing()
{
    MatrixDbCommDevAdd(0x0105, QStringLiteral("A"));
    MatrixDbCommDevAdd(0x0101, QStringLiteral("B"));
    MatrixDbCommDevAdd(0xFFFFFF20, QStringLiteral("C"));
    // The counter is in place before the page opens, so it covers both the first fill and the
    // explicit refresh.
    WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("comm_device_list") });
    openPage();
    m_page->refreshList();
    // The nodes were stored as 0x0105, 0x0101, 0xFFFFFF20, but the rows come in ascending order of
    // identifier.
    QCOMPARE(columnTexts(m_table, 0),
             (QStringList{QStringLiteral("00000101"), QStringLiteral("00000105"), QStringLiteral("FFFFFF20")}));
    QCOMPARE(writes.count(), 0);
}

void TestCommonNodeManagerDlg::renameWritesOnce()
{
    MatrixDbCommDevAdd(0x0105, QStringLiteral("A"));
    MatrixDbCommDevAdd(0x0106, QStringLiteral("B"));
    openPage();
    WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("comm_device_list") });
    // Row 1 is 0x0106, as 0x0105 sorts before it. Node A in row 0 must keep its name.
    QVERIFY(editCell(m_table, 1, 1, QStringLiteral("Gate")));
    QCOMPARE(writes.count(), 1);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x0106), QStringLiteral("Gate"));
    QCOMPARE(MatrixDbCommDevGetNameByID(0x0105), QStringLiteral("A"));
    // Column 0 holds the identifier and must refuse editing.
    QVERIFY(!editCell(m_table, 1, 0, QStringLiteral("00000999")));
}

void TestCommonNodeManagerDlg::deleteButtonRemovesNode()
{
    MatrixDbCommDevAdd(0x0101, QStringLiteral("A"));
    MatrixDbCommDevAdd(0x0105, QStringLiteral("B"));
    MatrixDbCommDevAdd(0x0201, QStringLiteral("C"));
    openPage();
    // No rule, key or set uses this node, so it goes without a question.
    clickRowButton(m_table, 0);
    QCOMPARE(columnTexts(m_table, 0), (QStringList{QStringLiteral("00000105"), QStringLiteral("00000201")}));
    QVERIFY(MatrixDbCommDevGetNameByID(0x0101).isEmpty());
}

void TestCommonNodeManagerDlg::editsTouchOnlyTheirRow_data()
{
    QTest::addColumn<bool>("inPageHost");
    QTest::newRow("on its own") << false;
    // Row widgets made only for rows on screen must follow the rows an edit moves.
    QTest::newRow("in the main window's content area") << true;
}

void TestCommonNodeManagerDlg::editsTouchOnlyTheirRow()
{
    QFETCH(bool, inPageHost);
    MatrixDbProxyAdd(1, QStringLiteral("Z1"));
    // Leaves a gap at group 5, so the 32 rows run from 0x0100 to 0x0120 without 0x0105 and the
    // later add has to land in the middle of the table.
    for (uint group = 0; group < 33; ++group) {
        if (group != 5)
            MatrixDbCommDevAdd(0x0100 | group, QStringLiteral("N%1").arg(group));
    }
    QWidget host;
    if (inPageHost)
        ListEditorKit::markAsPageHost(&host);
    // The host owns the page, so both are gone when the test function returns, before cleanup()
    // takes the project down.
    auto *page = new QCommonNodeManagerDlg(&host);
    (new QVBoxLayout(&host))->addWidget(page);
    host.resize(800, 400);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    auto *table = page->findChild<QTableView *>(QStringLiteral("m_tableCommonNodeList"));
    QTRY_COMPARE(rowCount(table), 32);
    // Started once the table is filled, so any reset counted from here on comes from an edit.
    QSignalSpy rebuilt(table->model(), &QAbstractItemModel::modelReset);

    // Index 5 is group 5, and the zone selector still stands on its first entry, Z1. The new node
    // is therefore 0x0105 and belongs in row 5, pushing 0x0106 down to row 6.
    page->findChild<QComboBox *>(QStringLiteral("m_comGroupID"))->setCurrentIndex(5);
    typeAndAdd(page, QStringLiteral("New"));
    QCOMPARE(rowCount(table), 33);
    QCOMPARE(cellText(table, 5, 0), QStringLiteral("00000105"));
    QCOMPARE(cellText(table, 5, 1), QStringLiteral("New"));
    QCOMPARE(cellText(table, 6, 0), QStringLiteral("00000106"));

    // The last row's button deletes the last node.
    clickRowButton(table, 32);
    QVERIFY(MatrixDbCommDevGetNameByID(0x0120).isEmpty());
    QCOMPARE(MatrixDbCommDevGetNameByID(0x011F), QStringLiteral("N31"));
    QCOMPARE(rowCount(table), 32);
    QCOMPARE(cellText(table, 31, 0), QStringLiteral("0000011F"));

    // By now an insertion and a removal have shifted rows, so this shows that the button in row 5
    // still acts on the node displayed there.
    clickRowButton(table, 5);
    QVERIFY(MatrixDbCommDevGetNameByID(0x0105).isEmpty());
    QCOMPARE(columnTexts(table, 0).mid(4, 2), (QStringList { QStringLiteral("00000104"), QStringLiteral("00000106") }));
    // The add and both deletions must change single rows; rebuilding the whole model would show up
    // here as a reset.
    QCOMPARE(rebuilt.count(), 0);
}

QTEST_MAIN(TestCommonNodeManagerDlg)
#include "tst_commonnodemanagerdlg.moc"
