#ifndef HALVEX_STORE_DATADIR_H
#define HALVEX_STORE_DATADIR_H

// Where the store's database files and the export files live. The choice is
// made once per process: the executable's own directory when it holds the
// portable marker (portableMarker: an unpacked tarball, the build folder, a
// copy made by a test) and the running user may write there, else the user's
// application data directory. An installed program's folder belongs to the
// system and holds no marker, so an installed program uses the user's folder
// even when run as root, who may write anywhere. Tests and tools set a
// directory of their own instead.

#include <QString>

namespace halvex {
namespace store {

// The directory in use: the one set by setDataDirectoryForTesting, else the
// process's choice (see chooseDataDirectory), made at the first call.
QString dataDirectory();

// dataDirectory() joined with fileName by the platform's own separator.
QString dataFilePath(const QString &fileName);

// The set-up call of the tools that bring a sample project of their own (the
// render tool, the demo): points every store created from now on, and the
// export, at directory, exactly as given, so nothing is created there. An
// empty string goes back to the process's own choice. Stores that exist keep
// their files. Not exported: the program always uses its own choice.
void useDataDirectory(const QString &directory);

// The same call under the name the tests use.
inline void setDataDirectoryForTesting(const QString &directory)
{
    useDataDirectory(directory);
}

// True when a directory was set through useDataDirectory.
bool dataDirectoryIsSet();

// The name of the file that makes a folder with the executable in it the
// data directory.
QString portableMarker();

// executableDirectory when it holds the portable marker and files can be
// created in it, else userDirectory. Creates nothing: asking where the data
// lives (--help, --version) leaves no trace.
QString chooseDataDirectory(const QString &executableDirectory, const QString &userDirectory);

// Creates directory with its parents when missing, then the empty project list
// "MatrixMs.db" in it unless a file of that name is there already, which is
// then left exactly as it is. False when the list had to be made and could
// not be; the store's statements then fail.
bool provideProjectList(const QString &directory);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_DATADIR_H
