/*
 * Builds super node payloads as tag-length-value bytes and turns a finished record back into log
 * lines. buildSuperRecord checks every key and then the total length before it writes a byte, so a
 * refused record carries only its status and the figure for the log.
 */
#include "transfer/super_record.h"

#include "wire/superrecord.h"

#include <QtEndian>

namespace transfer {

namespace {

void appendUint32(QByteArray *bytes, unsigned int value)
{
    char le[4];
    qToLittleEndian<quint32>(value, le);
    bytes->append(le, 4);
}

int recordLength(const QList<KeyMembers> &keys)
{
    // Six bytes open the record: tag, length and the four-byte identifier. A key block adds five
    // bytes besides its members, so keys with 3 and 0 members give 6 + 5 + 12 = 23.
    int length = 6;
    for (const KeyMembers &key : keys) {
        if (!key.nodes.isEmpty())
            length += 5 + 4 * key.nodes.size();
    }
    return length;
}

} // namespace

SuperRecord buildSuperRecord(unsigned int super, const QList<KeyMembers> &keys)
{
    SuperRecord result;
    for (const KeyMembers &key : keys) {
        if (key.nodes.size() > kMaxKeyMembers) {
            result.status = RecordStatus::KeyTooLong;
            result.badKey = key.key;
            return result;
        }
    }
    const int length = recordLength(keys);
    if (length > kMaxRecord) {
        result.status = RecordStatus::RecordTooLong;
        result.length = length;
        return result;
    }
    result.bytes.reserve(length);
    result.bytes.append(char(1)).append(char(4));
    appendUint32(&result.bytes, super);
    for (const KeyMembers &key : keys) {
        if (key.nodes.isEmpty())
            continue;
        // The key number travels in one byte, so only values below 256 arrive unchanged.
        result.bytes.append(char(2)).append(char(1)).append(char(key.key));
        result.bytes.append(char(3)).append(char(4 * key.nodes.size()));
        for (unsigned int node : key.nodes)
            appendUint32(&result.bytes, node);
    }
    return result;
}

QByteArray clearAllPayload()
{
    return QByteArray(2, '\0');
}

QByteArray clearOnePayload(unsigned int super)
{
    // The same six bytes buildSuperRecord gives when no key has members.
    QByteArray bytes;
    bytes.append(char(1)).append(char(4));
    appendUint32(&bytes, super);
    return bytes;
}

QStringList superRecordCheckLines(const char *record, int length)
{
    QStringList lines;
    if (!record || length < 1 || record[0] != 1)
        return lines;
    lines << QStringLiteral("\n check send ...");
    // Log holds a reference, so what the walk reports lands in this function's list even if Log is
    // passed by value.
    struct Log {
        QStringList &lines;
        void super(unsigned int id) { lines << QStringLiteral("Super ID %1").arg(id); }
        void key(int key) { lines << QStringLiteral("Key ID %1").arg(key); }
        void count(int members) { lines << QStringLiteral("Node num %1").arg(members) << QStringLiteral("Node id"); }
        void member(unsigned int node) { lines << QStringLiteral("    %1").arg(node); }
    };
    halvex::wire::walkSuperRecord(record, length, Log { lines });
    return lines;
}

} // namespace transfer
