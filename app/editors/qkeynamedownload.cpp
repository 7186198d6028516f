#include "qkeynamedownload.h"

#include "listeditorkit.h"
#include "storedrecords.h"

#include "halvex_link.h"
#include "halvex_store.h"

#include <QTextCodec>

#include <cstring>

namespace {

QTextCodec *gb2312()
{
    return QTextCodec::codecForName("GB2312");
}

QString header(int superId)
{
    // The cast makes a negative number print as its unsigned 32-bit value. 418 gives "ID:1A2" and
    // a line feed.
    return QStringLiteral("ID:") + QString::number(uint(superId), 16).toUpper() + QLatin1Char('\n');
}

// Encodes name one code point at a time and stops before the first one whose
// bytes would not fit into room, so a multi-byte character is kept whole or
// left out whole.
QByteArray encodeCut(QTextCodec *codec, const QString &name, int room)
{
    QByteArray bytes;
    for (int i = 0; i < name.size();) {
        const int width = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QByteArray piece = codec->fromUnicode(name.mid(i, width));
        // An exact fit is accepted. The loop stops at the first character that does not fit
        // instead of trying shorter ones after it, so the result is always a prefix of the name.
        if (bytes.size() + piece.size() > room)
            break;
        bytes += piece;
        i += width;
    }
    return bytes;
}

} // namespace

QKeyNameDownload::QKeyNameDownload(int superId, KeyList keys, QObject *parent)
    : QThread(parent)
    , m_superId(superId)
    , m_keys(std::move(keys))
{
}

QKeyNameDownload::KeyList QKeyNameDownload::readKeys(uint superId)
{
    KeyList keys;
    StoredRecords::forEachStored(
        MatrixDbSuperDevKeyGetKeyNum(superId), MatrixDbSuperDevKeyGetKeyInfoMalloc,
        [superId](SUPER_DEVICE_KEY_INFO *info, int n) { return MatrixDbSuperDevKeyGetKeyInfo(superId, info, n); },
        MatrixDbSuperDevKeyGetKeyInfoFree,
        [&keys](const SUPER_DEVICE_KEY_INFO &key) { keys.append(qMakePair(key.id, *key.name)); });
    return keys;
}

QByteArray QKeyNameDownload::headerText(int superId)
{
    return gb2312()->fromUnicode(header(superId));
}

QByteArray QKeyNameDownload::keyText(int superId, uint keyIndex, const QString &name)
{
    QTextCodec *codec = gb2312();
    const QByteArray head = codec->fromUnicode(header(superId) + QString::number(keyIndex) + QLatin1Char('='));
    const QByteArray tail("\n");
    // One byte is kept for the NUL. For super node 418 and key 5 the head takes 9 bytes and the
    // tail 1, leaving 128 - 1 - 9 - 1 = 117: room for 58 two-byte characters.
    const int room = BufferSize - 1 - head.size() - tail.size();
    return head + encodeCut(codec, name, room) + tail;
}

void QKeyNameDownload::send(MessageType type, const QByteArray &text)
{
    char buffer[BufferSize] = {};
    const int length = qMin(text.size(), BufferSize - 1);
    std::memcpy(buffer, text.constData(), size_t(length));
    // The length counts the NUL, which the zero-filled buffer supplies. It is at most 128 and so
    // fits the unsigned char.
    DataSend(type, static_cast<unsigned char>(length + 1), buffer);
}

void QKeyNameDownload::run()
{
    m_progress = 0;
    const int n = m_keys.size();
    if (n < 1) {
        emit noticeProgress(100);
        return;
    }
    emit noticeProgress(0);
    // Integer division: 4 keys give steps of 22 and progress 22, 44, 66, 88 before the final 100.
    // With more than 90 keys the step is 0 and progress stays at 0 until the end.
    m_step = 90 / n;
    const QByteArray start = headerText(m_superId);
    send(StartMessage, start);
    msleep(PauseMs);
    for (int i = 1; i <= n; ++i) {
        // Only the page's destructor asks for this, so that it need not wait
        // for the whole download.
        if (isInterruptionRequested())
            return;
        const auto &key = m_keys.at(i - 1);
        send(KeyMessage, keyText(m_superId, key.first, key.second));
        msleep(PauseMs);
        m_progress = i * m_step;
        emit noticeProgress(m_progress);
    }
    // The end message repeats the start text; only the message type tells them apart.
    send(EndMessage, start);
    msleep(PauseMs);
    m_progress = 100;
    emit noticeProgress(100);
}
