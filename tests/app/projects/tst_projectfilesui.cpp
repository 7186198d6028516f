// The program's file actions: the main window's file menu, the CSV preview,
// copies and snapshots in the project chooser, a matrix row's export file and
// the printed sheets.

#include "shelltestsupport.h"

#include "appfonts.h"
#include "inputcheck.h"
#include "language.h"
#include "mainwindow.h"
#include "matrixreports.h"
#include "mtxrowexport.h"
#include "qmatrixsystemdlg.h"
#include "qmatrixsystemitem.h"
#include "qmtxmanagerdlg.h"
#include "qnodecsvimportdlg.h"
#include "qprojectcopiesdlg.h"
#include "qprojectfilesmenu.h"
#include "qprojectpulldlg.h"
#include "statusline.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

// Drives the windows and dialogs for project files the way a user would, by clicks, keys and menu
// actions, then checks the result in the project database, on disk and in the status line. Qt Test
// calls init() and cleanup() around every test function and every data row, so each starts from
// one small project with id 1. Most tests get the files menu from a MainWindow and call it
// directly; others build one dialog alone. Calls that stay in a dialog or a long job until it ends
// are answered from inside, by a handler or a timer set up before the call.
class TestProjectFilesUi : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init(). pdfInTheProgramsFont looks for one of these fonts in
    // the printed file, so they have to be registered before anything is laid out.
    void initTestCase() { registerApplicationFonts(); }
    void init()
    {
        // The fixture comes first because the calls below write into the project it opens. A
        // failed QVERIFY here leaves init(), and Qt Test then does not run the test function.
        QVERIFY(m_fixture.init());
        MatrixDbProxyAdd(1, QStringLiteral("一区"));
        // Common node ids are the zone shifted left by eight bits plus the group: zone 1, group 1
        // gives 0x101. The tests count on this being the only common node, for example when an
        // import of two nodes must raise the count from 1 to 3.
        MatrixDbCommDevAdd(0x101, QStringLiteral("前台"));
        MatrixDbSuperDevAdd(0xFFFFFE06, QStringLiteral("导演台"), SUPER_DEVICE_TYPE_WIRED);
        MatrixDbSuperDevKeyAdd(0xFFFFFE06, 0, QStringLiteral("呼叫前台"));
        // Puts node 0x101 on key 0 of super node 0xFFFFFE06, so exports and printed sheets have a
        // key with content as well as bare nodes.
        MatrixDbSuperDevKeyContentAdd(0xFFFFFE06, 0, 0x101, KEY_CONTENT_TYPE_COMM_DEVICE);
    }
    void cleanup() { m_fixture.cleanup(); }

    void menuOffersEveryAction();
    void languageChoice_data();
    void languageChoice();
    void switchProject_data();
    void switchProject();
    void exportAndImportProject();
    void refusedDocumentIsReported();
    void largeImportRunsAside_data();
    void largeImportRunsAside();
    void csvPreview_data();
    void csvPreview();
    void csvPreviewWithNothingToImport_data();
    void csvPreviewWithNothingToImport();
    void csvPreviewOffersGb18030();
    void csvThroughTheMenu();
    void copiesDialog();
    void chooserAddsCopiedTiles();
    void pullDialog_data();
    void pullDialog();
    void chooserAddsPulledTile();
    void matrixRowWritesExportFile();
    void pdfInTheProgramsFont();
    void cancelledPdfLeavesNoFile();
    void printPreviewOpens();

