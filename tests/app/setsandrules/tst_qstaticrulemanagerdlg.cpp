/*
 * Tests the page that lists the static rules: the number an added rule gets, the renumbering after
 * a delete, the text built for a rule, and the change signal. Tests press the page's buttons, or
 * write to the store and call refreshList, then compare storedRules with the table. Column 0 shows
 * a row's position while its id holds the rule number, so the two differ once the numbers have
 * gaps. init gives a test an empty list and a new page, which cleanup releases before the fixture.
 */
#include "editorfixture.h"
#include "qstaticrulemanagerdlg.h"
#include "windowfixture.h"

#include "halvex_store.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class TestQStaticRuleManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstAddCreatesRuleOne();
    void addTakesTheLowestFreeNumber_data();
    void addTakesTheLowestFreeNumber();
    void deleteRenumbersTheRows();
    void editsKeepTheOtherRows();
    void signalFollowsTheRebuild();
    void ruleText_data();
    void ruleText();
    void ruleTextOfLongSides_data();
    void ruleTextOfLongSides();
    void refreshShowsMemberChangesMadeElsewhere();
    void noCellOpensAnEditor();

private:
    QTableView *table() const { return m_page->findChild<QTableView *>(QStringLiteral("m_tableStaticRule")); }
    void clickAdd();
    static QList<uint> storedRules();

    windowtest::Fixture m_fixture;
    QScopedPointer<QStaticRuleManagerDlg> m_page;
};

void TestQStaticRuleManagerDlg::init()
{
    QVERIFY(m_fixture.init());
    m_page.reset(new QStaticRuleManagerDlg);
    QVERIFY(table());
}

void TestQStaticRuleManagerDlg::cleanup()
{
    m_page.reset();
    m_fixture.cleanup();
}

void TestQStaticRuleManagerDlg::clickAdd()
{
    // A missing button ends this helper only; the calling test goes on, already marked as failed.
    auto *add = m_page->findChild<QPushButton *>(QStringLiteral("m_btnAdd"));
    QVERIFY(add);
    QTest::mouseClick(add, Qt::LeftButton);
}

// Returns the rule numbers in the order the store delivers them, unsorted, so comparing with an
// ascending list checks the store's order too.
QList<uint> TestQStaticRuleManagerDlg::storedRules()
{
    QList<uint> rules;
    const int n = MatrixDbStaticRuleListGetNum();
    // Covers an empty store and a negative count alike, before anything is allocated.
    if (n <= 0)
        return rules;
    unsigned int *ids = MatrixDbStaticRuleListMalloc(n);
    // The loop goes by the number filled in, not by n, so entries that were not written are not
    // read.
    const int filled = MatrixDbStaticRuleListGetInfo(ids, n);
    for (int i = 0; i < filled; ++i)
        rules << ids[i];
    MatrixDbStaticRuleListFree(ids);
    return rules;
}

void TestQStaticRuleManagerDlg::firstAddCreatesRuleOne()
{
    QCOMPARE(rowCount(table()), 0);
    QSignalSpy changed(m_page.data(), &QStaticRuleManagerDlg::changeSig);

    clickAdd();

    QCOMPARE(storedRules(), QList<uint> { 1 });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(columnTexts(table(), 0), QStringList { QStringLiteral("1") });
    QCOMPARE(columnTexts(table(), 1), QStringList { QStringLiteral("=> ") });
    QCOMPARE(cellRole(table(), 0, 1).toInt(), 1);
}

void TestQStaticRuleManagerDlg::addTakesTheLowestFreeNumber_data()
{
    QTest::addColumn<QList<uint>>("existing");
    QTest::addColumn<uint>("added");

    QTest::newRow("after 1 2 3") << QList<uint> { 1, 2, 3 } << 4u;
    QTest::newRow("gap at 1") << QList<uint> { 2, 3 } << 1u;
    // The first gap wins: 3 is free, so neither 5 nor the number after 7 is taken.
    QTest::newRow("gap in the middle") << QList<uint> { 1, 2, 4, 7 } << 3u;
    QTest::newRow("stored out of order") << QList<uint> { 3, 1, 2, 5 } << 4u;
}

void TestQStaticRuleManagerDlg::addTakesTheLowestFreeNumber()
{
    QFETCH(QList<uint>, existing);
    QFETCH(uint, added);

    // The page is not refreshed after these writes, so the add itself has to bring the existing
    // rules into the table.
    for (uint rule : existing)
        QCOMPARE(MatrixDbStaticRuleListAdd(rule), 0);
    clickAdd();

    QList<uint> expected = existing;
    expected << added;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(storedRules(), expected);
    QCOMPARE(columnIds(table(), 0), expected);
    QCOMPARE(rowCount(table()), expected.size());
    // The shown text is the position: with rules 1, 2, 3, 4 and 7 the last row reads 5, while its
    // id is 7.
    for (int row = 0; row < rowCount(table()); ++row)
        QCOMPARE(cellText(table(), row, 0), QString::number(row + 1));
}

