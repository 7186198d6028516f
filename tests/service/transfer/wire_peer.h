#ifndef WIRE_PEER_H
#define WIRE_PEER_H

// A listener on port 23458 that keeps every frame it hears, for tests that run
// inside their own network namespace. Bound to a 127.0.0.x address it hears
// what is sent to that address; bound to the group it hears the group's copies.

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

struct WireFrame {
    int command = -1;
    int lengthField = 0;
    QByteArray payload;
    QByteArray datagram;
};

class WirePeer
{
public:
    static constexpr quint16 kPort = 23458;

    // Listens on a unicast loopback address, e.g. 127.0.0.2.
    bool listenUnicast(const QString &address)
    {
        return m_socket.bind(QHostAddress(address), kPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    }

    // Listens to the group 224.0.0.100 on the loopback interface.
    bool listenGroup()
    {
        if (!m_socket.bind(QHostAddress(QStringLiteral("224.0.0.100")), kPort,
                           QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
            return false;
        return m_socket.joinMulticastGroup(QHostAddress(QStringLiteral("224.0.0.100")),
                                           QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
    }

    // Reads whatever has arrived; call inside QTRY_* conditions.
    const QList<WireFrame> &frames()
    {
        while (m_socket.hasPendingDatagrams()) {
            QByteArray datagram(int(m_socket.pendingDatagramSize()), '\0');
            m_socket.readDatagram(datagram.data(), datagram.size());
            WireFrame frame;
            frame.datagram = datagram;
            if (datagram.size() >= 12 && datagram.startsWith(QByteArray::fromHex("3b617c5e03"))) {
                frame.command = static_cast<unsigned char>(datagram.at(5));
                frame.lengthField = qFromLittleEndian<quint16>(datagram.constData() + 6);
                frame.payload = datagram.mid(12);
            }
            m_frames << frame;
        }
        return m_frames;
    }

    int count() { return frames().size(); }

    // The payload of the marker text that tests send behind the call under test:
    // once it has arrived, anything the call sent has arrived before it.
    static QByteArray markerPayload() { return QByteArray("MARK", 5); }

    // The frames heard before the marker, waiting for it up to five seconds;
    // *arrived says whether it came.
    QList<WireFrame> framesBeforeMarker(bool *arrived)
    {
        const auto hasMarker = [this] {
            for (const WireFrame &frame : frames()) {
                if (frame.payload == markerPayload())
                    return true;
            }
            return false;
        };
        *arrived = QTest::qWaitFor(hasMarker, 5000);
        QList<WireFrame> before;
        for (const WireFrame &frame : frames()) {
            if (frame.payload == markerPayload())
                break;
            before << frame;
        }
        return before;
    }

    // framesBeforeMarker, failing the running test when the marker never came.
    QList<WireFrame> framesBeforeMarkerOrFail()
    {
        bool arrived = false;
        const QList<WireFrame> before = framesBeforeMarker(&arrived);
        if (!arrived)
            QTest::qFail("the marker frame never arrived", __FILE__, __LINE__);
        return before;
    }

    void clear()
    {
        frames();
        m_frames.clear();
    }

private:
    QUdpSocket m_socket;
    QList<WireFrame> m_frames;
};

#endif // WIRE_PEER_H
