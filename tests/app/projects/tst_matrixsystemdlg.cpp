/*
 * Drives the project dialog through its real buttons and compares three things after each step:
 * the tiles in the grid, the projects in the store and the project files on disk. Dialogs opened
 * by a click block until they are closed, so a helper object or timer that will act on them is
 * always set up before the click or exec(). Helpers write tiles as "id@row,col" and stored
 * projects as "id:name", which lets a whole state be compared at once. The fixture starts every
 * data row with an empty project list.
 */
#include "confirmanswer.h"
#include "shelltestsupport.h"

#include "qmatrixsystemadddlg.h"
#include "qmatrixsystemdlg.h"
#include "qmatrixsystemitem.h"
#include "statusline.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

using shelltest::WhenShown;

namespace {

// Null when the scroll area's contents or their grid layout are missing; the loops below test for
// that and then find no tiles.
QGridLayout *gridOf(QMatrixSystemDlg &dialog)
{
    auto *contents = dialog.findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
    return contents ? qobject_cast<QGridLayout *>(contents->layout()) : nullptr;
}

// The ids of the tiles in the grid, in reading order (row by row), each with
// its place; a tile is written as "id@row,col".
QStringList tilePlaces(QMatrixSystemDlg &dialog)
{
    QGridLayout *grid = gridOf(dialog);
    // The map sorts by row and then column, so values() comes out in reading order however the
    // layout stores its items: (0,2) comes before (1,0).
    QMap<QPair<int, int>, QString> places;
    for (int i = 0; grid && i < grid->count(); ++i) {
        // Layout items without a widget, such as spacers, and widgets of other classes give null
        // here and are skipped.
        auto *tile = qobject_cast<QMatrixSystemItem *>(grid->itemAt(i)->widget());
        if (!tile)
            continue;
        int row, col, rowSpan, colSpan;
        grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
        places.insert(qMakePair(row, col), QStringLiteral("%1@%2,%3").arg(tile->sysID()).arg(row).arg(col));
    }
    return places.values();
}

// Returns null when no tile in the grid has the id, which the tests also use to show that a tile
// is absent.
QMatrixSystemItem *tileFor(QMatrixSystemDlg &dialog, int id)
{
    QGridLayout *grid = gridOf(dialog);
    for (int i = 0; grid && i < grid->count(); ++i) {
        auto *tile = qobject_cast<QMatrixSystemItem *>(grid->itemAt(i)->widget());
        if (tile && tile->sysID() == id)
            return tile;
    }
    return nullptr;
}

QPushButton *button(QWidget *widget, const char *name)
{
    return widget->findChild<QPushButton *>(QLatin1String(name));
}

// Clicks a button of a window, showing the window first as a user would see it.
void press(QPushButton *button)
{
    // A null button is reported here and the click skipped, but the calling test is not stopped by
    // it.
    QVERIFY(button);
    button->window()->show();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Presses a tile's delete button and agrees to the question it asks.
void pressDelete(QPushButton *button)
{
    // Must be in place before the press, because the question is answered while the click is still
    // being handled.
    ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
    press(button);
    QCOMPARE(yes.asked(), 1);
}

// Presses the add button and, in the new-project dialog it opens, types name
// and presses "增加"; returns the id the dialog was opened with, or -1 when
// no dialog appeared.
int addThroughDialog(QMatrixSystemDlg &dialog, const QString &name)
{
    int offered = -1;
    // Capturing by reference works because the press below returns only after the add dialog has
    // closed, while offered, name and the guard are still in scope.
    WhenShown<QMatrixSystemAddDlg> typer([&](QMatrixSystemAddDlg *adder) {
        // Noted before the add is tried, so the id is returned even when the name is refused or
        // the project cannot be stored.
        offered = adder->sysID();
        QTest::keyClicks(adder->findChild<QLineEdit *>(QStringLiteral("m_lineName")), name);
        press(button(adder, "m_btnAdd"));
        // An empty name leaves the dialog open; leave it the other way.
        if (adder->isVisible())
            press(button(adder, "m_btnClose"));
    });
    // A dialog that is never shown would leave the guard looking forever;
    // the add button returns at once then, and the guard dies with this scope.
    press(button(&dialog, "pushButton"));
    return offered;
}

QStringList storedProjects()
{
    QStringList list;
    const int count = MatrixDbSystemGetNum();
    // Covers an empty list and a negative, failing count, neither of which may reach the
    // allocation.
    if (count <= 0)
        return list;
    MATRIX_SYSTEM_INFO *info = MatrixDbSystemGetInfoMalloc(count);
    // Only the filled entries are read, as fewer than count may come back; the release below still
    // takes the allocated count.
    const int filled = MatrixDbSystemGetInfo(info, count);
    for (int i = 0; i < filled; ++i)
        list << QStringLiteral("%1:%2").arg(info[i].id).arg(*info[i].name);
    MatrixDbSystemGetInfoFree(info, count);
    return list;
}

} // namespace

class TestMatrixSystemDlg : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.startEmpty()); }
    void cleanup() { m_fixture.cleanup(); }

    void tilesFillRowsOfThree_data();
    void tilesFillRowsOfThree();
    void tileShowsItsProjectName();
    void addOffersLowestFreeId_data();
    void addOffersLowestFreeId();
    void addWithAllIdsTakenDoesNothing();
    void addedTileTakesNextPlace();
    void deleteMovesLaterTilesBack();
    void deleteRemovesProjectAndFile();
    void nameIsRequired_data();
    void nameIsRequired();
    void nameMustBeNew_data();
    void nameMustBeNew();
    void leavingAddDialogAddsNothing_data();
    void leavingAddDialogAddsNothing();
    void closeButtonReturnsMinusOne();
    void openReturnsTileId();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void addThatCannotBeStoredLeavesNothing();
    void damagedProjectIsNotOpened_data();
    void damagedProjectIsNotOpened();
    void buttonRowAndFrameArePainted();

