/*
 * Drives the main window with mouse clicks and editor signals and checks which page shows, what
 * the menu tree lists and how the window moves, maximises and closes. Each test builds its own
 * window on the store that init fills. The helpers find pages by class and tree items by place, so
 * tests compare lists of names. Store changes are announced through the page's own signals, as an
 * editor would do. The last tests cover the project snapshot taken once a window has painted.
 */
#include "shelltestsupport.h"

#include "mainwindow.h"
#include "openingsnapshot.h"
#include "qcommonnodemanagerdlg.h"
#include "qmainmenubtnform.h"
#include "qmtxmanagerdlg.h"
#include "qsetcontentmanagerdlg.h"
#include "qsetmanagerdlg.h"
#include "qstaticrulecontentmanagerdlg.h"
#include "qstaticrulemanagerdlg.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "qsupernodekeymanagerdlg.h"
#include "qsupernodemanagerdlg.h"
#include "qzonemanagerdlg.h"
#include "statusline.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Both ids lie beyond the range of a signed int: this one is 4294966790, or -506 when cast to int.
// Signals that carry an int therefore have to bring it back to unsigned.
const unsigned int SuperA = 6u | 0xFFFFFE00u;
const unsigned int SuperB = 7u | 0xFFFFFE00u;

// The ten pages by class name, so a test names what it expects to see.
QMap<QString, QWidget *> pagesOf(MainWindow &window)
{
    QMap<QString, QWidget *> pages;
    const QList<QWidget *> all
        = { window.findChild<QMtxManagerDlg *>(),          window.findChild<QZoneManagerDlg *>(),
            window.findChild<QCommonNodeManagerDlg *>(),   window.findChild<QSuperNodeManagerDlg *>(),
            window.findChild<QSuperNodeKeyManagerdlg *>(), window.findChild<QSuperNodeKeyContentManagerDlg *>(),
            window.findChild<QSetManagerDlg *>(),          window.findChild<QSetContentManagerDlg *>(),
            window.findChild<QStaticRuleManagerDlg *>(),   window.findChild<QStaticRuleContentManagerDlg *>() };
    for (QWidget *page : all) {
        // A page that has not been made yet is null and left out, so the size of the map tells how
        // many exist.
        if (page)
            pages.insert(QString::fromLatin1(page->metaObject()->className()), page);
    }
    return pages;
}

// Names come in alphabetical order, as the map is sorted by key. The window has to be shown first,
// or no page counts as visible.
QStringList visiblePages(MainWindow &window)
{
    QStringList shown;
    const QMap<QString, QWidget *> pages = pagesOf(window);
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        if (it.value()->isVisible())
            shown << it.key();
    }
    return shown;
}

QTreeWidget *treeOf(MainWindow &window)
{
    return window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
}

QMainMenuBtnForm *menuButton(MainWindow &window, int entry)
{
    QTreeWidget *tree = treeOf(window);
    // The button form sits on the item as a widget; the result is null if something else, or
    // nothing, is there.
    return qobject_cast<QMainMenuBtnForm *>(tree->itemWidget(tree->topLevelItem(entry), 0));
}

void clickMenu(MainWindow &window, int entry)
{
    // The click goes to the push button inside the form, the part a user would hit.
    QTest::mouseClick(menuButton(window, entry)->findChild<QPushButton *>(QStringLiteral("m_btn")), Qt::LeftButton);
}

