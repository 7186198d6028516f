/*
 * Drives the page that lists super nodes and adds, renames and deletes them, and checks the store,
 * the table, the two signals or the write count afterwards. The page offers the numbers 6 to 32,
 * and the store identifies a node by that number combined with 0xFFFFFE00, so 6 is 0xFFFFFE06.
 * Setup writes go straight to the store before openPage(), whose new page comes up with the stored
 * rows. Then the add() helper, a table cell or a row button plays the user's part, and spies
 * attached to the page catch what it emits.
 */
#include "confirmanswer.h"
#include "editortestsupport.h"
#include "windowfixture.h"

#include "qsupernodemanagerdlg.h"

#include "halvex_store.h"

#include <QComboBox>
#include <QSignalSpy>

using namespace EditorTest;

namespace {
// These texts are expected both as entries of the type box and in the table's type column, so a
// change of wording affects both checks.
const QString wireless = QStringLiteral("超级无线终端-VQ810");
const QString wired = QStringLiteral("超级有线终端-HN7650");
} // namespace

class TestSuperNodeManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectors();
    void add_data();
    void add();
    void ignoredAdds_data();
    void ignoredAdds();
    void everyNumberTaken();
    void typeTexts_data();
    void typeTexts();
    void fillEmitsNothingAndWritesNothing();
    void renameEmitsOneSignal_data();
    void renameEmitsOneSignal();
    void deleteButton();

private:
    void openPage();
    // An overload of the add() test, but not a slot, so QTest does not run it by itself. typeIndex
    // is the position in the type box: 0 for wireless, 1 for wired.
    void add(const QString &number, int typeIndex, const QString &name);

    windowtest::Fixture m_fixture;
    std::unique_ptr<QSuperNodeManagerDlg> m_page;
    // Set by openPage() and gone with the page it was found in.
    QTableView *m_table = nullptr;
};

void TestSuperNodeManagerDlg::init()
{
    QVERIFY(m_fixture.init());
}

void TestSuperNodeManagerDlg::cleanup()
{
    // Each test gets a new page on a newly initialised fixture, so no row or signal carries over.
    m_page.reset();
    m_fixture.cleanup();
}

void TestSuperNodeManagerDlg::openPage()
{
    m_page.reset(new QSuperNodeManagerDlg);
    showPage(m_page.get());
    m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tabelSuperNodeList"));
    QVERIFY(m_table);
}

void TestSuperNodeManagerDlg::add(const QString &number, int typeIndex, const QString &name)
{
    auto *numbers = m_page->findChild<QComboBox *>(QStringLiteral("m_comID"));
    numbers->setCurrentIndex(numbers->findText(number));
    m_page->findChild<QComboBox *>(QStringLiteral("m_comType"))->setCurrentIndex(typeIndex);
    typeAndAdd(m_page.get(), name);
}

void TestSuperNodeManagerDlg::selectors()
{
    openPage();
    auto *numbers = m_page->findChild<QComboBox *>(QStringLiteral("m_comID"));
    // 6 to 32 inclusive makes 27 entries, so the last one has index 26.
    QCOMPARE(numbers->count(), 27);
    QCOMPARE(numbers->itemText(0), QStringLiteral("6"));
    QCOMPARE(numbers->itemText(26), QStringLiteral("32"));
    auto *types = m_page->findChild<QComboBox *>(QStringLiteral("m_comType"));
    QCOMPARE(types->count(), 2);
    QCOMPARE(types->itemText(0), wireless);
    QCOMPARE(types->itemText(1), wired);
}

void TestSuperNodeManagerDlg::add_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<uint>("id");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("typeText");

    // The position in the type box and the stored type differ by one: position 1 is stored as 2,
    // position 0 as 1. Number 32 is 0x20, which gives 0xFFFFFE20.
    QTest::newRow("6 wired") << "6" << 1 << 0xFFFFFE06u << 2u << wired;
    QTest::newRow("32 wireless") << "32" << 0 << 0xFFFFFE20u << 1u << wireless;
}

