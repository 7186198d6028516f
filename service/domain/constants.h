#ifndef HALVEX_DOMAIN_CONSTANTS_H
#define HALVEX_DOMAIN_CONSTANTS_H

// The facts about the routed network that every subsystem of the library
// relies on, stated once: how super node identifiers are formed, how many keys
// a super node has, and how a node identifier and an address are written in
// texts and logs (the kinds of member a key or a set may name are MemberKind,
// in halvex_records.h). Header only, so that the library's subsystems and its
// helper programs can share it without linking anything.

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace halvex {
namespace domain {

// A super node's identifier is its number n with these bits set: n | 0xFFFFFE00.
constexpr unsigned int SuperNodeBase = 0xFFFFFE00u;
// The numbers the super node queries cover, 1 to 32; the editors offer 6 to 32.
constexpr unsigned int FirstQueriedSuperNode = SuperNodeBase | 1u;
constexpr unsigned int LastQueriedSuperNode = SuperNodeBase | 32u;

constexpr unsigned int superNodeId(unsigned int number)
{
    return SuperNodeBase | number;
}

// A super node has keys 0 to 31; a wireless one uses the first 8 of them.
constexpr unsigned int KeysPerSuperNode = 32;
constexpr unsigned int KeysPerWirelessSuperNode = 8;

// A node identifier as texts, files and logs write it: eight upper-case
// hexadecimal digits ("%08X").
inline QByteArray nodeHex(unsigned int node)
{
    static const char digits[] = "0123456789ABCDEF";
    char text[8];
    for (int i = 7; i >= 0; --i, node >>= 4)
        text[i] = digits[node & 0xFu];
    return QByteArray(text, 8);
}

inline QString nodeText(unsigned int node)
{
    return QString::fromLatin1(nodeHex(node));
}

// An IPv4 address in host byte order (first number most significant) as a
// dotted quad, "192.168.1.20": the project file, the texts sent to a matrix
// and the frame sizes all count it so.
inline QByteArray dottedQuad(unsigned int hostOrder)
{
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%u.%u.%u.%u", hostOrder >> 24, (hostOrder >> 16) & 0xFFu,
                                     (hostOrder >> 8) & 0xFFu, hostOrder & 0xFFu);
    return QByteArray(text, length);
}

} // namespace domain
} // namespace halvex

#endif // HALVEX_DOMAIN_CONSTANTS_H