private:
    // Opens project 1 in the window before looking for the menu. The result belongs to the window
    // and goes with it, and it is null if the window has no child of that name.
    QProjectFilesMenu *menuOf(MainWindow &window)
    {
        window.setProjectId(1);
        return window.findChild<QProjectFilesMenu *>(QStringLiteral("m_btnFiles"));
    }
    // Creates the file or replaces what it held. The text is complete on disk when the caller gets
    // the path, since the QFile closes as it goes out of scope on return.
    QString write(const QString &name, const QByteArray &text)
    {
        QFile file(m_fixture.path(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return file.fileName();
    }
    shelltest::Fixture m_fixture;
};

void TestProjectFilesUi::menuOffersEveryAction()
{
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    QVERIFY(files);
    QCOMPARE(files->text(), QStringLiteral("文件"));
    QStringList names;
    // Separators are left out. The comparison below covers the order of the entries too, so a new
    // or moved action has to be entered in this list.
    for (QAction *action : files->menu()->actions())
        if (!action->isSeparator())
            names << action->objectName();
    QCOMPARE(names,
             QStringList({ QStringLiteral("m_actSwitchProject"), QStringLiteral("m_actExportProject"),
                           QStringLiteral("m_actImportProject"), QStringLiteral("m_actImportNodes"),
                           QStringLiteral("m_actPrintPreview"), QStringLiteral("m_actExportPdf"),
                           QStringLiteral("m_actEventLog"), QStringLiteral("m_actLanguage") }));
}

// The choice is kept for the next start and said in both languages; the
// window's texts stay as they are.
void TestProjectFilesUi::languageChoice_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("said");
    QTest::newRow("English") << "m_actLanguageEnglish"
                             << "en"
                             << "English from the next start";
    QTest::newRow("Chinese") << "m_actLanguageChinese"
                             << "zh"
                             << "语言已设定";
}

void TestProjectFilesUi::languageChoice()
{
    QFETCH(QString, action);
    QFETCH(QString, kept);
    QFETCH(QString, said);
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    QVERIFY(files);
    // The two languages are not among the menu's own entries, which hold only m_actLanguage, so
    // they are searched for in everything below the files menu.
    auto *choice = files->findChild<QAction *>(action);
    QVERIFY(choice);
    choice->trigger();
    QVERIFY(choice->isChecked());
    QCOMPARE(language::code(language::chosen()), kept);
    const QString shown = statusline::current(files);
    QVERIFY2(shown.contains(said), qPrintable(shown));
    QCOMPARE(files->text(), QStringLiteral("文件"));
}

void TestProjectFilesUi::switchProject_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("menu") << false;
    QTest::newRow("Ctrl+O") << true;
}

