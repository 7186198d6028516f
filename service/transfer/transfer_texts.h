#ifndef TRANSFER_TEXTS_H
#define TRANSFER_TEXTS_H

// The configuration texts sent to a matrix in 0xA0 frames: the channel list and
// the base settings. Building them is kept apart from sending so that every
// length limit is checked on the finished text, before anything leaves.

#include "halvex_records.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace transfer {

// A text travels with its terminating NUL in one payload of at most 1460 bytes.
constexpr int kMaxConfigText = 1459;
// The base settings text has always been composed in a 1024-byte buffer; the
// limit stays so the matrices never see a longer one.
constexpr int kMaxBaseInfoText = 1023;

struct RuleMembers {
    QList<unsigned int> sources;
    QList<unsigned int> destinations;
};

// A serial is written into the text's first line. A line feed would end that
// line early and let the rest of the serial pose as a key of its own, and a NUL
// would cut the text; no matrix can report such a serial, so such a serial is
// never written.
bool serialFitsText(const QString &serial);

// "Serial:<serial>\nMtxChannelList:", then per rule with both sources and
// destinations its sources, "EEEEEEEE,", its destinations and "0,", each node as
// "%08X,"; then "0,0,\n". Rules lacking either side are left out. No NUL.
QByteArray channelListText(const QString &serial, const QList<RuleMembers> &rules);

// The seven lines Serial, IPAddress, Netmask, Gateway, ManagerIp, BackupMsIp and
// JBDepth, each ended by a line feed; the addresses as dotted quads of the
// network-order fields. No NUL.
QByteArray baseInfoText(const QString &serial, const MATRIX_BASE_CFG &cfg);

} // namespace transfer

#endif // TRANSFER_TEXTS_H
