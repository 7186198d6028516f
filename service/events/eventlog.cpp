#include "events/eventlog.h"

#include "domain/logging.h"
#include "store/sqlitefile.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace halvex {
namespace events {

namespace {

const int busyTimeoutMs = 5000;
// The queue of a writer that cannot keep up (a log locked by another process
// for seconds) is bounded per project by what the log keeps anyway, and over
// all projects by this, so that a flood never grows memory without end.
const std::size_t queueLimit = 20 * std::size_t(keptEvents);

const char *const schema = "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, "
                           "serial TEXT NOT NULL, kind INTEGER NOT NULL, text TEXT NOT NULL);"
                           "CREATE INDEX IF NOT EXISTS events_time ON events(time);";

QString damagedPath(int project)
{
    return logPath(project) + QStringLiteral(".damaged");
}

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString columnText(sqlite3_stmt *statement, int column)
{
    const void *text = sqlite3_column_text16(statement, column);
    const int bytes = sqlite3_column_bytes16(statement, column);
    return text ? QString(static_cast<const QChar *>(text), bytes / 2) : QString();
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    sqlite3_bind_text16(statement, index, text.utf16(), text.size() * 2, SQLITE_TRANSIENT);
}

void flushAtExit()
{
    EventLog::instance().flush(busyTimeoutMs);
}

} // namespace

QString logPath(int project)
{
    return store::projectFilePath(unsigned(project)) + QStringLiteral(".events.db");
}

// One project's log, open for reading and writing. Used only under the
// files mutex.
class LogFile
{
public:
    ~LogFile() { close(); }

    // 0 when open and sound; else an SQLite code (damage or otherwise).
    int open(const QString &path)
    {
        close();
        const QByteArray name = QFile::encodeName(path);
        int result = sqlite3_open_v2(name.constData(), &m_db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_PRIVATECACHE, nullptr);
        if (result == SQLITE_OK) {
            sqlite3_busy_timeout(m_db, busyTimeoutMs);
            result = check();
        }
        // A file that holds some other table of the name, or other columns,
        // is no log: it fails here like a damaged one.
        if (result == SQLITE_OK)
            result = sqlite3_exec(m_db, schema, nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            result = prepare();
        if (result == SQLITE_ERROR)
            result = SQLITE_CORRUPT;
        if (result != SQLITE_OK) {
            m_message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(result));
            close();
        }
        return result;
    }

    void close()
    {
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_trim);
        m_insert = m_trim = nullptr;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    QString message() const { return m_message; }

    // Writes the events in one transaction and trims the log to the newest
    // it keeps. 0 or an SQLite code; nothing is written on failure.
    int write(const std::deque<QueuedEvent> &batch, std::size_t from)
    {
        int result = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (std::size_t i = from; result == SQLITE_OK && i < batch.size(); ++i)
            result = insert(batch[i]);
        if (result == SQLITE_OK) {
            sqlite3_bind_int(m_trim, 1, keptEvents);
            result = sqlite3_step(m_trim) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
            sqlite3_reset(m_trim);
        }
        if (result == SQLITE_OK)
            result = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (result != SQLITE_OK) {
            m_message = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return result;
    }

    // The events matching filter, newest first. 0 or an SQLite code.
    int read(const Filter &filter, QList<MATRIX_EVENT_INFO> *events)
    {
        QByteArray sql = "SELECT id, time, serial, kind, text FROM events WHERE time >= ?1";
        if (!filter.serial.isEmpty())
            sql += " AND serial = ?2";
        if (filter.kind != 0)
            sql += " AND kind = ?3";
        sql += " ORDER BY time DESC, id DESC";
        if (filter.limit > 0)
            sql += " LIMIT ?4";
        sqlite3_stmt *statement = nullptr;
        int result = sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr);
        if (result != SQLITE_OK)
            return result;
        sqlite3_bind_int64(statement, 1, filter.sinceMs);
        if (!filter.serial.isEmpty())
            bindText(statement, 2, filter.serial);
        sqlite3_bind_int(statement, 3, filter.kind);
        sqlite3_bind_int(statement, 4, filter.limit);
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            MATRIX_EVENT_INFO info;
            info.id = sqlite3_column_int64(statement, 0);
            info.time = sqlite3_column_int64(statement, 1);
            info.serial = columnText(statement, 2);
            info.kind = sqlite3_column_int(statement, 3);
            info.text = columnText(statement, 4);
            events->append(info);
        }
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE) {
            events->clear();
            m_message = QString::fromUtf8(sqlite3_errmsg(m_db));
            return result;
        }
        return SQLITE_OK;
    }

