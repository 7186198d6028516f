#include "qwxap.h"

#include "link/link.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <cstring>

#if defined(Q_OS_LINUX)
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace {

// Enough for a burst of reports from several hundred matrices at once.
const int ReceiveBufferBytes = 4 * 1024 * 1024;

void putLe16(char *at, quint16 value)
{
    at[0] = char(value & 0xFF);
    at[1] = char(value >> 8);
}

void putLe32(char *at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((value >> (8 * i)) & 0xFF);
}

quint16 le16(const char *at)
{
    return quint16(quint8(at[0]) | (quint8(at[1]) << 8));
}

quint32 le32(const char *at)
{
    return quint32(quint8(at[0])) | (quint32(quint8(at[1])) << 8) | (quint32(quint8(at[2])) << 16)
        | (quint32(quint8(at[3])) << 24);
}

// The interface that holds address, or an invalid one.
QNetworkInterface interfaceOf(const QHostAddress &address)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip() == address)
                return iface;
        }
    }
    return QNetworkInterface();
}

bool hasIPv4(const QNetworkInterface &iface)
{
    const QList<QNetworkAddressEntry> entries = iface.addressEntries();
    for (const QNetworkAddressEntry &entry : entries) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return true;
    }
    return false;
}

// Group copies leave through the interface this socket stands for, not
// through whatever the routing table picks for 224.0.0.0/4.
void setOutgoingInterface(QUdpSocket *socket, const QHostAddress &address)
{
#if defined(Q_OS_LINUX)
    in_addr local;
    local.s_addr = htonl(address.toIPv4Address());
    ::setsockopt(int(socket->socketDescriptor()), IPPROTO_IP, IP_MULTICAST_IF, &local, sizeof local);
#else
    const QNetworkInterface iface = interfaceOf(address);
    if (iface.isValid())
        socket->setMulticastInterface(iface);
#endif
}

// A socket bound to the any-address would otherwise take every group that any
// socket of the host joined, not only ours.
void receiveOnlyJoinedGroups(QUdpSocket *socket)
{
#if defined(Q_OS_LINUX) && defined(IP_MULTICAST_ALL)
    int off = 0;
    ::setsockopt(int(socket->socketDescriptor()), IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off);
#else
    Q_UNUSED(socket);
#endif
}

} // namespace

QWxap::QWxap(QObject *parent) : QObject(parent), m_groupA(GroupA)
{
    m_silenceClock.setInterval(SilenceTickMs);
    connect(&m_silenceClock, &QTimer::timeout, this, &QWxap::silenceTick);
    m_catchUp.setSingleShot(true);
    m_catchUp.setInterval(0);
    connect(&m_catchUp, &QTimer::timeout, this, &QWxap::continueCatchUp);
    std::memset(m_tx, 0, sizeof m_tx);
    std::memset(m_rx, 0, sizeof m_rx);
}

QWxap::~QWxap()
{
    closeSockets();
}

void QWxap::closeSockets()
{
    for (const Endpoint &endpoint : m_endpoints) {
        if (endpoint.groupReceiver)
            delete endpoint.socket;
    }
    for (QUdpSocket *socket : m_sockets)
        delete socket;
    m_silenceClock.stop();
    m_catchUp.stop();
    m_endpoints.clear();
    m_sockets.clear();
    m_ownAddresses.clear();
}

void QWxap::openSockets()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    openSockets(info.addresses());
}

void QWxap::openSockets(const QList<QHostAddress> &addresses)
{
    closeSockets();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        // A socket that failed to bind stays in the list: it still sends.
        QUdpSocket *socket = openSendingSocket(address);
        m_sockets.push_back(socket);
        if (socket->state() == QAbstractSocket::BoundState) {
            m_ownAddresses.push_back(address.toIPv4Address());
            watch(socket, false, address.toIPv4Address());
        }
    }
#if defined(Q_OS_LINUX)
    // Linux hands group datagrams only to sockets bound to the any-address or
    // the group itself, so one extra socket receives the groups for all.
    if (!m_ownAddresses.empty())
        openGroupReceiver();