// The window closes and tells the entry routine to show the project choice
// again, instead of ending the program.
void TestProjectFilesUi::switchProject()
{
    QFETCH(bool, byShortcut);
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    // The window has to be visible first: the wait for it to disappear further down would
    // otherwise hold at once and prove nothing.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Checked beforehand so that the true at the end can only come from the action or the
    // shortcut.
    QVERIFY(!window.switchRequested());
    auto *action = files->menu()->findChild<QAction *>(QStringLiteral("m_actSwitchProject"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("切换项目…"));
    if (byShortcut)
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    else
        action->trigger();
    // Runs the event loop until the window is gone, so it does not matter whether the close
    // happens within the action or in a later event.
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(window.switchRequested());
}

void TestProjectFilesUi::exportAndImportProject()
{
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    const QString path = m_fixture.path(QStringLiteral("p.json"));
    QVERIFY(files->exportProject(path));
    QVERIFY(QFile::exists(path));
    // The result is the id of the new project. Project 1 is still there, so its own exported
    // document comes in beside it as project 2 and keeps the name it was exported with.
    QCOMPARE(files->importProject(path), 2);
    QCOMPARE(MatrixDbSystemGetName(2), QStringLiteral("project"));
    QVERIFY2(statusline::current(files).contains(QStringLiteral("已导入为项目 2")), qPrintable(statusline::current(files)));
    // The open project got a snapshot before the import.
    QStringList snapshots;
    QCOMPARE(MatrixDbBackupGetList(1, &snapshots), 1);
}

void TestProjectFilesUi::refusedDocumentIsReported()
{
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    const QString path = m_fixture.path(QStringLiteral("p.json"));
    QVERIFY(files->exportProject(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    // Closed before write() opens the same path again and replaces its content.
    file.close();
    // 4294966790 is 0xFFFFFE06, the super node from init(), and 4294966791 is 0xFFFFFE07. The
    // valid change goes in together with the bad one to show that the message names the type and
    // not the id.
    text.replace("4294966790", "4294966791"); // super node 7 is fine ...
    // If the export ever wrote this field with other spacing, nothing would be replaced, the
    // import would succeed and the check for -1 would fail, so the test cannot pass on an
    // unchanged document.
    text.replace("\"type\": 2", "\"type\": 3"); // ... a third kind of super node is not
    write(QStringLiteral("p.json"), text);
    QCOMPARE(files->importProject(path), -1);
    // The message gives the place in the document as a path: the first entry of superNodes, its
    // field type.
    QVERIFY2(statusline::current(files).contains(QStringLiteral("superNodes[0].type")),
             qPrintable(statusline::current(files)));
    // A refused document adds no project: only project 1 is left.
    QCOMPARE(MatrixDbSystemGetNum(), 1);
}

namespace {

// A project document with zones zones of 33 common nodes each.
QByteArray largeDocument(int zones)
{
    // Builds the JSON by hand, as zones and nodes can be written in a single pass. With 3000 zones
    // it makes 3000 * 33 = 99000 nodes.
    QByteArray zoneList;
    QByteArray nodes;
    for (int zone = 1; zone <= zones; ++zone) {
        // The comma goes in front of every entry but the first, because JSON allows none after the
        // last.
        zoneList += QByteArray(zone > 1 ? ",\n" : "") + "{\"id\": " + QByteArray::number(zone) + ", \"name\": \"区"
            + QByteArray::number(zone) + "\"}";
        // Groups 0 to 32 fit in the low eight bits, so no two nodes share an id: zone 1 has 256 to
        // 288 and zone 2 starts at 512.
        for (int group = 0; group <= 32; ++group)
            nodes += QByteArray(nodes.isEmpty() ? "" : ",\n") + "{\"id\": " + QByteArray::number((zone << 8) | group)
                + ", \"name\": \"节点" + QByteArray::number(zone) + "-" + QByteArray::number(group) + "\"}";
    }
    return "{\n\"format\": \"corvane-project\", \"version\": 1,\n\"project\": {\"id\": 1, \"name\": \"大\"},\n"
           "\"zones\": [\n"
        + zoneList + "\n],\n\"commonNodes\": [\n" + nodes
        + "\n],\n\"superNodes\": [],\n\"sets\": [],\n\"staticRules\": [],\n\"matrices\": []\n}\n";
}

} // namespace

void TestProjectFilesUi::largeImportRunsAside_data()
{
    QTest::addColumn<int>("cancelBy"); // 0: not cancelled, 1: its button, 2: Escape
    QTest::newRow("imported") << 0;
    QTest::newRow("cancelled") << 1;
    QTest::newRow("dialog closed with Escape") << 2;
}

// The window keeps answering while a large document is read and built, and
// a cancelled import leaves neither a project nor a file.
void TestProjectFilesUi::largeImportRunsAside()
{
    QFETCH(int, cancelBy);
    const bool cancel = cancelBy != 0;
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    // The document has to be large enough for the import to last over several timer ticks; with a
    // small one the progress dialog might never be seen and there would be nothing to cancel.
    const QString path = write(QStringLiteral("big.json"), largeDocument(3000));
    const QDir dataDir = QFileInfo(m_fixture.projectFile(1)).absoluteDir();
    // Both looks wait for the event log's writer, whose journal exists only
    // while it writes a batch.
    MatrixDbEventFlush(5000);
    QStringList filesBefore = dataDir.entryList(QDir::Files);

    int ticks = 0;
    bool dialogSeen = false;
    // Declared after the values its handler captures by reference, so it is destroyed before them.
    // It can only fire during importProject if that call lets events through, which is what the
    // test is about.
    QTimer timer;
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // The progress dialog is created inside importProject and no pointer to it comes out, so
        // each tick looks for it among the top-level windows.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(widget);
            // A QProgressDialog can exist for a while before it shows itself, so only a visible
            // one counts as seen and is cancelled.
            if (progress && progress->isVisible()) {
                dialogSeen = true;
                if (cancelBy == 1 && progress->findChild<QPushButton *>())
                    QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
                else if (cancelBy == 2)
                    QTest::keyClick(progress, Qt::Key_Escape);
            }
        }
    });
    timer.start();
    // Returns only when the import is finished or cancelled; the ticks that press the button or
    // Escape happen within this call.
    const int id = files->importProject(path);
    timer.stop();

    // Without this a cancelled row could report a failure that had nothing to do with the dialog.
    QVERIFY(dialogSeen);
    if (cancel) {
        QCOMPARE(id, -1);
        QVERIFY2(statusline::current(files).contains(QStringLiteral("已取消")), qPrintable(statusline::current(files)));
        QCOMPARE(MatrixDbSystemGetNum(), 1);
        MatrixDbEventFlush(5000);
        // Lists files only, not folders. Equal lists before and after mean that neither a project
        // file nor a half-written one was left behind.
        QStringList after = dataDir.entryList(QDir::Files);
        // The snapshot before the import lives in backups/, not here.
        after.sort();
        filesBefore.sort();
        QCOMPARE(after, filesBefore);
    } else {
        QCOMPARE(id, 2);
        // An import that blocked the window would leave the count at 0, since the timer is stopped
        // before events run again.
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        // The document gives its project the id 1, which is taken, so it arrives as project 2 with
        // the name from the document.
        QCOMPARE(MatrixDbSystemGetName(2), QStringLiteral("大"));
        QVERIFY(QFile::exists(m_fixture.projectFile(2)));
    }
}

