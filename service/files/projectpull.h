#ifndef HALVEX_FILES_PROJECTPULL_H
#define HALVEX_FILES_PROJECTPULL_H

// A new project from what one matrix reported (MatrixDbProjectPull).

#include "projectmodel.h"

#include <QStringList>

struct MatrixEntry;

namespace halvex {
namespace files {

// The project that holds exactly what matrix reported, as far as the editors
// can hold it: its channel list as static rules (numbered as the matrix
// numbers them), its programmed super nodes with their keys and members, the
// common nodes and zones those reach, and the matrix itself at the address
// its reports come from. Everything is named by its identifier. What the
// editors could not hold (a node outside the zones and groups, a super node
// number outside 6 to 32, a key past 32) is left out, one text for each in
// *leftOut (when given).
ProjectModel projectFromMatrix(const MatrixEntry &matrix, QStringList *leftOut);

// The default name of a project pulled from serial.
QString pulledProjectName(const QString &serial);

// MatrixDbProjectPull: a FilesResult, or the id chosen for newId 0.
int pullProject(const QString &serial, unsigned int newId, const QString &name, QStringList *leftOut, QString *error);

} // namespace files
} // namespace halvex

#endif // HALVEX_FILES_PROJECTPULL_H
