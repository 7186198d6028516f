// The main window on a small screen: every page's input row in sight at
// 1280 x 720, frameless windows resized from their edges, maximised to the
// screen's available area.

#include "shelltestsupport.h"

#include "framelessresizer.h"
#include "mainwindow.h"
#include "qmainmenubtnform.h"
#include "qmtxcfgdlg.h"

#include <QLayout>
#include <QMouseEvent>
#include <QWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The value is 0xFFFFFE06. init() adds it as "Desk", so the branch of super nodes has one child
// before a test adds its own.
const unsigned int Super = 6u | 0xFFFFFE00u;

// Clicks the button inside the widget that covers the menu row, since that widget and not the tree
// item takes the mouse. The entry is the index of a top-level item; the MainWindow::Menu values
// are used as such.
void clickMenu(MainWindow &window, int entry)
{
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    auto *menu = qobject_cast<QMainMenuBtnForm *>(tree->itemWidget(tree->topLevelItem(entry), 0));
    QTest::mouseClick(menu->findChild<QPushButton *>(QStringLiteral("m_btn")), Qt::LeftButton);
}

// Whether the widget is shown, draws itself and lies wholly inside the part
// of the content area that is on screen, and inside the window.
bool inSight(MainWindow &window, QWidget *widget)
{
    // The callers poll this, so a missing widget or one with painting switched off counts as not
    // yet in sight and is simply asked about again.
    if (!widget || !widget->isVisible() || !widget->updatesEnabled())
        return false;
    auto *scroll = window.findChild<QScrollArea *>(QStringLiteral("m_scrollMenuContent"));
    // Both rectangles are needed. The first turns out of bounds when the page is scrolled, for
    // example with a negative top; the second catches a viewport that itself reaches past the
    // window's edge. mapTo() requires the widget to be a descendant of the viewport.
    const QRect inViewport(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
    const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    return scroll->viewport()->rect().contains(inViewport) && window.rect().contains(inWindow);
}

// Sends one mouse event straight to the widget. button is the one that changed and held is the
// state after the event: a move has NoButton with the left button held, a release has the left
// button with nothing held. The global point is worked out from where the window is at the time of
// the call, so after a drag has moved the window the same windowPos means another point on the
// screen.
void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               const QPoint &windowPos)
{
    const QPoint global = widget->window()->mapToGlobal(windowPos);
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Each test builds its MainWindow as a local, so the window is gone before cleanup() takes the
// fixture down. Checks that depend on layout or on the window system use the QTRY macros, which
// run the event loop until the condition holds or the time is up.
class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void inputRowsAt1280x720_data();
    void inputRowsAt1280x720();
    void resizedFromEdges_data();
    void resizedFromEdges();
    void fixedSizeIsNotResized();
    void maximisedFillsAvailableArea();
    void opensInsideTheScreen_data();
    void opensInsideTheScreen();
    void longBranchKeepsTheEntriesInSight_data();
    void longBranchKeepsTheEntriesInSight();
    void expandedSuperNodePagesThroughItsKeys();

private:
    shelltest::Fixture m_fixture;
};

void TestWindowFit::init()
{
    QVERIFY(m_fixture.init());
    // The "keys" row of inputRowsAt1280x720 clicks the first child of the super node branch, so
    // there has to be one.
    QVERIFY(MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED) == 0);
}

void TestWindowFit::cleanup()
{
    m_fixture.cleanup();
}

void TestWindowFit::inputRowsAt1280x720_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("inputRow"); // a widget of the page's input row
    QTest::newRow("matrices") << int(MainWindow::MenuMatrix) << "m_btnRefresh";
    QTest::newRow("matrix list") << int(MainWindow::MenuMatrix) << "m_tableMtxList";
    QTest::newRow("zones") << int(MainWindow::MenuZone) << "m_btnAdd";
    QTest::newRow("common nodes") << int(MainWindow::MenuCommonNode) << "m_btnAdd";
    QTest::newRow("super nodes") << int(MainWindow::MenuSuperNode) << "m_btnAdd";
    // No top-level entry leads to the key page; -1 makes the test open the super node branch and
    // click its first child.
    QTest::newRow("keys") << -1 << "m_btnDownload";
    QTest::newRow("sets") << int(MainWindow::MenuSet) << "m_btnAdd";
    QTest::newRow("static rules") << int(MainWindow::MenuStaticRule) << "m_btnAdd";
}

