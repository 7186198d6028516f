// The exported functions of the project files: thin wrappers around the
// whole-project operations, for callers outside the library. Nothing inside
// the library calls these.

#include "projectfiles.h"
#include "projectpull.h"

#include "halvex_files.h"

using namespace halvex::files;

// The result code and the error text come from exportProject unchanged; id and path are not
// checked here.
int MatrixDbProjectExport(unsigned int id, QString filePath, QString *error)
{
    return exportProject(id, filePath, error);
}

int MatrixDbProjectImport(QString filePath, unsigned int newId, QString name, QString *error)
{
    return importProject(filePath, newId, name, error);
}

// Adds no members, so a pointer to it passes directly to prepareImport, prepareRestore and
// installPrepared as a PreparedProject.
struct MatrixDbPreparedProject : PreparedProject {
};

// The caller owns the result and gives it back through MatrixDbPreparedFree, so that allocation
// and release both happen inside the library.
MatrixDbPreparedProject *MatrixDbPreparedMalloc()
{
    return new MatrixDbPreparedProject;
}

void MatrixDbPreparedFree(MatrixDbPreparedProject *prepared)
{
    delete prepared;
}

// Judged by the file held, not by an earlier result code; a null handle is simply not ready.
bool MatrixDbPreparedIsReady(const MatrixDbPreparedProject *prepared)
{
    return prepared && prepared->file != nullptr;
}

QString MatrixDbPreparedName(const MatrixDbPreparedProject *prepared)
{
    return prepared ? prepared->name : QString();
}

// A null handle gives FilesWriteFailed before any work starts, and error is then left as it was.
int MatrixDbProjectImportPrepare(QString filePath, QString name, MatrixDbPreparedProject *prepared, QString *error,
                                 MatrixDbCancelled cancelled)
{
    return prepared ? prepareImport(filePath, name, prepared, error, cancelled) : int(FilesWriteFailed);
}

// Has no error text, unlike the import: the returned code is the only report.
int MatrixDbBackupRestorePrepare(QString backupName, QString name, MatrixDbPreparedProject *prepared,
                                 MatrixDbCancelled cancelled)
{
    return prepared ? prepareRestore(backupName, name, prepared, cancelled) : int(FilesWriteFailed);
}

// Second half of an import or a restore, run on a handle that either prepare call has filled. The
// new id is needed only now, so the long preparation can run before one is chosen.
int MatrixDbPreparedInstall(MatrixDbPreparedProject *prepared, unsigned int newId, QString *error)
{
    return prepared ? installPrepared(prepared, newId, error) : int(FilesWriteFailed);
}

int MatrixDbProjectExportNamed(unsigned int id, QString name, QString filePath, QString *error,
                               MatrixDbCancelled cancelled)
{
    return exportNamed(id, name, filePath, error, cancelled);
}

int MatrixDbBackupCreate(unsigned int id)
{
    return takeSnapshot(id);
}

// Differs from MatrixDbBackupCreate only in the second argument, which that one leaves at its
// default.
int MatrixDbBackupCreateIfChanged(unsigned int id)
{
    return takeSnapshot(id, true);
}

int MatrixDbBackupGetList(unsigned int id, QStringList *names)
{
    return backupList(id, names);
}

int MatrixDbBackupRestore(QString backupName, unsigned int newId, QString name)
{
    return restoreBackup(backupName, newId, name);
}

int MatrixDbSystemDuplicate(unsigned int id, unsigned int newId, QString name)
{
    return duplicateProject(id, newId, name);
}

int MatrixDbCommDevCsvCheck(unsigned int id, QString csvPath, QList<unsigned int> *ids, QStringList *names,
                            QStringList *problems)
{
    return checkNodeCsv(id, csvPath, QString(), ids, names, problems);
}

// Takes the path again and nothing from an earlier check, so the two calls share no state here.
int MatrixDbCommDevCsvImport(unsigned int id, QString csvPath, QStringList *problems)
{
    return importNodeCsv(id, csvPath, QString(), problems);
}

int MatrixDbCommDevCsvCheckAs(unsigned int id, QString csvPath, QString encoding, QList<unsigned int> *ids,
                              QStringList *names, QStringList *problems)
{
    return checkNodeCsv(id, csvPath, encoding, ids, names, problems);
}

// Neither call remembers the encoding for the other, so give the same one as to
// MatrixDbCommDevCsvCheckAs.
int MatrixDbCommDevCsvImportAs(unsigned int id, QString csvPath, QString encoding, QStringList *problems)
{
    return importNodeCsv(id, csvPath, encoding, problems);
}

// Both output pointers are passed on untested; pullProject alone decides what they may be.
int MatrixDbProjectPull(QString serial, unsigned int newId, QString name, QStringList *leftOut, QString *error)
{
    return halvex::files::pullProject(serial, newId, name, leftOut, error);
}
