// The exported functions of the downloads, the set expansion and the export:
// thin wrappers around the library's own functions, for callers outside it.

#include "transfer/downloads.h"
#include "transfer/set_expansion.h"

#include "halvex_transfer.h"

int MatrixDbDownloadStaticRule(QString serial)
{
    return transfer::downloadStaticRules(serial);
}

void MatrixManagerDownloadMatrixRule(QString serial)
{
    transfer::downloadRegistryRules(serial);
}

void CommunicationSetExpanseToNode(int set, QList<unsigned int> *out)
{
    if (!out)
        return;
    *out = transfer::expandSet(static_cast<unsigned int>(set));
}

int MatrixDbDownloadSuperNode(QString serial)
{
    return transfer::downloadSuperNodes(serial);
}

void MatrixManagerDownloadMatrixSuperNode(QString serial)
{
    transfer::downloadRegistrySuperNodes(serial);
}

void MatrixManagerDownloadMatrixSuperNodeClear(QString serial, unsigned int super)
{
    transfer::clearSuperNode(serial, super);
}

void MatrixManagerDownloadClearAllSuperNode(QString serial)
{
    transfer::clearAllSuperNodes(serial);
}

void MatrixManagerDownloadSuperNodeCheck(QString serial, char *record, int length)
{
    Q_UNUSED(serial)
    transfer::logSuperRecordCheck(record, length);
}

void MatrixManagerDownloadBaseInfo(QString serial)
{
    transfer::downloadBaseInfo(serial);
}

// The export keeps no state, so there is nothing to set up or tear down; the
// pair stays for callers that were written to call it.
void MatrixExportCfgInitialize() { }

void MatrixExportCfgDeinitialize() { }

void MatrixExportCfgGenericFile(QString serial)
{
    transfer::exportConfiguration(serial);
}

QString MatrixExportCfgWriteFile(QString serial)
{
    return transfer::exportConfigurationFile(serial);
}