private:
    shelltest::Fixture m_fixture;
};

void TestMatrixSystemDlg::tilesFillRowsOfThree_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("none") << QList<int> {} << QStringList {};
    QTest::newRow("one") << QList<int> { 5 } << QStringList { QStringLiteral("5@0,0") };
    QTest::newRow("one full row") << QList<int> { 1, 2, 3 }
                                  << QStringList { QStringLiteral("1@0,0"), QStringLiteral("2@0,1"),
                                                   QStringLiteral("3@0,2") };
    // The place follows from the position in the list, not from the id: 3000 is at index 6, so row
    // 6 / 3 = 2 and column 6 % 3 = 0.
    QTest::newRow("seven") << QList<int> { 1, 2, 4, 8, 9, 10, 3000 }
                           << QStringList { QStringLiteral("1@0,0"),   QStringLiteral("2@0,1"),
                                            QStringLiteral("4@0,2"),   QStringLiteral("8@1,0"),
                                            QStringLiteral("9@1,1"),   QStringLiteral("10@1,2"),
                                            QStringLiteral("3000@2,0") };
}

void TestMatrixSystemDlg::tilesFillRowsOfThree()
{
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, places);
    QVERIFY(m_fixture.listProjects(ids));
    QMatrixSystemDlg dialog;
    QCOMPARE(tilePlaces(dialog), places);
    // -1 stands for "no project chosen" and must hold before any tile is opened.
    QCOMPARE(dialog.selectedSystemId(), -1);
}

void TestMatrixSystemDlg::tileShowsItsProjectName()
{
    // The quotes and the semicolon would break an SQL statement that had the name pasted into it.
    QVERIFY(MatrixDbSystemAdd(7, QStringLiteral("Plant 'B'; drop")) == 0);
    QMatrixSystemDlg dialog;
    QMatrixSystemItem *tile = tileFor(dialog, 7);
    QVERIFY(tile);
    QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("m_labSysName"))->text(), QStringLiteral("Plant 'B'; drop"));
    // A QWidget subclass paints its style sheet background only with this attribute set.
    QVERIFY(tile->testAttribute(Qt::WA_StyledBackground));
}

void TestMatrixSystemDlg::addOffersLowestFreeId_data()
{
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<int>("offered");
    QTest::newRow("empty list") << QList<int> {} << 1;
    // Ids 1 and 2 are taken and 4 lies beyond the gap, so 3 is offered, not 5.
    QTest::newRow("gap after two") << QList<int> { 1, 2, 4 } << 3;
    QTest::newRow("first free") << QList<int> { 2, 3 } << 1;
    QTest::newRow("after a run") << QList<int> { 1, 2, 3 } << 4;
}

