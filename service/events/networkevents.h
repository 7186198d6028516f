#ifndef HALVEX_EVENTS_NETWORKEVENTS_H
#define HALVEX_EVENTS_NETWORKEVENTS_H

// What the library itself notes in the event log: the registry's news about
// the open project's matrices, and projects made from files.

#include "halvex_events.h"

#include <QString>

namespace halvex {
namespace events {

// For a serial registered in the open project: appends the event to that
// project's log. Matrices the project does not know (and a sender making
// up serials by the thousand) leave no trace. On the store's thread.
void noteMatrix(const QString &serial, MatrixEventKind kind, const QString &text);

// An address in host order as a dotted quad.
QString addressText(unsigned int address);

} // namespace events
} // namespace halvex

#endif // HALVEX_EVENTS_NETWORKEVENTS_H
