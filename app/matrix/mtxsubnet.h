#ifndef MTXSUBNET_H
#define MTXSUBNET_H

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>

// Whether a matrix's address lies on a subnet that one of this host's IPv4
// addresses is on. A matrix elsewhere is reached only through a router, if at
// all, and never hears the multicast group this host sends to.
namespace MtxSubnet {

inline bool isOnLocalSubnet(unsigned int hostOrder)
{
    const QHostAddress address(hostOrder);
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.prefixLength() < 0)
                continue;
            if (address.isInSubnet(entry.ip(), entry.prefixLength()))
                return true;
        }
    }
    return false;
}

} // namespace MtxSubnet

#endif // MTXSUBNET_H
