#ifndef HALVEX_TRANSFER_DOWNLOADS_H
#define HALVEX_TRANSFER_DOWNLOADS_H

// The downloads and the export as the library's own code calls them. Each
// does exactly what the exported function of the same purpose documents in
// halvex_transfer.h; those are thin wrappers around these.

#include "registry/registry.h"

#include <QString>

namespace transfer {

// The address serial's reports come from, where downloads are sent; 0 for a
// serial the registry does not know.
inline unsigned int reportAddress(const QString &serial)
{
    const MatrixEntry *matrix = halvex::registry::entry(serial);
    return matrix ? matrix->srcIp : 0;
}

// The project's static rules to serial: 0, or the refusal or send failure.
int downloadStaticRules(const QString &serial);
// The rules the registry holds for serial back to it.
void downloadRegistryRules(const QString &serial);

// The project's super node programming to serial: 0, -2 (some super node does
// not fit: a record over one frame or a key over 63 members; nothing sent, the
// reason in lastRefusal), or the trust refusal.
int downloadSuperNodes(const QString &serial);
// The super node programming the registry holds for serial back to it.
void downloadRegistrySuperNodes(const QString &serial);
void clearSuperNode(const QString &serial, unsigned int super);
void clearAllSuperNodes(const QString &serial);
// Writes the check lines of one super node record to the debug output.
void logSuperRecordCheck(const char *record, int length);

// The base settings the registry holds for serial, to the matrix.
void downloadBaseInfo(const QString &serial);

// Writes the export of serial into the data directory.
void exportConfiguration(const QString &serial);
// The same under QExportCfg::textFileName; the path written, or empty.
QString exportConfigurationFile(const QString &serial);

} // namespace transfer

#endif // HALVEX_TRANSFER_DOWNLOADS_H
