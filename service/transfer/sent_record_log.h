#ifndef SENT_RECORD_LOG_H
#define SENT_RECORD_LOG_H

// The check log of a sent super node record.

#include <QStringList>

namespace transfer {

// The debug messages that show a sent record, one string per message. Empty
// unless the record starts with tag 1. Key blocks are walked the way the
// registry reads a record, and only bytes inside the record are read.
QStringList superRecordCheckLines(const char *record, int length);

} // namespace transfer

#endif // SENT_RECORD_LOG_H
