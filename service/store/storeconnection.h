#ifndef HALVEX_STORE_STORECONNECTION_H
#define HALVEX_STORE_STORECONNECTION_H

// One named SQLite connection of the project store, with the prepared
// statements it has run, and the few shapes of statement the stores need.
//
// Reads made from inside the application's running event loop are grouped:
// the first read on a connection opens a deferred read transaction, and the
// transaction ends when control next returns to the event loop, after a short
// time at the latest, after a failed statement, and before any write of any
// store connection of the process. An autocommit read takes and drops the
// file's shared lock and re-checks the file header every time; inside the
// transaction only the first read pays that. Writes are never grouped: each
// one runs as a durable statement of its own, with no read of this process
// holding the file. Like every store call, this all happens on the
// application's thread; a read on any other thread is never grouped.

#include <QCache>
#include <QStringList>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace halvex {
namespace store {

// Result codes shared by every store operation.
enum StoreResult {
    StoreOk = 0,
    StoreOpenFailed = -1,
    StoreStatementFailed = -2,
    StoreSecondFailed = -3,
};

// The result of an operation made of a row statement and an auxiliary table
// statement (creating or dropping a per-object table): the row statement's
// failure when it failed, otherwise -3 when the auxiliary one did.
inline int withAuxiliary(int rowResult, int auxiliaryResult)
{
    if (rowResult != StoreOk)
        return rowResult;
    return auxiliaryResult == StoreOk ? int(StoreOk) : int(StoreSecondFailed);
}

// A named parameter and its value; the name includes the colon.
using Binding = std::pair<QString, QVariant>;
using Bindings = std::initializer_list<Binding>;

class StoreConnection
{
public:
    enum class Opening {
        EachOperation,         // opened by every operation that needs it
        AtCreation,            // opened once; operations never retry
        AtCreationAndEachOperation,
    };

    StoreConnection(const QString &connectionName, const QString &filePath, Opening opening);
    // Drops the statements and the handle before removing the connection, so
    // that Qt finds it unused.
    ~StoreConnection();
    StoreConnection(const StoreConnection &) = delete;
    StoreConnection &operator=(const StoreConnection &) = delete;

    QString connectionName() const { return m_name; }

    // Runs a statement that returns no rows: 0, -1 (could not open), -2.
    int execute(const QString &sql, Bindings bindings = {});
    // The first column of the first row as a number of rows: n, -1, -2.
    int count(const QString &sql, Bindings bindings = {});
    // The first column of the first row: 1 and *value when there is a row,
    // 0 when there is none, -1 or -2 on failure.
    int lookup(const QString &sql, Bindings bindings, QVariant *value);
    // Calls perRow(query, index) for at most max rows, in the order SQLite
    // returns them: the number of rows seen, -1 or -2.
    template <typename PerRow>
    int rows(const QString &sql, int max, PerRow &&perRow, Bindings bindings = {});
    // Every row of sql, each made by decode(query), in the order SQLite
    // returns them: one read, no count asked first. A read that fails gives
    // no rows at all, and *result (when given) the code: -1 or -2; otherwise
    // *result is the number of rows.
    template<typename Row, typename Decode>
    std::vector<Row> all(const QString &sql, Decode &&decode, int *result = nullptr, Bindings bindings = {});
    // Every row of each of many tables of one shape: for tables[i], the rows
    // of "SELECT columns FROM tables[i]" in the order SQLite returns them,
    // each made by decode(query, 1) (the columns start at index 1). Table
    // names must be ones the store made itself from numbers, never outside
    // text; they are quoted as identifiers all the same. A large project has
    // thousands of per-object tables, and one statement each costs Qt's
    // execution and SQLite's statement set-up thousands of times a read: here
    // they are read through compound statements of many tables each, whose
    // texts repeat for the same list of tables and so stay prepared. A
    // compound that fails (a table missing, say) is read again table by table
    // through single(i), so that a missing table costs only its own rows and
    // counts its own failure, as it does when read alone.
    template<typename Row, typename Decode, typename Single>
    std::vector<std::vector<Row>> allOfEach(const QStringList &tables, const QString &columns, Decode &&decode,
                                            Single &&single);

    // Runs body() inside one write transaction of this connection: the writes
    // it makes take effect together when it returns StoreOk and the commit
    // succeeds, and none of them take effect otherwise. Returns body's result,
    // -1 or -2 when the transaction could not begin, -2 when the commit failed.
    template <typename Body>
    int transaction(Body &&body);

    // The connection's SQLite handle (a sqlite3 pointer, as the driver hands
    // it out), opening the connection first where its rule allows; null
    // when it is not open. For work that would pay Qt's cost per statement
    // thousands of times: what runs on it directly must note its writes
    // (noteWrite) as the connection's own statements do.
    void *sqliteHandle();
    // A statement of the handle's own (a sqlite3_stmt pointer) prepared from
    // sql and kept for the next call with the same text, handed out reset and
    // with its bindings cleared; null when it does not prepare. The handle's
    // direct users run hundreds of statements a call, each on another
    // per-object table, and preparing them costs more than running them.
    // They stay owned here and are finalised before the connection closes;
    // a change of the schema makes SQLite prepare them again by itself.
    void *keptStatement(const QString &sql);

