#ifndef HALVEX_FILES_CLAIMEDFILE_H
#define HALVEX_FILES_CLAIMEDFILE_H

// A file that is being built under a temporary name of its own before it takes
// its real one (a project being imported, duplicated or restored, a snapshot
// being copied). Several processes may build at once, and any of them may be
// killed half way: each temporary is claimed by a lock file naming the process
// that builds it, so that the clean-up at start removes only the temporaries
// whose builder is gone, never one that another live process is still writing.

#include <QLockFile>
#include <QString>

#include <memory>

class QRegularExpression;

namespace halvex {
namespace files {

class ClaimedFile
{
public:
    // Claims a fresh name in directory: prefix, a random token, then suffix.
    // The file itself is not created. isValid() is false when no lock could
    // be made there (a read-only or missing directory).
    ClaimedFile(const QString &directory, const QString &prefix, const QString &suffix);
    // Removes the file (and SQLite's journal beside it) unless it was moved
    // to its real name, then gives up the claim.
    ~ClaimedFile();
    ClaimedFile(const ClaimedFile &) = delete;
    ClaimedFile &operator=(const ClaimedFile &) = delete;

    bool isValid() const { return m_lock != nullptr; }
    QString path() const { return m_path; }

    // Gives the file its real name. Never replaces a file of that name: false
    // when one is there (or the rename failed), and the file stays claimed.
    bool moveTo(const QString &target);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_moved = false;
};

// Removes every file in directory whose name matches temporaries (with its
// journal) and whose claim is stale: its builder is no longer running, or it
// was never claimed. Lock files left without their temporary go too.
void removeStaleTemporaries(const QString &directory, const QRegularExpression &temporaries);

} // namespace files
} // namespace halvex

#endif // HALVEX_FILES_CLAIMEDFILE_H
