#include "privateconnection.h"

#include <QAtomicInt>
#include <QSqlError>

namespace halvex {
namespace store {

namespace {

// Several private connections may be alive at once (a snapshot taken while an
// import runs), on several threads, so each gets a name of its own.
QString nextConnectionName()
{
    static QAtomicInt serial;
    return QStringLiteral("halvex_private_%1").arg(serial.fetchAndAddOrdered(1) + 1);
}

} // namespace

PrivateConnection::PrivateConnection(const QString &filePath, Mode mode)
    : m_name(nextConnectionName())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(filePath);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    // Read-only also means that a missing file is an error instead of a new,
    // empty database appearing where the project should have been.
    if (mode == Mode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    m_db.setConnectOptions(options);
    if (!m_db.open())
        m_lastError = m_db.lastError().text();
}

PrivateConnection::~PrivateConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool PrivateConnection::exec(const QString &sql, std::initializer_list<QVariant> bindings)
{
    QSqlQuery query(m_db);
    if (!query.prepare(sql)) {
        m_lastError = query.lastError().text();
        return false;
    }
    for (const QVariant &value : bindings)
        query.addBindValue(value);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace store
} // namespace halvex
