// The main window's own keys: F5 reads the project again, Ctrl+P prints.

#include "shelltestsupport.h"

#include "mainwindow.h"
#include "statusline.h"

#include <QAbstractItemModel>
#include <QPrintPreviewDialog>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

// Drives a real main window with key presses and checks what F5 and Ctrl+P lead to. The refresh
// test writes to the project through the MatrixDb functions rather than through the window,
// presses the key, then reads the page's model, the shown page and the message line. init() and
// cleanup() run around each test, so the fixture's project is ready before a window is made.
class TestWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.init()); }
    void cleanup() { m_fixture.cleanup(); }
    void refreshReadsTheProjectAgain();
    void printOpensThePreview();

private:
    shelltest::Fixture m_fixture;
};

// What changed behind the page's back (another program, the command line)
// shows after F5, on the page and in the tree.
void TestWindowKeys::refreshReadsTheProjectAgain()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.showPageNamed(QStringLiteral("zone")));
    auto *zones = window.pageStack()->currentWidget()->findChild<QTableView *>();
    QVERIFY(zones);
    QCOMPARE(zones->model()->rowCount(), 0);
    QCOMPARE(MatrixDbProxyAdd(1, QStringLiteral("Hall")), 0);
    QCOMPARE(MatrixDbSetAdd(26, QStringLiteral("Floor")), 0);
    // Still 0 although the zone is stored by now: the open page does not follow such a write, so
    // the 1 below comes from F5.
    QCOMPARE(zones->model()->rowCount(), 0);

    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(zones->model()->rowCount(), 1);
    QCOMPARE(window.shownPage(), QStringLiteral("zone"));
    QVERIFY(window.showPageNamed(QStringLiteral("set/26")));
    QCOMPARE(window.shownPage(), QStringLiteral("set/26"));
    QVERIFY(statusline::current(&window).contains(QStringLiteral("重新读取")));
}

void TestWindowKeys::printOpensThePreview()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Set up before the key press so that the preview is caught as it opens. The callback rejects
    // it, and seen() tells afterwards that it did appear.
    shelltest::WhenShown<QPrintPreviewDialog> close([](QPrintPreviewDialog *dialog) { dialog->reject(); });
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(close.seen());
}

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
