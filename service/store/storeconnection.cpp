#include "storeconnection.h"

#include "stores.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>

namespace halvex {
namespace store {

namespace {

// Every distinct statement text is kept prepared. The matrix page re-reads the
// count and the rows of every key member table of the project every two
// seconds (27 super nodes of 32 keys make 1728 texts on one connection), so
// the cache holds all of them with room for the editors' statements.
const int statementCacheSize = 4096;
// How far the cache may grow: a project of 300 super nodes of 32 keys has
// about 19,200 member statements on its key member connection.
const int statementCacheLimit = 65536;

// The longest a read transaction is kept while control stays away from the
// event loop. Another process's writer waits for our shared lock at most about
// this long (plus one statement); a run of reads that takes longer pays one
// more BEGIN and COMMIT for every such stretch, which is nothing beside it.
const qint64 readTransactionMs = 20;

// SQLite's default page cache (2 MB) holds fewer pages than one connection
// reads in a check of a full project: the key member connection alone reads
// one page of each of 864 tables. Pages that fall out of the cache are read
// from the file again on every pass. The limit is only reached by the pages
// actually read; a negative size is in KiB.
const int pageCacheKiB = -16384;

// What a kept journal may keep of its largest write: an undo of a delete
// that reached some hundred tables journals about a megabyte.
const int journalBytes = 4 * 1024 * 1024;

const QString sqliteDriver = QStringLiteral("QSQLITE");

// The handle's own statements kept: an undo of a large delete runs about two
// for each of some hundred tables; the oldest go past this many.
const int keptStatementLimit = 2048;

OpenReads &openReads()
{
    return stores().openReads;
}

// Reads are grouped only on the application's thread while its event loop
// runs: that loop is what ends the group. Without one (start-up, tools, a
// test driving the store directly) every read is its own autocommit statement.
QCoreApplication *groupingApplication()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || app->thread()->loopLevel() < 1)
        return nullptr;
    return app;
}

void postEnd(QCoreApplication *app)
{
    OpenReads &reads = openReads();
    if (reads.endPostedTo == app)
        return;
    reads.endPostedTo = app;
    QMetaObject::invokeMethod(
        app, [] { endReadTransactions(); }, Qt::QueuedConnection);
}

} // namespace

void endReadTransactions()
{
    OpenReads &reads = openReads();
    reads.endPostedTo.clear();
    // Ending a transaction takes its connection off the list.
    while (!reads.connections.isEmpty())
        reads.connections.last()->endReadTransaction();
}

int openReadTransactions()
{
    return openReads().connections.size();
}

void StoreConnection::noteFailure(const QString &text)
{
    m_lastError = text;
    stores().lastFailure = text;
    ++stores().failures;
}

struct StoreConnection::KeptStatement {
    explicit KeptStatement(sqlite3_stmt *prepared)
        : statement(prepared)
    {
    }
    ~KeptStatement() { sqlite3_finalize(statement); }
    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;

    sqlite3_stmt *statement;
};

StoreConnection::StoreConnection(const QString &connectionName, const QString &filePath, Opening opening)
    : m_name(connectionName)
    , m_opening(opening)
    , m_statements(statementCacheSize)
    , m_kept(keptStatementLimit)
{
    m_db = QSqlDatabase::addDatabase(sqliteDriver, connectionName);
    m_db.setDatabaseName(filePath);
    // Another process (a second instance, a test) may hold the file for a
    // moment; wait for it rather than fail the write.
    //
    // The store's connections to one file share SQLite's cache, and with it
    // one copy of the schema. Each connection of its own would parse the
    // whole schema (thousands of per-object tables in a large project) when
    // it first runs a statement, and again after every CREATE or DROP TABLE
    // made through any other of them. Sharing changes the locking between
    // our own connections to table locks that fail at once instead of
    // waiting, which cannot bite: every store call runs on the application's
    // thread, each statement is finished before the next call, and every
    // write ends the process's read transactions first. Other processes still
    // meet the file's ordinary locks and the busy timeout.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_ENABLE_SHARED_CACHE"));
    if (opening != Opening::EachOperation && m_db.open())
        configure();
}

StoreConnection::~StoreConnection()
{
    endReadTransaction();
    m_begin.reset();
    m_commit.reset();
    m_rollback.reset();
    m_beginWrite.reset();
    m_statements.clear();
    m_kept.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void *StoreConnection::sqliteHandle()
{
    if (!ensureOpen() || !m_db.isOpen() || !m_db.driver())
        return nullptr;
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<void *const *>(handle.data());
}

void *StoreConnection::keptStatement(const QString &sql)
{
    if (KeptStatement *kept = m_kept.object(sql)) {
        sqlite3_reset(kept->statement);
        sqlite3_clear_bindings(kept->statement);
        return kept->statement;
    }
    auto *db = static_cast<sqlite3 *>(sqliteHandle());
    if (!db)
        return nullptr;
    sqlite3_stmt *prepared = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return nullptr;
    }
    m_kept.insert(sql, new KeptStatement(prepared));
    return prepared;
}

bool StoreConnection::ensureOpen()
{
    if (m_opening == Opening::AtCreation || m_db.isOpen())
        return true;
    if (m_db.open()) {
        configure();
        return true;
    }
    noteFailure(m_db.lastError().text());
    return false;
}

void StoreConnection::configure()
{
    QSqlQuery pragma(m_db);
    pragma.exec(QStringLiteral("PRAGMA cache_size=%1").arg(pageCacheKiB));
    // A commit ends by zeroing the rollback journal's header, not by deleting
    // the file: making and syncing a new file and its folder for every write
    // cost more than the write itself. The commit is as durable (synchronous
    // stays FULL, and the zeroed header is synced where a deletion was not),
    // and a zeroed journal is no hot journal to whoever opens the file next.
    pragma.exec(QStringLiteral("PRAGMA journal_mode=PERSIST"));
    pragma.exec(QStringLiteral("PRAGMA journal_size_limit=%1").arg(journalBytes));
}

