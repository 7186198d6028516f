#ifndef HALVEX_STORE_SQLITEFILE_H
#define HALVEX_STORE_SQLITEFILE_H

// Whole database files through SQLite's own interface, on connections that
// belong to no Qt connection list: a page-by-page copy and a check of a
// file's soundness. Both may run on any thread.

#include <QString>

#include <functional>

namespace halvex {
namespace store {

// Copies the database source into target (a new file) with SQLite's online
// backup, a consistent picture of the source as of the end of the copy, page
// for page, so the copy has the source's size. The copy goes in steps, so
// that another connection's write has to wait for one step at most (a write
// makes the copy start again). afterStep, when given, is called after each
// step that left pages to copy. target is then checked as checkDatabase
// does. False on any failure, with *error (when given) saying why; target may
// then hold part of a copy, which the caller removes.
bool copyDatabase(const QString &source, const QString &target, QString *error,
                  const std::function<void()> &afterStep = {});

// Whether the file at path is a whole, sound SQLite database: no journal of
// an unfinished write beside it, and PRAGMA quick_check finds nothing wrong.
// With projectTables, the six fixed tables of a project must be there too.
// Opens the file read-only; never writes to it. *error says why not.
bool checkDatabase(const QString &path, bool projectTables, QString *error);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_SQLITEFILE_H
