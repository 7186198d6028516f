/*
 * Routes the library's own events to whichever project the store has open.
 */
#include "events/networkevents.h"

#include "store/matrixlistdb.h"
#include "store/stores.h"

#include <QHostAddress>

namespace halvex {
namespace events {

void noteMatrix(const QString &serial, MatrixEventKind kind, const QString &text)
{
    // Read anew at each call; 0 returns before the serial is looked up.
    const unsigned int project = store::stores().projectId;
    if (project == 0 || !store::isRegisteredSerial(serial))
        return;
    MatrixDbEventAppend(int(project), serial, kind, text);
}

QString addressText(unsigned int address)
{
    return QHostAddress(address).toString();
}

} // namespace events
} // namespace halvex