void TestProjectFilesUi::csvPreview_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("import pressed") << true;
    QTest::newRow("cancel pressed") << false;
}

void TestProjectFilesUi::csvPreview()
{
    QFETCH(bool, accept);
    const QString path = write(QStringLiteral("n.csv"), "区域,组号,名字\n1,2,舞台左\n1,40,坏行\n1,3,舞台右\n");
    // The constructor already reads and checks the file, so both lists can be looked at without
    // showing the dialog.
    QNodeCsvImportDlg dialog(1, path);
    auto *good = dialog.findChild<QTableWidget *>(QStringLiteral("m_tableGood"));
    auto *bad = dialog.findChild<QListWidget *>(QStringLiteral("m_listBad"));
    QVERIFY(good && bad);
    QCOMPARE(good->rowCount(), 2);
    // The second good row comes from the last line, zone 1 and group 3, which gives 0x103 shown
    // with eight digits. The refused line between them takes up no row in this table.
    QCOMPARE(good->item(1, 0)->text(), QStringLiteral("00000103"));
    QCOMPARE(good->item(1, 3)->text(), QStringLiteral("舞台右"));
    QCOMPARE(bad->count(), 1);
    QVERIFY(bad->item(0)->text().startsWith(QStringLiteral("第 3 行")));
    // The preview alone writes nothing: the project still has just the node from init().
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1);

    QTest::mouseClick(dialog.findChild<QPushButton *>(accept ? QStringLiteral("m_btnImport")
                                                             : QStringLiteral("m_btnCancel")),
                      Qt::LeftButton);
    // -1 tells a cancelled dialog from a finished import. Pressed, the two good lines go in
    // although a third was bad, and the node count rises from 1 to 3.
    QCOMPARE(dialog.imported(), accept ? 2 : -1);
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), accept ? 3 : 1);
}

void TestProjectFilesUi::csvPreviewWithNothingToImport_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("summary");
    QTest::newRow("only bad lines") << QByteArray("1,40,坏行\n") << QStringLiteral("0 个节点可以导入，1 行有错误。");
    // A heading is neither a node nor an error, so both counts are 0.
    QTest::newRow("only a heading") << QByteArray("区域,组号,名字\n")
                                    << QStringLiteral("0 个节点可以导入，0 行有错误。");
    // The same bytes that csvPreviewOffersGb18030 reads as 舞台. They are not UTF-8, because 0xCE
    // has to be followed by a continuation byte and 0xE8 is none.
    QTest::newRow("not UTF-8") << QByteArray("1,2,\xCE\xE8\xCC\xA8\n")
                               << QStringLiteral("无法导入：文件不是有效的 UTF-8 文字（第 1 行起）。"
                                                 "若文件由 Excel 等保存，可按 GB18030 读取。");
}

