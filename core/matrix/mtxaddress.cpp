/*
 * Converts addresses between dotted text, network order and host order, leaving the text form to
 * NodeTexts and the parsing to inet_addr.
 */
#include "mtxaddress.h"

#include "halvex_platform.h"
#include "nodetexts.h"

namespace MtxAddress {

QString networkToText(unsigned int networkOrder)
{
    return NodeTexts::address(networkToHost(networkOrder));
}

unsigned int textToNetwork(const QString &text)
{
    // Held in a local so that constData() stays valid during the call.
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
