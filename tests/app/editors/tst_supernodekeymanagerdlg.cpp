/*
 * Drives the page that edits the keys of one super node, and checks each action in the store, the
 * table, the emitted signals or the number of database writes. A test fills a store of its own
 * through the MatrixDb functions, opens the page, acts through its widgets and reads the store
 * back. Keys are stored by an index from 0 but shown by a number from 1, so several checks turn on
 * that offset. Keys stored directly after the page was filled need another selectSuperNode()
 * before a test works on their rows.
 */
#include "editortestsupport.h"
#include "windowfixture.h"

#include "qsupernodekeymanagerdlg.h"

#include "halvex_store.h"

#include <QComboBox>
#include <QSignalSpy>

using namespace EditorTest;

namespace {
constexpr uint Super = 0xFFFFFE06u;
// arg() writes the id in decimal, which gives super_dev_4294966790_key. The write counters watch
// just this table.
const QString keyTable = QStringLiteral("super_dev_%1_key").arg(Super);
} // namespace

class TestSuperNodeKeyManagerdlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyNumbersFollowType_data();
    void keyNumbersFollowType();
    void tableStaysEmptyUntilSelected();
    void addStoresIndex_data();
    void addStoresIndex();
    void ignoredAdds_data();
    void ignoredAdds();
    void deleteRowNumberThree();
    void fillEmitsNothingAndWritesNothing();
    void renameWritesOnceAndEmitsOnce_data();
    void renameWritesOnceAndEmitsOnce();

private:
    void openPage(uint type = SUPER_DEVICE_TYPE_WIRED);
    void add(int number, const QString &name);

    windowtest::Fixture m_fixture;
    std::unique_ptr<QSuperNodeKeyManagerdlg> m_page;
    // Belongs to m_page's widget tree and is valid only as long as that page, so it is set again
    // for a new page.
    QTableView *m_table = nullptr;
};

void TestSuperNodeKeyManagerdlg::init()
{
    QVERIFY(m_fixture.init());
}

void TestSuperNodeKeyManagerdlg::cleanup()
{
    // QTest runs cleanup() after a failed test too. The page goes first, while the fixture it was
    // opened on still stands.
    m_page.reset();
    m_fixture.cleanup();
}

void TestSuperNodeKeyManagerdlg::openPage(uint type)
{
    // A node that already has a name is left as it is, and type then has no effect.
    if (MatrixDbSuperDevGetNameByID(Super).isEmpty())
        MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE(type));
    m_page.reset(new QSuperNodeKeyManagerdlg);
    showPage(m_page.get());
    m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tableKeyList"));
    QVERIFY(m_table);
    m_page->selectSuperNode(Super);
}

void TestSuperNodeKeyManagerdlg::add(int number, const QString &name)
{
    auto *numbers = m_page->findChild<QComboBox *>(QStringLiteral("m_comID"));
    // findText() gives -1 for a number that is not offered, which leaves the box without a choice.
    numbers->setCurrentIndex(numbers->findText(QString::number(number)));
    typeAndAdd(m_page.get(), name);
}

void TestSuperNodeKeyManagerdlg::keyNumbersFollowType_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("count");

    QTest::newRow("wireless") << 1u << 8;
    QTest::newRow("wired") << 2u << 32;
    // A stored type that is neither 1 nor 2 gets the wired range of 32 numbers.
    QTest::newRow("unknown type") << 7u << 32;
}

void TestSuperNodeKeyManagerdlg::keyNumbersFollowType()
{
    QFETCH(uint, type);
    QFETCH(int, count);

    openPage(type);
    auto *numbers = m_page->findChild<QComboBox *>(QStringLiteral("m_comID"));
    QCOMPARE(numbers->count(), count);
    QCOMPARE(numbers->itemText(0), QStringLiteral("1"));
    QCOMPARE(numbers->itemText(count - 1), QString::number(count));

    // Choosing another super node replaces the choices.
    MatrixDbSuperDevAdd(0xFFFFFE07, QStringLiteral("Other"), type == 1 ? SUPER_DEVICE_TYPE_WIRED : SUPER_DEVICE_TYPE_WIRELESS);
    m_page->selectSuperNode(0xFFFFFE07);
    // The second node has the opposite range: the wireless row goes from 8 to 32 choices, the
    // other two rows from 32 to 8.
    QCOMPARE(numbers->count(), type == 1 ? 32 : 8);
}

