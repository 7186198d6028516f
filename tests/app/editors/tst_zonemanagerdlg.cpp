/*
 * Drives the page that lists zones and the modal dialog that adds them, and checks the store, the
 * table and the dialog's messages. The dialog runs its own event loop inside the click on the
 * page's add button, so a test queues its input with a timer first and looks at the results once
 * the click returns. Renames and deletions go through table cells and row buttons without that
 * dialog. Zones are stored by a signed number but shown as unsigned, in decimal and in
 * hexadecimal.
 */
#include "confirmanswer.h"
#include "editortestsupport.h"
#include "windowfixture.h"

#include "qzonemanagerdlg.h"
#include "statusline.h"

#include "halvex_store.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

using namespace EditorTest;

class TestZoneManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addDialog_data();
    void addDialog();
    void addDialogStartsWithZero();
    void closeButtonStoresNothing();
    void existingZoneNumberKeepsRow();
    void fillWritesNothing();
    void rename_data();
    void rename();
    void identifierCellsAreNotEditable();
    void deleteButtonRemovesZone();

private:
    // What runAddDialog() saw while the dialog was open. The values are copied here because the
    // dialog has been closed by the time the helper returns.
    struct DialogRun {
        QString initialId;
        bool stayedOpen = false;
        QString message; // what the dialog's message line said after the click
    };
    // Clicks the page's add button and, inside the modal dialog, types the
    // number and name and confirms; a dialog that stays open is then left
    // with its close button.
    DialogRun runAddDialog(const QString &id, const QString &name, bool confirm = true);

    windowtest::Fixture m_fixture;
    std::unique_ptr<QZoneManagerDlg> m_page;
    // Points into m_page's widget tree, so it is valid only while that page lives.
    QTableView *m_table = nullptr;
};

void TestZoneManagerDlg::init()
{
    QVERIFY(m_fixture.init());
}

void TestZoneManagerDlg::cleanup()
{
    m_page.reset();
    m_fixture.cleanup();
}

TestZoneManagerDlg::DialogRun TestZoneManagerDlg::runAddDialog(const QString &id, const QString &name, bool confirm)
{
    // A page the test has already opened is kept, so a spy on its model stays attached.
    if (!m_page) {
        m_page.reset(new QZoneManagerDlg);
        showPage(m_page.get());
        m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tableZoneWidget"));
    }
    DialogRun run;
    // Queued before the click below, which does not return until the dialog is closed. The timer
    // fires in the dialog's own event loop, and run can be captured by reference because it
    // outlives that click.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QZoneManagerAddDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *lineId = dialog->findChild<QLineEdit *>(QStringLiteral("m_lineID"));
        auto *lineName = dialog->findChild<QLineEdit *>(QStringLiteral("m_lineName"));
        run.initialId = lineId->text();
        // The field starts with 0, which would otherwise be mixed with the typed digits, as in 026
        // for 26.
        lineId->selectAll();
        QTest::keyClick(lineId, Qt::Key_Delete);
        // Typed key by key, so whatever filters a user's input applies here too.
        QTest::keyClicks(lineId, id);
        // Set, not typed: a typed line feed would be the Enter key.
        lineName->setText(name);
        if (confirm) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
            // Read right after the click, before the dialog is closed below. An accepted dialog is
            // already hidden at this point.
            run.stayedOpen = dialog->isVisible();
            run.message = statusline::current(dialog);
        }
        // A refused or unconfirmed dialog must still be closed, or the click that opened it would
        // not return.
        if (dialog->isVisible())
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnClose")), Qt::LeftButton);
    });
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
    return run;
}

void TestZoneManagerDlg::addDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why"); // part of the refusal; empty when accepted
    // The expected texts of the first two columns. They are empty for refused input, where the
    // table has no row to compare.
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");

    // Ends at the opening quotation mark, so the check leaves open what the message says after it.
    const QString badNumber = QStringLiteral("区域号“");
    QTest::newRow("26") << "26" << "Hall" << "" << "26" << "0000001A";
    // A node's identifier keeps 24 bits of its zone: zone 16,777,217 group 5
    // would be zone 1's node 00000105.
    QTest::newRow("largest zone") << "16777215"
                                  << "Top"
                                  << ""
                                  << "16777215"
                                  << "00FFFFFF";
    // 16777216 is 0x01000000, the first value that needs a 25th bit.
    QTest::newRow("2^24") << "16777216"
                          << "Wide" << badNumber << ""
                          << "";
    QTest::newRow("2^24 + 1") << "16777217"
                              << "Wide" << badNumber << ""
                              << "";
    // Fits a signed int, so it is the 24-bit limit that refuses it.
    QTest::newRow("largest signed") << "2147483647"
                                    << "Top" << badNumber << ""
                                    << "";
    // This value and the next fit 32 unsigned bits, but as int they become -1 and -2147483648.
    QTest::newRow("reads as -1") << "4294967295" << "Hall" << badNumber << "" << "";
    QTest::newRow("reads as minimum") << "2147483648" << "Hall" << badNumber << "" << "";
    QTest::newRow("zero") << "0" << "Hall" << badNumber << "" << "";
    QTest::newRow("negative text") << "-5" << "Hall" << badNumber << "" << "";
    QTest::newRow("not a number") << "abc" << "Hall" << badNumber << "" << "";
    // The table shows zones in hexadecimal too, but the dialog does not accept them in that form.
    QTest::newRow("hexadecimal") << "0x10" << "Hall" << badNumber << "" << "";
    QTest::newRow("leading blank") << " 26" << "Hall" << badNumber << "" << "";
    // The number is valid in this row and the two after it, so the refusal must come from the
    // name.
    QTest::newRow("empty name") << "26" << "" << "请输入区域名字" << "" << "";
    QTest::newRow("line feed in name") << "26" << "Hall\n5=x" << "控制字符" << "" << "";
    QTest::newRow("tab in name") << "26" << "Ha\tll" << "控制字符" << "" << "";
}

