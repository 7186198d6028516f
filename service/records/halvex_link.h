#ifndef HALVEX_LINK_H
#define HALVEX_LINK_H

// The UDP link to the matrices: one socket per local IPv4 address on port 23458,
// joined to the groups 224.0.0.100 and 224.0.0.200. Received reports are handled
// by the event loop of the thread that called WxapInitial.

#include "halvex_export.h"

// Creates the transport and opens its sockets (host name lookup, one socket per
// IPv4 address). Returns 0 in every case; without IPv4 addresses every later send
// emits nothing.
HALVEX_API int WxapInitial();

// Returns 0 and does nothing else: the sockets live until the process ends.
HALVEX_API int WxapUninitial();

// Broadcasts one 0xA5 frame to all matrices: a 20-byte prefix, then type, length
// and length bytes from data. Safe to call from any thread: a call from another
// thread is carried out on the transport's thread before it returns.
HALVEX_API void DataSend(unsigned char type, unsigned char length, void *data);

#endif // HALVEX_LINK_H
