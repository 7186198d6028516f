/*
 * Provides the title bar's file menu: switching projects, exporting and importing, printing, the
 * event log and the language. Most entries lead to a choose method that asks for a path and hands
 * it to a worker method such as exportProject, which takes the path as given and reports on the
 * status line. Long jobs go through backgroundwork::run; their lambdas write to locals that are
 * read once run has returned. The methods work on the project in m_projectId, and switching
 * projects or having imported nodes is passed on as a signal.
 */
#include "qprojectfilesmenu.h"

#include "backgroundwork.h"
#include "halvex.h"
#include "language.h"
#include "qeventlogdlg.h"
#include "qnodecsvimportdlg.h"
#include "qprojectcopiesdlg.h"
#include "statusline.h"
#include "storedrecords.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopedPointer>
#include <QTextDocument>

#include <memory>

QProjectFilesMenu::QProjectFilesMenu(QWidget *parent)
    : QPushButton(tr("文件"), parent)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("m_btnFiles"));
    m_menu->setObjectName(QStringLiteral("m_menuFiles"));
    // Its own sheet: otherwise the menu takes on the title bar's dark picture.
    m_menu->setStyleSheet(QStringLiteral("QMenu { background: white; color: black; border: 1px solid #9fb3cf; }"
                                         "QMenu::item { padding: 5px 28px 5px 16px; background: transparent; }"
                                         "QMenu::item:selected { background: #dde6f3; }"
                                         "QMenu::separator { height: 1px; background: #c8d3e3; margin: 3px 6px; }"));
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; padding: 0 12px; }"
                                 "QPushButton::menu-indicator { image: none; }"));
    QAction *switchProject = m_menu->addAction(tr("切换项目…"));
    switchProject->setObjectName(QStringLiteral("m_actSwitchProject"));
    switchProject->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_O));
    // Held by the button as well, so that the shortcut works while the menu is closed.
    QWidget::addAction(switchProject);
    // Connected signal to signal: the menu does not switch anything itself, the receiver does.
    connect(switchProject, &QAction::triggered, this, &QProjectFilesMenu::switchProjectRequested);
    m_menu->addSeparator();
    addAction(tr("导出项目…"), "m_actExportProject", &QProjectFilesMenu::chooseExport);
    addAction(tr("导入项目…"), "m_actImportProject", &QProjectFilesMenu::chooseImport);
    addAction(tr("导入普通节点（CSV）…"), "m_actImportNodes", &QProjectFilesMenu::chooseNodes);
    m_menu->addSeparator();
    addAction(tr("打印预览…"), "m_actPrintPreview", &QProjectFilesMenu::preview);
    addAction(tr("导出 PDF…"), "m_actExportPdf", &QProjectFilesMenu::choosePdf);
    m_menu->addSeparator();
    addAction(tr("事件日志…"), "m_actEventLog", &QProjectFilesMenu::openEventLog);
    m_menu->addSeparator();
    addLanguageMenu();
    setMenu(m_menu);
    // Ctrl+P prints, as everywhere: the sheets go to the preview, which has
    // the printer's dialog.
    if (auto *print = m_menu->findChild<QAction *>(QStringLiteral("m_actPrintPreview"))) {
        // The action is looked up by the object name that addAction gave it, since addAction
        // returns nothing. Renaming it there would silently drop the shortcut.
        print->setShortcut(QKeySequence::Print);
        QWidget::addAction(print);
    }
}

// Each language is named in itself, and the menu and the answer in both, so
// that a user who cannot read the current one still finds their own.
void QProjectFilesMenu::addLanguageMenu()
{
    QMenu *languages = m_menu->addMenu(tr("语言 / Language"));
    languages->setObjectName(QStringLiteral("m_menuLanguage"));
    languages->menuAction()->setObjectName(QStringLiteral("m_actLanguage"));
    // The group is exclusive, so checking one language unchecks the other.
    auto *group = new QActionGroup(languages);
    // The check mark follows the stored choice, not the language now in use; the two differ
    // between a change and the next start.
    const language::Language chosen = language::chosen();
    const auto add = [&](const QString &name, const char *objectName, language::Language value) {
        QAction *action = languages->addAction(name);
        action->setObjectName(QLatin1String(objectName));
        action->setCheckable(true);
        action->setChecked(value == chosen);
        group->addAction(action);
        // The value is captured by copy because the action outlives this method's locals.
        connect(action, &QAction::triggered, this, [this, value] { chooseLanguage(value); });
    };
    add(QStringLiteral("中文"), "m_actLanguageChinese", language::Language::Chinese);
    add(QStringLiteral("English"), "m_actLanguageEnglish", language::Language::English);
}

