#include "sqlitefile.h"

#include "schema.h"

#include <QFile>
#include <QSet>

#include <sqlite3.h>

namespace halvex {
namespace store {

namespace {

// 256 pages of 4 KiB: a megabyte per step, some milliseconds of copying.
const int pagesPerStep = 256;
const int busyTimeoutMs = 5000;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A handle that closes itself. The connections take a cache of their own even
// where some other part of the process turned SQLite's shared cache on, so
// they lock the file like any other process would.
class Handle
{
public:
    Handle(const QString &path, int flags)
    {
        const QByteArray name = QFile::encodeName(path);
        m_result = sqlite3_open_v2(name.constData(), &m_db, flags | SQLITE_OPEN_PRIVATECACHE, nullptr);
        if (m_db)
            sqlite3_busy_timeout(m_db, busyTimeoutMs);
    }
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    bool isOpen() const { return m_result == SQLITE_OK; }
    sqlite3 *db() const { return m_db; }
    QString message() const
    {
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_result));
    }

private:
    sqlite3 *m_db = nullptr;
    int m_result = SQLITE_CANTOPEN;
};

// Every value of the first column of sql's rows; false when it failed.
bool firstColumn(sqlite3 *db, const char *sql, QStringList *values)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        values->append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    return step == SQLITE_DONE;
}

bool hasJournal(const QString &path)
{
    return QFile::exists(path + QStringLiteral("-journal")) || QFile::exists(path + QStringLiteral("-wal"));
}

} // namespace

bool copyDatabase(const QString &source, const QString &target, QString *error, const std::function<void()> &afterStep)
{
    if (QFile::exists(target)) {
        setError(error, QStringLiteral("%1 exists already").arg(target));
        return false;
    }
    bool copied = false;
    {
        Handle from(source, SQLITE_OPEN_READONLY);
        Handle to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!from.isOpen() || !to.isOpen()) {
            setError(error, from.isOpen() ? to.message() : from.message());
            return false;
        }
        // The copy is a file of its own that nobody reads until it is whole
        // and checked, and is thrown away if it is not: no journal is needed.
        sqlite3_exec(to.db(), "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
        sqlite3_backup *backup = sqlite3_backup_init(to.db(), "main", from.db(), "main");
        if (!backup) {
            setError(error, to.message());
            return false;
        }
        int step = SQLITE_OK;
        int waitedMs = 0;
        for (;;) {
            step = sqlite3_backup_step(backup, pagesPerStep);
            if (step == SQLITE_OK) {
                if (afterStep)
                    afterStep();
            } else if ((step == SQLITE_BUSY || step == SQLITE_LOCKED) && waitedMs < busyTimeoutMs) {
                sqlite3_sleep(10);
                waitedMs += 10;
            } else {
                break;
            }
        }
        sqlite3_backup_finish(backup);
        copied = step == SQLITE_DONE;
        if (!copied)
            setError(error, QString::fromUtf8(sqlite3_errstr(step)));
    }
    return copied && checkDatabase(target, false, error);
}

bool checkDatabase(const QString &path, bool projectTables, QString *error)
{
    if (!QFile::exists(path)) {
        setError(error, QStringLiteral("%1 is missing").arg(path));
        return false;
    }
    // Opening a file with a hot journal would roll the journal back into it:
    // a file that is being written, or whose writer died, is not whole.
    if (hasJournal(path)) {
        setError(error, QStringLiteral("%1 has an unfinished write").arg(path));
        return false;
    }
    Handle handle(path, SQLITE_OPEN_READONLY);
    QStringList verdict;
    if (!handle.isOpen() || !firstColumn(handle.db(), "PRAGMA quick_check", &verdict)) {
        setError(error, handle.message());
        return false;
    }
    if (verdict != QStringList { QStringLiteral("ok") }) {
        setError(error, verdict.join(QLatin1Char('\n')));
        return false;
    }
    if (!projectTables)
        return true;
    QStringList tables;
    if (!firstColumn(handle.db(), "select name from sqlite_master where type='table'", &tables)) {
        setError(error, handle.message());
        return false;
    }
    QSet<QString> present;
    for (const QString &table : qAsConst(tables))
        present.insert(table);
    for (const char *table : schema::fixedTableNames) {
        if (!present.contains(QLatin1String(table))) {
            setError(error, QStringLiteral("%1 holds no project (no table %2)").arg(path, QLatin1String(table)));
            return false;
        }
    }
    return true;
}

} // namespace store
} // namespace halvex
