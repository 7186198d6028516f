/*
 * Reads the project's matrix records from the store into a plain list, keeping the first record of
 * each serial.
 */
#include "projectmatrices.h"

#include "halvex.h"
#include "storedrecords.h"

#include <QSet>

namespace ProjectMatrices {

QList<Matrix> read()
{
    QList<Matrix> matrices;
    QSet<QString> seen;
    StoredRecords::forEachStored(MatrixDbMatrixGetNum(), MatrixDbMatrixGetInfoMalloc, MatrixDbMatrixGetInfo,
                                 MatrixDbMatrixGetInfoFree, [&](const MATRIX_DB_INFO &info) {
                                     if (seen.contains(*info.serial))
                                         return;
                                     seen.insert(*info.serial);
                                     // The record holds pointers to its strings; the list takes
                                     // the strings themselves, so it does not depend on the
                                     // record's buffer.
                                     matrices.append({ *info.serial, *info.name, info.ip });
                                 });
    return matrices;
}

} // namespace ProjectMatrices