void clickItem(MainWindow &window, QTreeWidgetItem *item)
{
    QTreeWidget *tree = treeOf(window);
    // Scrolling to an item also opens its collapsed parents, so tests may click a child without
    // choosing its menu entry first.
    tree->scrollToItem(item);
    // The item's rectangle is in the viewport's coordinates, so the click must go to the viewport
    // and not to the tree.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

// "text=id" for each child of a top-level item; grandchildren in brackets.
QStringList subtree(MainWindow &window, int entry)
{
    QStringList lines;
    QTreeWidgetItem *top = treeOf(window)->topLevelItem(entry);
    for (int i = 0; i < top->childCount(); ++i) {
        QTreeWidgetItem *child = top->child(i);
        // The id is kept as user data in column 0. With its keys added, the desk becomes
        // "desk=4294966790 [k0=0 k3=3]".
        QString line = QStringLiteral("%1=%2").arg(child->text(0)).arg(child->data(0, Qt::UserRole).toUInt());
        QStringList keys;
        for (int k = 0; k < child->childCount(); ++k)
            keys << QStringLiteral("%1=%2")
                        .arg(child->child(k)->text(0))
                        .arg(child->child(k)->data(0, Qt::UserRole).toUInt());
        // Without keys there are no brackets, so an item without children reads plainly
        // "mobile=4294966791".
        if (!keys.isEmpty())
            line += QStringLiteral(" [") + keys.join(QLatin1Char(' ')) + QLatin1Char(']');
        lines << line;
    }
    return lines;
}

// Builds the event by hand, so a test can set the screen position freely. The held buttons are
// those after the event: the left one for a press and a move, none for its release.
void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF screen)
{
    // The point within the widget stays the same, as it does when a window follows the mouse; the
    // movement lies in the screen position alone.
    const QPointF local(30, 20);
    QMouseEvent event(type, local, local, screen, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.cleanup(); }

    void startsWithNothingChosen();
    void contentAreaHoldsThePagesInOrder();
    void menuShowsOnePage_data();
    void menuShowsOnePage();
    void menuLeavesZoneItemsAlone();
    void subtreesListTheStore();
    void subtreesFollowEditorSignals_data();
    void subtreesFollowEditorSignals();
    void treeOpensSecondLevelPages();
    void openedPagesPaint_data();
    void openedPagesPaint();
    void treeOpensSetAndRulePages_data();
    void treeOpensSetAndRulePages();
    void topLevelItemsOutsideButtonsDoNothing();
    void dragMovesWindowExactly();
    void rightButtonDoesNotDrag();
    void maximiseToggles();
    void minimiseAndClose();
    void openingSnapshotAfterPaint();
    void openingSnapshotFailureIsTold();

private:
    shelltest::Fixture m_fixture;
};

// Runs before each test and data row. Keys, sets and rules are added out of order so that the
// expected lists prove the sorting: rules 7, 3 and 10 must come out as 3, 7, 10, where sorting by
// text would put 10 first.
void TestMainWindow::init()
{
    QVERIFY(m_fixture.init());
    QCOMPARE(MatrixDbSuperDevAdd(SuperA, QStringLiteral("desk"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevAdd(SuperB, QStringLiteral("mobile"), SUPER_DEVICE_TYPE_WIRELESS), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(SuperA, 3, QStringLiteral("k3")), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(SuperA, 0, QStringLiteral("k0")), 0);
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("s5")), 0);
    QCOMPARE(MatrixDbSetAdd(2, QStringLiteral("s2")), 0);
    for (unsigned int rule : { 7u, 3u, 10u })
        QCOMPARE(MatrixDbStaticRuleListAdd(rule), 0);
}

// A page filled while the stack switches to it (when updates are off for the
// stack) paints once shown: no widget of it keeps its updates off.
void TestMainWindow::openedPagesPaint_data()
{
    QTest::addColumn<QString>("page");
    // A page name is the entry, then the id, then the key, parted by slashes: the sixth is
    // "superNode/4294966790/3", the key k3 of the desk. The ids are those init put into the store.
    for (const QString &page :
         { QStringLiteral("matrix"), QStringLiteral("zone"), QStringLiteral("commonNode"), QStringLiteral("superNode"),
           QStringLiteral("superNode/%1").arg(SuperA), QStringLiteral("superNode/%1/3").arg(SuperA),
           QStringLiteral("set"), QStringLiteral("set/5"), QStringLiteral("staticRule"), QStringLiteral("staticRule/7"),
           QStringLiteral("staticRule/crosspoints") })
        QTest::newRow(qPrintable(page)) << page;
}

