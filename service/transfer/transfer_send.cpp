#include "transfer/transfer_send.h"

#include "link/link.h"
#include "registry/registry.h"

#include "domain/logging.h"

namespace transfer {

int sendConfigText(unsigned int address, const QByteArray &text)
{
    // QByteArray keeps a NUL behind its data, which goes out as the text's end.
    return halvex::link::sender().sendText(address, text.constData());
}

int sendSuperNodePayload(unsigned int address, const QByteArray &payload)
{
    return halvex::link::sender().sendSuperNode(address, payload.constData(), payload.size());
}

int trustRefusal(const QString &serial, const char *download)
{
    const QMatrixManager *registry = halvex::registry::instance();
    const int refused = registry ? registry->sendRefusal(serial) : 0;
    if (refused == -4)
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("%1 download for %2: the serial is heard from two addresses; nothing sent")
                   .arg(QLatin1String(download), serial);
    else if (refused == -5)
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("%1 download for %2: its reports state another address than they come "
                              "from; nothing sent")
                   .arg(QLatin1String(download), serial);
    return refused;
}

void expectAddress(const QString &serial, unsigned int address)
{
    MatrixEntry *entry = halvex::registry::entry(serial);
    // A move is noted only for a serial already heard, and only to a different address; senderIp
    // itself stays as it is.
    if (entry && entry->hearing.heard && address != entry->hearing.senderIp) {
        entry->hearing.movedToIp = address;
        entry->hearing.movedAtMs = trustClockMs();
    }
}

} // namespace transfer