private:
    int check()
    {
        sqlite3_stmt *statement = nullptr;
        int result = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &statement, nullptr);
        if (result != SQLITE_OK)
            return result;
        result = sqlite3_step(statement);
        const bool sound = result == SQLITE_ROW && columnText(statement, 0) == QLatin1String("ok");
        if (result == SQLITE_ROW)
            result = SQLITE_OK;
        sqlite3_finalize(statement);
        if (result == SQLITE_OK && !sound)
            result = SQLITE_CORRUPT;
        return result;
    }

    int prepare()
    {
        int result = sqlite3_prepare_v3(m_db, "INSERT INTO events (time, serial, kind, text) VALUES (?1, ?2, ?3, ?4)",
                                        -1, SQLITE_PREPARE_PERSISTENT, &m_insert, nullptr);
        if (result == SQLITE_OK)
            result = sqlite3_prepare_v3(m_db,
                                        "DELETE FROM events WHERE id <= (SELECT id FROM events ORDER BY id DESC "
                                        "LIMIT 1 OFFSET ?1)",
                                        -1, SQLITE_PREPARE_PERSISTENT, &m_trim, nullptr);
        return result;
    }

    int insert(const QueuedEvent &event)
    {
        sqlite3_bind_int64(m_insert, 1, event.time);
        bindText(m_insert, 2, event.serial);
        sqlite3_bind_int(m_insert, 3, event.kind);
        bindText(m_insert, 4, event.text);
        const int step = sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
        sqlite3_clear_bindings(m_insert);
        return step == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_trim = nullptr;
    QString m_message;
};

std::atomic<EventLog *> EventLog::s_instance { nullptr };

EventLog &EventLog::instance()
{
    // Never destroyed: the writer thread may still be waiting for work while
    // the process's static objects go.
    static EventLog *log = [] {
        auto *made = new EventLog;
        s_instance = made;
        std::atexit(flushAtExit);
        return made;
    }();
    return *log;
}

EventLog::EventLog()
    : m_thread([this] { run(); })
{
    m_thread.detach();
}

void EventLog::append(QueuedEvent event)
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        first = m_queue.empty();
        int &queued = m_queuedPerProject[event.project];
        // What the log would trim at once is not kept waiting either: the
        // project's oldest queued event goes when its queue is full.
        if (queued >= keptEvents || m_queue.size() >= queueLimit) {
            const int project = queued >= keptEvents ? event.project : m_queue.front().project;
            const auto oldest = std::find_if(m_queue.begin(), m_queue.end(),
                                             [project](const QueuedEvent &e) { return e.project == project; });
            if (oldest != m_queue.end()) {
                --m_queuedPerProject[oldest->project];
                m_queue.erase(oldest);
                ++m_finished;
            }
        }
        ++queued;
        m_queue.push_back(std::move(event));
        ++m_appended;
    }
    // The writer waits for the first event of a batch and then gathers the
    // rest by itself: waking it for each would cost every append a system
    // call.
    if (first)
        m_wake.notify_one();
}

bool EventLog::flush(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    const std::uint64_t target = m_appended;
    if (m_finished >= target)
        return true;
    m_urgent = true;
    m_wake.notify_one();
    const auto written = [&] { return m_finished >= target; };
    if (timeoutMs < 0) {
        m_done.wait(lock, written);
        return true;
    }
    return m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), written);
}

std::uint64_t EventLog::batchesWritten() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_batches;
}

void EventLog::run()
{
    for (;;) {
        std::deque<QueuedEvent> batch;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_wake.wait(lock, [this] { return !m_queue.empty(); });
            // A burst arrives over some milliseconds: gathering it first
            // writes it in a few transactions instead of one per event.
            if (!m_urgent && m_gatherMs > 0)
                m_wake.wait_for(lock, std::chrono::milliseconds(m_gatherMs), [this] { return m_urgent; });
            m_urgent = false;
            batch.swap(m_queue);
            m_queuedPerProject.clear();
        }
        writeBatch(batch);
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_finished += batch.size();
            ++m_batches;
        }
        m_done.notify_all();
    }
}

void EventLog::writeBatch(std::deque<QueuedEvent> &batch)
{
    std::stable_sort(batch.begin(), batch.end(),
                     [](const QueuedEvent &a, const QueuedEvent &b) { return a.project < b.project; });
    std::lock_guard<std::mutex> lock(m_filesMutex);
    std::size_t begin = 0;
    while (begin < batch.size()) {
        const int project = batch[begin].project;
        std::size_t end = begin;
        while (end < batch.size() && batch[end].project == project)
            ++end;
        // Only the newest events the log keeps need writing.
        const std::size_t from = end - begin > std::size_t(keptEvents) ? end - keptEvents : begin;
        std::deque<QueuedEvent> part(batch.begin() + std::ptrdiff_t(from), batch.begin() + std::ptrdiff_t(end));
        for (int attempt = 0; attempt < 2; ++attempt) {
            LogFile *file = openLog(project, true);
            if (!file)
                break;
            const int written = file->write(part, 0);
            if (written == SQLITE_OK)
                break;
            qCWarning(eventsLog) << "event log" << logPath(project) << "not written:" << file->message();
            m_files.erase(project);
            // A log found damaged while writing is renewed and the batch
            // goes into the new one; anything else (a lock held past the
            // busy timeout) loses this batch only.
            if (!isDamage(written))
                break;
            setAside(project);
        }
        begin = end;
    }
}