void TestMainWindow::openedPagesPaint()
{
    QFETCH(QString, page);
    MainWindow window;
    window.show();
    QVERIFY(window.showPageNamed(page));
    // The name must come back unchanged, so showPageNamed and shownPage have to agree on how ids
    // are written.
    QCOMPARE(window.shownPage(), page);
    QWidget *shown = window.pageStack()->currentWidget();
    QVERIFY(shown->isVisible());
    const QList<QWidget *> widgets = shown->findChildren<QWidget *>();
    // The search goes through all levels, since turning updates on for a parent does not undo a
    // child's own switch. The object name tells which widget was left off.
    for (QWidget *widget : widgets)
        QVERIFY2(widget->updatesEnabled(), qPrintable(widget->objectName()));
}

void TestMainWindow::startsWithNothingChosen()
{
    MainWindow window;
    window.show();
    // The second-level pages are made when first opened.
    QCOMPARE(pagesOf(window).size(), 7);
    // The empty page of the stack is not among those looked up, so nothing is listed although the
    // stack shows it.
    QCOMPARE(visiblePages(window), QStringList {});
    QTreeWidget *tree = treeOf(window);
    QCOMPARE(tree->topLevelItemCount(), int(MainWindow::MenuCount));
    for (int i = 0; i < MainWindow::MenuCount; ++i) {
        QMainMenuBtnForm *button = menuButton(window, i);
        QVERIFY(button);
        QVERIFY(!button->isSelected());
        QVERIFY(!button->findChild<QPushButton *>(QStringLiteral("m_btn"))->font().bold());
        QVERIFY(!tree->topLevelItem(i)->isExpanded());
    }
    // With no system frame, moving, maximising and closing are up to the window's own title area,
    // which later tests try.
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
}

// The stack in the content area decides where a page appears; it holds the
// seven first-level pages and the key page from the start, owned by the
// stack, in the menu's order after the empty page shown before any choice,
// and each second-level page once it was first opened, after them.
void TestMainWindow::contentAreaHoldsThePagesInOrder()
{
    MainWindow window;
    window.show();
    QWidget *content = window.findChild<QWidget *>(QStringLiteral("m_widgetMenuContent"));
    QVERIFY(content);
    auto *stack = content->findChild<QStackedWidget *>(QStringLiteral("m_stackPages"));
    QVERIFY(stack);
    const auto order = [stack] {
        QStringList names;
        // Starts at 1 to leave out the empty page at index 0.
        for (int i = 1; i < stack->count(); ++i) {
            QWidget *page = stack->widget(i);
            // A page with another parent turns the whole result into one telling line, which the
            // comparison then prints.
            if (page->parentWidget() != stack)
                return QStringList { QStringLiteral("not a page of the stack") };
            names << QString::fromLatin1(page->metaObject()->className());
        }
        return names;
    };
    QStringList expected { QStringLiteral("QMtxManagerDlg"),          QStringLiteral("QZoneManagerDlg"),
                           QStringLiteral("QCommonNodeManagerDlg"),   QStringLiteral("QSuperNodeManagerDlg"),
                           QStringLiteral("QSuperNodeKeyManagerdlg"), QStringLiteral("QSetManagerDlg"),
                           QStringLiteral("QStaticRuleManagerDlg") };
    QCOMPARE(order(), expected);
    QCOMPARE(stack->currentIndex(), 0);
    for (int i = 1; i < stack->count(); ++i)
        QVERIFY(stack->widget(i)->isHidden());

    QTreeWidget *tree = treeOf(window);
    // Second-level pages join the stack in the order they are first opened, not in the menu's:
    // set, key, rule. The fourth click opens another set and must use the page already there, so
    // four clicks add only three pages.
    clickItem(window, tree->topLevelItem(MainWindow::MenuSet)->child(0));
    clickItem(window, tree->topLevelItem(MainWindow::MenuSuperNode)->child(0)->child(0));
    clickItem(window, tree->topLevelItem(MainWindow::MenuStaticRule)->child(0));
    clickItem(window, tree->topLevelItem(MainWindow::MenuSet)->child(1));
    expected << QStringLiteral("QSetContentManagerDlg") << QStringLiteral("QSuperNodeKeyContentManagerDlg")
             << QStringLiteral("QStaticRuleContentManagerDlg");
    QCOMPARE(order(), expected);
}

