#ifndef HALVEX_STORE_DATADIR_H
#define HALVEX_STORE_DATADIR_H

// Where the store's database files and the export files live. The choice is
// made once per process: the executable's own directory when the running user
// may write there (a portable copy, the build folder), else the user's
// application data directory, since an installed program's folder belongs to
// the system. Tests and tools set a directory of their own instead.

#include <QString>

namespace halvex {
namespace store {

// The directory in use: the one set by setDataDirectoryForTesting, else the
// process's choice (see chooseDataDirectory), made at the first call.
QString dataDirectory();

// dataDirectory() joined with fileName by the platform's own separator.
QString dataFilePath(const QString &fileName);

// Points every store created from now on at directory, exactly as given:
// nothing is created there. An empty string goes back to the process's own
// choice. Stores that exist keep their files.
void setDataDirectoryForTesting(const QString &directory);

// True when directory was set through setDataDirectoryForTesting.
bool dataDirectoryIsSet();

// executableDirectory when files can be created in it, else userDirectory,
// which is created with its parents when missing. A user directory that
// cannot be created is still the answer; the store's statements then fail.
QString chooseDataDirectory(const QString &executableDirectory, const QString &userDirectory);

// Creates the empty project list "MatrixMs.db" in directory unless a file of
// that name is there already, which is then left exactly as it is. False when
// the list had to be made and could not be.
bool provideProjectList(const QString &directory);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_DATADIR_H
