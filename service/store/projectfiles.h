#ifndef HALVEX_STORE_PROJECTFILES_H
#define HALVEX_STORE_PROJECTFILES_H

// Shared steps of the functions that bring in or copy whole projects.

#include <QString>

#include <functional>

namespace halvex {
namespace store {

enum FilesResult {
    FilesOk = 0,
    FilesReadFailed = -1,
    FilesRefused = -2,
    FilesWriteFailed = -3,
    FilesPartly = -4,
};

// True when neither the project list nor the data directory has project id.
bool projectIdFree(unsigned int id, QString *error);

// Builds a new project's database with build(path) under a name of its own,
// gives it the project's file name only once complete, then lists the project.
// A FilesResult; nothing is left behind on failure.
int installProject(unsigned int id, const QString &name, const std::function<bool(const QString &)> &build,
                   QString *error);

// A snapshot of project id into backups/, keeping the newest ten. A FilesResult.
int takeSnapshot(unsigned int id);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_PROJECTFILES_H