void TestMainWindow::menuShowsOnePage_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("image");
    // The texts are the Chinese source texts, as no translation is installed here. The image is
    // the stem of a file name: btnMenuMtx becomes btnMenuMtxEn.png when chosen.
    QTest::newRow("matrix") << 0 << QStringLiteral("矩阵管理") << QStringLiteral("QMtxManagerDlg")
                            << QStringLiteral("btnMenuMtx");
    QTest::newRow("zone") << 1 << QStringLiteral("区域管理") << QStringLiteral("QZoneManagerDlg")
                          << QStringLiteral("btnMenuZone");
    QTest::newRow("common node") << 2 << QStringLiteral("普通节点管理") << QStringLiteral("QCommonNodeManagerDlg")
                                 << QStringLiteral("btnMenuCommDev");
    QTest::newRow("super node") << 3 << QStringLiteral("超级节点管理") << QStringLiteral("QSuperNodeManagerDlg")
                                << QStringLiteral("btnMenuSuper");
    QTest::newRow("set") << 4 << QStringLiteral("集合管理") << QStringLiteral("QSetManagerDlg")
                         << QStringLiteral("btnMenuSet");
    QTest::newRow("static rule") << 5 << QStringLiteral("静态规则管理") << QStringLiteral("QStaticRuleManagerDlg")
                                 << QStringLiteral("btnMenuStaticRule");
}

void TestMainWindow::menuShowsOnePage()
{
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(QString, page);
    QFETCH(QString, image);
    MainWindow window;
    window.show();
    // Start from another choice, with its subtree open, to see it undone.
    const int before = entry == 3 ? 4 : 3;
    clickMenu(window, before);
    clickMenu(window, entry);

    // Comparing the whole list also shows that the earlier page is gone.
    QCOMPARE(visiblePages(window), QStringList { page });
    QTreeWidget *tree = treeOf(window);
    for (int i = 0; i < MainWindow::MenuCount; ++i) {
        QMainMenuBtnForm *button = menuButton(window, i);
        auto *inner = button->findChild<QPushButton *>(QStringLiteral("m_btn"));
        const bool chosen = i == entry;
        // Only bold type sets the chosen button apart in its font; size and family must be the
        // same on all.
        QCOMPARE(button->isSelected(), chosen);
        QCOMPARE(inner->font().bold(), chosen);
        QCOMPARE(inner->font().pixelSize(), 18);
        QCOMPARE(inner->font().family(), QStringLiteral("HarmonyOS Sans SC"));
        if (i == entry) {
            QCOMPARE(inner->text(), text);
            QVERIFY2(inner->styleSheet().contains(QStringLiteral(":/image/source/") + image + QStringLiteral("En.png")),
                     qPrintable(inner->styleSheet()));
        } else {
            QVERIFY(inner->styleSheet().contains(QStringLiteral("Dis.png)")));
        }
        // Zones and common nodes are left out, because the menu does not open or close these two;
        // the next test covers them.
        if (i == 0 || i >= 3)
            QCOMPARE(tree->topLevelItem(i)->isExpanded(), chosen);
    }
}

void TestMainWindow::menuLeavesZoneItemsAlone()
{
    MainWindow window;
    window.show();
    QTreeWidget *tree = treeOf(window);
    // Opened by hand, as the menu does not do it. The state holds although the entry has no
    // children here.
    tree->topLevelItem(1)->setExpanded(true);
    // Ends on 0 after passing through the others: 0 must be open again, 3 closed again, 1 still
    // open and 2 never opened.
    for (int entry : { 0, 1, 2, 3, 0 })
        clickMenu(window, entry);
    QVERIFY(tree->topLevelItem(1)->isExpanded());
    QVERIFY(!tree->topLevelItem(2)->isExpanded());
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    QVERIFY(!tree->topLevelItem(3)->isExpanded());
}

