#ifndef HALVEX_STORE_PRIVATECONNECTION_H
#define HALVEX_STORE_PRIVATECONNECTION_H

// A connection of its own to one database file, for the work that reads or
// writes a whole project at once (export, import, snapshots, bulk imports).
// It is not one of the store's named connections, so it never disturbs their
// prepared statements, and it is removed again when the object goes.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace halvex {
namespace store {

class PrivateConnection
{
public:
    enum class Mode { ReadOnly, ReadWrite };

    PrivateConnection(const QString &filePath, Mode mode);
    ~PrivateConnection();
    PrivateConnection(const PrivateConnection &) = delete;
    PrivateConnection &operator=(const PrivateConnection &) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase &database() { return m_db; }

    // Runs one statement with positional bindings; false on failure, with the
    // driver's message kept for lastError().
    bool exec(const QString &sql, std::initializer_list<QVariant> bindings = {});
    QString lastError() const { return m_lastError; }
    void setLastError(const QString &error) { m_lastError = error; }

private:
    QString m_name;
    QSqlDatabase m_db;
    QString m_lastError;
};

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_PRIVATECONNECTION_H
