#ifndef HALVEX_STORE_STORECONNECTION_H
#define HALVEX_STORE_STORECONNECTION_H

// One named SQLite connection of the project store, with the prepared
// statements it has run, and the few shapes of statement the stores need.

#include <QCache>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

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

    // The last error the driver reported on this connection's statements.
    QString lastError() const { return m_lastError; }

private:
    // Opens the connection when the opening rule asks for it. False only when
    // an attempt was made and failed.
    bool ensureOpen();
    // Binds and executes the cached statement for sql. Null on failure, with
    // *result set to the code to return.
    QSqlQuery *run(const QString &sql, Bindings bindings, int *result);
    // Releases the statement's read position; drops it from the cache after a
    // failure so that the next use prepares it afresh.
    void release(QSqlQuery *query, const QString &sql, bool failed);

    QString m_name;
    Opening m_opening;
    QSqlDatabase m_db;
    QCache<QString, QSqlQuery> m_statements;
    QString m_lastError;
};

template <typename PerRow>
int StoreConnection::rows(const QString &sql, int max, PerRow &&perRow, Bindings bindings)
{
    int result = StoreOk;
    QSqlQuery *query = run(sql, bindings, &result);
    if (!query)
        return result;
    int seen = 0;
    while (seen < max && query->next()) {
        perRow(*query, seen);
        ++seen;
    }
    const bool failed = query->lastError().isValid();
    release(query, sql, failed);
    return failed ? int(StoreStatementFailed) : seen;
}

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_STORECONNECTION_H