void TestMainWindow::subtreesListTheStore()
{
    // The window is not shown: the subtrees must be filled as soon as it is built.
    MainWindow window;
    QCOMPARE(
        subtree(window, 3),
        (QStringList { QStringLiteral("desk=%1 [k0=0 k3=3]").arg(SuperA), QStringLiteral("mobile=%1").arg(SuperB) }));
    QCOMPARE(subtree(window, 4), (QStringList { QStringLiteral("s2=2"), QStringLiteral("s5=5") }));
    // Rules are numbered by place, whatever their ids.
    QCOMPARE(subtree(window, 5),
             (QStringList { QStringLiteral("1=3"), QStringLiteral("2=7"), QStringLiteral("3=10") }));
    // Matrices, zones and common nodes have no subtree.
    for (int entry : { 0, 1, 2 })
        QCOMPARE(treeOf(window)->topLevelItem(entry)->childCount(), 0);
}

// Each row names a change, the entry it touches and the subtree expected afterwards, starting from
// the records init made.
void TestMainWindow::subtreesFollowEditorSignals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("super node added") << QStringLiteral("addSuper") << 3
                                      << QStringList { QStringLiteral("desk=%1 [k0=0 k3=3]").arg(SuperA),
                                                       QStringLiteral("mobile=%1").arg(SuperB),
                                                       QStringLiteral("new=%1").arg(8u | 0xFFFFFE00u) };
    QTest::newRow("super node deleted") << QStringLiteral("deleteSuper") << 3
                                        << QStringList { QStringLiteral("mobile=%1").arg(SuperB) };
    // The key goes to the node that had none, so brackets appear at "mobile" while "desk" stays as
    // it was.
    QTest::newRow("key added") << QStringLiteral("addKey") << 3
                               << QStringList { QStringLiteral("desk=%1 [k0=0 k3=3]").arg(SuperA),
                                                QStringLiteral("mobile=%1 [k7=7]").arg(SuperB) };
    QTest::newRow("key deleted") << QStringLiteral("deleteKey") << 3
                                 << QStringList { QStringLiteral("desk=%1 [k3=3]").arg(SuperA),
                                                  QStringLiteral("mobile=%1").arg(SuperB) };
    // The renamed key must keep its place and must not appear twice.
    QTest::newRow("key renamed") << QStringLiteral("renameKey") << 3
                                 << QStringList { QStringLiteral("desk=%1 [all=0 k3=3]").arg(SuperA),
                                                  QStringLiteral("mobile=%1").arg(SuperB) };
    QTest::newRow("set added") << QStringLiteral(
        "addSet") << 4 << QStringList { QStringLiteral("s1=1"), QStringLiteral("s2=2"), QStringLiteral("s5=5") };
    QTest::newRow("set renamed") << QStringLiteral("renameSet") << 4
                                 << QStringList { QStringLiteral("two=2"), QStringLiteral("s5=5") };
    QTest::newRow("set deleted") << QStringLiteral("deleteSet") << 4 << QStringList { QStringLiteral("s5=5") };
    // Rule 10 moves up from third place to second once 7 is gone, so its number changes although
    // its id does not.
    QTest::newRow("rule deleted renumbers")
        << QStringLiteral("deleteRule") << 5 << QStringList { QStringLiteral("1=3"), QStringLiteral("2=10") };
    // Id 1 sorts before the others, so every rule already there gets a new number.
    QTest::newRow("rule added") << QStringLiteral("addRule") << 5
                                << QStringList { QStringLiteral("1=1"), QStringLiteral("2=3"), QStringLiteral("3=7"),
                                                 QStringLiteral("4=10") };
    QTest::newRow("all rules deleted") << QStringLiteral("deleteAllRules") << 5 << QStringList {};
}

