#ifndef MTXROWEXPORT_H
#define MTXROWEXPORT_H

#include <QString>

class QAbstractItemView;

// The configuration export file of one matrix, offered from its row of the
// matrix list: a right click on the row opens a menu with "导出配置文件".
namespace MtxRowExport {

// Gives table's rows the menu; the serial is what a row's cells carry
// (Qt::UserRole).
void install(QAbstractItemView *table);

// Writes the export file of the matrix shown in row (what the matrix reported
// of its super node programming), beside the project's files, and says so in
// the window's message line. False when the row shows no matrix.
bool exportRow(QAbstractItemView *table, int row);

} // namespace MtxRowExport

#endif // MTXROWEXPORT_H
