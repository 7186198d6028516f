/*
 * Works the page that lists the sets: adding through the input row, renaming in the table and
 * deleting with the row button. After each action the tests compare the store, the table and the
 * emitted signals, and the order of these matters: an add is announced once the set is stored but
 * before its row appears, a delete after its row is gone. Tests start without any sets. A set
 * written directly to the store reaches the table through refreshList() or through the page's next
 * add or delete.
 */
#include "editorfixture.h"
#include "qsetmanagerdlg.h"
#include "windowfixture.h"

#include "halvex_store.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class TestQSetManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addChecksTheNumber_data();
    void addChecksTheNumber();
    void addNeedsANameAndAFreeNumber();
    void identifierShownInLowerCaseHex_data();
    void identifierShownInLowerCaseHex();
    void addAnnouncesBeforeTheRebuild();
    void fillingTheTableWritesAndEmitsNothing();
    void renameWritesOnceAndEmitsOneRebuildRequest_data();
    void renameWritesOnceAndEmitsOneRebuildRequest();
    void onlyTheNameCellIsEditable();
    void deleteRemovesTheSetAndAnnouncesAfterTheRebuild();
    void editsKeepTheOtherRows();

private:
    // Not a slot, since QtTest would otherwise try to run it as a test.
    void addThroughInputs(const QString &number, const QString &name);
    QTableView *table() const { return m_page->findChild<QTableView *>(QStringLiteral("m_tableSetList")); }

    windowtest::Fixture m_fixture;
    QScopedPointer<QSetManagerDlg> m_page;
};

void TestQSetManagerDlg::init()
{
    QVERIFY(m_fixture.init());
    m_page.reset(new QSetManagerDlg);
    QVERIFY(table());
}

void TestQSetManagerDlg::cleanup()
{
    m_page.reset();
    m_fixture.cleanup();
}

// Types a number and a name and presses the add button, as a user would. setText() is not held
// back by a validator, so texts such as abc or -1 do reach the page's own check.
void TestQSetManagerDlg::addThroughInputs(const QString &number, const QString &name)
{
    auto *lineID = m_page->findChild<QLineEdit *>(QStringLiteral("m_lineID"));
    auto *lineName = m_page->findChild<QLineEdit *>(QStringLiteral("m_lineName"));
    auto *add = m_page->findChild<QPushButton *>(QStringLiteral("m_btnAdd"));
    QVERIFY(lineID && lineName && add);
    lineID->setText(number);
    lineName->setText(name);
    QTest::mouseClick(add, Qt::LeftButton);
    // The input row keeps what was typed, accepted or not.
    QCOMPARE(lineID->text(), number);
    QCOMPARE(lineName->text(), name);
}

void TestQSetManagerDlg::addChecksTheNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<uint>("storedAs");
    QTest::addColumn<bool>("accepted");

    // Numbers from 1 to 2999 are accepted, both ends included.
    QTest::newRow("lowest") << QStringLiteral("1") << 1u << true;
    QTest::newRow("highest") << QStringLiteral("2999") << 2999u << true;
    QTest::newRow("one above") << QStringLiteral("3000") << 3000u << false;
    QTest::newRow("zero") << QStringLiteral("0") << 0u << false;
    // storedAs is where a wrongly accepted number would end up: -1 wraps to 4294967295 as an
    // unsigned value, and 0x10 would be 16 if the prefix were understood. The test looks there to
    // show that no set was created.
    QTest::newRow("negative") << QStringLiteral("-1") << 4294967295u << false;
    QTest::newRow("hex prefix reads as 0") << QStringLiteral("0x10") << 16u << false;
    QTest::newRow("not a number") << QStringLiteral("abc") << 0u << false;
}

void TestQSetManagerDlg::addChecksTheNumber()
{
    QFETCH(QString, number);
    QFETCH(uint, storedAs);
    QFETCH(bool, accepted);

    QSignalSpy added(m_page.data(), &QSetManagerDlg::addSetSig);
    addThroughInputs(number, QStringLiteral("Hall"));

    QCOMPARE(MatrixDbSetGetNum(), accepted ? 1 : 0);
    QCOMPARE(MatrixDbSetGetName(storedAs), accepted ? QStringLiteral("Hall") : QString());
    QCOMPARE(rowCount(table()), accepted ? 1 : 0);
    QCOMPARE(added.count(), accepted ? 1 : 0);
    if (accepted) {
        // An add sends the number of the new set as the signal's argument.
        QCOMPARE(added.at(0).at(0).toInt(), int(storedAs));
        QCOMPARE(cellText(table(), 0, 1), QStringLiteral("Hall"));
    }
}

