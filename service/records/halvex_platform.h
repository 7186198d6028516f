#ifndef HALVEX_PLATFORM_H
#define HALVEX_PLATFORM_H

// The dotted-quad conversions inet_addr and inet_ntoa, from the platform's own
// socket library.
#if defined(_WIN32)
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

#endif // HALVEX_PLATFORM_H
