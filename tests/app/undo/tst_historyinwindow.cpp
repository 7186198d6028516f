// The history as the main window offers it: the keys, the menu entries that
// name the step, the history list, the pages read again after an undo, and
// a refusal told in the message line.

#include "confirmanswer.h"
#include "editortestsupport.h"
#include "windowfixture.h"

#include "capacitymeter.h"
#include "mainwindow.h"
#include "projectcommands.h"
#include "projecthistory.h"
#include "qcommonnodemanagerdlg.h"
#include "qmainmenubtnform.h"
#include "qprojecteditmenu.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "statusline.h"

#include "halvex_store.h"

#include <QAction>
#include <QDialog>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUndoView>

using namespace EditorTest;

using MakeStep = std::function<RowsCommand *()>;
// Lets a QVariant hold the function, which addColumn() and QFETCH need. The rows carry a function
// and not a finished command because QtTest runs the _data function before init(), when the
// project's records do not exist yet; the test calls it once they do.
Q_DECLARE_METATYPE(MakeStep)

class tst_HistoryInWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysUndoAndRedoADeleteWithItsPlaces_data();
    void keysUndoAndRedoADeleteWithItsPlaces();
    void menuBranchesFollowTheStep_data();
    void menuBranchesFollowTheStep();
    void historyListGoesBackToAnyStep();
    void metersFollowTheStep();
    void refusalIsTold();
    void nextWindowStartsWithoutHistory();

private:
    QTableView *nodeTable() const;
    void showNodePage();
    void pressKeys(const QKeySequence &keys);
    QProjectEditMenu *editMenu() const { return m_window->findChild<QProjectEditMenu *>(); }

    windowtest::Fixture m_fixture;
    // Made in init() after the records are written and dropped in cleanup() before the fixture, so
    // the window never outlives the project it reads.
    std::unique_ptr<MainWindow> m_window;
};

void tst_HistoryInWindow::init()
{
    QVERIFY(m_fixture.init());
    // The records go straight into the store before there is a window, so they are not steps of
    // its history and the tests start with nothing to undo.
    MatrixDbProxyAdd(1, QStringLiteral("一区"));
    MatrixDbCommDevAdd(0x101, QStringLiteral("甲"));
    MatrixDbCommDevAdd(0x102, QStringLiteral("乙"));
    MatrixDbSetAdd(5, QStringLiteral("集合五"));
    // Node 0x101 is put in set 5 here and made the source of rule 1 below. Deleting it therefore
    // takes away three things, and an undo has to bring all three back.
    MatrixDbSetContentAdd(5, 0x101, SET_TYPE_COMM_DEVICE);
    MatrixDbStaticRuleListAdd(1);
    MatrixDbStaticRuleAddSrc(1, 0x101);
    MatrixDbStaticRuleAddDst(1, 0x102);
    MatrixDbSuperDevAdd(0xFFFFFE06u, QStringLiteral("六号"), SUPER_DEVICE_TYPE_WIRELESS);
    MatrixDbSuperDevKeyAdd(0xFFFFFE06u, 0, QStringLiteral("键一"));
    m_window.reset(new MainWindow);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_HistoryInWindow::cleanup()
{
    // The window goes first, while the project behind its pages is still there.
    m_window.reset();
    m_fixture.cleanup();
}

QTableView *tst_HistoryInWindow::nodeTable() const
{
    return m_window->findChild<QCommonNodeManagerDlg *>()->findChild<QTableView *>(
        QStringLiteral("m_tableCommonNodeList"));
}

void tst_HistoryInWindow::showNodePage()
{
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    // The entries of the menu tree are widgets set on the items, so the click has to go to the
    // button inside the widget and not to the tree item. The MenuCommonNode value serves as the
    // index of the top level item.
    auto *button
        = qobject_cast<QMainMenuBtnForm *>(tree->itemWidget(tree->topLevelItem(MainWindow::MenuCommonNode), 0));
    QVERIFY(button);
    QTest::mouseClick(button->findChild<QPushButton *>(QStringLiteral("m_btn")), Qt::LeftButton);
    // Waits for the page, since the callers read or edit its table as soon as this returns.
    QTRY_VERIFY(nodeTable()->isVisible());
}

void tst_HistoryInWindow::pressKeys(const QKeySequence &keys)
{
    // The question box that a delete asks was the active window; the keys
    // are the main window's once it is active again.
    QApplication::setActiveWindow(m_window.get());
    // One int holds the key and its modifiers together, and keyClick() wants them apart:
    // Ctrl+Shift+Z splits into Key_Z and Control with Shift. Only the first chord of a sequence is
    // sent, so a sequence of several chords would be cut short.
    const int key = keys[0];
    QTest::keyClick(m_window.get(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
}

// Both shortcuts for redo go through the whole test, each on a project made anew by init().
void tst_HistoryInWindow::keysUndoAndRedoADeleteWithItsPlaces_data()
{
    QTest::addColumn<QKeySequence>("redoKeys");
    QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z);
    QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL + Qt::Key_Y);
}

void tst_HistoryInWindow::keysUndoAndRedoADeleteWithItsPlaces()
{
    QFETCH(QKeySequence, redoKeys);
    showNodePage();
    QCOMPARE(columnTexts(nodeTable(), 0), QStringList({ QStringLiteral("00000101"), QStringLiteral("00000102") }));
    {
        // Has to exist before the click, because the question is asked while the click is being
        // handled. The block ends it once asked() has shown that there was exactly one question.
        ConfirmTest::Answer answer(ConfirmTest::Choice::GoOn);
        clickRowButton(nodeTable(), 0);
        QCOMPARE(answer.asked(), 1);
    }
    QCOMPARE(columnTexts(nodeTable(), 0), QStringList({ QStringLiteral("00000102") }));
    // The delete also took the node out of set 5, where it was the only member.
    QCOMPARE(MatrixDbSetContentGetNum(5), 0);
    QCOMPARE(editMenu()->undoAction()->text(), QStringLiteral("撤销 删除节点 0x00000101"));
    QVERIFY(!editMenu()->redoAction()->isEnabled());

    pressKeys(QKeySequence::Undo);
    // The store is compared at once but the table further down with QTRY_COMPARE, which keeps
    // handling events until the values match: the page may be read again only after the key press
    // has returned.
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("甲"));
    QCOMPARE(MatrixDbSetContentGetType(5, 0x101), int(SET_TYPE_COMM_DEVICE));
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), 1);
    QTRY_COMPARE(columnTexts(nodeTable(), 0), QStringList({ QStringLiteral("00000101"), QStringLiteral("00000102") }));
    QCOMPARE(editMenu()->redoAction()->text(), QStringLiteral("重做 删除节点 0x00000101"));
    // The delete was the only step, so after one undo nothing is left to undo.
    QVERIFY(!editMenu()->undoAction()->isEnabled());

    pressKeys(redoKeys);
    // The store gives an empty name for a node that does not exist, so this checks that the node
    // is gone again.
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QString());
    QCOMPARE(MatrixDbSetContentGetNum(5), 0);
    QTRY_COMPARE(columnTexts(nodeTable(), 0), QStringList({ QStringLiteral("00000102") }));
}