void TestSuperNodeManagerDlg::add()
{
    QFETCH(QString, number);
    QFETCH(int, typeIndex);
    QFETCH(uint, id);
    QFETCH(uint, type);
    QFETCH(QString, typeText);

    openPage();
    QSignalSpy added(m_page.get(), &QSuperNodeManagerDlg::addSuperNode);
    QSignalSpy deleted(m_page.get(), &QSuperNodeManagerDlg::deleteSuperNode);
    add(number, typeIndex, QStringLiteral("Desk"));

    QCOMPARE(MatrixDbSuperDevGetTypeByID(id), type);
    QCOMPARE(MatrixDbSuperDevGetNameByID(id), QStringLiteral("Desk"));
    QCOMPARE(columnTexts(m_table, 0), QStringList{number});
    QCOMPARE(columnTexts(m_table, 2), QStringList{typeText});
    // The name cell carries the full identifier, while column 0 shows only the number.
    QCOMPARE(cellRole(m_table, 0, 1).toUInt(), id);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toUInt(), id);
    // A rename is announced through deleteSuperNode, so its silence here also shows that the new
    // row was not taken for an edited one.
    QCOMPARE(deleted.count(), 0);
}

void TestSuperNodeManagerDlg::ignoredAdds_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");

    // Number 6 is stored by the test beforehand. Number 7 is free, so the empty name alone must
    // stop that add.
    QTest::newRow("number taken") << "6" << "Other";
    QTest::newRow("empty name") << "7" << "";
}

void TestSuperNodeManagerDlg::ignoredAdds()
{
    QFETCH(QString, number);
    QFETCH(QString, name);

    MatrixDbSuperDevAdd(0xFFFFFE06, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRELESS);
    openPage();
    WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("super_device_list") });
    QSignalSpy added(m_page.get(), &QSuperNodeManagerDlg::addSuperNode);
    // Position 1 is wired, while the stored node is wireless: an add that overwrote it would turn
    // the type checked below from 1 into 2.
    add(number, 1, name);
    QCOMPARE(writes.count(), 0);
    QCOMPARE(added.count(), 0);
    QCOMPARE(MatrixDbSuperDevGetDeviceNum(), 1);
    QCOMPARE(MatrixDbSuperDevGetTypeByID(0xFFFFFE06), 1u);
}

void TestSuperNodeManagerDlg::everyNumberTaken()
{
    // Takes all 27 numbers, for example 19 as 0xFFFFFE13.
    for (uint n = 6; n <= 32; ++n)
        MatrixDbSuperDevAdd(n | 0xFFFFFE00u, QStringLiteral("S%1").arg(n), SUPER_DEVICE_TYPE_WIRED);
    openPage();
    QCOMPARE(rowCount(m_table), 27);
    QSignalSpy added(m_page.get(), &QSuperNodeManagerDlg::addSuperNode);
    // Tries both ends and the middle of the range.
    for (const QString &number : {QStringLiteral("6"), QStringLiteral("19"), QStringLiteral("32")})
        add(number, 0, QStringLiteral("New"));
    QCOMPARE(added.count(), 0);
    QCOMPARE(MatrixDbSuperDevGetDeviceNum(), 27);
}

void TestSuperNodeManagerDlg::typeTexts_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("wireless") << 1 << wireless;
    QTest::newRow("wired") << 2 << wired;
    // 0 and 7 match neither known type and are shown as wired, just like 2.
    QTest::newRow("unknown 7") << 7 << wired;
    QTest::newRow("unknown 0") << 0 << wired;
}

void TestSuperNodeManagerDlg::typeTexts()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);

    MatrixDbSuperDevAdd(0xFFFFFE0A, QStringLiteral("Desk"), SUPER_DEVICE_TYPE(stored));
    openPage();
    // The low byte 0x0A is shown in decimal.
    QCOMPARE(columnTexts(m_table, 0), QStringList{QStringLiteral("10")});
    QCOMPARE(columnTexts(m_table, 2), QStringList{shown});
    QVERIFY(!cellEditable(m_table, 0, 2));
}

