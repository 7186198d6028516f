#include "datadir.h"

#include <QCoreApplication>
#include <QDir>

namespace halvex {
namespace store {

namespace {

QString &overrideDirectory()
{
    static QString directory;
    return directory;
}

} // namespace

QString dataDirectory()
{
    const QString &directory = overrideDirectory();
    return directory.isEmpty() ? QCoreApplication::applicationDirPath() : directory;
}

QString dataFilePath(const QString &fileName)
{
    return dataDirectory() + QDir::separator() + fileName;
}

void setDataDirectoryForTesting(const QString &directory)
{
    overrideDirectory() = directory;
}

} // namespace store
} // namespace halvex