void QProjectFilesMenu::chooseLanguage(language::Language value)
{
    // Stored first, since the messages below promise something about the next start that holds
    // only if the choice was saved.
    if (!language::store(value)) {
        statusline::post(this, tr("无法保存语言设置"), statusline::Kind::Error);
        return;
    }
    // Choosing the language already in use needs no restart. For example, running in Chinese, a
    // change to English announces the next start, and a change back to Chinese only confirms the
    // setting.
    if (value == language::current()) {
        statusline::post(this, tr("语言已设定"), statusline::Kind::Success);
        return;
    }
    statusline::post(this,
                     value == language::Language::English
                         ? QStringLiteral("下次启动时界面将使用英文 / English from the next start")
                         : QStringLiteral("下次启动时界面将使用中文 / Chinese from the next start"),
                     statusline::Kind::Success);
}

// Hides QWidget::addAction inside this class, which is why the constructor calls that one by its
// qualified name to register shortcuts.
void QProjectFilesMenu::addAction(const QString &text, const char *objectName, void (QProjectFilesMenu::*slot)())
{
    QAction *action = m_menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    connect(action, &QAction::triggered, this, slot);
}

QString QProjectFilesMenu::projectName() const
{
    return MatrixDbSystemGetName(m_projectId);
}

bool QProjectFilesMenu::exportProject(const QString &path)
{
    QString error;
    int result = 0;
    // Read before the job starts and handed to it, so the job does not have to look the name up.
    const QString name = projectName();
    backgroundwork::run(this, tr("正在导出项目……"), [&](const backgroundwork::Cancelled &cancelled) {
        result = MatrixDbProjectExportNamed(m_projectId, name, path, &error, cancelled);
    });
    // A cancelled export is told apart from a failed one: it is a warning and has no error text to
    // show.
    if (result == -6) {
        statusline::post(this, tr("已取消导出，%1 未写入").arg(path), statusline::Kind::Warning);
        return false;
    }
    if (result != 0) {
        statusline::post(this, tr("导出失败：%1").arg(error), statusline::Kind::Error);
        return false;
    }
    statusline::post(this, tr("项目已导出到 %1").arg(path), statusline::Kind::Success);
    return true;
}

// Returns the new project's id, or -1 for both a cancelled and a failed import. The new project is
// not opened; the message tells the user where to find it.
int QProjectFilesMenu::importProject(const QString &path)
{
    QString error;
    // A large document takes seconds to read and build: that runs aside, and
    // only the listing of the finished project happens here.
    const std::unique_ptr<MatrixDbPreparedProject, void (*)(MatrixDbPreparedProject *)> prepared(
        MatrixDbPreparedMalloc(), MatrixDbPreparedFree);
    int result = 0;
    // A copy for the job, so the snapshot is of the project that was open when the import began.
    const unsigned int openProject = m_projectId;
    backgroundwork::run(this, tr("正在导入项目……"), [&](const backgroundwork::Cancelled &cancelled) {
        // An import never changes the open project, but a snapshot before each
        // one leaves a point to go back to; for a large project it takes
        // seconds too, and needs no store connection.
        MatrixDbBackupCreateIfChanged(openProject);
        result = MatrixDbProjectImportPrepare(path, QString(), prepared.get(), &error, cancelled);
    });
    if (result == -6) {
        statusline::post(this, tr("已取消导入，未添加项目"), statusline::Kind::Warning);
        return -1;
    }
    // Installing can fail as well, so its result and a failed preparation's code share one test:
    // any id of 0 or less is a failure, with the text in error.
    const int id = result == 0 ? MatrixDbPreparedInstall(prepared.get(), 0, &error) : result;
    if (id <= 0) {
        statusline::post(this, tr("导入失败：%1").arg(error), statusline::Kind::Error);
        return -1;
    }
    statusline::post(this,
                     tr("已导入为项目 %1“%2”，可在项目选择中打开").arg(id).arg(MatrixDbSystemGetName(unsigned(id))),
                     statusline::Kind::Success);
    return id;
}

int QProjectFilesMenu::importNodes(const QString &csvPath)
{
    QNodeCsvImportDlg dialog(m_projectId, csvPath, window());
    dialog.exec();
    // Negative means the dialog was left without an import. Any other count, even 0, is reported
    // and emits nodesImported.
    if (dialog.imported() < 0)
        return -1;
    statusline::post(this, tr("已导入 %1 个普通节点").arg(dialog.imported()), statusline::Kind::Success);
    emit nodesImported();
    return dialog.imported();
}

bool QProjectFilesMenu::exportPdf(const QString &path)
{
    QString error;
    // The sheets are read from the project here; laying out and printing a
    // large site's hundreds of pages runs aside.
    const ProjectReport::Content content = ProjectReport::read(projectName(), ProjectReport::AllSheets, matrixStates());
    bool written = false;
    const bool finished
        = backgroundwork::run(this, tr("正在写 PDF……"), [&](const backgroundwork::Cancelled &cancelled) {
              written = ProjectReport::printPdf(content, path, &error, cancelled);
          });
    // Both flags are needed: a cancel that comes too late to stop the file being written still
    // counts as success, and a job that ran to its end without writing is a failure with its error
    // text.
    if (!written && !finished) {
        statusline::post(this, tr("已取消，%1 未写入").arg(path), statusline::Kind::Warning);
        return false;
    }
    if (!written) {
        statusline::post(this, tr("导出 PDF 失败：%1").arg(error), statusline::Kind::Error);
        return false;
    }
    statusline::post(this, tr("PDF 已写到 %1").arg(path), statusline::Kind::Success);
    return true;
}

