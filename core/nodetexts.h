#ifndef NODETEXTS_H
#define NODETEXTS_H

// How the program, its printed sheets and the command line write node
// identifiers and addresses: these are the only formatters of either, so
// that a node or an address reads the same on every page, sheet and output.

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

// A node (or zone) identifier: eight upper-case hexadecimal digits, "%08X".
QString nodeId(unsigned int id);
// nodeId(id) appended to text. Pages write thousands of identifiers per
// fill, so this one allocates nothing of its own.
void appendNodeId(QString &text, unsigned int id);

// The dotted quad of an IPv4 address in host byte order (first number most
// significant, as the store and the registry keep addresses): "192.168.1.20".
QString address(unsigned int hostOrder);

} // namespace NodeTexts

#endif // NODETEXTS_H
