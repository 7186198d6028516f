/*
 * Checks names against the trimmed names of the stored projects, which are read afresh from the
 * store on each call.
 */
#include "projectnames.h"

#include "halvex.h"
#include "storedrecords.h"

#include <QSet>

namespace {

QSet<QString> listedNames()
{
    QSet<QString> names;
    StoredRecords::forEachStored(MatrixDbSystemGetNum(), MatrixDbSystemGetInfoMalloc, MatrixDbSystemGetInfo,
                                 MatrixDbSystemGetInfoFree,
                                 [&names](const MATRIX_SYSTEM_INFO &system) { names.insert(system.name->trimmed()); });
    return names;
}

} // namespace

namespace ProjectNames {

bool taken(const QString &name)
{
    return listedNames().contains(name.trimmed());
}

QString free(const QString &base)
{
    const QSet<QString> names = listedNames();
    QString name = base;
    // Counts up from 2 until the trimmed candidate is unused: with "A" and "A (2)" listed, "A"
    // gives "A (3)".
    for (int n = 2; names.contains(name.trimmed()); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

} // namespace ProjectNames
