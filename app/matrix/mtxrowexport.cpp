#include "mtxrowexport.h"

#include "halvex.h"
#include "statusline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTableWidget>

namespace MtxRowExport {

void install(QTableWidget *table)
{
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, table, [table](const QPoint &at) {
        const int row = table->rowAt(at.y());
        if (row < 0)
            return;
        QMenu menu(table);
        QAction *exportAction = menu.addAction(QCoreApplication::translate("MtxRowExport", "导出配置文件"));
        exportAction->setObjectName(QStringLiteral("m_actExportCfg"));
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