void TestProjectFilesUi::csvPreviewWithNothingToImport()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, summary);
    QNodeCsvImportDlg dialog(1, write(QStringLiteral("n.csv"), csv));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("m_labelSummary"))->text(), summary);
    // The dialog still opens and explains itself, but with no good line the import cannot be
    // pressed.
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("m_btnImport"))->isEnabled());
}

// The spreadsheets of Chinese Windows save CSV files as GB18030.
void TestProjectFilesUi::csvPreviewOffersGb18030()
{
    QNodeCsvImportDlg dialog(1, write(QStringLiteral("n.csv"), "1,2,\xCE\xE8\xCC\xA8\n1,3,ok\n"));
    // Needed for the isVisible() checks: a child of a window that was never shown counts as not
    // visible.
    dialog.show();
    auto *gb18030 = dialog.findChild<QPushButton *>(QStringLiteral("m_btnGb18030"));
    auto *good = dialog.findChild<QTableWidget *>(QStringLiteral("m_tableGood"));
    QVERIFY(gb18030->isVisible());
    // One unreadable line holds back the whole file: the plain second line is not offered either
    // until the encoding is changed.
    QCOMPARE(good->rowCount(), 0);
    // Reads the file again within the same dialog. Both lines then become rows and the button,
    // having done its work, is hidden.
    QTest::mouseClick(gb18030, Qt::LeftButton);
    QVERIFY(!gb18030->isVisible());
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("m_labelSummary"))->text(),
             QStringLiteral("2 个节点可以导入，0 行有错误（按 GB18030 读取）。"));
    QCOMPARE(good->item(0, 3)->text(), QStringLiteral("舞台"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("m_btnImport")), Qt::LeftButton);
    QCOMPARE(dialog.imported(), 2);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x102), QStringLiteral("舞台"));
}

void TestProjectFilesUi::csvThroughTheMenu()
{
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    const QString path = write(QStringLiteral("n.csv"), "1,2,舞台左\n");
    QSignalSpy imported(files, &QProjectFilesMenu::nodesImported);
    // Set up before the call, because importNodes returns only after its dialog is done with, so
    // the click has to come from within.
    shelltest::WhenShown<QNodeCsvImportDlg> press([](QNodeCsvImportDlg *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnImport")), Qt::LeftButton);
    });
    const int count = files->importNodes(path);
    QVERIFY(press.seen());
    // A successful import closes the dialog by itself; one still open means that the click did not
    // lead to an import.
    QVERIFY2(!press.leftOpen(), "the import failed: its dialog stayed open");
    QCOMPARE(count, 1);
    QCOMPARE(imported.count(), 1);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x102), QStringLiteral("舞台左"));
}

void TestProjectFilesUi::copiesDialog()
{
    QCOMPARE(MatrixDbBackupCreate(1), 0);
    // The node is deleted after the snapshot was taken, so the project and its snapshot differ and
    // a restored project shows which of the two it was made from.
    MatrixDbCommDevDelete(0x101);
    QProjectCopiesDlg dialog;
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("m_btnDuplicate")), Qt::LeftButton);
    QCOMPARE(MatrixDbSystemGetName(2), QStringLiteral("project 副本"));
    auto *snapshots = dialog.findChild<QListWidget *>(QStringLiteral("m_listSnapshots"));
    QCOMPARE(snapshots->count(), 1);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("m_btnRestore")), Qt::LeftButton);
    // Restoring adds a further project, here 3, and does not touch the open one. Only the start of
    // its name is compared, as the rest is not known here.
    QVERIFY(MatrixDbSystemGetName(3).startsWith(QStringLiteral("project (恢复 ")));
    QCOMPARE(dialog.addedIds(), QList<int>({2, 3}));
    // The snapshot still had the node the project has lost since.
    MatrixDbReload(3);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("前台"));

    // A second copy gets a name of its own: two tiles of one name could not be told apart.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("m_btnDuplicate")), Qt::LeftButton);
    QCOMPARE(dialog.addedIds().size(), 3);
    QCOMPARE(MatrixDbSystemGetName(unsigned(dialog.addedIds().last())), QStringLiteral("project 副本 (2)"));
}

