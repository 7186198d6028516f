#ifndef TRANSFER_SEND_H
#define TRANSFER_SEND_H

// The downloads' two roads to the transport, kept in one place.

#include <QByteArray>
#include <QString>

namespace transfer {

// One 0xA0 frame carrying text and its terminating NUL, to the group and to
// address (host order). The transport's result: 0 sent, negative refused.
int sendConfigText(unsigned int address, const QByteArray &text);

// One 0x51 frame carrying payload, to address only. The transport's result.
int sendSuperNodePayload(unsigned int address, const QByteArray &payload);

// 0 when a download for serial may go out; otherwise the refusal code (-4 the
// serial is heard from two addresses, -5 its reports state another address
// than they come from), after one debug line naming the download.
int trustRefusal(const QString &serial, const char *download);

// Reports of serial from address (host order) are its own from now on: the
// base settings download has just asked it to move there.
void expectAddress(const QString &serial, unsigned int address);

} // namespace transfer

#endif // TRANSFER_SEND_H