void TestQSetManagerDlg::addNeedsANameAndAFreeNumber()
{
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("Old")), 0);
    // The member lets the test see that a refused add under a taken number leaves the old set's
    // contents alone as well as its name.
    QCOMPARE(MatrixDbSetContentAdd(5, 7, SET_TYPE_SET), 0);
    m_page->refreshList();
    QSignalSpy added(m_page.data(), &QSetManagerDlg::addSetSig);

    // Two refusals in a row: a free number with an empty name, then a good name with a number in
    // use.
    addThroughInputs(QStringLiteral("6"), QString());
    addThroughInputs(QStringLiteral("5"), QStringLiteral("New"));

    QCOMPARE(added.count(), 0);
    QCOMPARE(MatrixDbSetGetNum(), 1);
    QCOMPARE(MatrixDbSetGetName(5), QStringLiteral("Old"));
    QCOMPARE(MatrixDbSetContentGetNum(5), 1);
    QCOMPARE(columnTexts(table(), 1), QStringList { QStringLiteral("Old") });
}

void TestQSetManagerDlg::identifierShownInLowerCaseHex_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("shown");

    QTest::newRow("255") << QStringLiteral("255") << QStringLiteral("ff");
    QTest::newRow("26") << QStringLiteral("26") << QStringLiteral("1a");
    QTest::newRow("9 has no padding") << QStringLiteral("9") << QStringLiteral("9");
    // 2999 is 11 * 256 + 11 * 16 + 7, hence bb7.
    QTest::newRow("2999") << QStringLiteral("2999") << QStringLiteral("bb7");
}

void TestQSetManagerDlg::identifierShownInLowerCaseHex()
{
    QFETCH(QString, number);
    QFETCH(QString, shown);

    addThroughInputs(number, QStringLiteral("Lobby"));

    QCOMPARE(rowCount(table()), 1);
    QCOMPARE(cellText(table(), 0, 0), shown);
    // Both text cells carry the identifier, the name cell so that a rename
    // reaches the right set.
    QCOMPARE(cellRole(table(), 0, 0).toInt(), number.toInt());
    QCOMPARE(cellRole(table(), 0, 1).toInt(), number.toInt());
}

void TestQSetManagerDlg::addAnnouncesBeforeTheRebuild()
{
    QList<int> rowsSeen;
    // Both objects live in the same thread, so the lambda runs inside the emit and records the row
    // count at that very moment.
    connect(m_page.data(), &QSetManagerDlg::addSetSig, this, [&] { rowsSeen << rowCount(table()); });

    // Adding 3 before 1 also shows that the rows are sorted by number and not by the order of
    // adding.
    addThroughInputs(QStringLiteral("3"), QStringLiteral("A"));
    addThroughInputs(QStringLiteral("1"), QStringLiteral("B"));

    // The set is stored when the signal goes out; the table follows after it.
    QCOMPARE(rowsSeen, (QList<int> { 0, 1 }));
    QCOMPARE(columnTexts(table(), 0), (QStringList { QStringLiteral("1"), QStringLiteral("3") }));
    QCOMPARE(columnTexts(table(), 1), (QStringList { QStringLiteral("B"), QStringLiteral("A") }));
}

void TestQSetManagerDlg::fillingTheTableWritesAndEmitsNothing()
{
    for (uint id : { 1u, 2u, 40u })
        QCOMPARE(MatrixDbSetAdd(id, QStringLiteral("set %1").arg(id)), 0);
    // The counter starts after the sets are stored, so only writes made by the refreshes count.
    EditorTest::WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("set_list") });
    QVERIFY(writes.isValid());
    QSignalSpy added(m_page.data(), &QSetManagerDlg::addSetSig);
    QSignalSpy deleted(m_page.data(), &QSetManagerDlg::deleteSetSig);

    // Filling cells must not be taken for a rename, which would write to the store and emit a
    // signal. The second call runs over a table that already has rows and must replace them,
    // leaving three and not six.
    m_page->refreshList();
    m_page->refreshList();

    QCOMPARE(rowCount(table()), 3);
    QCOMPARE(columnTexts(table(), 0), (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("28") }));
    QCOMPARE(writes.count(), 0);
    QCOMPARE(added.count(), 0);
    QCOMPARE(deleted.count(), 0);
}

void TestQSetManagerDlg::renameWritesOnceAndEmitsOneRebuildRequest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("requests");

    QTest::newRow("new name") << QStringLiteral("Stage") << 1;
    QTest::newRow("same name") << QStringLiteral("Hall") << 0;
    // A rename may clear the name, although adding a set without one is refused.
    QTest::newRow("empty name is stored") << QString() << 1;
}

