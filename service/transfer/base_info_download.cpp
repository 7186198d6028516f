#include "transfer/downloads.h"
#include "transfer/transfer_send.h"
#include "transfer/transfer_texts.h"

#include "halvex_platform.h"

#include "domain/logging.h"

namespace transfer {

void downloadBaseInfo(const QString &serial)
{
    const MatrixEntry *matrix = halvex::registry::readEntry(serial);
    if (!matrix)
        return;
    const MATRIX_BASE_CFG cfg = matrix->baseCfg;
    // The registry may now hold settings chosen in the dialog that the matrix
    // never received; whatever happens below, the flag is cleared so that the
    // matrix's next report puts back what it really holds.
    const QByteArray text = transfer::baseInfoText(serial, cfg);
    if (transfer::trustRefusal(serial, "base settings")) {
        // Said in the debug log already.
    } else if (!transfer::serialFitsText(serial)) {
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("base settings download: a serial holding a line feed or NUL cannot head "
                              "the settings text; nothing sent");
    } else if (text.size() > transfer::kMaxBaseInfoText) {
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("base settings download for %1: the settings text of %2 characters "
                              "exceeds %3; nothing sent")
                   .arg(serial)
                   .arg(text.size())
                   .arg(transfer::kMaxBaseInfoText);
    } else {
        if (transfer::sendConfigText(reportAddress(serial), text) == 0)
            transfer::expectAddress(serial, ntohl(cfg.ipAddress));
    }
    if (MatrixEntry *entry = halvex::registry::entry(serial)) {
        entry->baseInfoGetFlag = false;
        entry->hearing.retakeBaseUntilMs = QMatrixManager::retakeUntil(entry->hearing, trustClockMs());
    }
}

} // namespace transfer
