#ifndef HALVEX_LINK_LINK_H
#define HALVEX_LINK_LINK_H

// The link as the rest of the library sees it: something that sends frames,
// and something that frames are delivered to. The link knows frames and
// sockets only; what a frame means is the business of whoever takes it.
//
// Threads: every call below belongs to the thread that created the library's
// transport (WxapInitial), except where a call says otherwise.

#include <QtGlobal>

namespace halvex {
namespace link {

// The commands the library sends or reads.
enum Command : quint8 {
    SuperNodeSet = 0x51,
    SuperNodeQuery = 0x52,
    TextConfig = 0xA0,
    TextReport = 0xA2,
    ReservedA3 = 0xA3,
    DataSend = 0xA5,
};

// Where a frame goes. By command is the route of QWxap::sendFrame; the other
// two split the group-then-address route of a query in its halves, for a
// sender that asks many matrices at once: the group copy carries no
// addressee, so one copy asks every matrix that listens to the group.
enum class Route {
    ByCommand,
    AddressOnly,
    GroupOnly,
};

// One frame that passed the transport's checks, header stripped. payload stays
// valid only during the call that hands the frame over.
struct Frame {
    quint8 command = 0;
    const char *payload = nullptr;
    int length = 0;
    unsigned int sender = 0; // the datagram's source address, host order; 0 unknown
    unsigned int local = 0; // the local address it arrived on, host order; 0 unknown
};

// Where received frames go.
class FrameSink
{
public:
    virtual ~FrameSink() = default;
    // Every frame the transport accepts, in the order read.
    virtual void takeFrame(const Frame &frame) = 0;
    // The transport's periodic clock ticked and every socket has been emptied
    // first, so that nothing waiting in a socket is mistaken for silence.
    virtual void caughtUp() = 0;
};

// How frames are sent. Addresses are IPv4 numbers in host order. Every send
// answers 0 once the frame went to every socket (also when there is no socket),
// -1 while another send is under way, -2 when the payload cannot fit a frame.
class FrameSender
{
public:
    virtual ~FrameSender() = default;
    // One frame of command around length bytes at payload, by route (see
    // QWxap::sendFrame).
    virtual int sendFrame(unsigned int address, quint8 command, const char *payload, int length, Route route) = 0;
    int sendFrame(unsigned int address, quint8 command, const char *payload, int length)
    {
        return sendFrame(address, command, payload, length, Route::ByCommand);
    }

    // 0xA0 to the group, then to address: text with its terminating NUL; -2
    // for a null text.
    int sendText(unsigned int address, const char *text);
    // 0x51 to address only.
    int sendSuperNode(unsigned int address, const char *data, int length);
    // 0x52 to the group, then to address; or by route.
    int querySuperNode(unsigned int address, const char *data, int length, Route route = Route::ByCommand);
    // 0xA5 to the group: a 20-byte prefix (16 zero bytes, FF FF FF 0F), then
    // length bytes of block.
    int sendData(const unsigned char *block, int length);
};

// The library's transport as a sender. Before WxapInitial nothing goes out and
// every send answers 0, except that a payload that could never fit a frame is
// refused (-2) all the same.
FrameSender &sender();

// Where the library's transport delivers frames; null (the default) drops
// them. The registry installs its intake here when it is created.
void setFrameSink(FrameSink *sink);
FrameSink *frameSink();

} // namespace link
} // namespace halvex

#endif // HALVEX_LINK_LINK_H
