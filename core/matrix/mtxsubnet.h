#ifndef MTXSUBNET_H
#define MTXSUBNET_H

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>

// Whether a matrix's address lies on a subnet that one of this host's IPv4
// addresses is on. A matrix elsewhere is reached only through a router, if at
// all, and never hears the multicast group this host sends to.
namespace MtxSubnet {

using Subnets = QList<QPair<QHostAddress, int>>;

// This host's IPv4 subnets; asking the system is not free, so callers that
// look at many matrices take them once.
inline Subnets localSubnets()
{
    Subnets subnets;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && entry.prefixLength() >= 0)
                subnets.append({ entry.ip(), entry.prefixLength() });
        }
    }
    return subnets;
}

inline bool isOnSubnet(unsigned int hostOrder, const Subnets &subnets)
{
    const QHostAddress address(hostOrder);
    for (const auto &subnet : subnets) {
        if (address.isInSubnet(subnet.first, subnet.second))
            return true;
    }
    return false;
}

inline bool isOnLocalSubnet(unsigned int hostOrder)
{
    return isOnSubnet(hostOrder, localSubnets());
}

} // namespace MtxSubnet

#endif // MTXSUBNET_H