void TestProjectFilesUi::chooserAddsCopiedTiles()
{
    QMatrixSystemDlg chooser;
    // The count is compared with the one at the start, so the test does not depend on how many
    // tiles the chooser begins with.
    const int before = chooser.findChildren<QMatrixSystemItem *>().size();
    shelltest::WhenShown<QProjectCopiesDlg> duplicate([](QProjectCopiesDlg *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnDuplicate")), Qt::LeftButton);
        // Copying leaves the dialog open for further copies, so it has to be closed here for the
        // chooser to go on and add the tile.
        dialog->close();
    });
    QTest::mouseClick(chooser.findChild<QPushButton *>(QStringLiteral("m_btnCopies")), Qt::LeftButton);
    QVERIFY(duplicate.seen());
    QCOMPARE(chooser.findChildren<QMatrixSystemItem *>().size(), before + 1);
}

namespace {

// SN7 as the registry holds it once it reported: rule 1 from 0x101 to
// 0x102, super node 6 key 0 with 0x101.
void hearMatrix()
{
    // The registry is reached through global functions and is emptied before each report, so that
    // a matrix from an earlier data row is not offered a second time; pullDialog expects exactly
    // one.
    MatrixManagerInitial();
    MatrixManagerclearMatrix();
    mtxtest::reportEverything(QStringLiteral("SN7"), "127.0.0.2", QStringLiteral("1:101>102"),
                              QStringLiteral("6/0: 101"));
}

} // namespace

// The matrix is offered with its address and a free name; a name in use is
// refused in its field and nothing is added.
void TestProjectFilesUi::pullDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("added");
    // A null name means that the field is left as the dialog filled it. It differs from the blank
    // row, which types two spaces and has to be refused.
    QTest::newRow("the name offered") << QString() << 2;
    QTest::newRow("a name of its own") << "现场" << 2;
    // The leading space is deliberate: the name is still taken for "project", which project 1 has,
    // so a space does not get round the check.
    QTest::newRow("the name of project 1") << " project" << -1;
    QTest::newRow("blank") << "  " << -1;
}

void TestProjectFilesUi::pullDialog()
{
    QFETCH(QString, name);
    QFETCH(int, added);
    hearMatrix();
    QProjectPullDlg dialog;
    auto *matrices = dialog.findChild<QComboBox *>(QStringLiteral("m_comMatrix"));
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("m_lineName"));
    auto *pull = dialog.findChild<QPushButton *>(QStringLiteral("m_btnPull"));
    QVERIFY(matrices && field && pull);
    QCOMPARE(matrices->count(), 1);
    QCOMPARE(matrices->currentText(), QStringLiteral("SN7  127.0.0.2"));
    QCOMPARE(field->text(), QStringLiteral("矩阵 SN7"));
    if (!name.isNull())
        field->setText(name);
    QTest::mouseClick(pull, Qt::LeftButton);
    QCOMPARE(dialog.addedId(), added);
    // The field is marked exactly when the name was refused.
    QCOMPARE(inputcheck::isMarked(field), added < 0);
    if (added > 0) {
        QCOMPARE(MatrixDbSystemGetName(unsigned(added)), name.isNull() ? QStringLiteral("矩阵 SN7") : name);
        // The new project has to be loaded before its keys are counted: project 1 also has one
        // content on this key, so without the reload the count would say nothing about what was
        // pulled.
        QCOMPARE(MatrixDbReload(unsigned(added)), 0);
        QCOMPARE(MatrixDbSuperDevKeyContentGetNum(0xFFFFFE06, 0), 1);
    } else {
        QCOMPARE(MatrixDbSystemGetNum(), 1);
    }
}

