#ifndef HALVEX_WIRE_SUPERRECORD_H
#define HALVEX_WIRE_SUPERRECORD_H

// The walk over a super node record, the one reading of its bytes that the
// registry's intake, the check log of a sent record and the matrix simulator
// share. Header only, so that the simulator can use it without linking the
// library it is meant to test.
//
// A record is tag 1, length 4, the super node identifier, then key blocks:
// tag 2, length 1, the key number, tag 3, 4 x count, the members. Multi-byte
// numbers are little-endian. The tag and length bytes of a block are not
// checked (matrices and the library have always written them the same way).

namespace halvex {
namespace wire {

inline unsigned int readLe32(const unsigned char *at)
{
    return unsigned(at[0]) | (unsigned(at[1]) << 8) | (unsigned(at[2]) << 16) | (unsigned(at[3]) << 24);
}

// Walks length bytes at record, calling on the visitor, in record order:
//   super(unsigned int id)      once, for the identifier
//   key(int key)                for each key block whose key number is inside
//   count(int members)          for that block's stated member count, when inside
//   member(unsigned int node)   for each of its members that lies whole inside
// The walk stops at the first part that does not lie whole inside the record,
// so no byte at or beyond length is read. False, calling nothing, for a null
// record, one shorter than 6 bytes or one not starting with tag 1.
template<typename Visitor> bool walkSuperRecord(const char *record, int length, Visitor &&visitor)
{
    if (!record || length < 6 || record[0] != 1)
        return false;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(record);
    visitor.super(readLe32(bytes + 2));
    int start = 6;
    while (start < length - 1) {
        if (start + 2 >= length)
            return true;
        visitor.key(int(bytes[start + 2]));
        if (start + 4 >= length)
            return true;
        const int n = bytes[start + 4];
        visitor.count(n / 4);
        for (int i = 0; i < n / 4; ++i) {
            const int at = start + 5 + 4 * i;
            if (at + 4 > length)
                return true;
            visitor.member(readLe32(bytes + at));
        }
        start += 5 + n;
    }
    return true;
}

} // namespace wire
} // namespace halvex

#endif // HALVEX_WIRE_SUPERRECORD_H
