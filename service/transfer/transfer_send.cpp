#include "transfer/transfer_send.h"

#include "link/wxap.h"

namespace transfer {

int sendConfigText(unsigned int address, const QByteArray &text)
{
    // QByteArray keeps a NUL behind its data, which goes out as the text's end.
    return WxapSendText(address, text.constData());
}

int sendSuperNodePayload(unsigned int address, const QByteArray &payload)
{
    return WxapSendSuperNode(address, payload.constData(), payload.size());
}

} // namespace transfer