// Builds the report's text for each stored matrix, keyed by serial number. Those not in the heard
// list are put down as offline and are not compared further.
ProjectReport::MatrixStates QProjectFilesMenu::matrixStates()
{
    ProjectReport::MatrixStates states;
    // Taken once before the loop, so that every matrix is judged against the same list.
    const QStringList heard = MatrixManagergetMatrixs();
    MatrixManagerDiffLoadProject();
    const auto agreement = [](bool agrees) { return agrees ? tr("一致") : tr("不同"); };
    StoredRecords::forEachStored(
        MatrixDbMatrixGetNum(), MatrixDbMatrixGetInfoMalloc, MatrixDbMatrixGetInfo, MatrixDbMatrixGetInfoFree,
        [&](const MATRIX_DB_INFO &matrix) {
            const QString serial = *matrix.serial;
            if (!heard.contains(serial)) {
                states.insert(serial, tr("离线"));
                return;
            }
            // Zeroed first, so a summary that is not filled in reads as differing rather than as
            // chance values.
            MATRIX_DIFF_SUMMARY summary = {};
            MatrixManagerDiffGetSummary(serial, &summary);
            // With a matching address, rulesAgree 1 and supersAgree 0 the text reads
            // "在线；地址一致；静态规则一致；超级节点不同".
            states.insert(serial,
                          tr("在线；地址%1；静态规则%2；超级节点%3")
                              .arg(agreement(MatrixManagerGetSrcIP(serial) == matrix.ip),
                                   agreement(summary.rulesAgree != 0), agreement(summary.supersAgree != 0)));
        });
    return states;
}

void QProjectFilesMenu::chooseExport()
{
    // The project's name is offered as the file name. A dismissed file dialog returns an empty
    // path, and then nothing is done; the other choose methods work the same way.
    const QString path = QFileDialog::getSaveFileName(window(), tr("导出项目"), projectName() + QStringLiteral(".json"),
                                                      tr("项目文件 (*.json)"));
    if (!path.isEmpty())
        exportProject(path);
}

void QProjectFilesMenu::chooseImport()
{
    const QString path = QFileDialog::getOpenFileName(window(), tr("导入项目"), QString(), tr("项目文件 (*.json)"));
    if (!path.isEmpty())
        importProject(path);
}

void QProjectFilesMenu::chooseNodes()
{
    const QString path
        = QFileDialog::getOpenFileName(window(), tr("导入普通节点"), QString(), tr("CSV 文件 (*.csv *.txt)"));
    if (!path.isEmpty())
        importNodes(path);
}

void QProjectFilesMenu::choosePdf()
{
    const QString path = QFileDialog::getSaveFileName(window(), tr("导出 PDF"), projectName() + QStringLiteral(".pdf"),
                                                      tr("PDF 文件 (*.pdf)"));
    if (!path.isEmpty())
        exportPdf(path);
}

void QProjectFilesMenu::preview()
{
    // Declared before the dialog, which uses the printer without owning it, so the printer is
    // destroyed after it.
    QPrinter printer(QPrinter::HighResolution);
    ProjectReport::setUpPage(&printer);
    QPrintPreviewDialog dialog(&printer, window());
    dialog.setObjectName(QStringLiteral("m_dlgPrintPreview"));
    // Laying out a large site's sheets takes seconds, before the dialog shows
    // and again for each change of page set-up: the cursor says it is busy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    statusline::post(this, tr("正在排版打印预览……"));
    // Laid out once and reused for each repaint, so the preview keeps showing the project and
    // matrix states as they were when it was opened.
    const QScopedPointer<QTextDocument> sheets(
        ProjectReport::document(projectName(), ProjectReport::AllSheets, matrixStates()));
    bool first = true;
    // Override cursors stack, so each set needs one restore. The first paint uses up the cursor
    // set above; each later paint sets and restores its own. The locals captured by reference stay
    // valid because exec does not return until the dialog closes.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&sheets, &first](QPrinter *target) {
        if (!first)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        first = false;
        sheets->print(target);
        QApplication::restoreOverrideCursor();
    });
    dialog.exec();
    // If the dialog closed without painting, the cursor set before it is still on the stack and
    // would stay on for the whole application.
    if (first)
        QApplication::restoreOverrideCursor();
    statusline::post(this, QString());
}

void QProjectFilesMenu::openEventLog()
{
    // Project ids end at QMatrixSystemDlg::MaxSystemId, 3000, so the conversion to int loses
    // nothing.
    QEventLogDlg::openAt(window(), int(m_projectId), 0, QString());
}