#endif
    if (!m_ownAddresses.empty())
        m_silenceClock.start();
    m_busy = 0;
    m_sequence = 0;
}

QUdpSocket *QWxap::openSendingSocket(const QHostAddress &address)
{
    auto *socket = new QUdpSocket;
    if (!socket->bind(address, Port, QUdpSocket::ShareAddress))
        return socket;
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    socket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, ReceiveBufferBytes);
    setOutgoingInterface(socket, address);
    const QNetworkInterface iface = interfaceOf(address);
    for (quint32 group : {GroupA, GroupB}) {
        if (iface.isValid())
            socket->joinMulticastGroup(QHostAddress(group), iface);
        else
            socket->joinMulticastGroup(QHostAddress(group));
    }
    return socket;
}

void QWxap::openGroupReceiver()
{
    auto *socket = new QUdpSocket;
    if (!socket->bind(QHostAddress::AnyIPv4, Port, QUdpSocket::ShareAddress)) {
        delete socket;
        return;
    }
    receiveOnlyJoinedGroups(socket);
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, ReceiveBufferBytes);
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::CanMulticast) || !hasIPv4(iface))
            continue;
        for (quint32 group : {GroupA, GroupB})
            socket->joinMulticastGroup(QHostAddress(group), iface);
    }
    watch(socket, true, 0);
}

void QWxap::watch(QUdpSocket *socket, bool groupReceiver, quint32 local)
{
    Endpoint endpoint;
    endpoint.socket = socket;
    endpoint.groupReceiver = groupReceiver;
    endpoint.local = local;
    m_endpoints.push_back(endpoint);
    connect(socket, &QUdpSocket::readyRead, this, &QWxap::pollSockets);
}

int QWxap::sendFrame(unsigned int address, quint8 command, quint16 reserved, const char *payload, int length)
{
    return sendFrame(address, command, reserved, payload, length, halvex::link::Route::ByCommand);
}

int QWxap::sendFrame(unsigned int address, quint8 command, quint16 reserved, const char *payload, int length,
                     halvex::link::Route route)
{
    using halvex::link::Route;
    if (m_busy)
        return -1;
    if (length < 0 || length > MaxPayload)
        return -2;
    m_busy = 1;
    putLe32(m_tx, Magic);
    m_tx[4] = char(Version);
    m_tx[5] = char(command);
    putLe16(m_tx + 6, quint16(length + HeaderSize));
    putLe16(m_tx + 8, quint16(m_sequence));
    putLe16(m_tx + 10, reserved);
    if (length > 0 && payload)
        std::memcpy(m_tx + HeaderSize, payload, size_t(length));
    else if (length > 0)
        std::memset(m_tx + HeaderSize, 0, size_t(length));
    const qint64 size = length + HeaderSize;
    const QHostAddress target(address);
    // Commands outside the table go nowhere, whatever the route.
    bool toGroup = false;
    bool toAddress = false;
    switch (command) {
    case halvex::link::SuperNodeQuery:
    case halvex::link::TextConfig:
    case halvex::link::ReservedA3:
    case halvex::link::DataSend:
        toGroup = route != Route::AddressOnly;
        toAddress = route != Route::GroupOnly;
        break;
    case halvex::link::SuperNodeSet:
        toGroup = route == Route::GroupOnly;
        toAddress = route != Route::GroupOnly;
        break;
    default:
        break;
    }
    for (QUdpSocket *socket : m_sockets) {
        if (toGroup)
            socket->writeDatagram(m_tx, size, m_groupA, Port);
        if (toAddress)
            socket->writeDatagram(m_tx, size, target, Port);
        m_sequence = (m_sequence + 1) % 65535;
    }
    m_busy = 0;
    return 0;
}