void TestZoneManagerDlg::addDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, why);
    QFETCH(QString, decimal);
    QFETCH(QString, hex);

    const DialogRun run = runAddDialog(typed, name);
    const bool accepted = why.isEmpty();
    QCOMPARE(run.stayedOpen, !accepted);
    if (accepted) {
        QCOMPARE(columnTexts(m_table, 0), QStringList{decimal});
        QCOMPARE(columnTexts(m_table, 1), QStringList{hex});
        QCOMPARE(columnTexts(m_table, 2), QStringList{name});
        // The store takes a signed number. Accepted zones end at 16777215, so the conversion does
        // not change them.
        QCOMPARE(MatrixDbProxyGetName(int(decimal.toUInt())), name);
    } else {
        // Only a part of the message has to match; the whole text is printed if it does not.
        QVERIFY2(run.message.contains(why), qPrintable(run.message));
        QCOMPARE(rowCount(m_table), 0);
        QCOMPARE(MatrixDbProxyGetNum(), 0);
    }
}

// runAddDialog() replaces the number, so this test drives the dialog itself and confirms with the
// initial 0 left in place.
void TestZoneManagerDlg::addDialogStartsWithZero()
{
    m_page.reset(new QZoneManagerDlg);
    showPage(m_page.get());
    bool stayedOpen = false;
    QString initial;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QZoneManagerAddDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        initial = dialog->findChild<QLineEdit *>(QStringLiteral("m_lineID"))->text();
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("m_lineName")), QStringLiteral("Hall"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        // The refused dialog is still open and has to be ended here for the click below to return.
        dialog->reject();
    });
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
    QCOMPARE(initial, QStringLiteral("0"));
    QVERIFY(stayedOpen);
    QCOMPARE(MatrixDbProxyGetNum(), 0);
}

void TestZoneManagerDlg::closeButtonStoresNothing()
{
    MatrixDbProxyAdd(3, QStringLiteral("Stage"));
    // Opened before runAddDialog(), so that the spy can watch the model throughout the dialog's
    // run.
    m_page.reset(new QZoneManagerDlg);
    showPage(m_page.get());
    m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tableZoneWidget"));
    QSignalSpy rebuilt(m_table->model(), &QAbstractItemModel::modelReset);

    runAddDialog(QStringLiteral("26"), QStringLiteral("Hall"), false);
    QCOMPARE(MatrixDbProxyGetNum(), 1);
    QCOMPARE(columnTexts(m_table, 0), QStringList{QStringLiteral("3")});
    // The table is rebuilt after every run of the dialog.
    QCOMPARE(rebuilt.count(), 1);
}

void TestZoneManagerDlg::existingZoneNumberKeepsRow()
{
    MatrixDbProxyAdd(26, QStringLiteral("Hall"));
    const DialogRun run = runAddDialog(QStringLiteral("26"), QStringLiteral("Other"));
    // A taken number is refused with the reason, not closed as if it worked.
    QVERIFY(run.stayedOpen);
    // The message names the zone that holds the number, so Hall is expected and not the typed
    // Other.
    QVERIFY2(run.message.contains(QStringLiteral("已被“Hall”占用")), qPrintable(run.message));
    QCOMPARE(columnTexts(m_table, 2), QStringList{QStringLiteral("Hall")});
}