// The menu's branches are built again only for the records a step touched;
// each branch still shows what an undo or a redo left.
void tst_HistoryInWindow::menuBranchesFollowTheStep_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<MakeStep>("step");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    // before and after list the branch flattened, each item followed by its children, so the key's
    // name stands right after its super node. Deleting the super node takes both away.
    QTest::newRow("super node") << int(MainWindow::MenuSuperNode)
                                << MakeStep([] { return ProjectSteps::deleteSuperNode(0xFFFFFE06u); })
                                << QStringList { QStringLiteral("六号"), QStringLiteral("键一") } << QStringList();
    // Only the child's text changes here; the super node above it has to stay as it was.
    QTest::newRow("key") << int(MainWindow::MenuSuperNode)
                         << MakeStep([] { return ProjectSteps::renameKey(0xFFFFFE06u, 0, QStringLiteral("键甲")); })
                         << QStringList { QStringLiteral("六号"), QStringLiteral("键一") }
                         << QStringList { QStringLiteral("六号"), QStringLiteral("键甲") };
    QTest::newRow("set") << int(MainWindow::MenuSet) << MakeStep([] { return ProjectSteps::deleteSet(5); })
                         << QStringList { QStringLiteral("集合五") } << QStringList();
    QTest::newRow("rule") << int(MainWindow::MenuStaticRule) << MakeStep([] { return ProjectSteps::deleteRule(1); })
                          << QStringList { QStringLiteral("1") } << QStringList();
}

void tst_HistoryInWindow::menuBranchesFollowTheStep()
{
    QFETCH(int, entry);
    QFETCH(MakeStep, step);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    // Only the top item is held through the test. The items below it may be replaced when the
    // branch is built again, so the lambda looks them up at each call.
    QTreeWidgetItem *top = m_window->findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"))->topLevelItem(entry);
    const auto branch = [top] {
        QStringList texts;
        for (int i = 0; i < top->childCount(); ++i) {
            texts << top->child(i)->text(0);
            for (int k = 0; k < top->child(i)->childCount(); ++k)
                texts << top->child(i)->child(k)->text(0);
        }
        return texts;
    };
    QCOMPARE(branch(), before);
    // step() makes the command here, with the records of init() in place, and 0 from run() means
    // it was carried out. Undo, redo and undo follow, so the branch is seen to change in both
    // directions.
    QCOMPARE(ProjectHistory::run(step()), 0);
    pressKeys(QKeySequence::Undo);
    QCOMPARE(branch(), before);
    pressKeys(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z));
    QCOMPARE(branch(), after);
    pressKeys(QKeySequence::Undo);
    QCOMPARE(branch(), before);
}