    // The last error the driver reported on this connection's statements.
    QString lastError() const { return m_lastError; }

    // Whether this connection holds a read transaction open.
    bool inReadTransaction() const { return m_reading; }
    // Ends this connection's read transaction, if it holds one.
    void endReadTransaction();

private:
    enum class Access { Read, Write };

    // Keeps text as this connection's and the process's last failure.
    void noteFailure(const QString &text);

    // Opens the connection when the opening rule asks for it. False only when
    // an attempt was made and failed.
    bool ensureOpen();
    // Settings every freshly opened connection gets.
    void configure();
    // Binds and executes the cached statement for sql. Null on failure, with
    // *result set to the code to return. A write first ends every read
    // transaction of the process; a read joins or opens this connection's.
    QSqlQuery *run(const QString &sql, Bindings bindings, int *result, Access access);
    // Releases the statement's read position; drops it from the cache after a
    // failure so that the next use prepares it afresh, and ends the read
    // transaction the statement ran in, so that nothing half-done outlives it.
    void release(QSqlQuery *query, const QString &sql, bool failed);
    // Makes sure a read about to run is inside a read transaction when reads
    // may be grouped, and outside any when they may not.
    void prepareRead();
    // Opens a write transaction (ending every read transaction first): 0, -1, -2.
    int beginWrite();
    // Commits the write transaction when result is StoreOk and rolls it back
    // otherwise; returns result, or -2 when the commit failed.
    int endWrite(int result);
    // Runs one of the transaction statements, prepared once per connection.
    bool control(std::unique_ptr<QSqlQuery> &query, const char *sql);

    QString m_name;
    Opening m_opening;
    QSqlDatabase m_db;
    QCache<QString, QSqlQuery> m_statements;
    struct KeptStatement;
    QCache<QString, KeptStatement> m_kept;
    QString m_lastError;
    bool m_reading = false;
    QElapsedTimer m_readingSince;
    std::unique_ptr<QSqlQuery> m_begin;
    std::unique_ptr<QSqlQuery> m_commit;
    std::unique_ptr<QSqlQuery> m_rollback;
    std::unique_ptr<QSqlQuery> m_beginWrite;
};

// Ends the read transaction of every store connection of the process. Every
// write runs this first; so does anything that writes or removes a database
// file outside the store's connections.
void endReadTransactions();
// How many store connections hold a read transaction open.
int openReadTransactions();

template <typename Body>
int StoreConnection::transaction(Body &&body)
{
    const int begun = beginWrite();
    if (begun != StoreOk)
        return begun;
    return endWrite(body());
}

template <typename PerRow>
int StoreConnection::rows(const QString &sql, int max, PerRow &&perRow, Bindings bindings)
{
    int result = StoreOk;
    QSqlQuery *query = run(sql, bindings, &result, Access::Read);
    if (!query)
        return result;
    int seen = 0;
    bool more = true;
    while (seen < max && (more = query->next())) {
        perRow(*query, seen);
        ++seen;
    }
    // Only a step that found no row can have failed.
    const bool failed = !more && query->lastError().isValid();
    release(query, sql, failed);
    return failed ? int(StoreStatementFailed) : seen;
}

template<typename Row, typename Decode>
std::vector<Row> StoreConnection::all(const QString &sql, Decode &&decode, int *result, Bindings bindings)
{
    std::vector<Row> out;
    const int seen = rows(
        sql, INT_MAX, [&out, &decode](const QSqlQuery &row, int) { out.push_back(decode(row)); }, bindings);
    if (seen < 0)
        out.clear();
    if (result)
        *result = seen;
    return out;
}

// The text of one compound read of tables[first..first+n): each table's
// columns after the table's place in the compound.
QString compoundRead(const QStringList &tables, int first, int n, const QString &columns);
// How many tables one compound read takes: well below SQLite's default limit
// of 500 terms in a compound SELECT.
const int tablesPerCompound = 200;

template<typename Row, typename Decode, typename Single>
std::vector<std::vector<Row>> StoreConnection::allOfEach(const QStringList &tables, const QString &columns,
                                                         Decode &&decode, Single &&single)
{
    std::vector<std::vector<Row>> out(size_t(tables.size()));
    for (int first = 0; first < tables.size(); first += tablesPerCompound) {
        const int n = std::min(tablesPerCompound, int(tables.size()) - first);
        const int seen = rows(compoundRead(tables, first, n, columns), INT_MAX,
                              [&out, &decode, first, n](const QSqlQuery &row, int) {
                                  const int place = row.value(0).toInt();
                                  if (place >= 0 && place < n)
                                      out[size_t(first + place)].push_back(decode(row, 1));
                              });
        if (seen >= 0)
            continue;
        for (int i = first; i < first + n; ++i)
            out[size_t(i)] = single(i);
    }
    return out;
}

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_STORECONNECTION_H
