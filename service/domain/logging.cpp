/*
 * Defines the category objects behind the header's declarations, which must exist once only
 * however many files include it.
 */
#include "domain/logging.h"

namespace halvex {

Q_LOGGING_CATEGORY(storeLog, "halvex.store", QtWarningMsg)
Q_LOGGING_CATEGORY(linkLog, "halvex.link", QtWarningMsg)
Q_LOGGING_CATEGORY(registryLog, "halvex.registry", QtWarningMsg)
Q_LOGGING_CATEGORY(transferLog, "halvex.transfer", QtWarningMsg)
Q_LOGGING_CATEGORY(eventsLog, "halvex.events", QtWarningMsg)

} // namespace halvex