void TestMatrixSystemDlg::addOffersLowestFreeId()
{
    QFETCH(QList<int>, taken);
    QFETCH(int, offered);
    QVERIFY(m_fixture.listProjects(taken));
    QMatrixSystemDlg dialog;
    QCOMPARE(addThroughDialog(dialog, QStringLiteral("new")), offered);
    // For the row "gap after two" this looks for "3:new" in the list and for matrix_system_3.db on
    // disk.
    QVERIFY(storedProjects().contains(QStringLiteral("%1:new").arg(offered)));
    QVERIFY(QFile::exists(m_fixture.path(QStringLiteral("matrix_system_%1.db").arg(offered))));
}

void TestMatrixSystemDlg::addWithAllIdsTakenDoesNothing()
{
    QList<int> ids;
    // Stops one short of the limit, so exactly one id, MaxSystemId itself, is left for the first
    // add.
    for (int id = 1; id < QMatrixSystemDlg::MaxSystemId; ++id)
        ids << id;
    QVERIFY(m_fixture.listProjects(ids));
    {
        QMatrixSystemDlg dialog;
        QCOMPARE(addThroughDialog(dialog, QStringLiteral("last")), QMatrixSystemDlg::MaxSystemId);
    }
    QCOMPARE(MatrixDbSystemGetNum(), QMatrixSystemDlg::MaxSystemId);

    // A new dialog, built from the full list. Its add button must open no dialog, which
    // addThroughDialog reports as -1.
    QMatrixSystemDlg full;
    QCOMPARE(addThroughDialog(full, QStringLiteral("one too many")), -1);
    QCOMPARE(MatrixDbSystemGetNum(), QMatrixSystemDlg::MaxSystemId);
    QVERIFY(!tileFor(full, QMatrixSystemDlg::MaxSystemId + 1));
    QCOMPARE(tilePlaces(full).size(), QMatrixSystemDlg::MaxSystemId);
}

void TestMatrixSystemDlg::addedTileTakesNextPlace()
{
    QVERIFY(m_fixture.listProjects({ 1, 2, 3, 5 }));
    QMatrixSystemDlg dialog;
    QCOMPARE(addThroughDialog(dialog, QStringLiteral("fourth")), 4);
    // A new tile goes behind the existing ones and is not sorted in by id: 4 is the fifth tile,
    // index 4, so it lands at row 1, column 1, after 5.
    QCOMPARE(tilePlaces(dialog),
             (QStringList { QStringLiteral("1@0,0"), QStringLiteral("2@0,1"), QStringLiteral("3@0,2"),
                            QStringLiteral("5@1,0"), QStringLiteral("4@1,1") }));
    QCOMPARE(tileFor(dialog, 4)->name(), QStringLiteral("fourth"));
}

void TestMatrixSystemDlg::deleteMovesLaterTilesBack()
{
    QVERIFY(m_fixture.listProjects({ 1, 2, 3, 4, 5 }));
    QMatrixSystemDlg dialog;
    // Guarded, because the tile is deleted by its own delete button and its end is awaited below.
    QPointer<QMatrixSystemItem> middle = tileFor(dialog, 2);
    pressDelete(button(middle, "m_btnDelete"));
    // Each tile after the gap moves one place back: 3 from 0,2 to 0,1, 4 across the row end from
    // 1,0 to 0,2, and 5 from 1,1 to 1,0.
    QCOMPARE(tilePlaces(dialog),
             (QStringList { QStringLiteral("1@0,0"), QStringLiteral("3@0,1"), QStringLiteral("4@0,2"),
                            QStringLiteral("5@1,0") }));
    // The tile leaves the grid at once but may be deleted later, so the event loop has to run
    // before the pointer turns null.
    QTRY_VERIFY(middle.isNull());
    QCOMPARE(storedProjects(),
             (QStringList { QStringLiteral("1:p1"), QStringLiteral("3:p3"), QStringLiteral("4:p4"),
                            QStringLiteral("5:p5") }));

    // The freed id is offered again, and the new tile goes to the end.
    QCOMPARE(addThroughDialog(dialog, QStringLiteral("again")), 2);
    QCOMPARE(tilePlaces(dialog).last(), QStringLiteral("2@1,1"));
}

