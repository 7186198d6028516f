/*
 * Decides in which directory the data files live and puts an empty project list into a directory
 * that has none. A directory set through useDataDirectory comes first; otherwise the choice
 * between the executable's directory and the user's is made on first need and then kept.
 * provideProjectList works on the directory it is given and does not consult that choice.
 */
#include "datadir.h"

#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

namespace halvex {
namespace store {

namespace {

QString &overrideDirectory()
{
    static QString directory;
    return directory;
}

QString &chosenDirectory()
{
    static QString directory;
    return directory;
}

bool createEmptyList(const QString &path)
{
    const QString connection = QStringLiteral("halvex_new_project_list");
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            created = query.exec(QLatin1String(halvex::store::schema::projectListTable));
            query.finish();
        }
        db.close();
    }
    // Comes after the inner block because Qt wants no QSqlDatabase or QSqlQuery object using a
    // connection when it is removed.
    QSqlDatabase::removeDatabase(connection);
    return created;
}

} // namespace

QString dataDirectory()
{
    // Read on every call, so a new override takes effect at once, even after a directory was
    // chosen.
    const QString &directory = overrideDirectory();
    if (!directory.isEmpty())
        return directory;
    QString &chosen = chosenDirectory();
    if (chosen.isEmpty())
        chosen = chooseDataDirectory(QCoreApplication::applicationDirPath(),
                                     QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return chosen;
}

QString dataFilePath(const QString &fileName)
{
    return dataDirectory() + QDir::separator() + fileName;
}

void useDataDirectory(const QString &directory)
{
    overrideDirectory() = directory;
}

bool dataDirectoryIsSet()
{
    return !overrideDirectory().isEmpty();
}

QString portableMarker()
{
    return QStringLiteral("Corvane.portable");
}

QString chooseDataDirectory(const QString &executableDirectory, const QString &userDirectory)
{
    const QFileInfo executable(executableDirectory);
    const bool marked = QFileInfo(QDir(executableDirectory).filePath(portableMarker())).isFile();
    // The marker alone is not enough: in a directory that cannot be written to, the user's
    // directory is used despite it.
    if (marked && executable.isDir() && executable.isWritable())
        return executableDirectory;
    return userDirectory;
}

bool provideProjectList(const QString &directory)
{
    QDir().mkpath(directory);
    const QString target = directory + QDir::separator() + QStringLiteral("MatrixMs.db");
    if (QFileInfo::exists(target))
        return true;
    // Made under another name and renamed, so that a start interrupted half
    // way never leaves a list without its table where the store looks.
    const QString partial = target + QStringLiteral(".partial");
    // Clears what an interrupted start left, so the table is created in a new file.
    QFile::remove(partial);
    if (createEmptyList(partial) && QFile::rename(partial, target))
        return true;
    QFile::remove(partial);
    // QFile::rename does not overwrite, so it fails if the list has appeared meanwhile; that still
    // counts as success.
    return QFileInfo::exists(target);
}

} // namespace store
} // namespace halvex
