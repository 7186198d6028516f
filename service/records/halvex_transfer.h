#ifndef HALVEX_TRANSFER_H
#define HALVEX_TRANSFER_H

// Downloads that send a matrix its configuration, and the export file.

#include "halvex_records.h"

#include <QList>
#include <QString>

// ---- Static rules ------------------------------------------------------------
// Sends the project's static rules as one channel list text. 0 when sent.
HALVEX_API int MatrixDbDownloadStaticRule(QString serial);
// Sends the rules the registry holds for the matrix back to it.
HALVEX_API void MatrixManagerDownloadMatrixRule(QString serial);

// ---- Super nodes ---------------------------------------------------------------
// Empties *out and fills it with the set's members expanded to nodes, each once,
// in depth-first order of first appearance; every set is expanded once.
HALVEX_API void CommunicationSetExpanseToNode(int set, QList<unsigned int> *out);
// Clears the matrix's programming, then programs every super node of the project.
HALVEX_API int MatrixDbDownloadSuperNode(QString serial);
HALVEX_API void MatrixManagerDownloadMatrixSuperNode(QString serial);
HALVEX_API void MatrixManagerDownloadMatrixSuperNodeClear(QString serial, unsigned int super);
HALVEX_API void MatrixManagerDownloadClearAllSuperNode(QString serial);
// Writes a sent programming record to the debug log.
HALVEX_API void MatrixManagerDownloadSuperNodeCheck(QString serial, char *record, int length);

// ---- Base settings ----------------------------------------------------------------
// Sends the settings the registry holds for the matrix; nothing when not found.
HALVEX_API void MatrixManagerDownloadBaseInfo(QString serial);

// ---- Export -------------------------------------------------------------------------
HALVEX_API void MatrixExportCfgInitialize();
HALVEX_API void MatrixExportCfgDeinitialize();
// Writes "<serial>_Config_<yyyy-MM-dd hh-mm-ss>" in the program's directory.
HALVEX_API void MatrixExportCfgGenericFile(QString serial);

#endif // HALVEX_TRANSFER_H