void TestWindowFit::inputRowsAt1280x720()
{
    QFETCH(int, entry);
    QFETCH(QString, inputRow);
    MainWindow window;
    window.resize(1280, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // If a minimum size or the window system had changed the size, the check at the end would say
    // nothing about 1280 x 720.
    QCOMPARE(window.size(), QSize(1280, 720));
    if (entry >= 0) {
        clickMenu(window, entry);
    } else {
        // The entry is clicked first to open the branch, and the child is scrolled to before its
        // rectangle is read, because the click goes to that rectangle's centre in viewport
        // coordinates.
        clickMenu(window, MainWindow::MenuSuperNode);
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
        QTreeWidgetItem *item = tree->topLevelItem(MainWindow::MenuSuperNode)->child(0);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
    }
    QWidget *page = nullptr;
    // Several pages use the same object name, m_btnAdd for one, so the widget is picked by being
    // visible and not by name alone.
    for (QWidget *candidate : window.findChildren<QWidget *>(inputRow)) {
        if (candidate->isVisible())
            page = candidate;
    }
    QVERIFY2(page, qPrintable(inputRow));
    QTRY_VERIFY(inSight(window, page));
}

void TestWindowFit::resizedFromEdges_data()
{
    QTest::addColumn<QPoint>("grab"); // where the drag starts, in window coordinates
    QTest::addColumn<QRect>("expected");
    // The drag is (40, 30) in each row, and an edge takes up only its own direction. The right
    // edge turns 1200 x 700 into 1240 x 700 and ignores the 30. The left edge moves from 100 to
    // 140 while the right side stays, which leaves a width of 1160. The grab points lie within
    // three pixels of the edge they are meant for.
    const QRect start(100, 80, 1200, 700);
    QTest::newRow("right edge") << QPoint(1197, 300) << start.adjusted(0, 0, 40, 30 - 30);
    QTest::newRow("bottom edge") << QPoint(500, 697) << start.adjusted(0, 0, 0, 30);
    QTest::newRow("left edge") << QPoint(2, 300) << start.adjusted(40, 0, 0, 0);
    QTest::newRow("bottom right corner") << QPoint(1198, 698) << start.adjusted(0, 0, 40, 30);
    QTest::newRow("top left corner") << QPoint(1, 1) << start.adjusted(40, 30, 0, 0);
    QTest::newRow("inside: a plain click") << QPoint(600, 400) << start;
}

void TestWindowFit::resizedFromEdges()
{
    QFETCH(QPoint, grab);
    QFETCH(QRect, expected);
    MainWindow window;
    window.setGeometry(100, 80, 1200, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A real press goes to the deepest widget under the pointer, so the resizer has to notice
    // events meant for children. The same target gets the move and the release too, as Qt keeps
    // sending to the pressed widget during a drag.
    QWidget *target = window.childAt(grab) ? window.childAt(grab) : &window;
    sendMouse(target, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grab);
    sendMouse(target, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grab + QPoint(40, 30));
    sendMouse(target, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, grab + QPoint(40, 30));
    QTRY_COMPARE(window.geometry(), expected);
}

void TestWindowFit::fixedSizeIsNotResized()
{
    QWidget window;
    window.setFixedSize(400, 300);
    QFramelessResizer resizer(&window);
    // x = 399 is the last column of a window 400 wide, yet no edge is offered while minimum and
    // maximum are equal. The window is not shown; the resizer is only asked for its results.
    QCOMPARE(resizer.edgesAt(QPoint(399, 150)), Qt::Edges());
    // Loosens the limits setFixedSize() put on. The same resizer must now offer the edge, so it
    // has to look at the limits when asked and not just when it is built.
    window.setMinimumSize(200, 100);
    window.setMaximumSize(500, 400);
    QCOMPARE(resizer.edgesAt(QPoint(399, 150)), Qt::Edges(Qt::RightEdge));
    // The window's own limits bound a drag.
    QCOMPARE(resizer.draggedGeometry(QRect(0, 0, 400, 300), Qt::RightEdge | Qt::BottomEdge, QPoint(500, -250)),
             QRect(0, 0, 500, 100));
    // Dragging the left edge by 300 would leave a width of 100, below the minimum of 200. The edge
    // stops at x = 200, so the right side stays at 400 instead of being pushed along.
    QCOMPARE(resizer.draggedGeometry(QRect(0, 0, 400, 300), Qt::LeftEdge, QPoint(300, 0)), QRect(200, 0, 200, 300));
}

void TestWindowFit::maximisedFillsAvailableArea()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Kept so that the end of the test can show that restoring brings back position and size, not
    // just the normal state.
    const QRect normal = window.geometry();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("m_btnMax")), Qt::LeftButton);
    QTRY_VERIFY(window.isMaximized());
    // The screen is taken from the window's handle, as the window may have opened on any of
    // several, and the available area leaves out task bars.
    QTRY_COMPARE(window.geometry(), window.windowHandle()->screen()->availableGeometry());
    // No shadow margin around a maximised window.
    QCOMPARE(window.centralWidget()->layout()->contentsMargins(), QMargins());
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("m_btnMax")), Qt::LeftButton);
    QTRY_VERIFY(!window.isMaximized());
    QCOMPARE(window.centralWidget()->layout()->contentsMargins(), QMargins(5, 5, 5, 5));
    QTRY_COMPARE(window.geometry(), normal);
}