void TestZoneManagerDlg::fillWritesNothing()
{
    MatrixDbProxyAdd(1, QStringLiteral("Lobby"));
    MatrixDbProxyAdd(3, QStringLiteral("Hall"));
    // The dialog refuses negative numbers, so this one is written straight to the store.
    MatrixDbProxyAdd(-5, QStringLiteral("Basement"));
    WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("proxy_list") });
    // Without a working counter, the 0 expected below would prove nothing.
    QVERIFY(writes.isValid());

    m_page.reset(new QZoneManagerDlg);
    m_page->refreshList();
    m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tableZoneWidget"));
    // The rows follow the signed numbers -5, 1 and 3. Sorted as unsigned values, -5 would come
    // last.
    QCOMPARE(columnTexts(m_table, 2),
             (QStringList{QStringLiteral("Basement"), QStringLiteral("Lobby"), QStringLiteral("Hall")}));
    // -5 is shown as 4294967291.
    QCOMPARE(columnTexts(m_table, 0).at(0), QString::number(uint(-5)));
    QCOMPARE(writes.count(), 0);
}

void TestZoneManagerDlg::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expectedWrites");

    QTest::newRow("new text") << "Great Hall" << 1;
    QTest::newRow("same text") << "Hall" << 0;
    // A rename accepts an empty name, while the add dialog refuses it.
    QTest::newRow("empty text") << "" << 1;
    // Has to be stored as plain text. If it ran as SQL, proxy_list would be gone and the names
    // read back in rename() would be missing.
    QTest::newRow("quotes and SQL") << "x'); drop table proxy_list; --" << 1;
}

void TestZoneManagerDlg::rename()
{
    QFETCH(QString, typed);
    QFETCH(int, expectedWrites);

    MatrixDbProxyAdd(3, QStringLiteral("Hall"));
    MatrixDbProxyAdd(7, QStringLiteral("Yard"));
    m_page.reset(new QZoneManagerDlg);
    showPage(m_page.get());
    m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tableZoneWidget"));
    QSignalSpy rebuilt(m_table->model(), &QAbstractItemModel::modelReset);
    WriteCounter writes(m_fixture.databasePath(), { QStringLiteral("proxy_list") });

    // Row 0 is zone 3, and column 2 holds its name.
    QVERIFY(editCell(m_table, 0, 2, typed));
    QCOMPARE(writes.count(), expectedWrites);
    QCOMPARE(MatrixDbProxyGetName(3), typed);
    QCOMPARE(MatrixDbProxyGetName(7), QStringLiteral("Yard"));
    QCOMPARE(cellText(m_table, 0, 2), typed);
    // A rename does not rebuild the table.
    QCOMPARE(rebuilt.count(), 0);
}

void TestZoneManagerDlg::identifierCellsAreNotEditable()
{
    MatrixDbProxyAdd(3, QStringLiteral("Hall"));
    m_page.reset(new QZoneManagerDlg);
    showPage(m_page.get());
    m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tableZoneWidget"));
    QVERIFY(!editCell(m_table, 0, 0, QStringLiteral("9")));
    QVERIFY(!editCell(m_table, 0, 1, QStringLiteral("9")));
    QCOMPARE(columnTexts(m_table, 0), QStringList{QStringLiteral("3")});
    // The name cell carries the zone number as well, next to the text it shows.
    QCOMPARE(cellRole(m_table, 0, 2).toUInt(), 3u);
}

void TestZoneManagerDlg::deleteButtonRemovesZone()
{
    MatrixDbProxyAdd(1, QStringLiteral("Lobby"));
    MatrixDbProxyAdd(3, QStringLiteral("Hall"));
    MatrixDbProxyAdd(5, QStringLiteral("Yard"));
    // 0x0301 belongs to zone 3, because the zone sits above the low 8 bits: 0x0301 >> 8 is 3.
    MatrixDbCommDevAdd(0x0301, QStringLiteral("Desk"));
    m_page.reset(new QZoneManagerDlg);
    showPage(m_page.get());
    m_table = m_page->findChild<QTableView *>(QStringLiteral("m_tableZoneWidget"));

    // A zone that still has nodes is deleted with them, once the user agrees;
    // a zone without nodes goes at once.
    {
        ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
        clickRowButton(m_table, 1);
        QCOMPARE(yes.asked(), 1);
    }
    QCOMPARE(columnTexts(m_table, 0), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
    QVERIFY(MatrixDbProxyGetName(3).isEmpty());
    QVERIFY(MatrixDbCommDevGetNameByID(0x0301).isEmpty());
    {
        // Row 1 is now zone 5, which has no nodes. With Cancel prepared, an unexpected question
        // would be counted and the zone would not be confirmed for deletion.
        ConfirmTest::Answer unasked(ConfirmTest::Choice::Cancel);
        clickRowButton(m_table, 1);
        QCOMPARE(unasked.asked(), 0);
    }
    QCOMPARE(columnTexts(m_table, 0), (QStringList{QStringLiteral("1")}));
}

QTEST_MAIN(TestZoneManagerDlg)
#include "tst_zonemanagerdlg.moc"