void TestMainWindow::subtreesFollowEditorSignals()
{
    QFETCH(QString, change);
    QFETCH(int, entry);
    QFETCH(QStringList, after);
    MainWindow window;
    window.show();
    const QStringList before = subtree(window, entry);
    // These four pages exist from the start, so they are found without opening them first.
    auto *supers = window.findChild<QSuperNodeManagerDlg *>();
    auto *keys = window.findChild<QSuperNodeKeyManagerdlg *>();
    auto *sets = window.findChild<QSetManagerDlg *>();
    auto *rules = window.findChild<QStaticRuleManagerDlg *>();
    const unsigned int super8 = 8u | 0xFFFFFE00u;
    if (change == QLatin1String("addSuper")) {
        MatrixDbSuperDevAdd(super8, QStringLiteral("new"), SUPER_DEVICE_TYPE_WIRED);
        // A change in the store alone leaves the tree as it was; the signal brings it up to date.
        QCOMPARE(subtree(window, entry), before);
        // The signal carries just the id, so the name "new" expected in the tree has to be read
        // from the store. That is why the store is changed before the signal is sent.
        emit supers->addSuperNode(super8);
    } else if (change == QLatin1String("deleteSuper")) {
        MatrixDbSuperDevDelete(SuperA);
        emit supers->deleteSuperNode(SuperA);
    } else if (change == QLatin1String("addKey")) {
        MatrixDbSuperDevKeyAdd(SuperB, 7, QStringLiteral("k7"));
        // The cast turns 4294966791 into -505; the tree must still find the node and show the
        // unsigned id.
        emit keys->addKeySig(int(SuperB), 7);
    } else if (change == QLatin1String("deleteKey")) {
        MatrixDbSuperDevKeyDelete(SuperA, 0);
        emit keys->deleteKeySig(int(SuperA), 0);
    } else if (change == QLatin1String("renameKey")) {
        MatrixDbSuperDevKeyChangeName(SuperA, 0, QStringLiteral("all"));
        // A renamed key is announced by the same signal as a new one, so the receiver has to cope
        // with a key it already lists.
        emit keys->addKeySig(int(SuperA), 0);
    } else if (change == QLatin1String("addSet")) {
        MatrixDbSetAdd(1, QStringLiteral("s1"));
        emit sets->addSetSig(1);
    } else if (change == QLatin1String("renameSet")) {
        MatrixDbSetChangeName(2, QStringLiteral("two"));
        // Sets work the same way: the signal for adding also stands for a new name.
        emit sets->addSetSig(2);
    } else if (change == QLatin1String("deleteSet")) {
        MatrixDbSetDelete(2);
        emit sets->deleteSetSig(2);
    } else if (change == QLatin1String("deleteRule")) {
        MatrixDbStaticRuleListDelete(7);
        // This signal names no rule, so the receiver cannot tell which places have shifted and
        // which have not.
        emit rules->changeSig();
    } else if (change == QLatin1String("addRule")) {
        MatrixDbStaticRuleListAdd(1);
        emit rules->changeSig();
    } else if (change == QLatin1String("deleteAllRules")) {
        for (unsigned int rule : { 3u, 7u, 10u })
            MatrixDbStaticRuleListDelete(rule);
        emit rules->changeSig();
    }
    QCOMPARE(subtree(window, entry), after);
}