void TestWindowFit::opensInsideTheScreen_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    // The designed size is 1143 x 879, the minimum 1140 x 600.
    QTest::newRow("large screen: designed size, centred") << QRect(0, 0, 1920, 1040) << QRect(388, 80, 1143, 879);
    // Centred across: (1366 - 1143) / 2 gives 111 in whole pixels. The height of 879 does not fit
    // and is cut to 728, so the top is at 0.
    QTest::newRow("1366 x 768 laptop, task bar below") << QRect(0, 0, 1366, 728) << QRect(111, 0, 1143, 728);
    // The area's own origin counts: 1920 + 111 = 2031.
    QTest::newRow("second screen to the right") << QRect(1920, 0, 1366, 768) << QRect(2031, 0, 1143, 768);
    // The size does not go below the minimum, so the window reaches past the area on the right and
    // at the bottom, and its top left corner stays at the area's.
    QTest::newRow("smaller than the minimum: at the top left") << QRect(0, 30, 1024, 570) << QRect(0, 30, 1140, 600);
}

void TestWindowFit::opensInsideTheScreen()
{
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    MainWindow window;
    // The area is passed in and the window is not shown, so the result does not depend on the
    // screen the test runs on.
    window.fitInto(area);
    QCOMPARE(QRect(window.pos(), window.size()), expected);
}

void TestWindowFit::longBranchKeepsTheEntriesInSight_data()
{
    QTest::addColumn<int>("entry");
    // The 27 are the one node from init() and numbers 7 to 32 added in the test. Entry 3 is the
    // super node branch and 4 the sets, which the last comparison of the test also relies on.
    QTest::newRow("27 super nodes") << 3;
    QTest::newRow("40 sets") << 4;
}

// A large site on a 1366 x 768 laptop: the open branch pages through its
// children, and every one of the six entries stays on screen.
void TestWindowFit::longBranchKeepsTheEntriesInSight()
{
    QFETCH(int, entry);
    for (unsigned int n = 7; n <= 32; ++n)
        QVERIFY(MatrixDbSuperDevAdd(n | 0xFFFFFE00u, QStringLiteral("Desk %1").arg(n), SUPER_DEVICE_TYPE_WIRED) == 0);
    for (unsigned int set = 1; set <= 40; ++set)
        QVERIFY(MatrixDbSetAdd(set, QStringLiteral("Set %1").arg(set)) == 0);
    MainWindow window;
    window.fitInto(QRect(0, 0, 1366, 728));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clickMenu(window, entry);

    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    // Looks at the top-level rows only. A row without a rectangle counts as out of sight, because
    // contains() is false for a null rectangle.
    const auto allInSight = [tree] {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (!tree->viewport()->rect().contains(tree->visualItemRect(tree->topLevelItem(i))))
                return false;
        }
        return true;
    };
    QTRY_VERIFY(allInSight());
    QTreeWidgetItem *branch = tree->topLevelItem(entry);
    // The last child of a paged branch is the row that pages down, not a node or set. The last
    // real child is therefore at childCount() - 2, here and in the test below.
    QTreeWidgetItem *down = branch->child(branch->childCount() - 1);
    QVERIFY(down->text(0).startsWith(QStringLiteral("▼ 下面还有")));
    // Paging down reaches the last child, and the entries stay in sight.
    for (int page = 0; page < 10 && branch->child(branch->childCount() - 2)->isHidden(); ++page) {
        // Looked up again for each page, so the test does not rely on the same item outliving a
        // click.
        down = branch->child(branch->childCount() - 1);
        tree->scrollToItem(down);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(down).center());
        // Lets work queued by the click run. QTRY_VERIFY tests before it waits, so without this it
        // could pass on the rows as they were before the click.
        QTest::qWait(1);
        QTRY_VERIFY(allInSight());
    }
    QTreeWidgetItem *last = branch->child(branch->childCount() - 2);
    // The loop also ends after ten pages, so it has to be checked that the last child really came
    // into sight.
    QVERIFY(!last->isHidden());
    QCOMPARE(branch->child(branch->childCount() - 1)->text(0), QStringLiteral("▼ 下面还有 0 项"));
    QCOMPARE(last->text(0), entry == 3 ? QStringLiteral("Desk 32") : QStringLiteral("Set 40"));
}

