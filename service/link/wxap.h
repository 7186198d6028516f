#ifndef HALVEX_WXAP_H
#define HALVEX_WXAP_H

// The transport's senders by name, for tests and tools; inside the library
// everything sends through halvex::link::sender() (link.h). Addresses are IPv4 numbers in
// host order (224.0.0.100 is 0xE0000064). Each returns 0 once the frame went
// to every socket (also when there is no transport or no socket), -1 when a
// send is already under way, -2 when the payload exceeds 1460 bytes. They must
// be called on the transport's thread; only DataSend may be called elsewhere.

#include <QHostAddress>
#include <QList>

class QWxap;

// 0xA0 to the group, then to address: text with its terminating NUL.
int WxapSendText(unsigned int address, const char *text);
// 0x51 to address only.
int WxapSendSuperNode(unsigned int address, const char *data, int length);
// 0x52 to the group, then to address.
int WxapQuerySuperNode(unsigned int address, const char *data, int length);
// 0xA5 to the group (twice per socket): the 20-byte prefix, then block.
int WxapSendData(const unsigned char *block, int length);

// The transport behind the functions above; null before WxapInitial.
QWxap *wxapInstance();

// Creates the transport on exactly these local addresses instead of the host
// name's, replacing (and destroying) any earlier one, so that tests can open
// it on 127.0.0.1 alone. Returns 0.
int WxapInitialOn(const QList<QHostAddress> &addresses);

#endif // HALVEX_WXAP_H
