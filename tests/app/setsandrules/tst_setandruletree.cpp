/*
 * Drives a complete MainWindow with mouse clicks. chooseMenu opens a page by its menu text,
 * clickTreeChild opens an entry of the navigation tree, and treeChildren reads a branch back for
 * comparison. A change made on a page has to reach the tree by itself; a test that writes to the
 * store directly calls rebuildSetTree or rebuildStaticRuleTree before it clicks in the tree. init
 * sets up the store with one node, then the window, and cleanup takes them down in reverse.
 */
#include "editorfixture.h"
#include "mainwindow.h"
#include "qmainmenubtnform.h"
#include "qsetcontentmanagerdlg.h"
#include "qsetmanagerdlg.h"
#include "qstaticrulecontentmanagerdlg.h"
#include "qstaticrulemanagerdlg.h"
#include "windowfixture.h"

#include "halvex_store.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// The set and static rule pages inside the main window: every change made on
// them reaches the navigation tree, and the tree opens their content pages.
class TestSetAndRuleTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setBranchFollowsAddRenameAndDelete();
    void setInTheTreeOpensItsMembers();
    void ruleBranchNumbersByPosition();
    void ruleInTheTreeOpensItsMembers();

private:
    void chooseMenu(const QString &text);
    void clickTreeChild(int topIndex, int child);
    QStringList treeChildren(int topIndex) const;
    QTableView *table(QWidget *page, const char *name) const
    {
        return page->findChild<QTableView *>(QLatin1String(name));
    }

    windowtest::Fixture m_fixture;
    QScopedPointer<MainWindow> m_window;
    // Borrowed from the window, which owns it, so it is valid only between init and cleanup.
    QTreeWidget *m_tree = nullptr;
};

namespace {
// Positions of the two branches among the tree's top-level items; a branch put in ahead of them
// shifts both.
constexpr int SetItem = 4;
constexpr int RuleItem = 5;
}

void TestSetAndRuleTree::init()
{
    QVERIFY(m_fixture.init());
    QCOMPARE(MatrixDbCommDevAdd(0x0105, QStringLiteral("Door")), 0);
    m_window.reset(new MainWindow);
    m_window->resize(1400, 1000);
    m_window->show();
    // clickTreeChild works from on-screen positions, so the window has to be shown and laid out
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
    m_tree = m_window->findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    QVERIFY(m_tree);
}

void TestSetAndRuleTree::cleanup()
{
    m_window.reset();
    m_fixture.cleanup();
}