void TestSuperNodeKeyManagerdlg::tableStaysEmptyUntilSelected()
{
    MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED);
    MatrixDbSuperDevKeyAdd(Super, 0, QStringLiteral("Call"));
    // A local page, because openPage() would select the node at once.
    QSuperNodeKeyManagerdlg page;
    showPage(&page);
    auto *table = page.findChild<QTableView *>(QStringLiteral("m_tableKeyList"));
    QCOMPARE(rowCount(table), 0);
    // Nothing to choose yet, so an add does nothing.
    QTest::keyClicks(page.findChild<QLineEdit *>(QStringLiteral("m_lineName")), QStringLiteral("X"));
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
    // Still the one key stored above.
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(Super), 1);
    page.selectSuperNode(Super);
    QCOMPARE(columnTexts(table, 0), QStringList{QStringLiteral("1")});
}

void TestSuperNodeKeyManagerdlg::addStoresIndex_data()
{
    QTest::addColumn<int>("number");

    QTest::newRow("first") << 1;
    QTest::newRow("last wired") << 32;
}

void TestSuperNodeKeyManagerdlg::addStoresIndex()
{
    QFETCH(int, number);

    openPage();
    QSignalSpy added(m_page.get(), &QSuperNodeKeyManagerdlg::addKeySig);
    add(number, QStringLiteral("Call"));
    // Number 32 is stored under index 31. The table shows the number, while the signal carries the
    // index.
    QCOMPARE(MatrixDbSuperDevKeyGetName(Super, uint(number - 1)), QStringLiteral("Call"));
    QCOMPARE(columnTexts(m_table, 0), QStringList{QString::number(number)});
    QCOMPARE(cellRole(m_table, 0, 1).toInt(), number);
    QCOMPARE(added.count(), 1);
    // The argument is read as int, where 0xFFFFFE06 becomes -506, so the expected id is cast the
    // same way.
    QCOMPARE(added.at(0).at(0).toInt(), int(Super));
    QCOMPARE(added.at(0).at(1).toInt(), number - 1);
}

void TestSuperNodeKeyManagerdlg::ignoredAdds_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");

    // Number 2 is index 1, which the test stores beforehand. Number 3 is free, so only the missing
    // name can stop that add.
    QTest::newRow("key exists") << 2 << "Other";
    QTest::newRow("empty name") << 3 << "";
}

void TestSuperNodeKeyManagerdlg::ignoredAdds()
{
    QFETCH(int, number);
    QFETCH(QString, name);

    openPage();
    MatrixDbSuperDevKeyAdd(Super, 1, QStringLiteral("Call"));
    // Created after the setup write, so the count covers only the add.
    WriteCounter writes(m_fixture.databasePath(), { keyTable });
    QSignalSpy added(m_page.get(), &QSuperNodeKeyManagerdlg::addKeySig);
    add(number, name);
    QCOMPARE(writes.count(), 0);
    QCOMPARE(added.count(), 0);
    QCOMPARE(MatrixDbSuperDevKeyGetName(Super, 1), QStringLiteral("Call"));
}

