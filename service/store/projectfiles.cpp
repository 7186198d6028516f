/*
 * Copies, exports, imports, snapshots and restores whole projects, each held in one database file
 * and named in the project list. Import, restore and duplicate differ only in how they build a
 * database: all three hand that step to installProject, which checks the id, builds under a
 * pending name, renames and then lists. Copies from database to database go through SQLite, while
 * export and import pass through a project held in memory. Snapshots are found again by file name
 * alone, so the name decides whose they are and which are pruned.
 */
#include "projectfiles.h"

#include "datadir.h"
#include "matrixsystemlistdb.h"
#include "privateconnection.h"
#include "projectmodel.h"
#include "projectstore.h"
#include "stores.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace halvex {
namespace store {

namespace {

const int keptSnapshots = 10;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString snapshotDirectory()
{
    return dataDirectory() + QDir::separator() + QStringLiteral("backups");
}

// Snapshot names: the project, then the UTC time to the millisecond, so that
// names sort by age.
const QRegularExpression &snapshotPattern()
{
    // The captured digits are the project id. The anchors make the whole name match, so a path or
    // a stray suffix is turned down.
    static const QRegularExpression pattern(QStringLiteral("^matrix_system_(\\d+)_\\d{8}-\\d{6}-\\d{3}\\.db$"));
    return pattern;
}

// Within one project the names differ only in their fixed-width time, so name order is oldest
// first: takeSnapshot prunes from the front and backupList reads from the back.
QStringList snapshotsOf(unsigned int id)
{
    const QStringList all = QDir(snapshotDirectory()).entryList(QDir::Files, QDir::Name);
    QStringList mine;
    for (const QString &name : all) {
        const QRegularExpressionMatch match = snapshotPattern().match(name);
        // Comparing the whole captured number keeps project 1 from claiming the snapshots of
        // project 12.
        if (match.hasMatch() && match.captured(1) == QString::number(id))
            mine << name;
    }
    return mine;
}

// VACUUM INTO writes a consistent, compact copy of the whole database; it
// needs only a read transaction on the source, and refuses a target that
// already holds data.
bool vacuumInto(const QString &source, const QString &target, QString *error)
{
    PrivateConnection connection(source, PrivateConnection::Mode::ReadOnly);
    // A file that is no database opens fine and fails here.
    if (!connection.isOpen() || !connection.exec(QStringLiteral("select count(*) from sqlite_master"))) {
        setError(error, connection.lastError());
        return false;
    }
    if (!connection.exec(QStringLiteral("VACUUM INTO ?"), {target})) {
        setError(error, connection.lastError());
        return false;
    }
    return true;
}

// In the same directory as the final file, so that giving it its real name is a plain rename.
QString pendingProjectFile(unsigned int id)
{
    return projectFilePath(id) + QStringLiteral(".new");
}

} // namespace

bool projectIdFree(unsigned int id, QString *error)
{
    QMatrixSystemListDB *list = stores().systemList;
    if (!list) {
        setError(error, QStringLiteral("项目列表未打开"));
        return false;
    }
    if (!list->name(id).isEmpty()) {
        setError(error, QStringLiteral("项目 %1 已存在").arg(id));
        return false;
    }
    // A file without a list entry also blocks the id, because the rename in installProject could
    // not replace it.
    if (QFile::exists(projectFilePath(id))) {
        setError(error, QStringLiteral("项目文件 %1 已存在").arg(projectFilePath(id)));
        return false;
    }
    return true;
}

int installProject(unsigned int id, const QString &name, const std::function<bool(const QString &)> &build,
                   QString *error)
{
    if (!projectIdFree(id, error))
        return FilesWriteFailed;
    const QString pending = pendingProjectFile(id);
    // A leftover from an interrupted run would make the build fail, as VACUUM INTO refuses a
    // target that holds data.
    QFile::remove(pending);
    // build reports its own failure through the caller's error; here only its unfinished file is
    // cleared away.
    if (!build(pending)) {
        QFile::remove(pending);
        return FilesWriteFailed;
    }
    // rename never replaces a file, so a project file that appeared meanwhile
    // is kept and this one given up.
    if (!QFile::rename(pending, projectFilePath(id))) {
        QFile::remove(pending);
        setError(error, QStringLiteral("无法写入项目文件 %1").arg(projectFilePath(id)));
        return FilesWriteFailed;
    }
    const int added = stores().systemList->add(id, name);
    if (added == StoreOk)
        return FilesOk;
    // Listed, but the fixed tables could not be checked: the project is there.
    if (added == StoreSecondFailed)
        return FilesPartly;
    // The project was not listed, so its file is taken away again and the id stays free for
    // another try. Read transactions are ended before the file goes.
    endReadTransactions();
    QFile::remove(projectFilePath(id));
    setError(error, QStringLiteral("无法加入项目列表"));
    return FilesWriteFailed;
}

int takeSnapshot(unsigned int id)
{
    const QString source = projectFilePath(id);
    if (!QFile::exists(source))
        return FilesReadFailed;
    if (!QDir().mkpath(snapshotDirectory()))
        return FilesWriteFailed;
    QDateTime when = QDateTime::currentDateTimeUtc();
    QString target;
    // Two snapshots in one millisecond: the later one is named a moment later,
    // which keeps the names in order.
    do {
        target = snapshotDirectory() + QDir::separator()
            + QStringLiteral("matrix_system_%1_%2.db").arg(id).arg(when.toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")));
        when = when.addMSecs(1);
    } while (QFile::exists(target));
    // A failed copy is removed and the function returns before pruning, so it never costs an older
    // snapshot.
    if (!vacuumInto(source, target, nullptr)) {
        QFile::remove(target);
        return FilesWriteFailed;
    }
    QStringList existing = snapshotsOf(id);
    bool pruned = true;
    // With 12 names the two oldest go. The removal stands before && so that one failed deletion
    // does not stop the attempts on the rest.
    while (existing.size() > keptSnapshots)
        pruned = QFile::remove(snapshotDirectory() + QDir::separator() + existing.takeFirst()) && pruned;
    return pruned ? int(FilesOk) : int(FilesPartly);
}

int exportProject(unsigned int id, const QString &filePath, QString *error)
{
    ProjectModel project;
    QString why;
    if (!readProjectDatabase(projectFilePath(id), &project, &why)) {
        setError(error, why);
        return FilesReadFailed;
    }
    project.id = id;
    // The list's name is preferred; without an open list the name stays as the read left it.
    if (QMatrixSystemListDB *list = stores().systemList)
        project.name = list->name(id);
    // QSaveFile writes to a temporary file and replaces filePath only on commit, so a failed
    // export leaves an earlier one intact.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(projectDocument(project)) < 0 || !file.commit()) {
        setError(error, QStringLiteral("无法写入 %1：%2").arg(filePath, file.errorString()));
        return FilesWriteFailed;
    }
    return FilesOk;
}

int importProject(const QString &filePath, unsigned int newId, const QString &name, QString *error)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("无法读取 %1：%2").arg(filePath, file.errorString()));
        return FilesReadFailed;
    }
    const QByteArray text = file.readAll();
    ProjectModel project;
    QString why;
    // The whole document is checked before any database is created, so a refused one leaves no
    // trace.
    if (!parseProjectDocument(text, &project, &why)) {
        setError(error, why);
        return FilesRefused;
    }
    return installProject(newId, name.isEmpty() ? project.name : name,
                          [&](const QString &target) {
                              QString failure;
                              const bool ok = writeProjectDatabase(target, project, &failure);
                              if (!ok)
                                  setError(error, failure);
                              return ok;
                          },
                          error);
}

int backupList(unsigned int id, QStringList *names)
{
    if (!names)
        return -1;
    names->clear();
    const QStringList oldestFirst = snapshotsOf(id);
    for (auto it = oldestFirst.crbegin(); it != oldestFirst.crend(); ++it)
        names->append(*it);
    return names->size();
}

// newId is independent of the id inside backupName: the backup comes back as a new project under a
// free id, never over an existing one.
int restoreBackup(const QString &backupName, unsigned int newId, const QString &name)
{
    // Only a snapshot's own name: nothing that could point outside backups/.
    if (!snapshotPattern().match(backupName).hasMatch())
        return FilesReadFailed;
    const QString source = snapshotDirectory() + QDir::separator() + backupName;
    if (!QFile::exists(source))
        return FilesReadFailed;
    return installProject(newId, name,
                          [&](const QString &target) { return vacuumInto(source, target, nullptr); }, nullptr);
}

int duplicateProject(unsigned int id, unsigned int newId, const QString &name)
{
    const QString source = projectFilePath(id);
    if (!QFile::exists(source))
        return FilesReadFailed;
    return installProject(newId, name,
                          [&](const QString &target) { return vacuumInto(source, target, nullptr); }, nullptr);
}

} // namespace store
} // namespace halvex
