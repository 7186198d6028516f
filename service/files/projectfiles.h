#ifndef HALVEX_FILES_PROJECTFILES_H
#define HALVEX_FILES_PROJECTFILES_H

// The whole-project file operations and the shared steps of the functions
// that bring in or copy whole projects. Where an exported function of
// halvex_files.h has the same purpose, it is a thin wrapper around the one
// here and this returns what it documents.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace halvex {
namespace files {

enum FilesResult {
    FilesOk = 0,
    FilesReadFailed = -1,
    FilesRefused = -2,
    FilesWriteFailed = -3,
    FilesPartly = -4,
    FilesDamaged = -5,
    FilesCancelled = -6,
};

// Whole projects, backups and the common node import.
int exportProject(unsigned int id, const QString &filePath, QString *error);
int importProject(const QString &filePath, unsigned int newId, const QString &name, QString *error);
int backupList(unsigned int id, QStringList *names);
int restoreBackup(const QString &backupName, unsigned int newId, const QString &name);
int duplicateProject(unsigned int id, unsigned int newId, const QString &name);
int checkNodeCsv(unsigned int id, const QString &csvPath, const QString &encoding, QList<unsigned int> *ids,
                 QStringList *names, QStringList *problems);
int importNodeCsv(unsigned int id, const QString &csvPath, const QString &encoding, QStringList *problems);

// The highest project id; new projects take ids from 1 to this.
const unsigned int lastProjectId = 3000;

// True when neither the project list nor the data directory has project id.
bool projectIdFree(unsigned int id, QString *error);

// Builds a new project's database with build(path) in a file of its own,
// then, in one transaction of the project list, gives it the file name of id
// (or, for id 0, of the lowest free id) and lists it under name. The id when
// it was chosen here, else FilesOk; a FilesResult on failure, when nothing is
// left behind.
int installProject(unsigned int id, const QString &name, const std::function<bool(const QString &)> &build,
                   QString *error);

// A snapshot of project id into backups/, keeping the newest ten. With
// onlyIfChanged, none is taken when the project's file has not changed since
// the newest snapshot was taken (result 1). afterStep is called between the
// steps of the copy (see copyDatabase). May run on any thread. A FilesResult.
int takeSnapshot(unsigned int id, bool onlyIfChanged = false, const std::function<void()> &afterStep = {});

// Removes what builders that died half way left in the data directory and in
// backups/: project files and snapshots under their temporary names, and
// snapshots that a writer never finished under their own.
void removeUnfinishedFiles();

class ClaimedFile;

// A project built aside, not listed yet; the file goes with it unless listed.
struct PreparedProject {
    PreparedProject();
    ~PreparedProject();
    std::unique_ptr<ClaimedFile> file;
    QString name;
    // What the new project's event log says of where it came from.
    int eventKind = 0;
    QString eventText;
};

// The work of an import or a restore that may run on any thread: it reads
// and builds through connections of its own and touches no store object.
// cancelled (may be empty) is polled between the steps; FilesCancelled then,
// and nothing is left behind.
int prepareImport(const QString &filePath, const QString &name, PreparedProject *prepared, QString *error,
                  const std::function<bool()> &cancelled);
int prepareRestore(const QString &backupName, const QString &name, PreparedProject *prepared,
                   const std::function<bool()> &cancelled);
// On the store's thread: lists prepared as project newId (0: lowest free).
int installPrepared(PreparedProject *prepared, unsigned int newId, QString *error);
// An export on any thread, the project's name given.
int exportNamed(unsigned int id, const QString &name, const QString &filePath, QString *error,
                const std::function<bool()> &cancelled);

} // namespace files
} // namespace halvex

#endif // HALVEX_FILES_PROJECTFILES_H
