#ifndef HALVEX_EVENTS_H
#define HALVEX_EVENTS_H

// The event log: what the network and the installer did with a project, kept
// so that it can be read after a show. Each project has a log of its own,
// the newest 10,000 events, each with a time, the serial of the matrix it
// concerns (empty where none does), a kind and a text.
//
// The log lives in a database file of its own beside the project's file
// ("matrix_system_<id>.events.db"), never in the project file: writing it
// changes nothing the project's readers, snapshots and comparisons see, and a
// damaged log can never make the project unopenable. A log found damaged
// (it cannot be opened, fails SQLite's quick_check or lacks its table) is
// moved aside to "<log>.damaged", a new one is started and the damage is
// reported: a warning in the "halvex.events" logging category and
// MatrixDbEventLogStatus's answer.
// Deleting the project removes its log; a duplicate takes a copy of it; a
// snapshot, a restored project and a project document leave it out (they
// are configuration, the log is history).
//
// Appending never waits for the disk: the event is queued and a thread of the
// library writes the queue in batches, one transaction per batch. Any thread
// may append and read; several processes may write one project's log.
// Appended events are written before the process ends normally (exit, or the
// return from main).

#include "halvex_records.h"

#include <QList>
#include <QString>

// What an event records. The values are stored in the log: never renumber
// them, only add.
enum MatrixEventKind {
    MATRIX_EVENT_ONLINE = 1, // a registered matrix came online
    MATRIX_EVENT_OFFLINE = 2, // it went offline
    MATRIX_EVENT_CONFLICT = 3, // two or more senders claim its serial
    MATRIX_EVENT_ADDRESS_CHANGED = 4, // it reports another address than before
    MATRIX_EVENT_DOWNLOAD_SENT = 5, // a configuration was sent to it
    MATRIX_EVENT_DOWNLOAD_CONFIRMED = 6, // it reported the configuration sent
    MATRIX_EVENT_DOWNLOAD_NOT_CONFIRMED = 7, // it did not, in time
    MATRIX_EVENT_DOWNLOAD_REFUSED = 8, // nothing was sent, and why
    MATRIX_EVENT_APPLY = 9, // a step or the summary of a whole-network send
    MATRIX_EVENT_PROJECT_IMPORTED = 10, // the project was made from a document
    MATRIX_EVENT_PROJECT_RESTORED = 11, // the project was made from a snapshot
    MATRIX_EVENT_CSV_IMPORTED = 12, // common nodes were read from a CSV file
    MATRIX_EVENT_MESSAGE = 13, // a message the program showed
};

// One event as read back.
typedef struct MATRIX_EVENT_INFO {
    qint64 id; // increases with every event written to the log
    qint64 time; // when it was appended: milliseconds since 1970-01-01 UTC
    QString serial; // the matrix concerned, empty where none is
    int kind; // a MatrixEventKind value
    QString text; // what happened, in words
} MATRIX_EVENT_INFO;

// What MatrixDbEventLogStatus answers.
enum MatrixEventLogState {
    MATRIX_EVENT_LOG_SOUND = 0, // the log is there (or will be at the first event) and sound
    MATRIX_EVENT_LOG_RENEWED = 1, // it was found damaged, moved aside and a new one started
    MATRIX_EVENT_LOG_UNWRITABLE = 2, // it can be neither opened nor created: events are lost
};

// Queues an event for project projectId (1 to 3000) and returns at once: no
// disk access, no lock held longer than the queueing. The time is taken
// now. A kind outside MatrixEventKind is kept as it is. An id out of range
// is ignored. When the writer falls behind, the queue keeps at most the
// newest 10,000 events per project, as many as the log keeps.
HALVEX_API void MatrixDbEventAppend(int projectId, const QString &serial, MatrixEventKind kind, const QString &text);

// Waits until every event appended before the call (by this process) is
// written, or timeoutMs passes (negative: no limit). True when written.
HALVEX_API bool MatrixDbEventFlush(int timeoutMs);

// Empties *events and fills it with project projectId's events, newest
// first (by time, then by id), those appended before the call included
// (it waits for them to be written). serial: only that matrix's events
// (exact); empty for all. kind: only that kind; 0 for all. sinceMs: only
// events at or after that time (milliseconds since 1970-01-01 UTC); 0 for
// all. limit: at most that many, the newest; 0 or less for all.
// Returns the number of events given; 0 when the project has no log yet;
// -1 for a null events, an id out of range or a log that cannot be read
// (a damaged one is then renewed, see MatrixDbEventLogStatus).
HALVEX_API int MatrixDbEventGetList(int projectId, QString serial, int kind, qint64 sinceMs, int limit,
                                    QList<MATRIX_EVENT_INFO> *events);

// Whether project projectId's log is sound, checking it now when this
// process has not yet opened it. text (may be null) is given a sentence the
// program can show for MATRIX_EVENT_LOG_RENEWED and
// MATRIX_EVENT_LOG_UNWRITABLE, and emptied for MATRIX_EVENT_LOG_SOUND.
// An id out of range answers MATRIX_EVENT_LOG_UNWRITABLE.
HALVEX_API int MatrixDbEventLogStatus(int projectId, QString *text);

// The path of project projectId's log file (which may not exist yet).
HALVEX_API QString MatrixDbEventLogPath(int projectId);

#endif // HALVEX_EVENTS_H
