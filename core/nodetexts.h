#ifndef NODETEXTS_H
#define NODETEXTS_H

// How the program, its printed sheets and the command line write node
// identifiers and addresses, in one place. Header only: the report library
// and the command line use it without the widgets library.

#include "halvex_platform.h"

#include <QString>

namespace NodeTexts {

// A super node's identifier is its number with these bits set.
constexpr unsigned int SuperNodeBits = 0xFFFFFE00u;

// Only the low 8 bits hold the number: the common nodes of the all-zones
// choice (zone 0xFFFFFF, FFFFFF00 to FFFFFFFF) carry these bits as well.
constexpr bool isSuperNode(unsigned int id)
{
    return (id & 0xFFFFFF00u) == SuperNodeBits;
}

// "%08X": eight upper-case hexadecimal digits.
inline QString hex8(unsigned int id)
{
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

// The dotted quad of an address in host byte order.
inline QString dotted(unsigned int hostOrder)
{
    in_addr address;
    address.s_addr = htonl(hostOrder);
    // inet_ntoa writes at most 15 characters into its own buffer.
    return QString::fromLatin1(inet_ntoa(address));
}

} // namespace NodeTexts

#endif // NODETEXTS_H
