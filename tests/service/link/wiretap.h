#ifndef WIRETAP_H
#define WIRETAP_H

// Sees every UDP datagram to port 23458 inside the test's network namespace,
// in the order they crossed the loopback interface, with source and
// destination: a raw IPv4 socket gets a copy of each one delivered locally.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>

#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

struct WireDatagram {
    quint32 source = 0;
    quint32 destination = 0;
    quint16 sourcePort = 0;
    quint16 destinationPort = 0;
    QByteArray payload;
};

class WireTap
{
public:
    WireTap()
    {
        m_fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_UDP);
        if (m_fd >= 0) {
            int size = 8 * 1024 * 1024;
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        }
    }
    ~WireTap()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WireTap(const WireTap &) = delete;
    WireTap &operator=(const WireTap &) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // Datagrams to port 23458 sent from source (any source when 0), until count
    // have come or waitMs passed without one.
    QList<WireDatagram> take(int count, quint32 source = 0, int waitMs = 1000)
    {
        QList<WireDatagram> got;
        while (got.size() < count) {
            WireDatagram datagram;
            if (!next(&datagram, waitMs))
                break;
            if (datagram.destinationPort == 23458 && (source == 0 || datagram.source == source))
                got.append(datagram);
        }
        return got;
    }

    // Everything waiting, thrown away.
    void drain()
    {
        WireDatagram ignored;
        while (next(&ignored, 20)) {
        }
    }

private:
    bool next(WireDatagram *datagram, int waitMs)
    {
        if (m_fd < 0)
            return false;
        pollfd p = {m_fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return false;
        unsigned char buffer[65536];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n < int(sizeof(iphdr)))
            return false;
        const iphdr *ip = reinterpret_cast<const iphdr *>(buffer);
        const size_t ipLength = size_t(ip->ihl) * 4;
        if (size_t(n) < ipLength + sizeof(udphdr))
            return false;
        const udphdr *udp = reinterpret_cast<const udphdr *>(buffer + ipLength);
        datagram->source = ntohl(ip->saddr);
        datagram->destination = ntohl(ip->daddr);
        datagram->sourcePort = ntohs(udp->source);
        datagram->destinationPort = ntohs(udp->dest);
        const size_t offset = ipLength + sizeof(udphdr);
        datagram->payload = QByteArray(reinterpret_cast<const char *>(buffer + offset), int(size_t(n) - offset));
        return true;
    }

    int m_fd = -1;
};

#endif // WIRETAP_H
