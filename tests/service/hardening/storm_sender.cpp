#include "storm_sender.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace storm {

namespace {

const int kGarbageSockets = 8;
const quint32 kGarbageBase = 0x7F000032; // 127.0.0.50 and up
const quint32 kLibrary = 0x7F000001;
const quint32 kGroupA = 0xE0000064;
const quint32 kGroupB = 0xE00000C8;
// How much may wait in the receive queues before the storm lets the library
// catch up: an eighth of the largest buffer a socket gets here (the library and
// the group listener ask for 4 MB; the system may grant less), so no queue
// ever overflows.
qint64 queueLimit()
{
    static const qint64 limit = [] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        int size = 4 * 1024 * 1024;
        socklen_t length = sizeof size;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, &length);
        ::close(fd);
        return qint64(size) / 8;
    }();
    return limit;
}

sockaddr_in socketAddress(quint32 hostOrder, quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(hostOrder);
    return a;
}

int boundSocket(quint32 address, quint16 port, QString *error)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = socketAddress(address, port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        *error = QStringLiteral("cannot bind %1: %2").arg(QString::fromLatin1(inet_ntoa(a.sin_addr))).arg(errno);
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QueueState readQueues()
{
    QueueState q;
    QFile f(QStringLiteral("/proc/net/udp"));
    if (!f.open(QIODevice::ReadOnly))
        return q;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> w = lines.at(i).simplified().split(' ');
        if (w.size() < 13 || !w.at(1).endsWith(":5BA2"))
            continue;
        // The kernel prints the address word as it lies in memory, network order.
        const quint32 address = ntohl(w.at(1).left(8).toUInt(nullptr, 16));
        const qint64 queued = w.at(4).mid(w.at(4).indexOf(':') + 1).toLongLong(nullptr, 16);
        if (address == kLibrary || address == 0) {
            q.libraryQueued += queued;
            q.libraryDrops += w.last().toLongLong();
        } else if (address < kGarbageBase || address >= kGarbageBase + kGarbageSockets) {
            q.otherQueued += queued;
        }
    }
    return q;
}

StormSender::StormSender(qint64 count, quint32 seed, const QVector<MatrixConfig> &complete)
    : m_count(count), m_complete(complete), m_state(seed ? seed : 1)
{
}

StormSender::~StormSender()
{
    join();
    for (int fd : m_sockets)
        ::close(fd);
}

bool StormSender::open(QString *error)
{
    for (int i = 0; i < kGarbageSockets; ++i) {
        // On the library's port, so that any answer the library wrongly sent to
        // the sender would arrive here and be counted.
        const int fd = boundSocket(kGarbageBase + quint32(i), kPort, error);
        if (fd < 0)
            return false;
        m_sockets.append(fd);
    }
    m_garbage = kGarbageSockets;
    for (const MatrixConfig &c : m_complete) {
        // The matrix's own address with a port of its own: what arrives from it
        // counts as that matrix's, while the simulator keeps its socket.
        const int fd = boundSocket(ntohl(inet_addr(c.ip.toLatin1().constData())), 0, error);
        if (fd < 0)
            return false;
        m_sockets.append(fd);
    }
    return true;
}

void StormSender::start()
{
    m_thread = std::thread([this] { run(); });
}

void StormSender::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

int StormSender::strayReplies() const
{
    int strays = 0;
    char buffer[2048];
    for (int i = 0; i < m_garbage; ++i)
        while (::recv(m_sockets.at(i), buffer, sizeof buffer, MSG_DONTWAIT) >= 0)
            ++strays;
    return strays;
}

quint32 StormSender::rand32()
{
    // xorshift64*: fast and reproducible from the printed seed.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return quint32((m_state * 2685821657736338717ull) >> 32);
}

QByteArray StormSender::randomBytes(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(rand32());
    return b;
}

// A complete, well-formed report of a matrix nobody runs. Wrapped in frames the
// library must drop unread, it must never reach the registry.
QByteArray StormSender::ghostReport()
{
    return "Serial:GHOST-" + QByteArray::number(bounded(1000)) + "\nIPAddress:127.0.0.60\nJBDepth:7\n"
           "MtxChannelList:0000A001,EEEEEEEE,0000B001,0,0,\nDevType:2\n";
}

// Text in the report format that is not a report of device type 2: another type,
// a misspelt or differently cased key, no type at all; with long lines, unknown
// keys, junk channel lists and serials far past their limit. An empty type is
// followed by a line that starts with a letter: the number after "DevType:" may
// stand on the next line, behind the line feed.
QByteArray StormSender::junkText(bool withJunkBytes)
{
    static const char *const types[] = {"DevType:3\n", "DevType:0\n", "DevType:22\n", "DevType:-2\n", "DevType:x2\n",
                                        "devtype:2\n", "DEVTYPE:2\n", "DevTyp:2\n", "DevType=2\n", "Dev Type:2\n",
                                        "DevType:\nFoo:bar\n", ""};
    static const char *const keys[] = {"Serial", "IPAddress", "Netmask", "Gateway", "ManagerIp", "BackupMsIp",
                                       "Version", "JBDepth", "MtxChannelList", "Foo", ""};
    QByteArray t;
    const int lines = bounded(12);
    const int typeLine = bounded(lines + 1);
    for (int i = 0; i <= lines; ++i) {
        QByteArray line;
        if (i == typeLine) {
            line = types[bounded(int(sizeof types / sizeof *types))];
        } else {
            line = keys[bounded(int(sizeof keys / sizeof *keys))];
            if (bounded(8))
                line += ':';
            switch (bounded(5)) {
            case 0: line += QByteArray(bounded(1400), char('A' + bounded(26))); break;
            case 1: line += "999.1.2.3.4"; break;
            case 2: line += "0000A001,EEEEEEEE,EEEEEEEE,0000ZZZZ,,,0,0000B001,0000b00,0"; break;
            case 3: line += QByteArray::number(qint64(rand32()) * 1000003); break;
            default: line += withJunkBytes ? randomBytes(bounded(64)).replace('\0', '.') : QByteArray("GHOST"); break;
            }
            if (bounded(8))
                line += '\n';
        }
        // Whole lines only: a type line cut short could read as another type
        // ("DevType:22" cut to "DevType:2").
        if (t.size() + line.size() > 1460)
            break;
        t += line;
    }
    return t;
}