void TestMatrixSystemDlg::deleteRemovesProjectAndFile()
{
    QVERIFY(MatrixDbSystemAdd(1, QStringLiteral("a")) == 0);
    QVERIFY(MatrixDbSystemAdd(2, QStringLiteral("b")) == 0);
    const QString file = m_fixture.path(QStringLiteral("matrix_system_1.db"));
    // Adding a project creates its file; without this check, the one after the delete would pass
    // for a file that never existed.
    QVERIFY(QFile::exists(file));
    QMatrixSystemDlg dialog;
    pressDelete(button(tileFor(dialog, 1), "m_btnDelete"));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(storedProjects(), QStringList { QStringLiteral("2:b") });
    // A delete for an id no tile shows changes nothing.
    dialog.on_deleteItemSignal(99, QString());
    QCOMPARE(tilePlaces(dialog), QStringList { QStringLiteral("2@0,0") });
    QCOMPARE(storedProjects(), QStringList { QStringLiteral("2:b") });
}

void TestMatrixSystemDlg::nameIsRequired_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("added");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << false;
    // Blanks around a name are kept; they count as empty only when there is nothing else.
    QTest::newRow("padded") << QStringLiteral(" a b ") << true;
    // Has to end up in the list as plain text, with the list itself still intact.
    QTest::newRow("quotes") << QStringLiteral("x'); drop table matrix_system_list; --") << true;
}

void TestMatrixSystemDlg::nameIsRequired()
{
    QFETCH(QString, typed);
    QFETCH(bool, added);
    // Used on its own, this dialog only reports the name and whether it was accepted. The store is
    // checked after the second pass, and that no project 12 turns up there shows that it saves
    // nothing itself.
    QMatrixSystemAddDlg adder(12);
    adder.show();
    QTest::keyClicks(adder.findChild<QLineEdit *>(QStringLiteral("m_lineName")), typed);
    press(button(&adder, "m_btnAdd"));
    QCOMPARE(adder.added(), added);
    QCOMPARE(adder.isVisible(), !added);
    QCOMPARE(adder.sysID(), 12);
    if (added)
        QCOMPARE(adder.name(), typed);
    // A refused name leaves the dialog open; it has to be gone before the project dialog is tried.
    adder.close();

    // Through the project dialog, the name is stored as typed.
    QMatrixSystemDlg dialog;
    addThroughDialog(dialog, typed);
    QCOMPARE(storedProjects(), added ? QStringList { QStringLiteral("1:") + typed } : QStringList {});
    QCOMPARE(tilePlaces(dialog).size(), added ? 1 : 0);
}

void TestMatrixSystemDlg::nameMustBeNew_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("added");
    QTest::newRow("same name") << QStringLiteral("p2") << false;
    // Blanks around the name are ignored when comparing, although they are stored; upper and lower
    // case do count, as the next row shows.
    QTest::newRow("same name with blanks") << QStringLiteral(" p2 ") << false;
    QTest::newRow("other case") << QStringLiteral("P2") << true;
    QTest::newRow("longer") << QStringLiteral("p22") << true;
}

// Two tiles of one name could not be told apart.
void TestMatrixSystemDlg::nameMustBeNew()
{
    QFETCH(QString, typed);
    QFETCH(bool, added);
    // The fixture names its projects "p" plus the id, so "p2" is taken by project 2.
    QVERIFY(m_fixture.listProjects({ 1, 2 }));
    QMatrixSystemAddDlg adder(3);
    adder.show();
    QTest::keyClicks(adder.findChild<QLineEdit *>(QStringLiteral("m_lineName")), typed);
    press(button(&adder, "m_btnAdd"));
    QCOMPARE(adder.added(), added);
    QCOMPARE(adder.isVisible(), !added);
    // The message quotes the name without the blanks, so "p2" and " p2 " give the same text. An
    // accepted name leaves no message.
    QCOMPARE(statusline::current(&adder), added ? QString() : QStringLiteral("已有名为“p2”的项目，请换一个名称"));
    adder.close();

    QMatrixSystemDlg dialog;
    addThroughDialog(dialog, typed);
    QCOMPARE(tilePlaces(dialog).size(), added ? 3 : 2);
}

void TestMatrixSystemDlg::leavingAddDialogAddsNothing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("退出") << false;
    QTest::newRow("Escape") << true;
}

void TestMatrixSystemDlg::leavingAddDialogAddsNothing()
{
    QFETCH(bool, byEscape);
    QMatrixSystemDlg dialog;
    WhenShown<QMatrixSystemAddDlg> leaver([byEscape](QMatrixSystemAddDlg *adder) {
        // A valid name is typed first, so that nothing is added because the dialog was left, not
        // because the name was missing.
        QTest::keyClicks(adder->findChild<QLineEdit *>(QStringLiteral("m_lineName")), QStringLiteral("typed"));
        if (byEscape)
            QTest::keyClick(adder, Qt::Key_Escape);
        else
            press(button(adder, "m_btnClose"));
    });
    press(button(&dialog, "pushButton"));
    QVERIFY(leaver.seen());
    QCOMPARE(MatrixDbSystemGetNum(), 0);
    QVERIFY(tilePlaces(dialog).isEmpty());
    // No id was used up.
    QCOMPARE(addThroughDialog(dialog, QStringLiteral("next")), 1);
}