void TestProjectFilesUi::chooserAddsPulledTile()
{
    // Emptied before the chooser opens, so that the pull dialog starts with no matrix at all.
    MatrixManagerInitial();
    MatrixManagerclearMatrix();
    QMatrixSystemDlg chooser;
    const int before = chooser.findChildren<QMatrixSystemItem *>().size();
    // Nothing heard yet: nothing to read, and the dialog says why; the
    // matrix appears once it has reported.
    shelltest::WhenShown<QProjectPullDlg> pull([](QProjectPullDlg *dialog) {
        auto *button = dialog->findChild<QPushButton *>(QStringLiteral("m_btnPull"));
        // A check that fails in this handler leaves only the handler, not the test function; the
        // test is still recorded as failed.
        QVERIFY(!button->isEnabled());
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("m_labelHint"))->text().isEmpty());
        // The matrix reports while the dialog is open. The dialog has to notice this by itself, so
        // the next line waits up to five seconds for the button.
        hearMatrix();
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QTest::mouseClick(chooser.findChild<QPushButton *>(QStringLiteral("m_btnPull")), Qt::LeftButton);
    QVERIFY(pull.seen());
    // Unlike the dialog for copies, this one closes itself once the project is added.
    QVERIFY(!pull.leftOpen());
    QCOMPARE(chooser.findChildren<QMatrixSystemItem *>().size(), before + 1);
}

void TestProjectFilesUi::matrixRowWritesExportFile()
{
    MatrixManagerInitial();
    MatrixDbMatrixAdd(1, QStringLiteral("M1"), QStringLiteral("SN7"), 0x7F000002u);
    QMtxManagerDlg page;
    auto *table = page.findChild<QTableView *>(QStringLiteral("m_tableMtxList"));
    QVERIFY(table);
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->contextMenuPolicy(), Qt::CustomContextMenu);
    // The page stands alone here, without the program's main window. This one provides a status
    // line for the export's message, which is read back below through the table.
    QMainWindow main;
    main.setCentralWidget(new QStatusLineWidget);
    QVERIFY(MtxRowExport::exportRow(table, 0));
    // The digits in the file name are not known beforehand, so the file is looked up by its
    // beginning in the fixture's folder.
    const QStringList written
        = QDir(m_fixture.path(QString())).entryList({ QStringLiteral("SN7_Config_*") }, QDir::Files);
    QCOMPARE(written.size(), 1);
    // No blanks, an extension that says text, and the message names file and folder.
    QVERIFY2(QRegularExpression(QStringLiteral("^SN7_Config_\\d{8}-\\d{6}\\.txt$")).match(written.first()).hasMatch(),
             qPrintable(written.first()));
    QCOMPARE(statusline::current(table),
             QStringLiteral("矩阵 SN7 的配置已导出为 %1，在文件夹 %2 中")
                 .arg(written.first(), QDir::toNativeSeparators(QFileInfo(m_fixture.path(QString())).absolutePath())));
    // The table has one row, so row 5 does not exist and the export reports failure.
    QVERIFY(!MtxRowExport::exportRow(table, 5));
}

void TestProjectFilesUi::pdfInTheProgramsFont()
{
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    const QString pdf = m_fixture.path(QStringLiteral("sheets.pdf"));
    QVERIFY(files->exportPdf(pdf));
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The export itself has been checked by now; only the look into the PDF needs the two tools,
    // so without them the rest is skipped and not failed.
    if (pdffonts.isEmpty() || pdftotext.isEmpty())
        QSKIP("poppler-utils (see scripts/install-deps) is not installed");
    QProcess run;
    run.start(pdffonts, {pdf});
    QVERIFY(run.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(run.readAllStandardOutput()).contains(QStringLiteral("HarmonyOS")));
    // The dash makes pdftotext write to its standard output instead of to a file beside the PDF.
    // The same QProcess can be started again because its first run has finished.
    run.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("导演台")) && text.contains(QStringLiteral("呼叫前台"))
                 && text.contains(QStringLiteral("00000101 前台")),
             qPrintable(text));
}