// Under the files mutex. Opens the project's log, renewing a damaged one;
// null when it cannot be had, or when create is false and there is none.
LogFile *EventLog::openLog(int project, bool create)
{
    const QString path = logPath(project);
    auto held = m_files.find(project);
    // Another process may have deleted the project (and its log) since.
    if (held != m_files.end() && !QFileInfo::exists(path))
        m_files.erase(held), held = m_files.end();
    if (held != m_files.end())
        return held->second.get();
    if (!QFileInfo::exists(path) && (!create || !QFileInfo::exists(store::projectFilePath(unsigned(project)))))
        return nullptr;
    auto file = std::make_unique<LogFile>();
    int opened = file->open(path);
    if (isDamage(opened)) {
        qCWarning(eventsLog) << "event log" << path << "is damaged (" << file->message() << "), starting a new one";
        setAside(project);
        opened = file->open(path);
    }
    if (opened != SQLITE_OK) {
        qCWarning(eventsLog) << "event log" << path << "cannot be opened:" << file->message();
        m_states[project]
            = { MATRIX_EVENT_LOG_UNWRITABLE,
                QCoreApplication::translate("EventLog", "事件日志 %1 无法打开：%2").arg(path, file->message()) };
        return nullptr;
    }
    if (!m_states.count(project))
        m_states[project] = { MATRIX_EVENT_LOG_SOUND, QString() };
    return m_files.emplace(project, std::move(file)).first->second.get();
}

// Under the files mutex, the project's log closed: the damaged file is kept
// for whoever wants to look at it, one per project, and the next open starts
// a new log.
void EventLog::setAside(int project)
{
    const QString path = logPath(project);
    QFile::remove(damagedPath(project));
    // A journal beside a damaged file would be rolled into the new one.
    QFile::remove(path + QStringLiteral("-journal"));
    if (!QFile::rename(path, damagedPath(project)))
        QFile::remove(path);
    m_states[project] = {
        MATRIX_EVENT_LOG_RENEWED,
        QCoreApplication::translate("EventLog", "事件日志已损坏，已移到 %1 并开始新的日志").arg(damagedPath(project))
    };
}

int EventLog::list(int project, const Filter &filter, QList<MATRIX_EVENT_INFO> *events)
{
    events->clear();
    flush(busyTimeoutMs);
    std::lock_guard<std::mutex> lock(m_filesMutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogFile *file = openLog(project, false);
        if (!file)
            return QFileInfo::exists(logPath(project)) ? -1 : 0;
        const int read = file->read(filter, events);
        if (read == SQLITE_OK)
            return events->size();
        qCWarning(eventsLog) << "event log" << logPath(project) << "not read:" << file->message();
        m_files.erase(project);
        if (!isDamage(read))
            return -1;
        setAside(project);
    }
    return -1;
}

int EventLog::status(int project, QString *text)
{
    std::lock_guard<std::mutex> lock(m_filesMutex);
    openLog(project, true);
    const auto state = m_states.find(project);
    const int answer = state == m_states.end() ? int(MATRIX_EVENT_LOG_SOUND) : state->second.first;
    if (text)
        *text = state == m_states.end() ? QString() : state->second.second;
    return answer;
}

bool EventLog::discard(int project)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        const auto kept = std::remove_if(m_queue.begin(), m_queue.end(),
                                         [project](const QueuedEvent &e) { return e.project == project; });
        m_finished += std::uint64_t(m_queue.end() - kept);
        m_queue.erase(kept, m_queue.end());
        m_queuedPerProject.erase(project);
    }
    m_done.notify_all();
    std::lock_guard<std::mutex> lock(m_filesMutex);
    m_files.erase(project);
    m_states.erase(project);
    const QString path = logPath(project);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(damagedPath(project));
    return (QFile::remove(path) || !QFile::exists(path));
}

bool EventLog::copy(int from, int to)
{
    discard(to);
    flush(busyTimeoutMs);
    std::lock_guard<std::mutex> lock(m_filesMutex);
    const QString source = logPath(from);
    if (!QFileInfo::exists(source))
        return true;
    QString error;
    if (store::copyDatabase(source, logPath(to), &error))
        return true;
    qCWarning(eventsLog) << "event log" << source << "not copied:" << error;
    QFile::remove(logPath(to));
    return false;
}

void EventLog::closeAllIfRunning()
{
    EventLog *log = s_instance;
    if (!log)
        return;
    log->flush(busyTimeoutMs);
    std::lock_guard<std::mutex> lock(log->m_filesMutex);
    log->m_files.clear();
    log->m_states.clear();
}

} // namespace events
} // namespace halvex