bool StoreConnection::control(std::unique_ptr<QSqlQuery> &query, const char *sql)
{
    if (!query) {
        query.reset(new QSqlQuery(m_db));
        if (!query->prepare(QLatin1String(sql))) {
            query.reset();
            return false;
        }
    }
    const bool done = query->exec();
    query->finish();
    return done;
}

int StoreConnection::beginWrite()
{
    endReadTransactions();
    if (!ensureOpen())
        return StoreOpenFailed;
    // IMMEDIATE takes the write lock now, so that nothing another process
    // writes can come between the statements that belong together.
    if (!m_db.isOpen() || !control(m_beginWrite, "BEGIN IMMEDIATE")) {
        m_lastError = m_db.lastError().text();
        return StoreStatementFailed;
    }
    return StoreOk;
}

int StoreConnection::endWrite(int result)
{
    if (result == StoreOk && control(m_commit, "COMMIT"))
        return StoreOk;
    control(m_rollback, "ROLLBACK");
    return result == StoreOk ? int(StoreStatementFailed) : result;
}

void StoreConnection::endReadTransaction()
{
    if (!m_reading)
        return;
    m_reading = false;
    openReads().connections.removeOne(this);
    // A read-only transaction has nothing to keep; COMMIT only fails when
    // SQLite has already ended it (after an I/O error, say), and then the
    // ROLLBACK fails as harmlessly.
    if (!control(m_commit, "COMMIT"))
        control(m_rollback, "ROLLBACK");
}

void StoreConnection::prepareRead()
{
    QCoreApplication *app = groupingApplication();
    if (m_reading && app && m_readingSince.elapsed() < readTransactionMs)
        return;
    endReadTransaction();
    if (!app || !control(m_begin, "BEGIN"))
        return;
    m_reading = true;
    m_readingSince.start();
    openReads().connections.append(this);
    postEnd(app);
}

QSqlQuery *StoreConnection::run(const QString &sql, Bindings bindings, int *result, Access access)
{
    if (access == Access::Write) {
        endReadTransactions();
        // Counted before it runs: a write that fails half-way may still have
        // changed something.
        noteWrite(sql);
    }
    if (!ensureOpen()) {
        *result = StoreOpenFailed;
        return nullptr;
    }
    // A connection opened only at creation, and that failed then: the
    // statement fails as it would on a broken file.
    if (!m_db.isOpen()) {
        noteFailure(m_db.lastError().text());
        *result = StoreStatementFailed;
        return nullptr;
    }
    QSqlQuery *query = m_statements.object(sql);
    if (!query) {
        query = new QSqlQuery(m_db);
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            noteFailure(query->lastError().text());
            delete query;
            endReadTransaction();
            *result = StoreStatementFailed;
            return nullptr;
        }
        // The cache grows with the project instead of evicting: a check of
        // a large project runs every per-table statement on every pass, and
        // past a fixed size each one would be prepared again each time.
        if (m_statements.totalCost() >= m_statements.maxCost() && m_statements.maxCost() < statementCacheLimit)
            m_statements.setMaxCost(std::min(2 * m_statements.maxCost(), statementCacheLimit));
        m_statements.insert(sql, query);
    }
    if (access == Access::Read)
        prepareRead();
    for (const Binding &binding : bindings)
        query->bindValue(binding.first, binding.second);
    if (!query->exec()) {
        release(query, sql, true);
        *result = StoreStatementFailed;
        return nullptr;
    }
    *result = StoreOk;
    return query;
}

void StoreConnection::release(QSqlQuery *query, const QString &sql, bool failed)
{
    // A SELECT left positioned on a row keeps the file's shared lock, and
    // every other connection's writes would then fail as "database is locked".
    query->finish();
    if (failed) {
        noteFailure(query->lastError().text());
        m_statements.remove(sql);
        endReadTransaction();
    }
}

int StoreConnection::execute(const QString &sql, Bindings bindings)
{
    int result = StoreOk;
    QSqlQuery *query = run(sql, bindings, &result, Access::Write);
    if (query)
        release(query, sql, false);
    return result;
}

int StoreConnection::count(const QString &sql, Bindings bindings)
{
    QVariant value;
    const int found = lookup(sql, bindings, &value);
    if (found < 0)
        return found;
    return found ? value.toInt() : 0;
}

int StoreConnection::lookup(const QString &sql, Bindings bindings, QVariant *value)
{
    int result = StoreOk;
    QSqlQuery *query = run(sql, bindings, &result, Access::Read);
    if (!query)
        return result;
    const bool found = query->next();
    if (found)
        *value = query->value(0);
    // Only a step that found no row can have failed.
    const bool failed = !found && query->lastError().isValid();
    release(query, sql, failed);
    if (failed)
        return StoreStatementFailed;
    return found ? 1 : 0;
}

QString compoundRead(const QStringList &tables, int first, int n, const QString &columns)
{
    QString sql;
    sql.reserve(n * (tables.value(first).size() + columns.size() + 40));
    for (int i = 0; i < n; ++i) {
        if (i)
            sql += QLatin1String(" UNION ALL ");
        sql += QLatin1String("SELECT ");
        sql += QString::number(i);
        sql += QLatin1String(", ");
        sql += columns;
        sql += QLatin1String(" FROM \"");
        // The names are the store's own (letters, digits, underscores); a
        // quote doubled keeps the identifier whole whatever it holds.
        QString name = tables.at(first + i);
        sql += name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        sql += QLatin1Char('"');
    }
    return sql;
}

} // namespace store
} // namespace halvex