void TestMatrixSystemDlg::closeButtonReturnsMinusOne()
{
    QVERIFY(m_fixture.listProjects({ 1, 2 }));
    QMatrixSystemDlg dialog;
    // A zero timer fires once exec() runs its event loop; a click placed after exec() would never
    // be reached, since exec() waits for the dialog to close.
    QTimer::singleShot(0, &dialog, [&dialog]() {
        QTest::mouseClick(dialog.findChild<QWidget *>(QStringLiteral("m_widgetTitle"))
                              ->findChild<QPushButton *>(QStringLiteral("m_btnClose")),
                          Qt::LeftButton);
    });
    dialog.exec();
    QCOMPARE(dialog.selectedSystemId(), -1);
    QVERIFY(!dialog.isVisible());
}

void TestMatrixSystemDlg::openReturnsTileId()
{
    QVERIFY(m_fixture.listProjects({ 1, 2, 3 }));
    QMatrixSystemDlg dialog;
    // Deleting project 1 and adding it again puts the tiles in the order 2, 3, 1. Tile 3 is then
    // in second place, so the result 3 can only be its id and not its position.
    pressDelete(button(tileFor(dialog, 1), "m_btnDelete"));
    QCOMPARE(addThroughDialog(dialog, QStringLiteral("new one")), 1);
    // Connected before exec(), as the signal is sent while the dialog is still running.
    QSignalSpy opened(tileFor(dialog, 3), &QMatrixSystemItem::openItemSignal);
    QTimer::singleShot(0, &dialog, [&dialog]() { press(button(tileFor(dialog, 3), "m_btnOpen")); });
    dialog.exec();
    QCOMPARE(dialog.selectedSystemId(), 3);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(1).toString(), QStringLiteral("p3"));
    QVERIFY(!dialog.isVisible());
}

void TestMatrixSystemDlg::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("删除") << true;
    QTest::newRow("取消") << false;
}

void TestMatrixSystemDlg::deleteAsksFirst()
{
    QFETCH(bool, agree);
    QVERIFY(MatrixDbSystemAdd(6, QStringLiteral("Plant B")) == 0);
    const QString file = m_fixture.path(QStringLiteral("matrix_system_6.db"));
    QMatrixSystemDlg dialog;

    ConfirmTest::Answer answer(agree ? ConfirmTest::Choice::GoOn : ConfirmTest::Choice::Cancel);
    press(button(tileFor(dialog, 6), "m_btnDelete"));

    QCOMPARE(answer.asked(), 1);
    QVERIFY(answer.cancelWasDefault());
    // It names the project and says that its file goes.
    QVERIFY(answer.text().contains(QStringLiteral("“Plant B”")));
    QVERIFY(answer.text().contains(QStringLiteral("matrix_system_6.db")));
    // File, stored name and tile must agree: all gone after consent, all kept after a cancel. The
    // name lookup gives an empty string for an id that no longer exists.
    QCOMPARE(QFile::exists(file), !agree);
    QCOMPARE(MatrixDbSystemGetName(6), agree ? QString() : QStringLiteral("Plant B"));
    QCOMPARE(tilePlaces(dialog), agree ? QStringList() : QStringList { QStringLiteral("6@0,0") });
}

void TestMatrixSystemDlg::addThatCannotBeStoredLeavesNothing()
{
    // SQLite cannot write beside the new file: the project cannot be made.
    QVERIFY(QDir().mkpath(m_fixture.path(QStringLiteral("matrix_system_1.db-journal"))));
    QMatrixSystemDlg dialog;
    // Has to exist before the add, since the notice appears and is dismissed during that call.
    ConfirmTest::Notice notice;
    // The id 1 only tells that the add dialog was opened with it; the failure comes afterwards and
    // shows in the notice and the checks below.
    QCOMPARE(addThroughDialog(dialog, QStringLiteral("full disk")), 1);
    QCOMPARE(notice.shown(), 1);
    QVERIFY(notice.text().contains(QStringLiteral("“full disk”")));
    QVERIFY(tilePlaces(dialog).isEmpty());
    QCOMPARE(MatrixDbSystemGetNum(), 0);
    // A file begun before the failure must be removed again, or it would lie there without a
    // project in the list.
    QVERIFY(!QFile::exists(m_fixture.path(QStringLiteral("matrix_system_1.db"))));
}

