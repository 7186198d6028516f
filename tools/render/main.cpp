// corvane-render [--lang zh|en] <outdir>
//
// Builds a small sample project in a temporary directory and grabs each of
// the program's windows, in each menu state, into <outdir>/*.png. It runs on
// the offscreen platform unless another is asked for, and leaves the device
// link closed: the windows need the store and the registry only.

#include "appfonts.h"
#include "domain/constants.h"
#include "filewindows.h"
#include "halvex.h"
#include "language.h"
#include "mainwindow.h"
#include "meters.h"
#include "mtxdownloadwatch.h"
#include "pictures.h"
#include "qaboutdlg.h"
#include "qeventlogdlg.h"
#include "qmatrixsystemadddlg.h"
#include "qmatrixsystemdlg.h"
#include "qmtxcfgdlg.h"
#include "qmtxdiffdlg.h"
#include "qmtxmanagerregisterdlg.h"
#include "qmtxnewwidget.h"
#include "qzonemanagerdlg.h"
#include "save.h"
#include "statusline.h"
#include "store/datadir.h"
#include "store/schema.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Writes the bare MatrixMs.db the store will find later: one file holding just the project list
// table. It opens its own named connection, apart from the store's, and a failed open or create
// comes back as false, on which main exits with 1.
bool createProjectList(const QString &dir)
{
    bool ok = false;
    {
        // The inner block ends the life of db before removeDatabase() is called; Qt warns about a
        // connection still in use, and leaves its queries unusable, if a handle outlives the
        // removal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("render_list"));
        db.setDatabaseName(QDir(dir).filePath(QStringLiteral("MatrixMs.db")));
        // exec() is tried only on an open database. The QSqlQuery is a temporary, gone at the end
        // of this statement and so before close().
        ok = db.open() && QSqlQuery(db).exec(QLatin1String(halvex::store::schema::projectListTable));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("render_list"));
    return ok;
}

// Fills the project list and then project 1, on which the later pictures build: renderDetails and
// fillRouting give members to rule 1 and to the keys of super node 6 created here.
void fillSampleProject()
{
    const char *projects[] = { "一号楼广播系统", "二号楼", "地下车库", "Test lab", "东区 A", "东区 B", "备用" };
    // Ids run from 1 to 7 in array order, and the next free one, 8, is what renderProjectWindows
    // hands to the add dialog.
    unsigned int id = 1;
    for (const char *name : projects)
        MatrixDbSystemAdd(id++, QString::fromUtf8(name));
    // The calls below name no project, so project 1 is loaded before they run.
    MatrixDbReload(1);
    const unsigned int super6 = halvex::domain::superNodeId(6), super7 = halvex::domain::superNodeId(7);
    MatrixDbSuperDevAdd(super6, QString::fromUtf8("值班台"), SUPER_DEVICE_TYPE_WIRED);
    MatrixDbSuperDevAdd(super7, QString::fromUtf8("移动台"), SUPER_DEVICE_TYPE_WIRELESS);
    // Keys count from 0 within their super node, so both super nodes can have a key 0.
    MatrixDbSuperDevKeyAdd(super6, 0, QString::fromUtf8("全呼"));
    MatrixDbSuperDevKeyAdd(super6, 1, QString::fromUtf8("一层"));
    MatrixDbSuperDevKeyAdd(super7, 0, QString::fromUtf8("呼叫值班台"));
    MatrixDbSetAdd(1, QString::fromUtf8("所有终端"));
    MatrixDbSetAdd(2, QString::fromUtf8("二层"));
    MatrixDbStaticRuleListAdd(1);
    MatrixDbStaticRuleListAdd(4);
}

// Shows the chooser with the seven sample projects, then the add dialog with a name already typed
// in.
bool renderProjectWindows(const QString &out)
{
    bool ok = true;
    {
        QMatrixSystemDlg chooser;
        // show() returns at once and leaves the event handling to save(); exec() would wait for a
        // user who is not there.
        chooser.show();
        // save() stands left of && so that it still runs after an earlier failure: one unwritable
        // picture costs no other, yet ok stays false.
        ok = save(&chooser, out, QStringLiteral("project-dialog")) && ok;
    }
    QMatrixSystemAddDlg adder(8);
    adder.show();
    adder.findChild<QLineEdit *>(QStringLiteral("m_lineName"))->setText(QString::fromUtf8("新项目"));
    return save(&adder, out, QStringLiteral("project-add-dialog")) && ok;
}

