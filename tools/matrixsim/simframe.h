#ifndef MATRIX_SIM_FRAME_H
#define MATRIX_SIM_FRAME_H

// The frames and records a matrix exchanges with the configuring host, from
// the matrix's side. Everything here treats its input as untrusted.

#include <QByteArray>
#include <QList>
#include <QMap>

namespace simframe {

constexpr quint16 Port = 23458;
constexpr int HeaderSize = 12;
constexpr int MaxFrame = 1472;
constexpr int MaxPayload = MaxFrame - HeaderSize;
constexpr quint32 Magic = 0x5E7C613Bu;
constexpr quint32 GroupA = 0xE0000064u; // 224.0.0.100
constexpr quint32 GroupB = 0xE00000C8u; // 224.0.0.200

enum Command : quint8 {
    SuperNodeSet = 0x51,
    SuperNodeQuery = 0x52,
    TextConfig = 0xA0,
    TextReport = 0xA2,
    DataSend = 0xA5,
};

// Key number -> member node identifiers, per super node identifier.
using Keys = QMap<int, QList<quint32>>;
using Programming = QMap<quint32, Keys>;

struct Frame {
    quint8 command = 0;
    quint16 sequence = 0;
    QByteArray payload;
};

// A whole frame around payload (at most MaxPayload bytes).
QByteArray build(quint8 command, quint16 sequence, const QByteArray &payload);
// Reads one datagram; false for anything that is not a well-formed frame.
bool parse(const char *data, qint64 size, Frame *frame);

// A super node record: tag 1, length 4, the identifier, then one key block per
// key with members, in ascending key order. Keys that would not fit the record
// (63 members a key, MaxPayload bytes in all) are cut.
QByteArray superNodeRecord(quint32 super, const Keys &keys);
// Reads a record; false when it does not begin with tag 1 or is shorter than 6
// bytes. Blocks that run past the record end the reading there.
bool readSuperNodeRecord(const QByteArray &record, quint32 *super, Keys *keys);

} // namespace simframe

#endif // MATRIX_SIM_FRAME_H
