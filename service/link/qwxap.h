#ifndef HALVEX_QWXAP_H
#define HALVEX_QWXAP_H

// The datagram transport: one UDP socket per local IPv4 address on port 23458,
// a 12-byte frame header on every datagram, routing by command byte, and the
// receive path that hands every accepted frame to the library's frame sink
// (link.h).

#include "link/link.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>

#include <vector>

class QUdpSocket;

class QWxap : public QObject
{
public:
    static constexpr quint16 Port = 23458;
    static constexpr int HeaderSize = 12;
    static constexpr int MaxFrame = 1472;
    static constexpr int MaxPayload = MaxFrame - HeaderSize;
    static constexpr quint32 Magic = 0x5E7C613Bu;
    static constexpr quint8 Version = 3;
    static constexpr quint32 GroupA = 0xE0000064u; // 224.0.0.100
    static constexpr quint32 GroupB = 0xE00000C8u; // 224.0.0.200
    static constexpr int MaxPassesPerWake = 16;

    explicit QWxap(QObject *parent = nullptr);
    ~QWxap() override;

    // Resolves the local host name and opens one socket per IPv4 address.
    void openSockets();
    // The same on exactly these addresses (tests and benchmarks).
    void openSockets(const QList<QHostAddress> &addresses);

    // Builds one frame and sends it from every socket by the command's route.
    // 0 when handed to every socket; -1 while a send is under way; -2 when
    // length is negative or above MaxPayload. Nothing changes on failure.
    int sendFrame(unsigned int address, quint8 command, quint16 reserved, const char *payload, int length);
    // The same by route: AddressOnly sends only the copy to address, GroupOnly
    // only the copy to 224.0.0.100, whatever the command's own route.
    int sendFrame(unsigned int address, quint8 command, quint16 reserved, const char *payload, int length,
                  halvex::link::Route route);

    // Passes over the sockets, entered on any socket's readyRead: each pass
    // takes one datagram from every socket that has one, in socket-list
    // order, the group receiver last.
    void pollSockets();

    int socketCount() const { return int(m_sockets.size()); }
    int sequence() const { return m_sequence; }
    // Frames handed to the sink and datagrams dropped as malformed, for tests
    // and the intake benchmark.
    quint64 framesAccepted() const { return m_accepted; }
    quint64 framesDropped() const { return m_dropped; }

    // Handles size bytes at data as a datagram read from sender:port (host
    // order): the same checks and dispatch as the sockets' datagrams get. For
    // tests and fuzzing.
    void receiveDatagram(const char *data, qint64 size, quint32 sender, quint16 port);

    // How often the sink is told that the sockets have been caught up with.
    static constexpr int SilenceTickMs = 500;
    // How long one piece of catching up reads before the event loop runs
    // again, and how long a tick may read in all.
    static constexpr int CatchUpSliceMs = 4;
    static constexpr int CatchUpBudgetMs = SilenceTickMs / 10;
    // Reads whatever waits in the sockets, for at most budgetMs; true when
    // every socket was emptied.
    bool drainSockets(int budgetMs);

private:
    struct Endpoint {
        QUdpSocket *socket = nullptr;
        bool pending = false;
        bool groupReceiver = false;
        quint32 local = 0; // the address it is bound to, 0 for the group receiver
    };

    void closeSockets();
    QUdpSocket *openSendingSocket(const QHostAddress &address);
    void openGroupReceiver();
    void watch(QUdpSocket *socket, bool groupReceiver, quint32 local);
    void silenceTick();
    void continueCatchUp();
    // Reads one datagram and dispatches it; false when none was waiting.
    bool readFrame(const Endpoint &endpoint);
    // Checks and dispatches the size-byte datagram in the receive buffer.
    void dispatch(qint64 size, quint32 sender, quint16 port, quint32 local);
    bool isOwnEcho(quint32 sender, quint16 port) const;

    // Members in the order of the design: transmit buffer, busy mark, sequence
    // counter, receive buffer (one byte more than a frame, so that an oversize
    // datagram shows itself by filling it), socket list.
    char m_tx[MaxFrame];
    int m_busy = 0;
    int m_sequence = 0;
    char m_rx[MaxFrame + 1];
    std::vector<QUdpSocket *> m_sockets;

    std::vector<Endpoint> m_endpoints;
    std::vector<quint32> m_ownAddresses;
    QHostAddress m_groupA;
    QHostAddress m_from;
    bool m_inPass = false;
    quint64 m_accepted = 0;
    quint64 m_dropped = 0;
    QTimer m_silenceClock;
    // Reads on after the loop's other work while a tick catches up.
    QTimer m_catchUp;
    QElapsedTimer m_catchUpStarted;
};

#endif // HALVEX_QWXAP_H
