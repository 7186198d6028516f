// The link's exported functions and the test-facing senders of wxap.h: thin
// wrappers over the link's C++ side, which nothing inside the library calls.

#include "halvex_link.h"
#include "link/link.h"
#include "link/transport.h"
#include "link/wxap.h"

using namespace halvex;

QWxap *wxapInstance()
{
    return link::transport();
}

int WxapInitial()
{
    link::openTransport();
    return 0;
}

int WxapInitialOn(const QList<QHostAddress> &addresses)
{
    link::openTransportOn(addresses);
    return 0;
}

int WxapUninitial()
{
    return 0;
}

int WxapSendText(unsigned int address, const char *text)
{
    return link::sender().sendText(address, text);
}

int WxapSendSuperNode(unsigned int address, const char *data, int length)
{
    return link::sender().sendSuperNode(address, data, length);
}

int WxapQuerySuperNode(unsigned int address, const char *data, int length)
{
    return link::sender().querySuperNode(address, data, length);
}

int WxapSendData(const unsigned char *block, int length)
{
    return link::sender().sendData(block, length);
}

void DataSend(unsigned char type, unsigned char length, void *data)
{
    link::broadcastData(type, length, data);
}