void TestQSetManagerDlg::renameWritesOnceAndEmitsOneRebuildRequest()
{
    QFETCH(QString, text);
    QFETCH(int, requests);

    QCOMPARE(MatrixDbSetAdd(7, QStringLiteral("Hall")), 0);
    // A second set shows whether the rename touches only the set whose row was edited.
    QCOMPARE(MatrixDbSetAdd(8, QStringLiteral("Other")), 0);
    m_page->refreshList();
    EditorTest::showPage(m_page.data());
    EditorTest::WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("set_list") });
    QVERIFY(writes.isValid());
    QSignalSpy added(m_page.data(), &QSetManagerDlg::addSetSig);

    QVERIFY(EditorTest::editCell(table(), 0, 1, text));

    QCOMPARE(writes.count(), requests);
    QCOMPARE(added.count(), requests);
    // A rename sends 0 instead of a set number, which keeps it apart from an add, whose numbers
    // start at 1.
    if (requests)
        QCOMPARE(added.at(0).at(0).toInt(), 0);
    QCOMPARE(MatrixDbSetGetName(7), text);
    QCOMPARE(MatrixDbSetGetName(8), QStringLiteral("Other"));
    // A rename leaves the table as it is; nothing is rebuilt.
    QCOMPARE(columnTexts(table(), 1), (QStringList { text, QStringLiteral("Other") }));
}

void TestQSetManagerDlg::onlyTheNameCellIsEditable()
{
    QCOMPARE(MatrixDbSetAdd(12, QStringLiteral("Hall")), 0);
    m_page->refreshList();

    QVERIFY(!cellEditable(table(), 0, 0));
    QVERIFY(cellEditable(table(), 0, 1));
    EditorTest::showPage(m_page.data());
    QVERIFY(!doubleClickOpensEditor(table(), 0, 0));
    // Opening the editor without typing must leave the stored name as it was.
    QVERIFY(doubleClickOpensEditor(table(), 0, 1));
    QCOMPARE(MatrixDbSetGetName(12), QStringLiteral("Hall"));
}

void TestQSetManagerDlg::deleteRemovesTheSetAndAnnouncesAfterTheRebuild()
{
    for (uint id : { 1u, 2u, 3u })
        QCOMPARE(MatrixDbSetAdd(id, QStringLiteral("set %1").arg(id)), 0);
    // The member is there for the last check: deleting the set has to clear its contents too, or a
    // new set 2 would inherit them.
    QCOMPARE(MatrixDbSetContentAdd(2, 0x0105, SET_TYPE_COMM_DEVICE), 0);
    m_page->refreshList();
    QList<int> rowsSeen;
    QSignalSpy deleted(m_page.data(), &QSetManagerDlg::deleteSetSig);
    // Two rows are expected when the signal arrives, so the row of set 2 has already left the
    // table. An add is the other way round.
    connect(m_page.data(), &QSetManagerDlg::deleteSetSig, this, [&] { rowsSeen << rowCount(table()); });

    clickRowButton(table(), 1);

    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 2);
    QCOMPARE(rowsSeen, QList<int> { 2 });
    QCOMPARE(MatrixDbSetGetName(2), QString());
    QCOMPARE(columnTexts(table(), 0), (QStringList { QStringLiteral("1"), QStringLiteral("3") }));
    // A set added again under the same number starts without members.
    QCOMPARE(MatrixDbSetAdd(2, QStringLiteral("again")), 0);
    QCOMPARE(MatrixDbSetContentGetNum(2), 0);
}

// An add or a delete changes its own row; the others stay as they are.
// A set stored behind the page's back shows at the next edit.
void TestQSetManagerDlg::editsKeepTheOtherRows()
{
    for (uint id : { 1u, 30u })
        QCOMPARE(MatrixDbSetAdd(id, QStringLiteral("set %1").arg(id)), 0);
    m_page->refreshList();
    // A persistent index follows its cell when rows are inserted or removed above it and becomes
    // invalid when the model is reset. It sits on set 30 and so tells a single-row change from a
    // full refill.
    QPersistentModelIndex last(table()->model()->index(1, 2));
    QVERIFY(last.isValid());

    // Set 20, shown as 14, belongs between 1 and 30, so the row being watched moves from 1 to 2.
    addThroughInputs(QStringLiteral("20"), QStringLiteral("twenty"));
    QCOMPARE(columnTexts(table(), 0),
             (QStringList { QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("1e") }));
    QCOMPARE(columnTexts(table(), 1),
             (QStringList { QStringLiteral("set 1"), QStringLiteral("twenty"), QStringLiteral("set 30") }));
    QCOMPARE(last.row(), 2);

    // Row 1 is the set just added; removing it moves the watched row back to 1.
    clickRowButton(table(), 1);
    QCOMPARE(MatrixDbSetGetName(20), QString());
    QCOMPARE(columnTexts(table(), 0), (QStringList { QStringLiteral("1"), QStringLiteral("1e") }));
    QCOMPARE(last.row(), 1);

    // Set 5 is stored without telling the page. Adding 6 brings in both rows, each at its sorted
    // place.
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("elsewhere")), 0);
    addThroughInputs(QStringLiteral("6"), QStringLiteral("six"));
    QCOMPARE(columnTexts(table(), 0),
             (QStringList { QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1e") }));
}

QTEST_MAIN(TestQSetManagerDlg)
#include "tst_qsetmanagerdlg.moc"
