#include "editortestsupport.h"
#include "windowfixture.h"

#include "mainwindow.h"
#include "qcommonnodemanagerdlg.h"
#include "qmainmenubtnform.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "qsupernodekeymanagerdlg.h"
#include "qsupernodemanagerdlg.h"
#include "qzonemanagerdlg.h"

#include "halvex_store.h"

#include <QComboBox>
#include <QTreeWidget>

using namespace EditorTest;

// The editor pages as the program shows them: reached through the main
// window's menu and tree, and keeping the tree in step through their signals.
class TestEditorsInMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commonNodeMenuReloadsZones();
    void superNodeKeyAndMemberThroughTheTree();

private:
    QTreeWidget *tree() const { return m_window->findChild<QTreeWidget *>(QStringLiteral("m_treeMenu")); }
    void clickMenu(int entry);
    void clickItem(QTreeWidgetItem *item);

    windowtest::Fixture m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void TestEditorsInMainWindow::init()
{
    QVERIFY(m_fixture.init());
    m_window.reset(new MainWindow);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestEditorsInMainWindow::cleanup()
{
    m_window.reset();
    m_fixture.cleanup();
}

void TestEditorsInMainWindow::clickMenu(int entry)
{
    // The menu entry is a widget laid over column 0 of the top-level item, so the click goes to
    // its inner button and not to the tree. A failed QVERIFY leaves only this helper, and the
    // calling test runs on.
    auto *button = qobject_cast<QMainMenuBtnForm *>(tree()->itemWidget(tree()->topLevelItem(entry), 0));
    QVERIFY(button);
    QTest::mouseClick(button->findChild<QPushButton *>(QStringLiteral("m_btn")), Qt::LeftButton);
}

void TestEditorsInMainWindow::clickItem(QTreeWidgetItem *item)
{
    QVERIFY(item);
    // Scrolling comes first because visualItemRect() gives viewport coordinates, and a click at an
    // item outside the visible area would miss it.
    tree()->scrollToItem(item);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, tree()->visualItemRect(item).center());
}

void TestEditorsInMainWindow::commonNodeMenuReloadsZones()
{
    auto *page = m_window->findChild<QCommonNodeManagerDlg *>();
    auto *zones = page->findChild<QComboBox *>(QStringLiteral("m_comZone"));
    QCOMPARE(zones->count(), 1);
    // The zone goes straight into the store, not through a page; its name is looked for after the
    // menu click.
    MatrixDbProxyAdd(2, QStringLiteral("Hall"));
    clickMenu(MainWindow::MenuCommonNode);
    QVERIFY(page->isVisible());
    QCOMPARE(zones->itemText(0), QStringLiteral("Hall"));

    typeAndAdd(page, QStringLiteral("Door"));
    // The node is expected under zone 2, whose number forms the high byte of 0x0200.
    QCOMPARE(MatrixDbCommDevGetNameByID(0x0200), QStringLiteral("Door"));
}

void TestEditorsInMainWindow::superNodeKeyAndMemberThroughTheTree()
{
    MatrixDbCommDevAdd(0x0105, QStringLiteral("Gate"));
    clickMenu(MainWindow::MenuSuperNode);
    auto *superPage = m_window->findChild<QSuperNodeManagerDlg *>();
    QVERIFY(superPage->isVisible());
    superPage->findChild<QComboBox *>(QStringLiteral("m_comType"))->setCurrentIndex(0);
    typeAndAdd(superPage, QStringLiteral("Desk"));
    QTreeWidgetItem *superItem = tree()->topLevelItem(MainWindow::MenuSuperNode)->child(0);
    QVERIFY(superItem);
    QCOMPARE(superItem->text(0), QStringLiteral("Desk"));

    // A rename on the page renames the tree entry.
    QVERIFY(editCell(superPage->findChild<QTableView *>(QStringLiteral("m_tabelSuperNodeList")), 0, 1,
                     QStringLiteral("Front desk")));
    superItem = tree()->topLevelItem(MainWindow::MenuSuperNode)->child(0);
    QCOMPARE(superItem->text(0), QStringLiteral("Front desk"));

    clickItem(superItem);
    auto *keyPage = m_window->findChild<QSuperNodeKeyManagerdlg *>();
    QVERIFY(keyPage->isVisible());
    QVERIFY(!superPage->isVisible());
    // The wireless node offers eight keys; choose number 3.
    auto *numbers = keyPage->findChild<QComboBox *>(QStringLiteral("m_comID"));
    QCOMPARE(numbers->count(), 8);
    numbers->setCurrentIndex(2);
    typeAndAdd(keyPage, QStringLiteral("Call"));
    superItem = tree()->topLevelItem(MainWindow::MenuSuperNode)->child(0);
    QCOMPARE(superItem->childCount(), 1);
    QCOMPARE(superItem->child(0)->text(0), QStringLiteral("Call"));
    QCOMPARE(superItem->child(0)->data(0, Qt::UserRole).toUInt(), 2u);

    tree()->expandItem(superItem);
    clickItem(superItem->child(0));
    auto *contentPage = m_window->findChild<QSuperNodeKeyContentManagerDlg *>();
    QVERIFY(contentPage->isVisible());
    QVERIFY(!keyPage->isVisible());
    clickRowButton(contentPage->findChild<QTableView *>(QStringLiteral("m_tableCommonNode")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(0xFFFFFE06u, 2, 0x0105), int(KEY_CONTENT_TYPE_COMM_DEVICE));
    QCOMPARE(columnTexts(contentPage->findChild<QTableView *>(QStringLiteral("m_tableKeyContent")), 1),
             QStringList { QStringLiteral("Gate") });
}

QTEST_MAIN(TestEditorsInMainWindow)
#include "tst_editorsinmainwindow.moc"
