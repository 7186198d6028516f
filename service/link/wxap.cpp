// The transport's exported functions and the library-internal senders.

#include "wxap.h"

#include "halvex_link.h"
#include "qwxap.h"

#include <QByteArray>
#include <QThread>

#include <cstring>

namespace {

// The one transport of the library, created by WxapInitial and kept until the
// process ends.
QWxap *g_wxap = nullptr;

int send(unsigned int address, quint8 command, const char *payload, int length)
{
    if (g_wxap)
        return g_wxap->sendFrame(address, command, 0, payload, length);
    // Without a transport nothing goes out, but a payload that could never go
    // out is refused all the same.
    return length < 0 || length > QWxap::MaxPayload ? -2 : 0;
}

} // namespace

QWxap *wxapInstance()
{
    return g_wxap;
}

int WxapInitial()
{
    if (!g_wxap) {
        g_wxap = new QWxap;
        g_wxap->openSockets();
    }
    return 0;
}

int WxapInitialOn(const QList<QHostAddress> &addresses)
{
    delete g_wxap;
    g_wxap = new QWxap;
    g_wxap->openSockets(addresses);
    return 0;
}

int WxapUninitial()
{
    return 0;
}

int WxapSendText(unsigned int address, const char *text)
{
    if (!text)
        return -2;
    const size_t length = std::strlen(text) + 1;
    if (length > size_t(QWxap::MaxPayload))
        return -2;
    return send(address, QWxap::CMD_TEXT_CONFIG, text, int(length));
}

int WxapSendSuperNode(unsigned int address, const char *data, int length)
{
    return send(address, QWxap::CMD_SUPER_NODE_SET, data, length);
}

int WxapQuerySuperNode(unsigned int address, const char *data, int length)
{
    return send(address, QWxap::CMD_SUPER_NODE_QUERY, data, length);
}

int WxapSendData(const unsigned char *block, int length)
{
    if (length < 0 || length > QWxap::MaxPayload - 20)
        return -2;
    char payload[QWxap::MaxPayload];
    std::memset(payload, 0, 16);
    payload[16] = char(0xFF);
    payload[17] = char(0xFF);
    payload[18] = char(0xFF);
    payload[19] = char(0x0F);
    if (length > 0 && block)
        std::memcpy(payload + 20, block, size_t(length));
    return send(QWxap::GroupA, QWxap::CMD_DATA_SEND, payload, length + 20);
}

void DataSend(unsigned char type, unsigned char length, void *data)
{
    QWxap *wxap = g_wxap;
    if (!wxap || (length > 0 && !data))
        return;
    // The caller's data is copied before anything else, so the caller may
    // reuse its buffer as soon as this returns, whichever thread sent it.
    QByteArray block(int(length) + 2, '\0');
    block[0] = char(type);
    block[1] = char(length);
    if (length > 0)
        std::memcpy(block.data() + 2, data, length);
    const auto sendBlock = [block] {
        WxapSendData(reinterpret_cast<const unsigned char *>(block.constData()), block.size());
    };
    if (QThread::currentThread() == wxap->thread())
        sendBlock();
    else
        QMetaObject::invokeMethod(wxap, sendBlock, Qt::BlockingQueuedConnection);
}
