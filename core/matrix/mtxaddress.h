#ifndef MTXADDRESS_H
#define MTXADDRESS_H

#include <QString>

// Dotted-quad conversions shared by the matrix pages. The store and the
// registry keep addresses in host order (first number most significant); the
// settings record and the dialogs use the network order of inet_addr. A
// host-order address is written by NodeTexts::address.
namespace MtxAddress {

// NodeTexts::address of the address in network order.
QString networkToText(unsigned int networkOrder);
// inet_addr of the Latin-1 text: 255.255.255.255 for anything not a dotted quad.
unsigned int textToNetwork(const QString &text);
unsigned int networkToHost(unsigned int networkOrder);
unsigned int hostToNetwork(unsigned int hostOrder);

} // namespace MtxAddress

#endif // MTXADDRESS_H