// Laying out and printing many pages runs aside; cancelled, it leaves no
// file (and an earlier one as it was).
void TestProjectFilesUi::cancelledPdfLeavesNoFile()
{
    // Starts at 7 because init() already added super node 6. The 26 super nodes with 32 keys each
    // make 832 keys, enough pages for the progress dialog to appear and be cancelled.
    for (unsigned int super = 7; super <= 32; ++super) {
        MatrixDbSuperDevAdd(0xFFFFFE00 | super, QStringLiteral("台%1").arg(super), SUPER_DEVICE_TYPE_WIRED);
        for (unsigned int key = 0; key < 32; ++key)
            MatrixDbSuperDevKeyAdd(0xFFFFFE00 | super, key, QStringLiteral("键%1").arg(key));
    }
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    // An earlier file at the target path, which has to come through the cancelled export byte for
    // byte.
    const QString pdf = write(QStringLiteral("kept.pdf"), "earlier");
    bool dialogSeen = false;
    QTimer timer;
    // A short interval, so that the button is pressed soon after the dialog appears and before the
    // export can finish.
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(widget);
            if (progress && progress->isVisible() && progress->findChild<QPushButton *>()) {
                dialogSeen = true;
                QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
            }
        }
    });
    timer.start();
    QVERIFY(!files->exportPdf(pdf));
    timer.stop();
    QVERIFY(dialogSeen);
    QVERIFY2(statusline::current(files).contains(QStringLiteral("已取消")), qPrintable(statusline::current(files)));
    QFile kept(pdf);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("earlier"));
    // The pattern also finds a file whose name merely begins like the target, so a partly written
    // one left beside it would show up here.
    QCOMPARE(QDir(m_fixture.path(QString())).entryList({ QStringLiteral("kept*") }, QDir::Files),
             QStringList { QStringLiteral("kept.pdf") });
}

void TestProjectFilesUi::printPreviewOpens()
{
    MainWindow window;
    QProjectFilesMenu *files = menuOf(window);
    // Enough rules for a routing table of several pages.
    for (unsigned int rule = 1; rule <= 300; ++rule) {
        MatrixDbStaticRuleListAdd(rule);
        MatrixDbStaticRuleAddSrc(rule, 0x101);
        // Each rule leads from 0x101 to a target of its own: rule 1 to 0x101, rule 300 to 0x22C.
        // Most of these targets were never added as nodes.
        MatrixDbStaticRuleAddDst(rule, 0x100 + rule);
    }
    int previewPages = 0;
    shelltest::WhenShown<QPrintPreviewDialog> close([&previewPages](QPrintPreviewDialog *dialog) {
        // Read while the dialog is open, as it may be gone once the action returns. The count
        // stays 0 if the preview never appears.
        previewPages = dialog->findChild<QPrintPreviewWidget *>()->pageCount();
        dialog->reject();
    });
    files->menu()->findChild<QAction *>(QStringLiteral("m_actPrintPreview"))->trigger();
    QVERIFY(close.seen());
    // Null means that no override cursor is left, so a wait cursor set while the pages were laid
    // out has been taken back.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);

    // The preview has the pages the PDF file has.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        QSKIP("poppler-utils (see scripts/install-deps) is not installed");
    const QString pdf = m_fixture.path(QStringLiteral("sheets.pdf"));
    QVERIFY(files->exportPdf(pdf));
    QProcess info;
    info.start(pdfinfo, { pdf });
    QVERIFY(info.waitForFinished(30000));
    // Takes what follows "Pages:" and cuts it at the end of that line: "Pages:   5" and a line
    // break leave "   5", which is trimmed to 5 below.
    const QString pages = QString::fromUtf8(info.readAllStandardOutput())
                              .section(QStringLiteral("Pages:"), 1)
                              .section(QLatin1Char('\n'), 0, 0);
    // With a single page the comparison below would hold even if the preview showed only the first
    // one.
    QVERIFY(pages.trimmed().toInt() > 1);
    QCOMPARE(previewPages, pages.trimmed().toInt());
}

// Provides main() with a QApplication and runs the test functions. The class has Q_OBJECT and is
// declared in a .cpp file, so the moc output has to be included below it.
QTEST_MAIN(TestProjectFilesUi)
#include "tst_projectfilesui.moc"
