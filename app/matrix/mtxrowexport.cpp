/*
 * Gives a table a right-click menu that writes the configuration file of the matrix under the
 * pointer. The handler turns the click into a row and hands it to exportRow, which takes the
 * serial from the row's first cell, has the file written and posts the outcome, good or bad, to
 * the status line.
 */
#include "mtxrowexport.h"

#include "halvex.h"
#include "statusline.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace MtxRowExport {

void install(QAbstractItemView *table)
{
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The table is also the connection's context object, so the lambda and the bare pointer it
    // holds go when the table does.
    QObject::connect(table, &QWidget::customContextMenuRequested, table, [table](const QPoint &at) {
        const int row = table->indexAt(at).row();
        if (row < 0)
            return;
        QMenu menu(table);
        QAction *exportAction = menu.addAction(QCoreApplication::translate("MtxRowExport", "导出配置文件"));
        exportAction->setObjectName(QStringLiteral("m_actExportCfg"));
        // The click comes in viewport coordinates, so the viewport maps it. A dismissed menu
        // returns null, which matches no action.
        if (menu.exec(table->viewport()->mapToGlobal(at)) == exportAction)
            exportRow(table, row);
    });
}

bool exportRow(QAbstractItemView *table, int row)
{
    const QAbstractItemModel *model = table->model();
    // A missing model or an invalid index ends in an empty serial, and nothing is posted for that.
    const QString serial = model ? model->index(row, 0).data(Qt::UserRole).toString() : QString();
    if (serial.isEmpty())
        return false;
    const QString path = MatrixExportCfgWriteFile(serial);
    if (path.isEmpty()) {
        statusline::post(table,
                         QCoreApplication::translate("MtxRowExport", "矩阵 %1 的配置未能导出：文件夹 %2 无法写入")
                             .arg(serial, QDir::toNativeSeparators(MatrixDbDataDirectory())),
                         statusline::Kind::Error);
        return false;
    }
    const QFileInfo file(path);
    statusline::post(table,
                     QCoreApplication::translate("MtxRowExport", "矩阵 %1 的配置已导出为 %2，在文件夹 %3 中")
                         .arg(serial, file.fileName(), QDir::toNativeSeparators(file.absolutePath())),
                     statusline::Kind::Success);
    return true;
}

} // namespace MtxRowExport