// Pictures the window as it opens, then after a click on each menu button, then one and two levels
// down in the tree under the super nodes.
bool renderMainWindow(const QString &out)
{
    MainWindow window;
    window.setProjectId(1);
    window.show();
    bool ok = save(&window, out, QStringLiteral("main-window"));
    // The menu buttons share one object name, so they are told apart by their position in this
    // list, which is used as a MainWindow::MenuEntry. The top-level items of the tree are indexed
    // by the same values.
    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>(QStringLiteral("m_btn"));
    for (int i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->click();
        ok = save(&window, out, QStringLiteral("main-window-menu%1").arg(i)) && ok;
    }
    // The second-level pages, opened from the tree as a user would.
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    buttons.value(MainWindow::MenuSuperNode)->click();
    // child(0) is null when there is no super node in the tree; the two pictures below are then
    // skipped without turning ok to false.
    QTreeWidgetItem *superItem = tree->topLevelItem(MainWindow::MenuSuperNode)->child(0);
    if (superItem) {
        superItem->setExpanded(true);
        // setExpanded() alone opens no page. The signal is emitted by hand in place of a mouse
        // click, and the connected slots do the rest.
        emit tree->itemClicked(superItem, 0);
        ok = save(&window, out, QStringLiteral("main-window-keys")) && ok;
        if (superItem->child(0)) {
            emit tree->itemClicked(superItem->child(0), 0);
            ok = save(&window, out, QStringLiteral("main-window-key-content")) && ok;
        }
    }
    return ok;
}

// The pages' own dialogs and tiles, for a matrix the registry has not heard.
bool renderPageWindows(const QString &out)
{
    // No call in this program registers this serial, so the tile and both dialogs show a matrix
    // the project does not know.
    const QString serial = QStringLiteral("CV0000000001");
    QMtxNewWidget tile(serial);
    tile.show();
    bool ok = save(&tile, out, QStringLiteral("matrix-new-tile"));
    QMtxManagerRegisterDlg registration(serial);
    registration.show();
    ok = save(&registration, out, QStringLiteral("matrix-register-dialog")) && ok;
    QMtxCfgDlg settings(serial);
    settings.show();
    ok = save(&settings, out, QStringLiteral("matrix-settings-dialog")) && ok;
    QZoneManagerAddDlg zone;
    zone.show();
    ok = save(&zone, out, QStringLiteral("zone-add-dialog")) && ok;
    QAboutDlg about;
    about.show();
    return save(&about, out, QStringLiteral("about-dialog")) && ok;
}

