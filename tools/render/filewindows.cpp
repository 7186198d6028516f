/*
 * Grabs the windows behind the file actions as PNG pictures. It writes a small CSV file into the
 * data directory for the import preview to read, and makes a backup of project 1 before the copies
 * dialog is built. The data directory must therefore be set and project 1 loaded before
 * renderFileWindows() is called.
 */
#include "filewindows.h"

#include "halvex.h"
#include "mainwindow.h"
#include "qnodecsvimportdlg.h"
#include "qprojectcopiesdlg.h"
#include "qprojectfilesmenu.h"
#include "store/datadir.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

bool saveGrab(QWidget *widget, const QString &out, const QString &name)
{
    widget->show();
    const bool ok = widget->grab().save(QDir(out).filePath(name + QStringLiteral(".png")));
    if (!ok)
        qWarning("could not write %s", qPrintable(name));
    return ok;
}

// The main window with its file menu open: the menu is a window of its own,
// so it is painted onto the window's picture below its button.
bool renderMenu(const QString &out)
{
    MainWindow window;
    window.setProjectId(1);
    window.resize(1280, 800);
    window.show();
    auto *button = window.findChild<QProjectFilesMenu *>(QStringLiteral("m_btnFiles"));
    if (!button)
        return false;
    QMenu *menu = button->menu();
    menu->ensurePolished();
    // The menu gets its final size before it is shown and grabbed.
    menu->adjustSize();
    menu->show();
    QPixmap picture = window.grab();
    const QPoint below = button->mapTo(&window, QPoint(0, button->height()));
    QPainter painter(&picture);
    painter.drawPixmap(below, menu->grab());
    // Painting has to end before the pixmap is saved.
    painter.end();
    menu->hide();
    return picture.save(QDir(out).filePath(QStringLiteral("main-window-file-menu.png")));
}

} // namespace

bool renderFileWindows(const QString &out)
{
    const QString csv = halvex::store::dataFilePath(QStringLiteral("nodes.csv"));
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The rows differ on purpose: one names area 9 instead of 1, and the last has an empty name.
    file.write("区域,组号,名字\n1,20,舞台左\n1,21,舞台右\n1,40,乐池\n9,1,控制室\n1,22,\n");
    // Closing flushes the rows to disk before the dialog is given the path.
    file.close();

    bool ok = renderMenu(out);
    QNodeCsvImportDlg preview(1, csv);
    // The call stands left of && so that a failed earlier picture doesn't skip this one.
    ok = saveGrab(&preview, out, QStringLiteral("csv-import-dialog")) && ok;
    MatrixDbBackupCreate(1);
    QProjectCopiesDlg copies;
    ok = saveGrab(&copies, out, QStringLiteral("project-copies-dialog")) && ok;
    return ok;
}
