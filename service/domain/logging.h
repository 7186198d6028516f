#ifndef HALVEX_DOMAIN_LOGGING_H
#define HALVEX_DOMAIN_LOGGING_H

// The library's diagnostics, one category per subsystem. All are off below
// warnings unless a caller enables them (QT_LOGGING_RULES="halvex.*.debug=true"
// or QLoggingCategory::setFilterRules), so a program or command line that links
// the library prints nothing of its own accord.

#include <QLoggingCategory>

namespace halvex {

Q_DECLARE_LOGGING_CATEGORY(storeLog) // "halvex.store"
Q_DECLARE_LOGGING_CATEGORY(linkLog) // "halvex.link"
Q_DECLARE_LOGGING_CATEGORY(registryLog) // "halvex.registry"
Q_DECLARE_LOGGING_CATEGORY(transferLog) // "halvex.transfer"
Q_DECLARE_LOGGING_CATEGORY(eventsLog) // "halvex.events"

} // namespace halvex

#endif // HALVEX_DOMAIN_LOGGING_H
