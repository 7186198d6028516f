#ifndef HALVEX_STORE_DATADIR_H
#define HALVEX_STORE_DATADIR_H

// Where the store's database files live. Internal to the library: the exported
// functions always use the program's own directory; only tests move it.

#include <QString>

namespace halvex {
namespace store {

// The directory of the program's executable, or the test override.
QString dataDirectory();

// dataDirectory() joined with fileName by the platform's own separator.
QString dataFilePath(const QString &fileName);

// Points every store created from now on at directory; an empty string goes
// back to the program's directory. Stores that exist keep their files.
void setDataDirectoryForTesting(const QString &directory);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_DATADIR_H
