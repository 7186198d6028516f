/*
 * Checks the arguments of outside calls and hands them to the process's single EventLog. An append
 * only joins a queue that a writer thread empties later. Listing therefore flushes that queue
 * first, for a bounded time.
 */
#include "halvex_events.h"

#include "events/eventlog.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

bool isProjectId(int projectId)
{
    return projectId >= 1 && projectId <= 3000;
}

} // namespace

using halvex::events::EventLog;

void MatrixDbEventAppend(int projectId, const QString &serial, MatrixEventKind kind, const QString &text)
{
    if (!isProjectId(projectId))
        return;
    halvex::events::QueuedEvent event;
    event.project = projectId;
    // Stamped here and not when written, so a delayed batch keeps its true times.
    event.time = QDateTime::currentMSecsSinceEpoch();
    event.serial = serial;
    event.kind = int(kind);
    event.text = text;
    EventLog::instance().append(std::move(event));
}

bool MatrixDbEventFlush(int timeoutMs)
{
    return EventLog::instance().flush(timeoutMs);
}

int MatrixDbEventGetList(int projectId, QString serial, int kind, qint64 sinceMs, int limit,
                         QList<MATRIX_EVENT_INFO> *events)
{
    if (!events)
        return -1;
    // Emptied before the id is judged, so a refused call leaves no old rows behind.
    events->clear();
    if (!isProjectId(projectId))
        return -1;
    halvex::events::Filter filter;
    filter.serial = serial;
    filter.kind = kind;
    filter.sinceMs = sinceMs;
    filter.limit = limit;
    return EventLog::instance().list(projectId, filter, events);
}

int MatrixDbEventLogStatus(int projectId, QString *text)
{
    if (!isProjectId(projectId)) {
        if (text)
            *text = QCoreApplication::translate("EventLog", "没有编号为 %1 的项目").arg(projectId);
        return MATRIX_EVENT_LOG_UNWRITABLE;
    }
    // Asking opens the log, creating it if only the project file exists.
    return EventLog::instance().status(projectId, text);
}

QString MatrixDbEventLogPath(int projectId)
{
    return halvex::events::logPath(projectId);
}