void TestMainWindow::treeOpensSecondLevelPages()
{
    MainWindow window;
    window.show();
    clickMenu(window, 3);
    // The pointer is used again after more pages were opened, which holds as long as moving
    // between pages does not rebuild the subtree.
    QTreeWidgetItem *desk = treeOf(window)->topLevelItem(3)->child(0);
    QVERIFY(desk);
    clickItem(window, desk);
    QCOMPARE(visiblePages(window), QStringList { QStringLiteral("QSuperNodeKeyManagerdlg") });

    desk->setExpanded(true);
    // Place 1 holds key 3, as the keys are sorted and k0 comes first; the next line makes sure of
    // it.
    QTreeWidgetItem *key = desk->child(1);
    QCOMPARE(key->data(0, Qt::UserRole).toUInt(), 3u);
    clickItem(window, key);
    QCOMPARE(visiblePages(window), QStringList { QStringLiteral("QSuperNodeKeyContentManagerDlg") });

    // Back to the first level from the menu: both second-level pages go.
    clickMenu(window, 3);
    QCOMPARE(visiblePages(window), QStringList { QStringLiteral("QSuperNodeManagerDlg") });
    // Goes one level down again, so that leaving for a different menu entry is tested from a
    // second-level page.
    clickItem(window, desk);
    clickMenu(window, 0);
    QCOMPARE(visiblePages(window), QStringList { QStringLiteral("QMtxManagerDlg") });
}

void TestMainWindow::treeOpensSetAndRulePages_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("page");
    QTest::newRow("set") << 4 << QStringLiteral("QSetContentManagerDlg");
    QTest::newRow("static rule") << 5 << QStringLiteral("QStaticRuleContentManagerDlg");
}

void TestMainWindow::treeOpensSetAndRulePages()
{
    QFETCH(int, entry);
    QFETCH(QString, page);
    MainWindow window;
    window.show();
    clickMenu(window, entry);
    // The second child is the set s5 or the rule 7, both made by init.
    clickItem(window, treeOf(window)->topLevelItem(entry)->child(1));
    QCOMPARE(visiblePages(window), QStringList { page });
    // Any menu choice hides every second-level page.
    clickMenu(window, 1);
    QCOMPARE(visiblePages(window), QStringList { QStringLiteral("QZoneManagerDlg") });
}

void TestMainWindow::topLevelItemsOutsideButtonsDoNothing()
{
    MainWindow window;
    window.show();
    // Zones are chosen first, so a click that wrongly changes the page has something visible to
    // change.
    clickMenu(window, 1);
    QTreeWidget *tree = treeOf(window);
    for (int entry = 0; entry < MainWindow::MenuCount; ++entry) {
        // The grey band at the item's left edge, beside its button.
        const QRect row = tree->visualItemRect(tree->topLevelItem(entry));
        // The row's rectangle is wider than the button placed on it, so three pixels from its left
        // edge the click reaches the tree and not the button.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + 3, row.center().y()));
        QCOMPARE(visiblePages(window), QStringList { QStringLiteral("QZoneManagerDlg") });
        // Only the zone entry, chosen at the start, may be selected.
        QVERIFY(!menuButton(window, entry)->isSelected() || entry == 1);
    }
}

void TestMainWindow::dragMovesWindowExactly()
{
    MainWindow window;
    window.show();
    window.move(100, 80);
    // The window system may carry out a move later, so the position is awaited and not read at
    // once.
    QTRY_COMPARE(window.pos(), QPoint(100, 80));
    QWidget *title = window.findChild<QWidget *>(QStringLiteral("m_widgetTitle"));
    // The press is 200 right of and 20 below the window's corner, and that offset has to last. The
    // last move, to (310, 105), then puts the corner at (110, 85). Adding both distances from the
    // press, 6 and 3, then 10 and 5, would give (116, 88), which the check rules out.
    sendMouse(title, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(300, 100));
    sendMouse(title, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(306, 103));
    sendMouse(title, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(310, 105));
    sendMouse(title, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(310, 105));
    QTRY_COMPARE(window.pos(), QPoint(110, 85));
    // After the release the mouse moves nothing.
    sendMouse(title, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPointF(400, 400));
    // Gives a wrong move the time to take effect before the position is compared.
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), QPoint(110, 85));
}

