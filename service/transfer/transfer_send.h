#ifndef TRANSFER_SEND_H
#define TRANSFER_SEND_H

// The downloads' two roads to the transport, kept in one place.

#include <QByteArray>

namespace transfer {

// One 0xA0 frame carrying text and its terminating NUL, to the group and to
// address (host order). The transport's result: 0 sent, negative refused.
int sendConfigText(unsigned int address, const QByteArray &text);

// One 0x51 frame carrying payload, to address only. The transport's result.
int sendSuperNodePayload(unsigned int address, const QByteArray &payload);

} // namespace transfer

#endif // TRANSFER_SEND_H