// A super node of 32 keys opened inside the paged branch: its keys page
// with the other rows, and the entries below the branch stay on screen.
void TestWindowFit::expandedSuperNodePagesThroughItsKeys()
{
    for (unsigned int n = 7; n <= 32; ++n)
        QVERIFY(MatrixDbSuperDevAdd(n | 0xFFFFFE00u, QStringLiteral("Desk %1").arg(n), SUPER_DEVICE_TYPE_WIRED) == 0);
    // Keys 0 to 31 are named "Key 1" to "Key 32". The names must differ, because the keys seen are
    // counted by their text.
    for (int key = 0; key < 32; ++key)
        QVERIFY(MatrixDbSuperDevKeyAdd(7u | 0xFFFFFE00u, key, QStringLiteral("Key %1").arg(key + 1)) == 0);
    MainWindow window;
    window.fitInto(QRect(0, 0, 1366, 728));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clickMenu(window, MainWindow::MenuSuperNode);

    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    QTreeWidgetItem *branch = tree->topLevelItem(MainWindow::MenuSuperNode);
    QTreeWidgetItem *desk7 = nullptr;
    for (int c = 0; c < branch->childCount(); ++c) {
        if (branch->child(c)->text(0) == QStringLiteral("Desk 7"))
            desk7 = branch->child(c);
    }
    QVERIFY(desk7);
    desk7->setExpanded(true);
    const auto allInSight = [tree] {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (!tree->viewport()->rect().contains(tree->visualItemRect(tree->topLevelItem(i))))
                return false;
        }
        return true;
    };
    // A set, because a key may show up on more than one page and must count once. Reaching 32 then
    // means that each key was shown on some page.
    QSet<QString> keysSeen;
    QTreeWidgetItem *down = nullptr;
    for (int page = 0; page < 10; ++page) {
        QTRY_VERIFY2(allInSight(), qPrintable(QStringLiteral("page %1").arg(page)));
        for (int key = 0; key < desk7->childCount(); ++key) {
            // isHidden() tells an item's own state and not its parent's, so the super node has to
            // be asked as well.
            if (!desk7->isHidden() && !desk7->child(key)->isHidden())
                keysSeen.insert(desk7->child(key)->text(0));
        }
        down = branch->child(branch->childCount() - 1);
        QVERIFY(down->text(0).startsWith(QStringLiteral("▼ 下面还有")));
        // Left only after the keys of this page have been collected; leaving earlier would lose
        // those of the last page.
        if (down->text(0) == QStringLiteral("▼ 下面还有 0 项"))
            break;
        tree->scrollToItem(down);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(down).center());
        QTest::qWait(1);
    }
    // Tells a finished walk from one that ran out of its ten pages.
    QCOMPARE(down->text(0), QStringLiteral("▼ 下面还有 0 项"));
    QCOMPARE(keysSeen.size(), 32);
    // Paging through the keys must not cut off the nodes that follow: the last sibling, "Desk 32",
    // still has to be reached.
    QVERIFY(!branch->child(branch->childCount() - 2)->isHidden());
    QCOMPARE(branch->child(branch->childCount() - 2)->text(0), QStringLiteral("Desk 32"));
}

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