void TestMainWindow::rightButtonDoesNotDrag()
{
    MainWindow window;
    window.show();
    window.move(100, 80);
    QTRY_COMPARE(window.pos(), QPoint(100, 80));
    QWidget *title = window.findChild<QWidget *>(QStringLiteral("m_widgetTitle"));
    // The same way as in the drag above, with the other button: the window must stay where it is.
    sendMouse(title, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPointF(300, 100));
    sendMouse(title, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPointF(310, 105));
    sendMouse(title, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPointF(310, 105));
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), QPoint(100, 80));
}

void TestMainWindow::maximiseToggles()
{
    MainWindow window;
    window.show();
    QTRY_VERIFY(window.isVisible());
    auto *max = window.findChild<QPushButton *>(QStringLiteral("m_btnMax"));
    QTest::mouseClick(max, Qt::LeftButton);
    // The window system may change the state later, so it is awaited after each click.
    QTRY_VERIFY(window.isMaximized());
    QTest::mouseClick(max, Qt::LeftButton);
    QTRY_VERIFY(!window.isMaximized());
    // Leaving the maximised state has to restore the window and not minimise it.
    QVERIFY(!window.isMinimized());
}

void TestMainWindow::minimiseAndClose()
{
    MainWindow window;
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("m_btnMin")), Qt::LeftButton);
    QTRY_VERIFY(window.isMinimized());
    // The window is brought back, so that the close button is clicked on a normal window.
    window.showNormal();
    QTRY_VERIFY(!window.isMinimized());

    // Closing the last window ends the event loop, and with it the program,
    // with exit code 0; the guard ends it with 1 should the close not.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, []() { QCoreApplication::exit(1); });
    guard.start(5000);
    // Runs once the event loop has started. Closing before exec would ask a loop to end that is
    // not yet running, and the later exec would wait for the guard.
    QTimer::singleShot(0, &window, [&window]() {
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("m_btnClose")), Qt::LeftButton);
    });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window.isVisible());
}

// The snapshot waits for the first paint and is taken only once while the
// project stays as it was.
void TestMainWindow::openingSnapshotAfterPaint()
{
    MainWindow window;
    auto *snapshot = new QOpeningSnapshot(1, &window);
    // Connected before the window is shown, so the signal cannot come unnoticed.
    QSignalSpy finished(snapshot, &QOpeningSnapshot::finished);
    QStringList names;
    // The call returns the number of backups; before the first paint there must be none.
    QCOMPARE(MatrixDbBackupGetList(1, &names), 0);
    window.show();
    QTRY_COMPARE(finished.count(), 1);
    // The result in the signal is 0 for a snapshot taken, 1 for one skipped as nothing changed,
    // and -1 for a failure, as this test and the next one show.
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QCOMPARE(MatrixDbBackupGetList(1, &names), 1);

    // A second window on the same, unchanged project stands for the next start of the program.
    MainWindow again;
    auto *unchanged = new QOpeningSnapshot(1, &again);
    QSignalSpy skipped(unchanged, &QOpeningSnapshot::finished);
    again.show();
    QTRY_COMPARE(skipped.count(), 1);
    QCOMPARE(skipped.at(0).at(0).toInt(), 1);
    // Still one backup: the skipped snapshot left no second copy.
    QCOMPARE(MatrixDbBackupGetList(1, &names), 1);
    // Skipping is no failure, so the status line stays empty.
    QCOMPARE(statusline::current(&again), QString());
}

void TestMainWindow::openingSnapshotFailureIsTold()
{
    MainWindow window;
    // Project 9 has no file.
    auto *snapshot = new QOpeningSnapshot(9, &window);
    QSignalSpy finished(snapshot, &QOpeningSnapshot::finished);
    // Has to be set before the window is shown. It also makes the warning a requirement: the test
    // fails if no message matches, and the pattern asks for the project's number in it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^未能留下项目备份.*project 9")));
    window.show();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), -1);
    // The user is told in the window as well, with the same opening words as in the log.
    QVERIFY2(statusline::current(&window).startsWith(QStringLiteral("未能留下项目备份")),
             qPrintable(statusline::current(&window)));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