void TestMatrixSystemDlg::damagedProjectIsNotOpened_data()
{
    QTest::addColumn<qint64>("keptBytes"); // -1: the file stays whole
    QTest::newRow("sound") << qint64(-1);
    // An SQLite header is 100 bytes long, so 50 bytes do not even hold that.
    QTest::newRow("truncated to its header") << qint64(50);
    // Leaves the header whole, so a check of the header alone would not find this damage.
    QTest::newRow("truncated after one page") << qint64(4096);
}

void TestMatrixSystemDlg::damagedProjectIsNotOpened()
{
    QFETCH(qint64, keptBytes);
    QVERIFY(MatrixDbSystemAdd(2, QStringLiteral("Yard")) == 0);
    const QString file = m_fixture.path(QStringLiteral("matrix_system_2.db"));
    if (keptBytes >= 0)
        QVERIFY(QFile(file).resize(keptBytes));
    QMatrixSystemDlg dialog;
    ConfirmTest::Notice notice;
    QTimer::singleShot(0, &dialog, [&dialog]() { press(button(tileFor(dialog, 2), "m_btnOpen")); });
    // A refused open leaves the dialog up; once the notice is read, leave it
    // the user's way.
    QTimer leave;
    // Polls, because exec() would not return by itself after a refused open. For the sound file no
    // notice is shown, the timer does nothing and opening the project ends exec().
    leave.setInterval(5);
    connect(&leave, &QTimer::timeout, &dialog, [&]() {
        if (notice.shown() && dialog.isVisible())
            dialog.on_closeSignal();
    });
    leave.start();
    dialog.exec();

    const bool damaged = keptBytes >= 0;
    QCOMPARE(notice.shown(), damaged ? 1 : 0);
    QCOMPARE(dialog.selectedSystemId(), damaged ? -1 : 2);
    if (damaged) {
        QVERIFY(notice.text().contains(QStringLiteral("“Yard”")));
        QVERIFY(notice.text().contains(QStringLiteral("matrix_system_2.db")));
        // The refused open must leave the damaged file as it was, neither rebuilt nor extended.
        QCOMPARE(QFileInfo(file).size(), keptBytes);
    }
}

// The two buttons under the tiles keep apart and hold their texts, and no
// pixel inside the shadow's margin is left transparent (on a desktop it
// would show what lies behind the dialog).
void TestMatrixSystemDlg::buttonRowAndFrameArePainted()
{
    QVERIFY(m_fixture.listProjects({ 1 }));
    QMatrixSystemDlg dialog;
    dialog.show();
    // The sizes and the picture mean something only once the window is on screen and its layout
    // has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPushButton *add = button(&dialog, "pushButton");
    QPushButton *copies = button(&dialog, "m_btnCopies");
    QVERIFY(add && copies);
    // QRect::right() is the last column inside the rectangle. With add ending at 99, a neighbour
    // starting at 100 touches it and fails (99 < 99), while one starting at 101 passes.
    QVERIFY2(add->geometry().right() < copies->geometry().left() - 1, "the buttons touch");
    for (QPushButton *each : { add, copies })
        QVERIFY2(each->width() > each->fontMetrics().horizontalAdvance(each->text()) + 8, qPrintable(each->text()));

    const QImage picture = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The picture is in device pixels and the rectangle in logical ones: at a ratio of 1.5, x = 10
    // is read from column 15.
    const qreal scale = picture.devicePixelRatio();
    // The layout's margins hold the shadow, which may be translucent, so only the area inside them
    // has to be opaque.
    const QRect content = dialog.rect().marginsRemoved(dialog.layout()->contentsMargins());
    int holes = 0;
    // Runs up to and including bottom() and right(), which are the last row and column inside the
    // rectangle.
    for (int y = content.top(); y <= content.bottom(); ++y) {
        for (int x = content.left(); x <= content.right(); ++x)
            holes += qAlpha(picture.pixel(int(x * scale), int(y * scale))) < 255 ? 1 : 0;
    }
    QCOMPARE(holes, 0);
}

QTEST_MAIN(TestMatrixSystemDlg)
#include "tst_matrixsystemdlg.moc"
