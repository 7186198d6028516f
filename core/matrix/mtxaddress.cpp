#include "mtxaddress.h"

#include "halvex_platform.h"

namespace MtxAddress {

QString networkToText(unsigned int networkOrder)
{
    in_addr address;
    address.s_addr = networkOrder;
    // inet_ntoa writes at most 15 characters into its own buffer.
    return QString::fromLatin1(inet_ntoa(address));
}

QString hostToText(unsigned int hostOrder)
{
    return networkToText(hostToNetwork(hostOrder));
}

unsigned int textToNetwork(const QString &text)
{
    const QByteArray latin1 = text.toLatin1();
    return static_cast<unsigned int>(inet_addr(latin1.constData()));
}

unsigned int networkToHost(unsigned int networkOrder)
{
    return ntohl(networkOrder);
}

unsigned int hostToNetwork(unsigned int hostOrder)
{
    return htonl(hostOrder);
}

} // namespace MtxAddress