// The details of a registered matrix that has heard another configuration:
// one rule lost a destination, another exists only on the matrix, and a key
// holds a member the project does not give it.
bool renderDetails(const QString &out)
{
    // Project and matrix are filled side by side. Rule 1 is 0x101 to 0x105 and 0x106 in the
    // project but reaches only 0x106 on the matrix; rule 2, 0x106 to 0x101, is reported by the
    // matrix alone; key 0 holds 0x101 in both and 0x105 on the matrix only.
    const QString serial = QStringLiteral("CV0000000002");
    MatrixDbProxyAdd(1, QString::fromUtf8("一区"));
    // A node id has its zone in the high byte and its number in the low one: zone 1, node 5 is
    // 0x105.
    MatrixDbCommDevAdd(0x101, QString::fromUtf8("一区节点1"));
    MatrixDbCommDevAdd(0x105, QString::fromUtf8("一区节点5"));
    MatrixDbCommDevAdd(0x106, QString::fromUtf8("一区节点6"));
    MatrixDbStaticRuleAddSrc(1, 0x101);
    MatrixDbStaticRuleAddDst(1, 0x105);
    MatrixDbStaticRuleAddDst(1, 0x106);
    const unsigned int super6 = halvex::domain::superNodeId(6);
    MatrixDbSuperDevKeyContentAdd(super6, 0, 0x101, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbMatrixAdd(2, QString::fromUtf8("二号机房"), serial, 0x0A000002u);

    // The reports that follow find the matrix by its serial, so it is added first; likewise each
    // rule, super node and key comes before its members.
    MatrixManageraddMatrix(serial);
    MATRIX_BASE_CFG cfg = {};
    cfg.ipAddress = 0x0200000Au; // 10.0.0.2 as inet_addr gives it
    MatrixManagerReportBaseCfg(serial, &cfg);
    MatrixManagersetBaseInfoGetFlag(serial);
    MatrixManageraddRule(serial, 1);
    MatrixManageraddSrcNode(serial, 1, 0x101);
    MatrixManageraddDstNode(serial, 1, 0x106);
    MatrixManageraddRule(serial, 2);
    MatrixManageraddSrcNode(serial, 2, 0x106);
    MatrixManageraddDstNode(serial, 2, 0x101);
    MatrixManageraddSuper(serial, int(super6));
    MatrixManageraddKey(serial, int(super6), 0);
    MatrixManageraddNode(serial, int(super6), 0, 0x101);
    MatrixManageraddNode(serial, int(super6), 0, 0x105);

    // Comes after the last project edit above, so that the project side of the comparison includes
    // the members just added.
    MatrixManagerDiffLoadProject();
    QMtxDiffDlg details(serial);
    details.show();
    return save(&details, out, QStringLiteral("matrix-details-dialog"));
}

// The event log after an evening on site: matrices coming and going, a
// conflict, downloads confirmed and not, messages the program showed; and
// the main window's message line over the matrix page, whose click opens it.
bool renderEventLog(const QString &out)
{
    // The texts go into the log as written, without tr(), so they stay Chinese under --lang en;
    // the message line further down is translated.
    const struct {
        const char *serial;
        MatrixEventKind kind;
        const char *text;
    } events[] = {
        { "", MATRIX_EVENT_PROJECT_IMPORTED, "项目由文件 D:\\现场\\一号楼.json 导入" },
        { "CV0000000001", MATRIX_EVENT_ONLINE, "矩阵 CV0000000001 上线（10.0.0.1）" },
        { "CV0000000002", MATRIX_EVENT_ONLINE, "矩阵 CV0000000002 上线（10.0.0.2）" },
        { "CV0000000002", MATRIX_EVENT_CONFLICT,
          "矩阵 CV0000000002 同时出现在 10.0.0.2 与 10.0.0.9 上（冲突），暂停向它下载" },
        { "CV0000000001", MATRIX_EVENT_DOWNLOAD_SENT, "已向矩阵 CV0000000001（10.0.0.1）发送静态规则，等待矩阵确认……" },
        { "CV0000000001", MATRIX_EVENT_DOWNLOAD_CONFIRMED, "矩阵 CV0000000001 已确认静态规则" },
        { "CV0000000002", MATRIX_EVENT_DOWNLOAD_REFUSED,
          "未向矩阵 CV0000000002 发送超级节点配置：该序列号同时出现在两个地址上（10.0.0.2 与 10.0.0.9，冲突）" },
        { "CV0000000003", MATRIX_EVENT_ADDRESS_CHANGED, "矩阵 CV0000000003 报告的地址由 10.0.0.3 改为 10.0.0.13" },
        { "CV0000000001", MATRIX_EVENT_DOWNLOAD_NOT_CONFIRMED, "矩阵 CV0000000001 未在 10 秒内确认超级节点配置" },
        { "", MATRIX_EVENT_CSV_IMPORTED, "从 D:\\现场\\终端.csv 导入了 48 个普通节点，2 行有误未导入" },
        { "CV0000000003", MATRIX_EVENT_OFFLINE, "矩阵 CV0000000003 下线：10 秒未收到它的报告" },
        { "", MATRIX_EVENT_MESSAGE, "已注册矩阵 CV0000000004“三号机房”，地址 10.0.0.4" },
    };
    for (const auto &event : events)
        MatrixDbEventAppend(1, QString::fromUtf8(event.serial), event.kind, QString::fromUtf8(event.text));
    // Flushed before the dialog is built, so that the log it shows has all twelve events.
    MatrixDbEventFlush(-1);
    QEventLogDlg log(1);
    log.show();
    bool ok = save(&log, out, QStringLiteral("event-log-dialog"));
    // Four of the twelve events carry this serial: online, download sent, confirmed and not
    // confirmed.
    log.setFilter(QStringLiteral("CV0000000001"), 0);
    ok = save(&log, out, QStringLiteral("event-log-dialog-one-matrix")) && ok;

    MainWindow window;
    window.setProjectId(1);
    window.resize(1366, 768);
    window.show();
    window.findChildren<QPushButton *>(QStringLiteral("m_btn")).value(MainWindow::MenuMatrix)->click();
    // The line the page posts, in the interface language as the page words it.
    const QString confirmed
        = MtxDownloadWatch::tr("矩阵 %1 已确认%2")
              .arg(QStringLiteral("CV0000000001"), MtxDownloadWatch::partText(MtxDownloadWatch::Part::StaticRules));
    // Posted once the matrix page is open, with the event kind and serial that belong to the
    // message.
    statusline::post(&window, confirmed, statusline::Kind::Success,
                     { MATRIX_EVENT_DOWNLOAD_CONFIRMED, QStringLiteral("CV0000000001") });
    ok = save(&window, out, QStringLiteral("main-window-matrix-page-1366")) && ok;
    // Sample projects start at 1, so 0 leaves the message line with none of them.
    statusline::setProject(0);
    return ok;
}

} // namespace

