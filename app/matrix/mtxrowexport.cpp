/*
 * Adds a right-click menu to a matrix table and exports the configuration of the row under the
 * pointer, taking the serial from the user data of the row's first cell.
 */
#include "mtxrowexport.h"

#include "halvex.h"
#include "statusline.h"

#include <QMenu>
#include <QTableWidget>

namespace MtxRowExport {

void install(QTableWidget *table)
{
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, table, [table](const QPoint &at) {
        // The position is in viewport coordinates, as rowAt() expects; below the last row it gives
        // -1 and no menu opens.
        const int row = table->rowAt(at.y());
        if (row < 0)
            return;
        QMenu menu(table);
        QAction *exportAction = menu.addAction(QStringLiteral("导出配置文件"));
        exportAction->setObjectName(QStringLiteral("m_actExportCfg"));
        // exec() returns null when the menu is dismissed, which never equals exportAction.
        if (menu.exec(table->viewport()->mapToGlobal(at)) == exportAction)
            exportRow(table, row);
    });
}

bool exportRow(QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table->item(row, 0);
    const QString serial = item ? item->data(Qt::UserRole).toString() : QString();
    if (serial.isEmpty())
        return false;
    MatrixExportCfgGenericFile(serial);
    statusline::post(table, QStringLiteral("矩阵 %1 的配置已导出到项目文件所在的文件夹").arg(serial),
                     statusline::Kind::Success);
    return true;
}

} // namespace MtxRowExport
