#ifndef HALVEX_LINK_H
#define HALVEX_LINK_H

// The UDP link to the matrices: one socket per local IPv4 address on port 23458,
// joined to the groups 224.0.0.100 and 224.0.0.200. Received reports are handled
// by the event loop of the thread that called WxapInitial, which must keep
// running an event loop (the program's GUI thread does).
//
// On Linux, where a socket bound to a unicast address hears no group datagrams,
// one further receive-only socket on the any-address (port 23458) takes the
// traffic of both groups on every interface; it never sends.

#include "halvex_export.h"

// Creates the transport and opens its sockets: resolves the local host name
// (blocking) and binds one socket per IPv4 address found, in the lookup's order.
// Call once, after MatrixManagerInitial; later calls do nothing. Returns 0 in
// every case; without IPv4 addresses every later send emits nothing.
HALVEX_API int WxapInitial();

// Returns 0 and does nothing else: the sockets live until the process ends.
HALVEX_API int WxapUninitial();

// Broadcasts one 0xA5 frame to all matrices: 16 zero bytes, FF FF FF 0F, then
// type, length and length bytes from data (a payload of length + 22 bytes),
// sent twice on every socket to 224.0.0.100.
//   type    the message type (the key-name download uses 20, 21 and 22)
//   length  the number of bytes at data; 0 sends type and length alone
//   data    read only during the call; it may be null only when length is 0
//           (a null data with a length above 0 sends nothing)
// Does nothing before WxapInitial. No result: delivery is never confirmed.
//
// Threads: safe to call from any thread. Called from another thread than the
// one that called WxapInitial, it copies the data, hands the send to that
// thread's event loop and blocks until the frame has gone out. The caller must
// therefore not hold up that thread meanwhile (for example by waiting on the
// calling thread from it), or both wait for ever.
HALVEX_API void DataSend(unsigned char type, unsigned char length, void *data);

#endif // HALVEX_LINK_H