void TestQStaticRuleManagerDlg::deleteRenumbersTheRows()
{
    for (int i = 0; i < 3; ++i)
        clickAdd();
    // Marks rule 3 with a source, so its text shows which row holds it after the delete.
    QCOMPARE(MatrixDbStaticRuleAddSrc(3, 0x0301), 0);
    m_page->refreshList();
    QSignalSpy changed(m_page.data(), &QStaticRuleManagerDlg::changeSig);

    // Row 1 holds rule 2; once it is gone, rule 3 moves up and reads 2, but keeps its id 3.
    clickRowButton(table(), 1);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(storedRules(), (QList<uint> { 1, 3 }));
    QCOMPARE(columnTexts(table(), 0), (QStringList { QStringLiteral("1"), QStringLiteral("2") }));
    QCOMPARE(columnIds(table(), 0), (QList<uint> { 1, 3 }));
    QCOMPARE(columnTexts(table(), 1), (QStringList { QStringLiteral("=> "), QStringLiteral("00000301 => ") }));

    // The freed number is taken again and its rule slots in between.
    clickAdd();
    QCOMPARE(columnIds(table(), 0), (QList<uint> { 1, 2, 3 }));
    QCOMPARE(columnTexts(table(), 0), (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
    QCOMPARE(columnTexts(table(), 1),
             (QStringList { QStringLiteral("=> "), QStringLiteral("=> "), QStringLiteral("00000301 => ") }));
}

// An add or a delete changes its own row and the positions below it; the
// other rows, with their texts, stay.
void TestQStaticRuleManagerDlg::editsKeepTheOtherRows()
{
    for (int i = 0; i < 3; ++i)
        clickAdd();
    QCOMPARE(MatrixDbStaticRuleAddSrc(3, 0x0301), 0);
    m_page->refreshList();
    // A persistent index follows its row through inserts and removals but turns invalid on a model
    // reset, so it shows whether the page rebuilt the whole table.
    QPersistentModelIndex third(table()->model()->index(2, 2));
    QVERIFY(third.isValid());

    clickRowButton(table(), 0);
    QCOMPARE(columnIds(table(), 0), (QList<uint> { 2, 3 }));
    QCOMPARE(columnTexts(table(), 0), (QStringList { QStringLiteral("1"), QStringLiteral("2") }));
    QCOMPARE(third.row(), 1);

    // Rule 1 is the lowest free number again, so its row goes in at the top and pushes the tracked
    // one back to row 2.
    clickAdd();
    QCOMPARE(storedRules(), (QList<uint> { 1, 2, 3 }));
    QCOMPARE(columnIds(table(), 0), (QList<uint> { 1, 2, 3 }));
    QCOMPARE(columnTexts(table(), 0), (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
    QCOMPARE(columnTexts(table(), 1),
             (QStringList { QStringLiteral("=> "), QStringLiteral("=> "), QStringLiteral("00000301 => ") }));
    QCOMPARE(third.row(), 2);
    // The new row's button deletes the new rule.
    clickRowButton(table(), 0);
    QCOMPARE(storedRules(), (QList<uint> { 2, 3 }));
}

void TestQStaticRuleManagerDlg::signalFollowsTheRebuild()
{
    QList<int> rowsSeen;
    // Runs inside the emission and records the row count at that moment. A signal sent before the
    // table changed would give 0, 1, 2 instead of 1, 2, 1.
    connect(m_page.data(), &QStaticRuleManagerDlg::changeSig, this, [&] { rowsSeen << rowCount(table()); });

    clickAdd();
    clickAdd();
    clickRowButton(table(), 0);

    QCOMPARE(rowsSeen, (QList<int> { 1, 2, 1 }));
}

void TestQStaticRuleManagerDlg::ruleText_data()
{
    QTest::addColumn<QList<uint>>("sources");
    QTest::addColumn<QList<uint>>("destinations");
    QTest::addColumn<QString>("text");
    // What the row says is missing; empty for a complete rule.
    QTest::addColumn<QString>("missing");

    QTest::newRow("empty") << QList<uint> {} << QList<uint> {} << QStringLiteral("=> ")
                           << QStringLiteral("没有源和目标");
    QTest::newRow("sources sorted by the store")
        << QList<uint> { 0x10, 0x2 } << QList<uint> {} << QStringLiteral("00000002 00000010 => ")
        << QStringLiteral("没有目标");
    QTest::newRow("both sides") << QList<uint> { 0x0302, 0x0301 } << QList<uint> { 0x0401 }
                                << QStringLiteral("00000301 00000302 => 00000401 ") << QString();
    // Numbers are ordered as unsigned: as a signed value 0xABCDEF01 would be negative and come
    // first.
    QTest::newRow("destinations only") << QList<uint> {} << QList<uint> { 0xABCDEF01, 0x0501 }
                                       << QStringLiteral("=> 00000501 ABCDEF01 ") << QStringLiteral("没有源");
    QTest::newRow("same node both sides") << QList<uint> { 0xFFFFFFFF } << QList<uint> { 0xFFFFFFFF }
                                          << QStringLiteral("FFFFFFFF => FFFFFFFF ") << QString();
}

void TestQStaticRuleManagerDlg::ruleText()
{
    QFETCH(QList<uint>, sources);
    QFETCH(QList<uint>, destinations);
    QFETCH(QString, text);
    QFETCH(QString, missing);

    QCOMPARE(MatrixDbStaticRuleListAdd(4), 0);
    for (uint node : sources)
        QCOMPARE(MatrixDbStaticRuleAddSrc(4, node), 0);
    for (uint node : destinations)
        QCOMPARE(MatrixDbStaticRuleAddDst(4, node), 0);

    // ruleText is static and reads the store, so it needs no refresh; the table does.
    QCOMPARE(QStaticRuleManagerDlg::ruleText(4), text);
    m_page->refreshList();
    QCOMPARE(columnTexts(table(), 1), QStringList { text });
    // An incomplete rule is marked in its row (the text stays as it is); a
    // complete one is not.
    for (int column = 0; column < 2; ++column) {
        const QString tip = table()->model()->index(0, column).data(Qt::ToolTipRole).toString();
        // An empty string is contained in any text, so for a complete rule this line passes by
        // itself and the next one does the checking.
        QCOMPARE(tip.contains(missing), true);
        QCOMPARE(tip.isEmpty(), missing.isEmpty());
    }
    // The decoration must be absent exactly when nothing is missing.
    QCOMPARE(!table()->model()->index(0, 1).data(Qt::DecorationRole).isValid(), missing.isEmpty());
}

// Sides around the size the page reads in one go, and well past it.
void TestQStaticRuleManagerDlg::ruleTextOfLongSides_data()
{
    QTest::addColumn<int>("sources");
    QTest::addColumn<int>("destinations");
    // One below, at and one above 64 on a side, then 200, which is three times 64 plus 8.
    QTest::newRow("63 and 1") << 63 << 1;
    QTest::newRow("64 and 64") << 64 << 64;
    QTest::newRow("65 and 0") << 65 << 0;
    QTest::newRow("1 and 200") << 1 << 200;
}

void TestQStaticRuleManagerDlg::ruleTextOfLongSides()
{
    QFETCH(int, sources);
    QFETCH(int, destinations);
    QCOMPARE(MatrixDbStaticRuleListAdd(2), 0);
    // The expected text is built alongside the writes. It needs no sorting because the numbers
    // rise, and the bases keep the sides apart: 65 sources end at 0x140, far below 0x7000.
    QString text;
    for (int i = 0; i < sources; ++i) {
        QCOMPARE(MatrixDbStaticRuleAddSrc(2, uint(0x100 + i)), 0);
        text += QString::asprintf("%08X ", 0x100 + i);
    }
    text += QStringLiteral("=> ");
    for (int i = 0; i < destinations; ++i) {
        QCOMPARE(MatrixDbStaticRuleAddDst(2, uint(0x7000 + i)), 0);
        text += QString::asprintf("%08X ", 0x7000 + i);
    }
    QCOMPARE(QStaticRuleManagerDlg::ruleText(2), text);
    m_page->refreshList();
    QCOMPARE(columnTexts(table(), 1), QStringList { text });
}

void TestQStaticRuleManagerDlg::refreshShowsMemberChangesMadeElsewhere()
{
    clickAdd();
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x0401), 0);
    // The direct write has not reached the table, whose text dates from the add.
    QCOMPARE(columnTexts(table(), 1), QStringList { QStringLiteral("=> ") });

    m_page->refreshList();

    QCOMPARE(columnTexts(table(), 1), QStringList { QStringLiteral("=> 00000401 ") });
}

void TestQStaticRuleManagerDlg::noCellOpensAnEditor()
{
    clickAdd();
    EditorTest::showPage(m_page.data());

    QCOMPARE(table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!doubleClickOpensEditor(table(), 0, 0));
    QVERIFY(!doubleClickOpensEditor(table(), 0, 1));
    QCOMPARE(storedRules(), QList<uint> { 1 });
}

// Generates main with a QApplication, which widgets need; the moc output follows since the class
// lives in a .cpp file.
QTEST_MAIN(TestQStaticRuleManagerDlg)
#include "tst_qstaticrulemanagerdlg.moc"
