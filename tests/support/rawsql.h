#ifndef RAWSQL_H
#define RAWSQL_H

// Statements run on a database file straight, past the store: to look at what
// the store wrote, or to prepare or spoil a file before the store opens it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace testsupport {

// Runs statements on a connection of its own, closed and removed before it
// returns, so the store's connections meet no lock; the rows every statement
// returns are appended to rows when given. False when the file cannot be
// opened or a statement fails (those after it are not run).
bool runSql(const QString &file, const QStringList &statements, QList<QVariantList> *rows = nullptr);

} // namespace testsupport

#endif // RAWSQL_H
