#ifndef HALVEX_EVENTS_EVENTLOG_H
#define HALVEX_EVENTS_EVENTLOG_H

// The writer and reader behind halvex_events.h. One object per process,
// made at its first use and never destroyed (like the library's other
// service objects), with one thread that writes the queue.

#include "halvex_events.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace halvex {
namespace events {

// The newest events a log keeps, and a queue keeps per project.
constexpr int keptEvents = 10000;

// The log file of project id, beside the project's own file.
QString logPath(int project);

struct QueuedEvent {
    int project = 0;
    qint64 time = 0;
    QString serial;
    int kind = 0;
    QString text;
};

struct Filter {
    QString serial;
    int kind = 0;
    qint64 sinceMs = 0;
    int limit = 0;
};

class LogFile;

class EventLog
{
public:
    static EventLog &instance();

    void append(QueuedEvent event);
    bool flush(int timeoutMs);
    int list(int project, const Filter &filter, QList<MATRIX_EVENT_INFO> *events);
    int status(int project, QString *text);

    // The project is gone: its queued events are dropped and its log file
    // closed and removed, so that a later project with the same id starts
    // without it. False when a file could not be removed.
    bool discard(int project);
    // Copies project from's log (what is written of it) to project to's,
    // replacing to's. True when there was nothing to copy or it was copied.
    bool copy(int from, int to);

    // Writes what is queued and closes every open log, forgetting what was
    // found of them, when the log has been used in this process (tests that
    // change the data directory).
    static void closeAllIfRunning();
    // How long the writer waits after the first event of a batch for more.
    void setGatherDelayForTesting(int ms) { m_gatherMs = ms; }
    // How many transactions the writer has committed.
    std::uint64_t batchesWritten() const;

private:
    EventLog();
    void run();
    void writeBatch(std::deque<QueuedEvent> &batch);
    LogFile *openLog(int project, bool create);
    void setAside(int project);

    mutable std::mutex m_queueMutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<QueuedEvent> m_queue;
    std::map<int, int> m_queuedPerProject;
    std::uint64_t m_appended = 0; // events queued so far
    std::uint64_t m_finished = 0; // of those, written or given up
    std::uint64_t m_batches = 0;
    bool m_urgent = false;
    int m_gatherMs = 20;

    std::mutex m_filesMutex; // held while a log file is used
    std::map<int, std::unique_ptr<LogFile>> m_files;
    std::map<int, std::pair<int, QString>> m_states; // project -> MatrixEventLogState, text

    std::thread m_thread;
    static std::atomic<EventLog *> s_instance;
};

} // namespace events
} // namespace halvex

#endif // HALVEX_EVENTS_EVENTLOG_H