StormSender::Datagram StormSender::next()
{
    Datagram d;
    d.socket = bounded(m_garbage);
    const int roll = bounded(20);
    d.to = roll == 0 ? kGroupA : roll == 1 ? kGroupB : kLibrary;
    const int kind = bounded(100);
    if (kind < 15) {
        // Plain noise of every length up to well past a frame.
        d.bytes = randomBytes(bounded(1601));
    } else if (kind < 35) {
        // A well-formed header for each command code in turn, random payload.
        const int size = bounded(4) ? bounded(64) : bounded(1461);
        d.bytes = frame(quint8(m_index % 256), randomBytes(size), quint16(rand32()));
    } else if (kind < 45) {
        // A report the length field disowns: shorter than a header, or longer
        // than the datagram.
        d.bytes = frame(0xA2, ghostReport());
        const int lie = bounded(2) ? bounded(12) : d.bytes.size() + 1 + bounded(65535 - d.bytes.size());
        qToLittleEndian(quint16(lie), d.bytes.data() + 6);
    } else if (kind < 50) {
        // Less than a header.
        d.bytes = frame(0xA2, ghostReport()).left(bounded(12));
    } else if (kind < 55) {
        // More than a frame may hold.
        QByteArray payload = ghostReport();
        payload += QByteArray(1461 + bounded(140) - payload.size(), '\n');
        d.bytes = frame(0xA2, payload);
    } else if (kind < 70) {
        d.bytes = frame(0xA2, junkText(bounded(2)));
        if (bounded(6) == 0)
            d.bytes[bounded(5)] = char(rand32()); // wrong magic or version, same content
    } else if (kind < 80 && !m_complete.isEmpty()) {
        // A known matrix reporting other settings, or an overlong serial: its
        // parts are taken in already, so nothing may change.
        MatrixConfig c = m_complete.at(bounded(m_complete.size()));
        c.ip = QStringLiteral("127.0.0.%1").arg(100 + bounded(100));
        c.jbDepth = bounded(1000);
        c.version = -1;
        c.channelList = "0000C001,EEEEEEEE,0000C002,0,0,";
        // Past its limit a serial is cut to 27 characters: only a serial of
        // exactly that length stays the same matrix once cut.
        if (c.serial.size() == 27 && bounded(2) == 0)
            c.serial += QString(1 + bounded(1200), QLatin1Char('X'));
        d.bytes = frame(0xA2, textReport(c).left(1460));
    } else if (kind < 85 && !m_complete.isEmpty()) {
        // A known matrix's true report, cut short before its device type value,
        // by the length field or by a NUL.
        const QByteArray text = textReport(m_complete.at(bounded(m_complete.size())));
        const int cut = bounded(text.indexOf("DevType:2") + 8);
        QByteArray f = frame(0xA2, text);
        if (bounded(2)) {
            qToLittleEndian(quint16(12 + cut), f.data() + 6);
        } else {
            f[12 + cut] = '\0';
        }
        d.bytes = f;
    } else if (kind < 92 || m_complete.isEmpty()) {
        // Super node records from addresses no matrix stated.
        QByteArray record = superNodeRecord(matrixConfig(0), 1 + bounded(32));
        record += randomBytes(bounded(300));
        d.bytes = frame(0x52, record.left(1460));
    } else {
        // From a known matrix's address: records that are not records, and
        // prefixes of the matrix's true records, which add nothing new.
        d.socket = m_garbage + bounded(m_complete.size());
        d.to = kLibrary;
        const QByteArray truth = superNodeRecord(m_complete.at(d.socket - m_garbage), 1 + bounded(32));
        QByteArray record;
        switch (bounded(4)) {
        case 0: record = randomBytes(bounded(6)); break;
        case 1: record = truth; record[0] = char(2 + bounded(254)); break;
        default: record = truth.left(6 + bounded(truth.size() - 5)); break;
        }
        d.bytes = frame(0x52, record);
    }
    return d;
}

bool StormSender::waitForRoom()
{
    QElapsedTimer stalled;
    stalled.start();
    for (QueueState q = readQueues(); q.libraryQueued + q.otherQueued > queueLimit(); q = readQueues()) {
        ++m_figures.waits;
        if (stalled.elapsed() > 20000) {
            m_figures.error = QStringLiteral("the library stopped reading: its queue stayed full for 20 s");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

void StormSender::run()
{
    QElapsedTimer clock;
    clock.start();
    for (m_index = 0; m_index < m_count; ++m_index) {
        if (m_index % 64 == 0 && !waitForRoom())
            break;
        const Datagram d = next();
        const sockaddr_in to = socketAddress(d.to, kPort);
        if (::sendto(m_sockets.at(d.socket), d.bytes.constData(), size_t(d.bytes.size()), 0,
                     reinterpret_cast<const sockaddr *>(&to), sizeof to) < 0 && errno != EMSGSIZE) {
            m_figures.error = QStringLiteral("send failed: %1").arg(errno);
            break;
        }
        ++m_figures.sent;
        m_figures.bytes += d.bytes.size();
    }
    m_figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    m_finished.store(true);
}

} // namespace storm
