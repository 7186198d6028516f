// The library's one transport, its sender and its frame sink.

#include "link/link.h"

#include "link/qwxap.h"
#include "link/transport.h"

#include <QByteArray>
#include <QThread>

#include <cstring>

namespace halvex {
namespace link {

namespace {

// Created by WxapInitial and kept until the process ends.
QWxap *g_transport = nullptr;
FrameSink *g_sink = nullptr;

class TransportSender : public FrameSender
{
public:
    using FrameSender::sendFrame;
    int sendFrame(unsigned int address, quint8 command, const char *payload, int length, Route route) override
    {
        if (g_transport)
            return g_transport->sendFrame(address, command, 0, payload, length, route);
        // Without a transport nothing goes out, but a payload that could never
        // go out is refused all the same.
        return length < 0 || length > QWxap::MaxPayload ? -2 : 0;
    }
};

} // namespace

int FrameSender::sendText(unsigned int address, const char *text)
{
    if (!text)
        return -2;
    const size_t length = std::strlen(text) + 1;
    if (length > size_t(QWxap::MaxPayload))
        return -2;
    return sendFrame(address, TextConfig, text, int(length));
}

int FrameSender::sendSuperNode(unsigned int address, const char *data, int length)
{
    return sendFrame(address, SuperNodeSet, data, length);
}

int FrameSender::querySuperNode(unsigned int address, const char *data, int length, Route route)
{
    return sendFrame(address, SuperNodeQuery, data, length, route);
}

int FrameSender::sendData(const unsigned char *block, int length)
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
    return sendFrame(QWxap::GroupA, DataSend, payload, length + 20);
}

FrameSender &sender()
{
    static TransportSender transportSender;
    return transportSender;
}

void setFrameSink(FrameSink *sink)
{
    g_sink = sink;
}

FrameSink *frameSink()
{
    return g_sink;
}

QWxap *transport()
{
    return g_transport;
}

void openTransport()
{
    if (!g_transport) {
        g_transport = new QWxap;
        g_transport->openSockets();
    }
}

void openTransportOn(const QList<QHostAddress> &addresses)
{
    delete g_transport;
    g_transport = new QWxap;
    g_transport->openSockets(addresses);
}

void broadcastData(unsigned char type, unsigned char length, const void *data)
{
    QWxap *wxap = g_transport;
    if (!wxap || (length > 0 && !data))
        return;
    // The caller's data is copied before anything else, so the caller may
    // reuse its buffer as soon as this returns, whichever thread sent it.
    QByteArray block(int(length) + 2, '\0');
    block[0] = char(type);
    block[1] = char(length);
    if (length > 0)
        std::memcpy(block.data() + 2, data, length);
    const auto sendBlock
        = [block] { sender().sendData(reinterpret_cast<const unsigned char *>(block.constData()), block.size()); };
    if (QThread::currentThread() == wxap->thread())
        sendBlock();
    else
        QMetaObject::invokeMethod(wxap, sendBlock, Qt::BlockingQueuedConnection);
}

} // namespace link
} // namespace halvex
