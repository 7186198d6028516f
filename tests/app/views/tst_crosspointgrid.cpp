/*
 * Checks a grid of source rows and destination columns against the rules of a small project: which
 * crosspoints are marked, what a filter leaves, what a click does, and what adding a pair writes
 * or refuses. Apart from the zoom test, which uses a bare grid, the tests store nodes and, where
 * needed, rules written like "1:101>102", and build the page after that. The page is then
 * refreshed or shown, so that the grid has the stored data. Results are read back from the grid,
 * from the page's signals and from the store itself.
 */
#include "crosspointgrid.h"
#include "mtxnotation.h"
#include "mtxtestsupport.h"
#include "qcrosspointgriddlg.h"
#include "statusline.h"
#include "windowfixture.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QtTest>

// The grid against small projects written in the rule notation: every mark
// is a pair some rule routes, and every such pair is marked.
class TestCrosspointGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void marksMatchTheRules_data();
    void marksMatchTheRules();
    void filtersKeepTheChosenZonesAndNames_data();
    void filtersKeepTheChosenZonesAndNames();
    void clickOnAMarkOpensItsRule();
    void clickOnAnEmptyCrosspointAsksAndAdds();
    void addingWritesOneSourceAndOneDestination_data();
    void addingWritesOneSourceAndOneDestination();
    void refusedPairsWriteNothing_data();
    void refusedPairsWriteNothing();
    void zoomKeepsTheCellSizeInBounds();

private:
    static void storeNodes(const QString &hexIds);
    QString markedPairs() const;

    // Declared before the page, so the page is destroyed first even without cleanup, while the
    // project it shows still exists.
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Unused, windowtest::Fixture::Backing::Memory };
    QScopedPointer<QCrosspointGridDlg> m_page;
};

void TestCrosspointGrid::init()
{
    QVERIFY(m_fixture.init());
    MatrixDbProxyAdd(1, QStringLiteral("一区"));
    MatrixDbProxyAdd(2, QStringLiteral("二区"));
}

void TestCrosspointGrid::cleanup()
{
    m_page.reset();
    m_fixture.cleanup();
}

void TestCrosspointGrid::storeNodes(const QString &hexIds)
{
    // The name carries the id in hex, 0x101 becoming 节点101. The filter rows rely on this: 节点10
    // matches 101 and 102 but not 201 or 202.
    for (const unsigned int id : mtxtest::hexList(hexIds))
        MatrixDbCommDevAdd(id, QStringLiteral("节点%1").arg(id, 0, 16));
}

// "source>destination" for every marked crosspoint, row by row.
QString TestCrosspointGrid::markedPairs() const
{
    CrosspointGrid *grid = m_page->grid();
    QStringList pairs;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            // Rows are sources and columns destinations. A pair that several rules route is one
            // crosspoint with several numbers, written as 101>102=1+2, and the pairs come in the
            // order the grid shows its nodes.
            const QVector<unsigned int> rules = grid->rulesAt(grid->rowNode(row), grid->columnNode(column));
            if (rules.isEmpty())
                continue;
            QStringList numbers;
            for (const unsigned int rule : rules)
                numbers << QString::number(rule);
            pairs << QStringLiteral("%1>%2=%3")
                         .arg(grid->rowNode(row), 0, 16)
                         .arg(grid->columnNode(column), 0, 16)
                         .arg(numbers.join(QLatin1Char('+')));
        }
    }
    return pairs.join(QLatin1Char(' '));
}

void TestCrosspointGrid::marksMatchTheRules_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no rules") << QString() << QString();
    QTest::newRow("one pair") << "1:101>102" << "101>102=1";
    QTest::newRow("many to many") << "1:101,102>201,202"
                                  << "101>201=1 101>202=1 102>201=1 102>202=1";
    QTest::newRow("overlapping rules") << "1:101>102; 2:101>102,201"
                                       << "101>102=1+2 101>201=2";
    QTest::newRow("a rule without destinations marks nothing") << "1:101,102>" << QString();
    // A member whose node is gone has no row or column to be marked in.
    QTest::newRow("deleted node") << "1:101,999>102,998" << "101>102=1";
}

void TestCrosspointGrid::marksMatchTheRules()
{
    QFETCH(QString, rules);
    QFETCH(QString, expected);
    storeNodes(QStringLiteral("101,102,201,202"));
    mtxtest::storeRules(rules);
    m_page.reset(new QCrosspointGridDlg);
    m_page->refresh();
    // Rows and columns come from the stored nodes, not from the rules: the grid is four by four in
    // the row without rules too, and nodes that rules name but the store lacks add nothing.
    QCOMPARE(m_page->grid()->rowCount(), 4);
    QCOMPARE(m_page->grid()->columnCount(), 4);
    QCOMPARE(markedPairs(), expected);
}

