#ifndef HALVEX_WIRE_SUPERRECORD_H
#define HALVEX_WIRE_SUPERRECORD_H

// The super node record: its one writer and its one reader, which the
// download, the registry's intake, the check log of a sent record and the
// matrix simulator share. Header only, so that the simulator can use it
// without linking the library it is meant to test.
//
// A record is tag 1, length 4, the super node identifier, then key blocks:
// tag 2, length 1, the key number, tag 3, 4 x count, the members. Multi-byte
// numbers are little-endian. The tag and length bytes of a block are not
// checked on reading (matrices and the library have always written them the
// same way).

#include <QByteArray>
#include <QList>

namespace halvex {
namespace wire {

// One payload of a frame holds at most 1460 bytes.
constexpr int kMaxRecord = 1460;
// A key block's member list length is one byte of 4 per member: 63 members
// (252 bytes) is the most it can state.
constexpr int kMaxKeyMembers = 63;
// The identifier's part of the record, before the first key block.
constexpr int kRecordHead = 6;

inline unsigned int readLe32(const unsigned char *at)
{
    return unsigned(at[0]) | (unsigned(at[1]) << 8) | (unsigned(at[2]) << 16) | (unsigned(at[3]) << 24);
}

inline void appendLe32(QByteArray *bytes, unsigned int value)
{
    for (int i = 0; i < 4; ++i)
        bytes->append(char((value >> (8 * i)) & 0xFF));
}

// The record of super with no key blocks: tag 1, length 4, the identifier.
inline QByteArray superRecordHead(unsigned int super)
{
    QByteArray bytes;
    bytes.append(char(1)).append(char(4));
    appendLe32(&bytes, super);
    return bytes;
}

// Appends the key block of key (0 to 255) with members, a container of
// identifiers (at most kMaxKeyMembers of them; the caller keeps to both, the
// block has no room for more).
template<typename Members> void appendKeyBlock(QByteArray *record, unsigned int key, const Members &members)
{
    record->append(char(2)).append(char(1)).append(char(key));
    record->append(char(3)).append(char(4 * members.size()));
    for (const unsigned int member : members)
        appendLe32(record, member);
}

// The length of a key block of count members.
constexpr int keyBlockLength(int count)
{
    return 5 + 4 * count;
}

struct KeyMembers {
    unsigned int key;
    QList<unsigned int> nodes;
};

enum class RecordStatus {
    Built,
    KeyTooLong, // a key holds more than kMaxKeyMembers members
    RecordTooLong // the whole record exceeds kMaxRecord bytes
};

struct SuperRecord {
    RecordStatus status = RecordStatus::Built;
    QByteArray bytes; // the record; empty unless status is Built
    unsigned int badKey = 0; // the first key that did not fit, for KeyTooLong
    int length = 0; // the length the record would have, for RecordTooLong
};

// The record of super with one key block per key with members, in the order
// given. Keys without members are left out; no keys give the 6-byte record.
// A key over 63 members or a record over 1460 bytes gives no bytes at all: a
// wrapped length would corrupt the record.
inline SuperRecord buildSuperRecord(unsigned int super, const QList<KeyMembers> &keys)
{
    SuperRecord result;
    int length = kRecordHead;
    for (const KeyMembers &key : keys) {
        if (key.nodes.size() > kMaxKeyMembers) {
            result.status = RecordStatus::KeyTooLong;
            result.badKey = key.key;
            return result;
        }
        if (!key.nodes.isEmpty())
            length += keyBlockLength(key.nodes.size());
    }
    if (length > kMaxRecord) {
        result.status = RecordStatus::RecordTooLong;
        result.length = length;
        return result;
    }
    result.bytes = superRecordHead(super);
    result.bytes.reserve(length);
    for (const KeyMembers &key : keys) {
        if (!key.nodes.isEmpty())
            appendKeyBlock(&result.bytes, key.key, key.nodes);
    }
    return result;
}

// 00 00: the matrix forgets all its super node programming.
inline QByteArray clearAllPayload()
{
    return QByteArray(2, '\0');
}

// 01 04 and the identifier: the matrix forgets that one super node's programming.
inline QByteArray clearOnePayload(unsigned int super)
{
    return superRecordHead(super);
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
    if (!record || length < kRecordHead || record[0] != 1)
        return false;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(record);
    visitor.super(readLe32(bytes + 2));
    int start = kRecordHead;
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