// Deletes the middle one of the indexes 0, 2 and 5. Its row is 1, its index 2 and its number 3, so
// a mix-up of the three would show in the signal, the store or the remaining rows.
void TestSuperNodeKeyManagerdlg::deleteRowNumberThree()
{
    openPage();
    for (uint k : {0u, 2u, 5u})
        MatrixDbSuperDevKeyAdd(Super, k, QStringLiteral("K%1").arg(k));
    m_page->selectSuperNode(Super);
    QCOMPARE(columnTexts(m_table, 0), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6")}));

    // No table has -1 rows, so this value left in place would mean that the lambda never ran.
    int rowsWhenSignalled = -1;
    // Sender and receiver live in one thread, so the lambda runs inside the emission and counts
    // the rows at that very moment.
    connect(m_page.get(), &QSuperNodeKeyManagerdlg::deleteKeySig, this,
            [&](int, int) { rowsWhenSignalled = rowCount(m_table); });
    QSignalSpy deleted(m_page.get(), &QSuperNodeKeyManagerdlg::deleteKeySig);
    clickRowButton(m_table, 1);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), int(Super));
    QCOMPARE(deleted.at(0).at(1).toInt(), 2);
    // The signal goes out before the table is rebuilt.
    QCOMPARE(rowsWhenSignalled, 3);
    QVERIFY(MatrixDbSuperDevKeyGetName(Super, 2).isEmpty());
    QCOMPARE(columnTexts(m_table, 0), (QStringList{QStringLiteral("1"), QStringLiteral("6")}));
}

void TestSuperNodeKeyManagerdlg::fillEmitsNothingAndWritesNothing()
{
    MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED);
    for (uint k = 0; k < 4; ++k)
        MatrixDbSuperDevKeyAdd(Super, k, QStringLiteral("K%1").arg(k));
    // Counting starts before the page exists, so its construction is covered as well as both
    // fills.
    WriteCounter writes(m_fixture.databasePath(), { keyTable });
    m_page.reset(new QSuperNodeKeyManagerdlg);
    QSignalSpy added(m_page.get(), &QSuperNodeKeyManagerdlg::addKeySig);
    QSignalSpy deleted(m_page.get(), &QSuperNodeKeyManagerdlg::deleteKeySig);
    m_page->selectSuperNode(Super);
    m_page->refreshList();
    m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tableKeyList"));
    QCOMPARE(rowCount(m_table), 4);
    QCOMPARE(added.count() + deleted.count(), 0);
    QCOMPARE(writes.count(), 0);
}

void TestSuperNodeKeyManagerdlg::renameWritesOnceAndEmitsOnce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");

    // Text equal to the stored name is no change: no write and no signal. An empty name does count
    // as a change, though an add refuses it.
    QTest::newRow("new name") << "Fire" << 1;
    QTest::newRow("same name") << "K4" << 0;
    QTest::newRow("empty name") << "" << 1;
}

void TestSuperNodeKeyManagerdlg::renameWritesOnceAndEmitsOnce()
{
    QFETCH(QString, typed);
    QFETCH(int, expected);

    openPage();
    MatrixDbSuperDevKeyAdd(Super, 0, QStringLiteral("K0"));
    MatrixDbSuperDevKeyAdd(Super, 4, QStringLiteral("K4"));
    // Selecting the node again brings in the two keys stored after openPage() had filled the
    // table.
    m_page->selectSuperNode(Super);
    WriteCounter writes(m_fixture.databasePath(), { keyTable });
    QSignalSpy added(m_page.get(), &QSuperNodeKeyManagerdlg::addKeySig);

    QVERIFY(editCell(m_table, 1, 1, typed));
    QCOMPARE(writes.count(), expected);
    QCOMPARE(added.count(), expected);
    // A rename is announced through addKeySig with two zeros instead of the node and key index.
    // The guard keeps at(0) off an empty spy.
    if (expected)
        QCOMPARE(added.at(0), (QList<QVariant>{0, 0}));
    // Row "5" is key index 4.
    QCOMPARE(MatrixDbSuperDevKeyGetName(Super, 4), typed);
    QCOMPARE(MatrixDbSuperDevKeyGetName(Super, 0), QStringLiteral("K0"));
    // The number column cannot be edited, so a key is not moved by typing another number.
    QVERIFY(!editCell(m_table, 1, 0, QStringLiteral("9")));
}

QTEST_MAIN(TestSuperNodeKeyManagerdlg)
#include "tst_supernodekeymanagerdlg.moc"