void TestSuperNodeManagerDlg::fillEmitsNothingAndWritesNothing()
{
    MatrixDbSuperDevAdd(0xFFFFFE06, QStringLiteral("A"), SUPER_DEVICE_TYPE_WIRELESS);
    MatrixDbSuperDevAdd(0xFFFFFE07, QStringLiteral("B"), SUPER_DEVICE_TYPE_WIRED);
    WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("super_device_list") });
    // The signal spies need an existing page, so the first fill is covered by the write counter
    // only, and refreshList() by the counter and both spies.
    openPage();
    QSignalSpy added(m_page.get(), &QSuperNodeManagerDlg::addSuperNode);
    QSignalSpy deleted(m_page.get(), &QSuperNodeManagerDlg::deleteSuperNode);
    m_page->refreshList();
    QCOMPARE(rowCount(m_table), 2);
    QCOMPARE(added.count(), 0);
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(writes.count(), 0);
}

void TestSuperNodeManagerDlg::renameEmitsOneSignal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");

    // An empty name is accepted here as a change, although an add refuses it. Unchanged text
    // causes neither a write nor a signal.
    QTest::newRow("new name") << "Gate" << 1;
    QTest::newRow("same name") << "B" << 0;
    QTest::newRow("empty name") << "" << 1;
}

void TestSuperNodeManagerDlg::renameEmitsOneSignal()
{
    QFETCH(QString, typed);
    QFETCH(int, expected);

    MatrixDbSuperDevAdd(0xFFFFFE06, QStringLiteral("A"), SUPER_DEVICE_TYPE_WIRELESS);
    MatrixDbSuperDevAdd(0xFFFFFE07, QStringLiteral("B"), SUPER_DEVICE_TYPE_WIRED);
    openPage();
    WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("super_device_list") });
    QSignalSpy added(m_page.get(), &QSuperNodeManagerDlg::addSuperNode);
    QSignalSpy deleted(m_page.get(), &QSuperNodeManagerDlg::deleteSuperNode);

    QVERIFY(editCell(m_table, 1, 1, typed));
    QCOMPARE(writes.count(), expected);
    QCOMPARE(deleted.count(), expected);
    // A rename sends deleteSuperNode with identifier 0, which belongs to none of the numbers 6 to
    // 32, so a receiver can tell it from a real deletion.
    if (expected)
        QCOMPARE(deleted.at(0).at(0).toUInt(), 0u);
    QCOMPARE(added.count(), 0);
    QCOMPARE(MatrixDbSuperDevGetNameByID(0xFFFFFE07), typed);
    QCOMPARE(MatrixDbSuperDevGetNameByID(0xFFFFFE06), QStringLiteral("A"));
}

void TestSuperNodeManagerDlg::deleteButton()
{
    MatrixDbSuperDevAdd(0xFFFFFE06, QStringLiteral("A"), SUPER_DEVICE_TYPE_WIRELESS);
    MatrixDbSuperDevAdd(0xFFFFFE07, QStringLiteral("B"), SUPER_DEVICE_TYPE_WIRED);
    MatrixDbSuperDevAdd(0xFFFFFE08, QStringLiteral("C"), SUPER_DEVICE_TYPE_WIRED);
    openPage();
    QSignalSpy deleted(m_page.get(), &QSuperNodeManagerDlg::deleteSuperNode);
    {
        // The answer has to be in place before the click, because the question is asked while the
        // click is being handled.
        ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
        clickRowButton(m_table, 1);
        QCOMPARE(yes.asked(), 1);
    }
    QCOMPARE(deleted.count(), 1);
    // Row 1 is number 7. A deletion sends the node's identifier, not the 0 of a rename.
    QCOMPARE(deleted.at(0).at(0).toUInt(), 0xFFFFFE07u);
    QCOMPARE(columnTexts(m_table, 0), (QStringList{QStringLiteral("6"), QStringLiteral("8")}));
    QVERIFY(MatrixDbSuperDevGetNameByID(0xFFFFFE07).isEmpty());
}

QTEST_MAIN(TestSuperNodeManagerDlg)
#include "tst_supernodemanagerdlg.moc"
