/*
 * Builds a project in steps that rest on each other: startProject calls startEmpty, which calls
 * makeDirectory. stop undoes them all and does nothing without a directory, so it can be called
 * repeatedly, as the destructor and makeDirectory do.
 */
#include "temporaryproject.h"

#include "halvex_store.h"
#include "rawsql.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QDir>
#include <QFileInfo>

namespace testsupport {

QString projectListSchema()
{
    return QStringLiteral("CREATE TABLE matrix_system_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)");
}

bool createProjectList(const QString &file)
{
    return runSql(file, { projectListSchema() });
}

TemporaryProject::TemporaryProject(Backing backing)
    : m_backing(backing)
{
}

TemporaryProject::~TemporaryProject()
{
    stop();
}

bool TemporaryProject::makeDirectory()
{
    stop();
    QString base = QDir::tempPath();
    const QString shm = QStringLiteral("/dev/shm");
    // Memory is a preference: without a writable /dev/shm the directory goes to the usual
    // temporary path.
    if (m_backing == Backing::Memory && QFileInfo(shm).isDir() && QFileInfo(shm).isWritable())
        base = shm;
    m_dir.reset(new QTemporaryDir(base + QStringLiteral("/corvane-test-XXXXXX")));
    if (m_dir->isValid())
        return true;
    m_dir.reset();
    return false;
}

bool TemporaryProject::startEmpty()
{
    if (!makeDirectory() || !createProjectList(listFile()))
        return false;
    // Has to come before MatrixDbInitial, so that the store starts on the list file just created.
    halvex::store::setDataDirectoryForTesting(path());
    return MatrixDbInitial() == 0;
}

bool TemporaryProject::startProject(unsigned int id, const QString &name)
{
    return startEmpty() && MatrixDbSystemAdd(id, name) == 0 && MatrixDbReload(id) == 0;
}

void TemporaryProject::stop()
{
    if (!m_dir)
        return;
    // The stores let go of their database files before the directory holding them is deleted.
    halvex::store::releaseAllStores();
    halvex::store::setDataDirectoryForTesting(QString());
    m_dir.reset();
}

QString TemporaryProject::path() const
{
    return m_dir ? m_dir->path() : QString();
}

QString TemporaryProject::path(const QString &file) const
{
    return path() + QLatin1Char('/') + file;
}

QString TemporaryProject::projectFile(unsigned int id) const
{
    return path(QStringLiteral("matrix_system_%1.db").arg(id));
}

} // namespace testsupport