// The key's members page: its meters show what an undo or a redo left, not
// what the page's own last edit made.
void tst_HistoryInWindow::metersFollowTheStep()
{
    QTreeWidget *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    // The first key of the first super node, which is key 0 of 0xFFFFFE06, the only one init()
    // makes.
    QTreeWidgetItem *key = tree->topLevelItem(MainWindow::MenuSuperNode)->child(0)->child(0);
    QVERIFY(key);
    m_window->on_m_treeMenu_itemClicked(key, 0);
    auto *page = m_window->findChild<QSuperNodeKeyContentManagerDlg *>();
    QVERIFY(page);
    QTRY_VERIFY(page->isVisible());
    const QString superBefore = page->superMeter()->text();
    const QString keyBefore = page->keyMeter()->text();

    // Goes through the page's own slot, so the page has made an edit itself and could be left
    // showing the meters of that edit after the undo.
    page->on_addSig(0x102, MemberKind::CommonNode);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(0xFFFFFE06u, 0), 1);
    const QString superAfter = page->superMeter()->text();
    const QString keyAfter = page->keyMeter()->text();
    // If adding the member did not change the text, the comparisons after undo and redo would pass
    // without proving anything.
    QVERIFY(keyAfter != keyBefore);

    pressKeys(QKeySequence::Undo);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(0xFFFFFE06u, 0), 0);
    // Waits for the page to be read again. Once the key's meter is right, the super node's is
    // compared without a wait, so both have to change in the same refresh.
    QTRY_COMPARE(page->keyMeter()->text(), keyBefore);
    QCOMPARE(page->superMeter()->text(), superBefore);

    pressKeys(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z));
    QTRY_COMPARE(page->keyMeter()->text(), keyAfter);
    QCOMPARE(page->superMeter()->text(), superAfter);
}

void tst_HistoryInWindow::historyListGoesBackToAnyStep()
{
    showNodePage();
    typeAndAdd(m_window->findChild<QCommonNodeManagerDlg *>(), QStringLiteral("Third"));
    // The new node gets the id 0x100, below 0x101, so it takes row 0 and pushes 0x101 to row 1.
    // That is why the edit below goes to row 1.
    QCOMPARE(MatrixDbCommDevGetNameByID(0x100), QStringLiteral("Third"));
    QVERIFY(editCell(nodeTable(), 1, 1, QStringLiteral("Renamed")));
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("Renamed"));
    QCOMPARE(ProjectHistory::current()->stack()->count(), 2);

    editMenu()->showHistory();
    QDialog *dialog = editMenu()->historyDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *view = dialog->findChild<QUndoView *>(QStringLiteral("m_viewHistory"));
    // Two steps and the row for the opened project make three, so step n stands in row n.
    QCOMPARE(view->model()->rowCount(), 3);
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("添加节点 0x00000100"));
    QCOMPARE(view->model()->index(2, 0).data().toString(), QStringLiteral("重命名节点 0x00000101"));

    // The first row is the project as it was opened.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(0, 0)).center());
    // The stack's index counts the steps in force. One click took it from 2 to 0, undoing the
    // rename and then the add.
    QCOMPARE(ProjectHistory::current()->stack()->index(), 0);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x100), QString());
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("甲"));
    QTRY_COMPARE(columnTexts(nodeTable(), 1), QStringList({ QStringLiteral("甲"), QStringLiteral("乙") }));
}

void tst_HistoryInWindow::refusalIsTold()
{
    showNodePage();
    QVERIFY(editCell(nodeTable(), 0, 1, QStringLiteral("Renamed")));
    // Another program (the command line, say) renames the node again.
    {
        // A connection with its own name leaves the application's connection alone. The block ends
        // the query and the database object before removeDatabase(), which needs a connection that
        // nothing uses any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(m_fixture.databasePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        // 257 is 0x101 in decimal, the node renamed above.
        QVERIFY(query.exec(QStringLiteral("update comm_device_list set name='Outside' where id=257")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));

    pressKeys(QKeySequence::Undo);
    // The undo would put 甲 back, but the name in the store is no longer the Renamed that the step
    // left. The undo is refused and the outside name stays.
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("Outside"));
    QVERIFY(statusline::current(m_window.get()).contains(QStringLiteral("无法撤销“重命名节点 0x00000101”")));
    // A refused step also empties the whole history, so the menu has nothing left to offer.
    QTRY_COMPARE(ProjectHistory::current()->stack()->count(), 0);
    QVERIFY(!editMenu()->undoAction()->isEnabled());
}

void tst_HistoryInWindow::nextWindowStartsWithoutHistory()
{
    showNodePage();
    QVERIFY(editCell(nodeTable(), 0, 1, QStringLiteral("Renamed")));
    QCOMPARE(ProjectHistory::current()->stack()->count(), 1);
    // reset() takes the new window, already built, before it deletes the old one, so for a moment
    // both exist. The checks below need the old window's end to leave the new window's history in
    // place.
    m_window.reset(new MainWindow);
    QVERIFY(ProjectHistory::current());
    QCOMPARE(ProjectHistory::current()->stack()->count(), 0);
}

QTEST_MAIN(tst_HistoryInWindow)
#include "tst_historyinwindow.moc"
