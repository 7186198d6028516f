#ifndef HALVEX_LINK_TRANSPORT_H
#define HALVEX_LINK_TRANSPORT_H

// The library's one transport object, for the link's façade and for tests.

#include <QHostAddress>
#include <QList>

class QWxap;

namespace halvex {
namespace link {

// The transport; null before it is opened.
QWxap *transport();
// Creates it on the host name's addresses unless it exists (WxapInitial).
void openTransport();
// Creates it on exactly these addresses, replacing (and destroying) any
// earlier one.
void openTransportOn(const QList<QHostAddress> &addresses);
// One 0xA5 broadcast of type, length and length bytes of data; from any
// thread (see DataSend in the link's public header).
void broadcastData(unsigned char type, unsigned char length, const void *data);

} // namespace link
} // namespace halvex

#endif // HALVEX_LINK_TRANSPORT_H