void TestCrosspointGrid::filtersKeepTheChosenZonesAndNames_data()
{
    QTest::addColumn<int>("sourceZone");
    QTest::addColumn<int>("destinationZone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");

    QTest::newRow("everything") << int(CrosspointGrid::AllZones) << int(CrosspointGrid::AllZones) << QString() << 4 << 4;
    QTest::newRow("zone 1 to zone 2") << 1 << 2 << QString() << 2 << 2;
    // The text is matched against the id written with eight hex digits, and it narrows both sides,
    // leaving one row and one column.
    QTest::newRow("by number") << int(CrosspointGrid::AllZones) << int(CrosspointGrid::AllZones) << "00000201" << 1 << 1;
    // The sources are narrowed by name alone, from four to 101 and 102; the destinations by zone 1
    // and name, to the same two.
    QTest::newRow("by name, any case") << int(CrosspointGrid::AllZones) << 1 << "节点10" << 2 << 2;
    QTest::newRow("nothing matches") << 1 << 1 << "nobody" << 0 << 0;
}

void TestCrosspointGrid::filtersKeepTheChosenZonesAndNames()
{
    QFETCH(int, sourceZone);
    QFETCH(int, destinationZone);
    QFETCH(QString, text);
    storeNodes(QStringLiteral("101,102,201,202"));
    m_page.reset(new QCrosspointGridDlg);
    m_page->refresh();
    m_page->grid()->setFilter(sourceZone, destinationZone, text);
    QTEST(m_page->grid()->rowCount(), "rows");
    QTEST(m_page->grid()->columnCount(), "columns");
}

void TestCrosspointGrid::clickOnAMarkOpensItsRule()
{
    storeNodes(QStringLiteral("101,102,201"));
    // The rule numbers 4 and 9 are not positions in the list, so a signal carrying an index
    // instead of the number would be noticed.
    mtxtest::storeRules(QStringLiteral("4:101>102; 9:201>101"));
    m_page.reset(new QCrosspointGridDlg);
    m_page->resize(900, 600);
    m_page->show();
    // The click needs a laid-out viewport, so the test waits until the window is really on screen
    // before asking where a crosspoint lies.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.data()));
    QSignalSpy opened(m_page.data(), &QCrosspointGridDlg::openRuleSig);

    CrosspointGrid *grid = m_page->grid();
    // The point is in viewport coordinates and serves both the tooltip and the click. Its x is
    // checked first, because a negative one would send the click outside the grid.
    const QPoint mark = grid->revealCrosspoint(0x201, 0x101);
    QVERIFY(mark.x() >= 0);
    QVERIFY(grid->toolTipAt(mark).contains(QStringLiteral("规则 9")));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, mark);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toUInt(), 9u);
}

void TestCrosspointGrid::clickOnAnEmptyCrosspointAsksAndAdds()
{
    storeNodes(QStringLiteral("101,102"));
    m_page.reset(new QCrosspointGridDlg);
    m_page->resize(900, 600);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.data()));
    unsigned int askedSource = 0;
    unsigned int askedDestination = 0;
    long long answer = -1;
    // Stands in for the question to the user, so no dialog holds up the test. The answer is -1 for
    // cancelled and 0 for a new rule; it is captured by reference, so setting it later changes the
    // next reply. The lambda refers to locals, so the grid must not be clicked once this test has
    // returned.
    m_page->setRuleChooser([&](unsigned int source, unsigned int destination, const QPoint &) {
        askedSource = source;
        askedDestination = destination;
        return answer;
    });
    QSignalSpy changed(m_page.data(), &QCrosspointGridDlg::changeSig);
    CrosspointGrid *grid = m_page->grid();

    // Cancelled: nothing is written.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->revealCrosspoint(0x101, 0x102));
    QCOMPARE(askedSource, 0x101u);
    QCOMPARE(askedDestination, 0x102u);
    QCOMPARE(MatrixDbStaticRuleListGetNum(), 0);
    QCOMPARE(changed.count(), 0);

    answer = 0; // a new rule
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->revealCrosspoint(0x101, 0x102));
    QCOMPARE(MatrixDbStaticRuleListGetNum(), 1);
    QCOMPARE(changed.count(), 1);
    // The project had no rules, so the new one gets number 1, and the grid shows it without a
    // refresh by the test.
    QCOMPARE(grid->rulesAt(0x101, 0x102), QVector<unsigned int> { 1u });
}

void TestCrosspointGrid::addingWritesOneSourceAndOneDestination_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<uint>("rule");
    QTest::addColumn<uint>("expectedRule");
    QTest::addColumn<QString>("expected");

    // Rule 0 asks for a new rule. Numbers 1 and 3 are taken, so it gets 2 and not 4.
    QTest::newRow("new rule, lowest free number") << "1:201>202; 3:202>201" << 0u << 2u << "2:101>102";
    QTest::newRow("into a rule that has neither") << "5:201>202" << 5u << 5u << "5:101,201>102,202";
    // 101 is already a source of rule 5 and must not be written twice; just the destination 102 is
    // new.
    QTest::newRow("into a rule that has the source") << "5:101>202" << 5u << 5u << "5:101>102,202";
}

