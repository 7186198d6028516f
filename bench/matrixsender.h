#ifndef MATRIXSENDER_H
#define MATRIXSENDER_H

// The matrices' side of the link for the benchmarks that flood the library
// from plain sockets: frames as a matrix sends them, from sockets bound where
// a matrix's would be. Only loopback addresses; run inside tests/netns-run.

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

namespace benchsupport {

// The library's port, on every address.
const quint16 LinkPort = 23458;

// One frame of command with payload, its header as a matrix writes it.
inline QByteArray frame(quint8 command, const QByteArray &payload)
{
    QByteArray f = QByteArray::fromHex("3B617C5E03");
    f.append(char(command));
    const int length = payload.size() + 12;
    f.append(char(length & 0xFF)).append(char(length >> 8)).append(QByteArray(4, '\0'));
    return f + payload;
}

// A sender bound on the link's port of its matrix's address, as a matrix is,
// so the queries the library sends it land on its socket (and are never
// read). Exits the benchmark when the address cannot be bound.
inline int bindSender(quint32 address)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(LinkPort);
    local.sin_addr.s_addr = htonl(address);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        std::perror("bind sender");
        std::exit(2);
    }
    return fd;
}

// Where the library listens: 127.0.0.1 on the link's port.
inline sockaddr_in libraryAddress()
{
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(LinkPort);
    to.sin_addr.s_addr = htonl(0x7F000001u);
    return to;
}

inline void sendTo(int fd, const sockaddr_in &to, const QByteArray &bytes)
{
    ::sendto(fd, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
}

} // namespace benchsupport

#endif // MATRIXSENDER_H
