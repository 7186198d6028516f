#ifndef SUPER_RECORD_H
#define SUPER_RECORD_H

// The super node programming record and the clearing payloads sent in 0x51
// frames, and the check log of a sent record. Built apart from sending so that a
// record is checked whole before anything leaves.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace transfer {

// One payload of a frame holds at most 1460 bytes.
constexpr int kMaxRecord = 1460;
// A key block's member list length is one byte of 4 per member: 63 members
// (252 bytes) is the most it can state.
constexpr int kMaxKeyMembers = 63;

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

// Tag 1, length 4, the super node identifier, then one key block per key with
// members, in the order given: tag 2, length 1, key number, tag 3, 4 x count, the
// members. Keys without members are left out; no keys give the 6-byte record.
// Multi-byte numbers are little-endian. A key over 63 members or a record over
// 1460 bytes gives no bytes at all: a wrapped length would corrupt the record.
SuperRecord buildSuperRecord(unsigned int super, const QList<KeyMembers> &keys);

// 00 00: the matrix forgets all its super node programming.
QByteArray clearAllPayload();
// 01 04 and the identifier: the matrix forgets that one super node's programming.
QByteArray clearOnePayload(unsigned int super);

// The debug messages that show a sent record, one string per message. Empty
// unless the record starts with tag 1. Key blocks are walked the way the
// registry reads a record, and only bytes inside the record are read.
QStringList superRecordCheckLines(const char *record, int length);

} // namespace transfer

#endif // SUPER_RECORD_H