void QWxap::pollSockets()
{
    // A pass never nests; a socket that signals during one is read by the
    // next pass of the same call.
    if (m_inPass)
        return;
    m_inPass = true;
    // Each pass reads one datagram from every socket that has one, in list
    // order. Having one is found out by reading: a single read into the
    // oversized buffer costs no more than a peek, and an empty socket answers
    // at once. A socket that gave a datagram is read again in the next pass,
    // so a burst is taken in a run of passes rather than one trip through the
    // event loop per datagram; the run is bounded so that the loop's other
    // work never waits long.
    for (Endpoint &endpoint : m_endpoints)
        endpoint.pending = true;
    for (int pass = 0; pass < MaxPassesPerWake; ++pass) {
        bool more = false;
        for (Endpoint &endpoint : m_endpoints) {
            if (!endpoint.pending)
                continue;
            endpoint.pending = readFrame(endpoint);
            more = more || endpoint.pending;
        }
        if (!more)
            break;
    }
    m_inPass = false;
}

bool QWxap::drainSockets(int budgetMs)
{
    if (m_inPass)
        return false;
    m_inPass = true;
    QElapsedTimer spent;
    spent.start();
    bool emptied = false;
    while (!emptied && spent.elapsed() <= budgetMs) {
        emptied = true;
        for (const Endpoint &endpoint : m_endpoints) {
            // A batch per socket between looks at the clock.
            for (int i = 0; i < 64 && readFrame(endpoint); ++i)
                emptied = false;
        }
    }
    m_inPass = false;
    return emptied;
}

void QWxap::silenceTick()
{
    if (m_catchUp.isActive())
        return;
    m_catchUpStarted.start();
    continueCatchUp();
}

void QWxap::continueCatchUp()
{
    // A busy event loop may have left frames waiting: they are handed over
    // before the sink is told it has caught up. They are read in short
    // pieces, so that a burst never holds the loop up for long; when they
    // cannot all be read within the budget (a flood), the news waits for a
    // later tick.
    halvex::link::FrameSink *sink = halvex::link::frameSink();
    if (!sink)
        return;
    if (drainSockets(CatchUpSliceMs)) {
        sink->caughtUp();
        return;
    }
    if (m_catchUpStarted.elapsed() < CatchUpBudgetMs)
        m_catchUp.start();
}

bool QWxap::isOwnEcho(quint32 sender, quint16 port) const
{
    if (port != Port)
        return false;
    for (quint32 own : m_ownAddresses) {
        if (own == sender)
            return true;
    }
    return false;
}

bool QWxap::readFrame(const Endpoint &endpoint)
{
    quint16 port = 0;
    // One read per datagram: the buffer is one byte larger than any frame, so
    // a datagram that fills it was too long and is dropped, no peek needed.
    const qint64 size = endpoint.socket->readDatagram(m_rx, sizeof m_rx, &m_from, &port);
    if (size < 0)
        return false;
    dispatch(size, m_from.toIPv4Address(), port, endpoint.local);
    return true;
}

void QWxap::receiveDatagram(const char *data, qint64 size, quint32 sender, quint16 port)
{
    if (!data || size < 0)
        return;
    // Whatever does not fit the receive buffer is oversize and dropped as if
    // it had been read from a socket.
    const qint64 kept = qMin<qint64>(size, qint64(sizeof m_rx));
    std::memcpy(m_rx, data, size_t(kept));
    dispatch(size, sender, port, 0);
}

void QWxap::dispatch(qint64 size, quint32 sender, quint16 port, quint32 local)
{
    if (size > MaxFrame || size < HeaderSize) {
        ++m_dropped;
        return;
    }
    const int length = le16(m_rx + 6);
    if (length < HeaderSize || length > size || le32(m_rx) != Magic || quint8(m_rx[4]) != Version) {
        ++m_dropped;
        return;
    }
    // Our own datagrams come back: group copies on hosts where turning
    // multicast loopback off does not hold them back (Linux loopback), and
    // frames sent to address 0, which the host delivers to itself.
    if (isOwnEcho(sender, port))
        return;
    ++m_accepted;
    halvex::link::FrameSink *sink = halvex::link::frameSink();
    if (!sink)
        return;
    halvex::link::Frame frame;
    frame.command = quint8(m_rx[5]);
    frame.payload = m_rx + HeaderSize;
    frame.length = length - HeaderSize;
    frame.sender = sender;
    frame.local = local;
    sink->takeFrame(frame);
}