void TestCrosspointGrid::addingWritesOneSourceAndOneDestination()
{
    QFETCH(QString, rules);
    QFETCH(uint, rule);
    QFETCH(QString, expected);
    storeNodes(QStringLiteral("101,102,201,202"));
    mtxtest::storeRules(rules);
    m_page.reset(new QCrosspointGridDlg);
    m_page->refresh();

    QTEST(m_page->addCrosspoint(0x101, 0x102, rule), "expectedRule");

    const QString number = expected.section(QLatin1Char(':'), 0, 0);
    const QStringList sides = expected.section(QLatin1Char(':'), 1).split(QLatin1Char('>'));
    // Takes the store's count and fill functions as pointers, so one body reads either side of a
    // rule. The buffer has at least one element, which gives fill a valid pointer even when the
    // side is empty.
    const auto read = [](unsigned int r, int (*count)(unsigned int), int (*fill)(unsigned int, unsigned int *, int)) {
        QStringList ids;
        const int n = count(r);
        QVector<unsigned int> buffer(std::max(n, 1));
        for (int i = 0; i < fill(r, buffer.data(), n); ++i)
            ids << QString::number(buffer.at(i), 16);
        return ids.join(QLatin1Char(','));
    };
    QCOMPARE(read(number.toUInt(), MatrixDbStaticRuleGetSrcNum, MatrixDbStaticRuleGetSrcInfo), sides.at(0));
    QCOMPARE(read(number.toUInt(), MatrixDbStaticRuleGetDstNum, MatrixDbStaticRuleGetDstInfo), sides.at(1));
}

void TestCrosspointGrid::refusedPairsWriteNothing_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<uint>("source");
    QTest::addColumn<uint>("destination");
    QTest::addColumn<uint>("rule");
    QTest::addColumn<QString>("message");

    QTest::newRow("a node with itself") << "" << 0x101u << 0x101u << 0u << "节点 00000101 不能与自己交叉连接";
    QTest::newRow("a node with itself, into a rule")
        << "5:201>202" << 0x201u << 0x201u << 5u << "节点 00000201 不能与自己交叉连接";
    // Rule 5 routes 201 to 101. Adding 101 as a source would put the same node on both sides of
    // one rule, so the pair is refused although its two nodes differ.
    QTest::newRow("the source is the rule's destination")
        << "5:201>101" << 0x101u << 0x102u << 5u << "节点 00000101 已是规则 5 的目的成员，不能同时作为源成员";
    QTest::newRow("the destination is the rule's source")
        << "5:102>201" << 0x101u << 0x102u << 5u << "节点 00000102 已是规则 5 的源成员，不能同时作为目的成员";
}

void TestCrosspointGrid::refusedPairsWriteNothing()
{
    QFETCH(QString, rules);
    QFETCH(uint, source);
    QFETCH(uint, destination);
    QFETCH(uint, rule);
    QFETCH(QString, message);
    storeNodes(QStringLiteral("101,102,201,202"));
    mtxtest::storeRules(rules);
    QMainWindow main;
    // The refusal is reported in a status line, so a window has to hold one for the message to be
    // read back. The main window owns the widget and deletes it at the end of the test.
    main.setCentralWidget(new QStatusLineWidget);
    m_page.reset(new QCrosspointGridDlg);
    m_page->refresh();
    QSignalSpy changed(m_page.data(), &QCrosspointGridDlg::changeSig);

    // 0 is the result of a refusal; a successful call gives the number of the rule it wrote to.
    QCOMPARE(m_page->addCrosspoint(source, destination, rule), 0u);
    QCOMPARE(statusline::current(m_page.data()), message);
    QCOMPARE(changed.count(), 0);
    // The rows that have rules use rule 5 with one source and one destination, so two members must
    // remain. A new row with another number or more members needs these checks changed.
    const int members = rules.isEmpty() ? 0 : 2;
    QCOMPARE(MatrixDbStaticRuleListGetNum(), rules.isEmpty() ? 0 : 1);
    QCOMPARE(rules.isEmpty() ? 0 : MatrixDbStaticRuleGetSrcNum(5) + MatrixDbStaticRuleGetDstNum(5), members);
}

void TestCrosspointGrid::zoomKeepsTheCellSizeInBounds()
{
    CrosspointGrid grid;
    for (int i = 0; i < 30; ++i)
        grid.zoomIn();
    // Thirty steps are enough to reach the upper bound and sixty to get from there to the lower
    // one. A finer zoom step could need more clicks before the size stops at 48 or 4.
    QCOMPARE(grid.cellSize(), 48);
    for (int i = 0; i < 60; ++i)
        grid.zoomOut();
    QCOMPARE(grid.cellSize(), 4);
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestCrosspointGrid)
#include "tst_crosspointgrid.moc"
