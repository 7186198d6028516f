/*
 * Turns commands and super node keys into datagram bytes and back. build and parse handle the
 * outer frame, assembling its little-endian header fields byte by byte so that host byte order and
 * alignment do not matter. The other two functions handle the record inside programming and query
 * frames and leave its block layout to the shared wire code.
 */
#include "simframe.h"

#include "wire/superrecord.h"

namespace simframe {

namespace {

void putLe16(QByteArray &to, int at, quint16 value)
{
    to[at] = char(value & 0xFF);
    to[at + 1] = char(value >> 8);
}

void appendLe32(QByteArray &to, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        to.append(char((value >> (8 * i)) & 0xFF));
}

// The casts stop a byte of 0x80 or more from being sign-extended over the higher bytes.
quint32 le32(const char *at)
{
    return quint32(quint8(at[0])) | (quint32(quint8(at[1])) << 8) | (quint32(quint8(at[2])) << 16)
        | (quint32(quint8(at[3])) << 24);
}

} // namespace

QByteArray build(quint8 command, quint16 sequence, const QByteArray &payload)
{
    QByteArray frame;
    frame.reserve(HeaderSize + payload.size());
    appendLe32(frame, Magic);
    frame.append(char(3));
    frame.append(char(command));
    // Reserves offsets 6 to 11, which putLe16 then overwrites in place; the last two stay zero.
    // The length includes the header, so a 6-byte payload stores 18.
    frame.append(QByteArray(6, '\0'));
    putLe16(frame, 6, quint16(HeaderSize + payload.size()));
    putLe16(frame, 8, sequence);
    frame.append(payload);
    return frame;
}

bool parse(const char *data, qint64 size, Frame *frame)
{
    if (size < HeaderSize || size > MaxFrame)
        return false;
    if (le32(data) != Magic || quint8(data[4]) != 3)
        return false;
    const int length = quint8(data[6]) | (quint8(data[7]) << 8);
    // The stated length may be smaller than the datagram; trailing bytes are ignored.
    if (length < HeaderSize || length > size)
        return false;
    frame->command = quint8(data[5]);
    frame->sequence = quint16(quint8(data[8]) | (quint8(data[9]) << 8));
    frame->payload = QByteArray(data + HeaderSize, length - HeaderSize);
    return true;
}

QByteArray superNodeRecord(quint32 super, const Keys &keys)
{
    namespace wire = halvex::wire;
    QByteArray record = wire::superRecordHead(super);
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        const int members = qMin(it.value().size(), wire::kMaxKeyMembers);
        if (members == 0 || it.key() < 0 || it.key() > 255)
            continue;
        // Stops at the first block that does not fit, so later keys are left out even if smaller.
        if (record.size() + wire::keyBlockLength(members) > MaxPayload)
            break;
        wire::appendKeyBlock(&record, unsigned(it.key()), it.value().mid(0, members));
    }
    return record;
}

bool readSuperNodeRecord(const QByteArray &record, quint32 *super, Keys *keys)
{
    // A key counts once its member count is inside the record; a member
    // named twice is kept once.
    struct Reader {
        quint32 id = 0;
        Keys read;
        int pending = 0;
        QList<quint32> *members = nullptr;
        void super(unsigned int value) { id = value; }
        void key(int key) { pending = key; }
        // Indexing creates the entry, so a key with a count of zero is returned with an empty
        // list.
        void count(int) { members = &read[pending]; }
        void member(unsigned int node)
        {
            if (!members->contains(node))
                members->append(node);
        }
    } reader;
    if (!halvex::wire::walkSuperRecord(record.constData(), record.size(), reader))
        return false;
    *super = reader.id;
    *keys = reader.read;
    return true;
}

} // namespace simframe
