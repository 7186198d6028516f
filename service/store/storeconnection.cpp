#include "storeconnection.h"

#include <QSqlError>

namespace halvex {
namespace store {

namespace {

// Every distinct statement text is kept prepared. The matrix page re-reads the
// count and the rows of every key member table of the project every two
// seconds (27 super nodes of 32 keys make 1728 texts on one connection), so
// the cache holds all of them with room for the editors' statements.
const int statementCacheSize = 4096;

const QString sqliteDriver = QStringLiteral("QSQLITE");

} // namespace

StoreConnection::StoreConnection(const QString &connectionName, const QString &filePath, Opening opening)
    : m_name(connectionName), m_opening(opening), m_statements(statementCacheSize)
{
    m_db = QSqlDatabase::addDatabase(sqliteDriver, connectionName);
    m_db.setDatabaseName(filePath);
    // Another process (a second instance, a test) may hold the file for a
    // moment; wait for it rather than fail the write.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (opening != Opening::EachOperation)
        m_db.open();
}

StoreConnection::~StoreConnection()
{
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool StoreConnection::ensureOpen()
{
    if (m_opening == Opening::AtCreation || m_db.isOpen())
        return true;
    if (m_db.open())
        return true;
    m_lastError = m_db.lastError().text();
    return false;
}

QSqlQuery *StoreConnection::run(const QString &sql, Bindings bindings, int *result)
{
    if (!ensureOpen()) {
        *result = StoreOpenFailed;
        return nullptr;
    }
    // A connection opened only at creation, and that failed then: the
    // statement fails as it would on a broken file.
    if (!m_db.isOpen()) {
        m_lastError = m_db.lastError().text();
        *result = StoreStatementFailed;
        return nullptr;
    }
    QSqlQuery *query = m_statements.object(sql);
    if (!query) {
        query = new QSqlQuery(m_db);
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            m_lastError = query->lastError().text();
            delete query;
            *result = StoreStatementFailed;
            return nullptr;
        }
        m_statements.insert(sql, query);
    }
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
        m_lastError = query->lastError().text();
        m_statements.remove(sql);
    }
}

int StoreConnection::execute(const QString &sql, Bindings bindings)
{
    int result = StoreOk;
    QSqlQuery *query = run(sql, bindings, &result);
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
    QSqlQuery *query = run(sql, bindings, &result);
    if (!query)
        return result;
    const bool found = query->next();
    if (found)
        *value = query->value(0);
    const bool failed = query->lastError().isValid();
    release(query, sql, failed);
    if (failed)
        return StoreStatementFailed;
    return found ? 1 : 0;
}

} // namespace store
} // namespace halvex
