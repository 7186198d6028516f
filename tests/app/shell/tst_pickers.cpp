// The pickers of the member pages on a laptop's screen, with a large site's
// project open: the main window at the work area of a 1366 x 768 screen shows
// many rows of each picker without the page scrolling, and the picker's
// search field is in sight, taken by Ctrl+F and filters as it is typed in.

#include "halvex.h"
#include "largesite.h"
#include "mainwindow.h"
#include "store/datadir.h"
#include "store/stores.h"
#include "temporaryproject.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

namespace {

const unsigned int Super = 6u | 0xFFFFFE00u;

// The rows of table wholly in sight.
int rowsInSight(QTableView *table)
{
    int shown = 0;
    const QRect area = table->viewport()->rect();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (area.contains(table->visualRect(table->model()->index(row, 0))))
            ++shown;
    }
    return shown;
}

} // namespace

class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_project.stop(); }
    void pickerUsesTheHeight_data();
    void pickerUsesTheHeight();

private:
    testsupport::TemporaryProject m_project { testsupport::TemporaryProject::Backing::Memory };
};

void TestPickers::initTestCase()
{
    largesite::Shape shape;
    shape.zones = 8; // 240 common nodes
    shape.superNodes = 2;
    shape.sets = 30;
    shape.rules = 4;
    shape.matrices = 1;
    QVERIFY(m_project.makeDirectory());
    QString error;
    QVERIFY2(largesite::writeSite(m_project.path(), QStringLiteral("site"), shape, &error), qPrintable(error));
    halvex::store::setDataDirectoryForTesting(m_project.path());
    QCOMPARE(MatrixDbInitial(), 0);
    QCOMPARE(MatrixDbReload(1), 0);
}

void TestPickers::pickerUsesTheHeight_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("picker");
    QTest::newRow("key members") << QStringLiteral("superNode/%1/0").arg(Super) << "m_tableCommonNode";
    QTest::newRow("set members") << "set/1"
                                 << "m_tableCommonNode";
    QTest::newRow("rule sources") << "staticRule/1"
                                  << "m_tableComSrc";
    QTest::newRow("rule destinations") << "staticRule/1"
                                       << "m_tableComDst";
}

void TestPickers::pickerUsesTheHeight()
{
    QFETCH(QString, page);
    QFETCH(QString, picker);
    MainWindow window;
    window.resize(1366, 728);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.showPageNamed(page));
    QWidget *content = window.pageStack()->currentWidget();
    auto *table = content->findChild<QTableView *>(picker);
    QVERIFY(table);
    // The rule page brings the picker of the side whose list takes the focus.
    if (picker == QLatin1String("m_tableComDst"))
        content->findChild<QTableView *>(QStringLiteral("m_tableDst"))->setFocus();
    QTRY_VERIFY(table->isVisible());
    QTRY_COMPARE(table->model()->rowCount(), 240);

    // The whole picker in sight, the page unscrolled.
    auto *scroll = window.findChild<QScrollArea *>(QStringLiteral("m_scrollMenuContent"));
    const QRect inViewport(table->mapTo(scroll->viewport(), QPoint(0, 0)), table->size());
    QVERIFY(scroll->viewport()->rect().contains(inViewport));
    // Once the page's layout has settled (the meters above take their
    // height from the width they get).
    QTRY_VERIFY2(rowsInSight(table) >= 15, qPrintable(QStringLiteral("%1 rows in sight").arg(rowsInSight(table))));

    auto *search = content->findChild<QLineEdit *>(picker + QStringLiteral("Search"));
    QVERIFY(search);
    QVERIFY(search->isVisible());
    QVERIFY(!search->placeholderText().isEmpty());
    // Ctrl+F finds the picker in sight also before anything on the page has
    // the focus, as after a click in the menu.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), search);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), search);
    // Chinese comes in through the input method, whole words at a time.
    search->insert(QStringLiteral("区2节点"));
    QCOMPARE(table->model()->rowCount(), 30);
    // 区2节点1 and 区2节点10 to 区2节点19.
    QTest::keyClick(search, Qt::Key_1);
    QCOMPARE(table->model()->rowCount(), 11);
    // Escape empties a picker's search but leaves it in sight.
    QTest::keyClick(search, Qt::Key_Escape);
    QCOMPARE(table->model()->rowCount(), 240);
    QVERIFY(search->isVisible());
    // The clear button's fade, which nothing owns, runs out before the page goes.
    QTest::qWait(250);
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