void TestSetAndRuleTree::chooseMenu(const QString &text)
{
    for (QMainMenuBtnForm *entry : m_window->findChildren<QMainMenuBtnForm *>()) {
        // The label must match exactly, and the first match ends the search; no match fails the
        // test.
        if (entry->text() == text) {
            auto *button = entry->findChild<QPushButton *>(QStringLiteral("m_btn"));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL("no such menu entry");
}

void TestSetAndRuleTree::clickTreeChild(int topIndex, int child)
{
    QTreeWidgetItem *item = m_tree->topLevelItem(topIndex)->child(child);
    QVERIFY(item);
    // Scrolling comes before the rectangle is taken, because it moves the item and opens a
    // collapsed branch; an item out of sight has no clickable position.
    m_tree->scrollToItem(item);
    const QRect rect = m_tree->visualItemRect(item);
    QVERIFY(rect.isValid());
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // tree widget.
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

QStringList TestSetAndRuleTree::treeChildren(int topIndex) const
{
    QStringList texts;
    QTreeWidgetItem *top = m_tree->topLevelItem(topIndex);
    for (int i = 0; i < top->childCount(); ++i)
        texts << top->child(i)->text(0);
    return texts;
}

void TestSetAndRuleTree::setBranchFollowsAddRenameAndDelete()
{
    chooseMenu(QStringLiteral("集合管理"));
    auto *page = m_window->findChild<QSetManagerDlg *>();
    QVERIFY(page && page->isVisible());

    // 26 is entered before 3, yet Hall comes first in the tree: sets are ordered by number,
    // neither by entry nor as text.
    page->findChild<QLineEdit *>(QStringLiteral("m_lineID"))->setText(QStringLiteral("26"));
    page->findChild<QLineEdit *>(QStringLiteral("m_lineName"))->setText(QStringLiteral("Floor"));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
    page->findChild<QLineEdit *>(QStringLiteral("m_lineID"))->setText(QStringLiteral("3"));
    page->findChild<QLineEdit *>(QStringLiteral("m_lineName"))->setText(QStringLiteral("Hall"));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
    QCOMPARE(treeChildren(SetItem), (QStringList { QStringLiteral("Hall"), QStringLiteral("Floor") }));

    QVERIFY(EditorTest::editCell(table(page, "m_tableSetList"), 1, 1, QStringLiteral("Roof")));
    QCOMPARE(treeChildren(SetItem), (QStringList { QStringLiteral("Hall"), QStringLiteral("Roof") }));

    clickRowButton(table(page, "m_tableSetList"), 0);
    QCOMPARE(treeChildren(SetItem), QStringList { QStringLiteral("Roof") });
    // The entry keeps the set's number as data, unchanged by the rename.
    QCOMPARE(m_tree->topLevelItem(SetItem)->child(0)->data(0, Qt::UserRole).toUInt(), 26u);
}

void TestSetAndRuleTree::setInTheTreeOpensItsMembers()
{
    QCOMPARE(MatrixDbSetAdd(26, QStringLiteral("Floor")), 0);
    QCOMPARE(MatrixDbSetContentAdd(26, 0x0105, SET_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSetAdd(27, QStringLiteral("Stairs")), 0);
    // The sets were written past the pages, so the tree has to be rebuilt before an entry can be
    // clicked.
    m_window->rebuildSetTree();
    chooseMenu(QStringLiteral("集合管理"));

    clickTreeChild(SetItem, 0);

    auto *content = m_window->findChild<QSetContentManagerDlg *>();
    QVERIFY(content && content->isVisible());
    QVERIFY(!m_window->findChild<QSetManagerDlg *>()->isVisible());
    QCOMPARE(columnTexts(table(content, "m_tableSetContent"), 1), QStringList { QStringLiteral("Door") });

    // The added member goes to the set opened from the tree.
    clickRowButton(table(content, "m_tableSet"), 1);
    QCOMPARE(MatrixDbSetContentGetType(26, 27), int(SET_TYPE_SET));
}

void TestSetAndRuleTree::ruleBranchNumbersByPosition()
{
    chooseMenu(QStringLiteral("静态规则管理"));
    auto *page = m_window->findChild<QStaticRuleManagerDlg *>();
    QVERIFY(page && page->isVisible());
    auto *add = page->findChild<QPushButton *>(QStringLiteral("m_btnAdd"));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(treeChildren(RuleItem), (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));

    clickRowButton(table(page, "m_tableStaticRule"), 0);

    QCOMPARE(treeChildren(RuleItem), (QStringList { QStringLiteral("1"), QStringLiteral("2") }));
    // Rule 1 is gone: rules 2 and 3 now read 1 and 2, and the first entry carries number 2 behind
    // the text 1.
    QCOMPARE(m_tree->topLevelItem(RuleItem)->child(0)->data(0, Qt::UserRole).toUInt(), 2u);
    QCOMPARE(columnTexts(table(page, "m_tableStaticRule"), 0),
             (QStringList { QStringLiteral("1"), QStringLiteral("2") }));
}

void TestSetAndRuleTree::ruleInTheTreeOpensItsMembers()
{
    // Numbers 4 and 9 differ from the positions 1 and 2, so opening a rule by position instead of
    // by its number would fail the check on rule 9.
    QCOMPARE(MatrixDbStaticRuleListAdd(4), 0);
    QCOMPARE(MatrixDbStaticRuleListAdd(9), 0);
    m_window->rebuildStaticRuleTree();
    chooseMenu(QStringLiteral("静态规则管理"));

    clickTreeChild(RuleItem, 1);
    auto *content = m_window->findChild<QStaticRuleContentManagerDlg *>();
    QVERIFY(content && content->isVisible());
    // Row 0 is 0x0105, the one node init stored.
    clickRowButton(table(content, "m_tableComDst"), 0);
    QCOMPARE(MatrixDbStaticRuleGetDstNum(9), 1);

    // Choosing the menu entry again rebuilds the rule texts.
    chooseMenu(QStringLiteral("静态规则管理"));
    QVERIFY(!content->isVisible());
    auto *page = m_window->findChild<QStaticRuleManagerDlg *>();
    // Rule 4 is still empty; rule 9 shows the destination added above.
    QCOMPARE(columnTexts(table(page, "m_tableStaticRule"), 1),
             (QStringList { QStringLiteral("=> "), QStringLiteral("=> 00000105 ") }));
}

// The moc output is included below because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSetAndRuleTree)
#include "tst_setandruletree.moc"