bool save(QWidget *widget, const QString &dir, const QString &name)
{
    // show(), click() and setText() leave layout and paint work queued; grabbing before it is
    // handled could picture the previous state.
    QApplication::processEvents();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    // The .png suffix selects the image format. An existing file of that name is replaced, but a
    // missing directory is not created: main does that once with mkpath().
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

int main(int argc, char *argv[])
{
    // Must precede QApplication, whose constructor loads the platform plugin. A value already in
    // the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Read from app rather than argv, after Qt has taken out the options it handles itself, such
    // as -platform.
    QStringList args = app.arguments();
    language::Language chosen = language::Language::Chinese;
    // With "--lang en out" there are four arguments; erasing positions 1 and 2 leaves the program
    // and out, which passes the size check below. An unknown code erases nothing, so the count
    // stays four and the usage text follows.
    if (args.size() == 4 && args.at(1) == QLatin1String("--lang") && language::fromCode(args.at(2), &chosen))
        args.erase(args.begin() + 1, args.begin() + 3);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: corvane-render [--lang zh|en] <outdir>\n");
        return 2;
    }
    const QString out = args.at(1);
    // Deletes the directory and the sample databases when main returns, so it has to outlive every
    // window.
    QTemporaryDir data;
    if (!QDir().mkpath(out) || !data.isValid() || !createProjectList(data.path()))
        return 1;
    // The directory is set before the store starts, so that it opens the temporary MatrixMs.db and
    // not the user's own data.
    halvex::store::useDataDirectory(data.path());
    MatrixDbInitial();
    MatrixManagerInitial();
    registerApplicationFonts();
    // Installed before the first window is built, since widgets take their texts as they are
    // constructed.
    language::install(&app, chosen);

    // The steps share one project and add to it, so their order shows in the pictures: moving
    // renderMainWindow after renderPictures, for one, would put more keys into its tree.
    fillSampleProject();
    bool ok = renderProjectWindows(out);
    ok = renderMainWindow(out) && ok;
    ok = renderPageWindows(out) && ok;
    ok = renderDetails(out) && ok;
    ok = renderPictures(out) && ok;
    ok = renderFileWindows(out) && ok;
    ok = renderMeters(out) && ok;
    ok = renderEventLog(out) && ok;
    return ok ? 0 : 1;
}
