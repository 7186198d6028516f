#include "projectfiles.h"

#include "fileproblem.h"

#include "claimedfile.h"
#include "events/eventlog.h"
#include "projectmodel.h"
#include "store/datadir.h"
#include "store/matrixsystemlistdb.h"
#include "store/privateconnection.h"
#include "store/sqlitefile.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>

namespace halvex {
namespace files {

using namespace store;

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
// names sort by age. A snapshot being written has a name of another shape
// (partialSnapshotPattern) until it is whole and checked.
const char *const snapshotPattern = "^matrix_system_(\\d+)_\\d{8}-\\d{6}-\\d{3}\\.db$";
const char *const partialSnapshotPattern = "^matrix_system_\\d+_[0-9a-f]+\\.partial$";
// Projects being imported, duplicated or restored (and the single shared name
// that earlier versions built every project under).
const char *const pendingProjectPattern = "^matrix_system_.+\\.db\\.new$";

// Patterns are made where they are used: snapshots are also taken on worker
// threads, and a local object is never shared between them.
QRegularExpression pattern(const char *text)
{
    return QRegularExpression(QLatin1String(text));
}

QString snapshotPath(const QString &name)
{
    return snapshotDirectory() + QDir::separator() + name;
}

// A snapshot with a journal beside it was cut off while being written under
// its own name, as earlier versions wrote them.
bool isUnfinished(const QString &name)
{
    return QFile::exists(snapshotPath(name) + QStringLiteral("-journal"));
}

// Project id's finished snapshots, oldest first.
QStringList snapshotsOf(unsigned int id)
{
    const QRegularExpression names = pattern(snapshotPattern);
    const QStringList all = QDir(snapshotDirectory()).entryList(QDir::Files, QDir::Name);
    QStringList mine;
    for (const QString &name : all) {
        const QRegularExpressionMatch match = names.match(name);
        if (match.hasMatch() && match.captured(1) == QString::number(id) && !isUnfinished(name))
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

// A name that is blank lists as a tile nobody can tell from the others, and
// earlier versions took an empty name to mean a free id.
QString nameOr(const QString &name, const QString &fallback)
{
    return name.trimmed().isEmpty() ? fallback : name;
}

// Whether the project file has been written since the newest snapshot was
// taken. A snapshot is a page-for-page copy, and takes the modification time
// its source had when the copy began (markAsCopyOf): an unchanged source has
// the newest snapshot's size and time, and any write since gives it another
// time. A write that lands while the copy runs may be in the copy already;
// it still counts as a change, which takes one snapshot too many rather than
// one too few.
bool changedSinceSnapshot(unsigned int id)
{
    const QStringList snapshots = snapshotsOf(id);
    if (snapshots.isEmpty())
        return true;
    const QFileInfo newest(snapshotPath(snapshots.last()));
    const QFileInfo source(projectFilePath(id));
    return source.size() != newest.size() || source.lastModified() != newest.lastModified();
}

void markAsCopyOf(const QString &snapshot, const QDateTime &sourceModified)
{
    QFile file(snapshot);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(sourceModified, QFileDevice::FileModificationTime);
}

// Removes the oldest finished snapshots beyond the kept number. One that is
// gone already (another process pruned it) is no failure.
bool pruneSnapshots(unsigned int id)
{
    QStringList existing = snapshotsOf(id);
    bool pruned = true;
    while (existing.size() > keptSnapshots) {
        const QString path = snapshotPath(existing.takeFirst());
        pruned = (QFile::remove(path) || !QFile::exists(path)) && pruned;
    }
    return pruned;
}

// Finds the name for a snapshot taken at when and gives it to the copy; two
// in one millisecond take the next free millisecond, which keeps the order.
bool placeSnapshot(ClaimedFile *copy, unsigned int id, QDateTime when)
{
    for (int attempt = 0; attempt < 1000; ++attempt, when = when.addMSecs(1)) {
        const QString target = snapshotPath(
            QStringLiteral("matrix_system_%1_%2.db").arg(id).arg(when.toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
        if (!QFile::exists(target) && copy->moveTo(target))
            return true;
    }
    return false;
}

} // namespace

bool projectIdFree(unsigned int id, QString *error)
{
    QMatrixSystemListDB *list = stores().systemList;
    if (!list) {
        setError(error, QCoreApplication::translate("ProjectFiles", "项目列表未打开"));
        return false;
    }
    if (!list->name(id).isEmpty()) {
        setError(error, QCoreApplication::translate("ProjectFiles", "项目 %1 已存在").arg(id));
        return false;
    }
    if (QFile::exists(projectFilePath(id))) {
        setError(error, QCoreApplication::translate("ProjectFiles", "项目文件 %1 已存在").arg(projectFilePath(id)));
        return false;
    }
    return true;
}

namespace {

// Lists the built file pending as project id (0: the lowest free id) named
// name: its file name and its list row in one transaction of the list.
int placeBuilt(ClaimedFile *pending, unsigned int id, const QString &name, QString *error)
{
    QMatrixSystemListDB *list = stores().systemList;
    if (!list) {
        setError(error, QCoreApplication::translate("ProjectFiles", "项目列表未打开"));
        return FilesWriteFailed;
    }
    // The store's reads of the list must not hold it while the list is written.
    endReadTransactions();
    unsigned int chosen = 0;
    const int added = list->addPlaced(
        id, lastProjectId, name, [&](unsigned int candidate) { return pending->moveTo(projectFilePath(candidate)); },
        &chosen);
    if (added == StoreOk)
        return id == 0 ? int(chosen) : int(FilesOk);
    if (added == StoreSecondFailed)
        setError(error,
                 id == 0 ? QCoreApplication::translate("ProjectFiles", "项目编号 1 到 %1 已全部使用").arg(lastProjectId)
                         : QCoreApplication::translate("ProjectFiles", "项目 %1 已存在").arg(id));
    else
        setError(error, QCoreApplication::translate("ProjectFiles", "无法加入项目列表"));
    return FilesWriteFailed;
}

// Every build has a file of its own, so that two processes importing at
// once never write into one file, and one killed half way leaves only a
// temporary that the next start removes.
std::unique_ptr<ClaimedFile> claimPending(QString *error)
{
    std::unique_ptr<ClaimedFile> pending(
        new ClaimedFile(dataDirectory(), QStringLiteral("matrix_system_new_"), QStringLiteral(".db.new")));
    if (pending->isValid())
        return pending;
    setError(error, QCoreApplication::translate("ProjectFiles", "无法在 %1 中写入文件").arg(dataDirectory()));
    return nullptr;
}

bool isCancelled(const std::function<bool()> &cancelled)
{
    return cancelled && cancelled();
}

// The first event of a project made from a file: where it came from. placed
// is what placing it answered for newId.
int noteMade(int placed, unsigned int newId, int kind, const QString &text)
{
    if (placed >= FilesOk)
        MatrixDbEventAppend(placed == FilesOk ? int(newId) : placed, QString(), MatrixEventKind(kind), text);
    return placed;
}

QString importText(const QString &filePath)
{
    return QStringLiteral("项目由文件 %1 导入").arg(QDir::toNativeSeparators(filePath));
}

QString restoreText(const QString &backupName)
{
    return QStringLiteral("项目由快照 %1 恢复").arg(backupName);
}

} // namespace

int installProject(unsigned int id, const QString &name, const std::function<bool(const QString &)> &build,
                   QString *error)
{
    // A requested id that is plainly taken fails before anything is built.
    if (!stores().systemList || (id != 0 && !projectIdFree(id, error))) {
        if (!stores().systemList)
            setError(error, QCoreApplication::translate("ProjectFiles", "项目列表未打开"));
        return FilesWriteFailed;
    }
    const std::unique_ptr<ClaimedFile> pending = claimPending(error);
    if (!pending || !build(pending->path()))
        return FilesWriteFailed;
    return placeBuilt(pending.get(), id, name, error);
}

int takeSnapshot(unsigned int id, bool onlyIfChanged, const std::function<void()> &afterStep)
{
    // Snapshots of this process are taken one at a time: the one taken at
    // opening may still run on its worker when an import asks for another.
    static QMutex oneAtATime;
    const QMutexLocker locker(&oneAtATime);
    const QString source = projectFilePath(id);
    if (!QFile::exists(source))
        return FilesReadFailed;
    if (!QDir().mkpath(snapshotDirectory()))
        return FilesWriteFailed;
    if (onlyIfChanged && !changedSinceSnapshot(id))
        return 1;
    const QDateTime when = QDateTime::currentDateTimeUtc();
    const QDateTime sourceModified = QFileInfo(source).lastModified();
    ClaimedFile copy(snapshotDirectory(), QStringLiteral("matrix_system_%1_").arg(id), QStringLiteral(".partial"));
    if (!copy.isValid() || !copyDatabase(source, copy.path(), nullptr, afterStep))
        return FilesWriteFailed;
    markAsCopyOf(copy.path(), sourceModified);
    if (!placeSnapshot(&copy, id, when))
        return FilesWriteFailed;
    return pruneSnapshots(id) ? int(FilesOk) : int(FilesPartly);
}

void removeUnfinishedFiles()
{
    removeStaleTemporaries(dataDirectory(), pattern(pendingProjectPattern));
    const QString backups = snapshotDirectory();
    if (!QFileInfo(backups).isDir())
        return;
    removeStaleTemporaries(backups, pattern(partialSnapshotPattern));
    const QRegularExpression names = pattern(snapshotPattern);
    const QStringList all = QDir(backups).entryList(QDir::Files, QDir::Name);
    for (const QString &name : all) {
        if (names.match(name).hasMatch() && isUnfinished(name)) {
            QFile::remove(snapshotPath(name) + QStringLiteral("-journal"));
            QFile::remove(snapshotPath(name));
        }
    }
}

PreparedProject::PreparedProject() = default;
PreparedProject::~PreparedProject() = default;

int exportProject(unsigned int id, const QString &filePath, QString *error)
{
    QMatrixSystemListDB *list = stores().systemList;
    return exportNamed(id, list ? list->name(id) : QString(), filePath, error, {});
}

int exportNamed(unsigned int id, const QString &name, const QString &filePath, QString *error,
                const std::function<bool()> &cancelled)
{
    ProjectModel project;
    QString why;
    if (!readProjectDatabase(projectFilePath(id), &project, &why)) {
        setError(error, why);
        return FilesReadFailed;
    }
    project.id = id;
    project.name = name;
    if (isCancelled(cancelled))
        return FilesCancelled;
    const QByteArray document = projectDocument(project);
    if (isCancelled(cancelled))
        return FilesCancelled;
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) < 0 || !file.commit()) {
        setError(error,
                 QCoreApplication::translate("ProjectFiles", "无法写入 %1：%2")
                     .arg(filePath, fileProblem(filePath, file, true)));
        return FilesWriteFailed;
    }
    return FilesOk;
}

namespace {

// Reads and checks a project document; the name it is to be listed under.
int readDocument(const QString &filePath, const QString &name, ProjectModel *project, QString *named, QString *error)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error,
                 QCoreApplication::translate("ProjectFiles", "无法读取 %1：%2")
                     .arg(filePath, fileProblem(filePath, file, false)));
        return FilesReadFailed;
    }
    const QByteArray text = file.readAll();
    QString why;
    if (!parseProjectDocument(text, project, &why)) {
        setError(error, why);
        return FilesRefused;
    }
    *named = nameOr(
        name, nameOr(project->name, nameOr(QFileInfo(filePath).completeBaseName(), QStringLiteral("导入的项目"))));
    return FilesOk;
}

bool buildFromDocument(const QString &target, const ProjectModel &project, QString *error)
{
    QString failure;
    const bool ok = writeProjectDatabase(target, project, &failure);
    if (!ok)
        setError(error, failure);
    return ok;
}

// A snapshot that may be restored: its own name's shape, present, whole.
int checkSnapshot(const QString &backupName, QString *source)
{
    // Only a snapshot's own name: nothing that could point outside backups/.
    if (!pattern(snapshotPattern).match(backupName).hasMatch())
        return FilesReadFailed;
    *source = snapshotPath(backupName);
    if (!QFile::exists(*source))
        return FilesReadFailed;
    // A snapshot cut off half way may look like a database, even an empty
    // one once its journal was rolled back: restoring it would bring back a
    // project with nothing in it.
    if (!checkDatabase(*source, true, nullptr))
        return FilesDamaged;
    return FilesOk;
}

} // namespace

int importProject(const QString &filePath, unsigned int newId, const QString &name, QString *error)
{
    ProjectModel project;
    QString named;
    const int read = readDocument(filePath, name, &project, &named, error);
    if (read != FilesOk)
        return read;
    return noteMade(
        installProject(
            newId, named, [&](const QString &target) { return buildFromDocument(target, project, error); }, error),
        newId, MATRIX_EVENT_PROJECT_IMPORTED, importText(filePath));
}

int prepareImport(const QString &filePath, const QString &name, PreparedProject *prepared, QString *error,
                  const std::function<bool()> &cancelled)
{
    prepared->file.reset();
    ProjectModel project;
    QString named;
    const int read = readDocument(filePath, name, &project, &named, error);
    if (read != FilesOk)
        return read;
    if (isCancelled(cancelled))
        return FilesCancelled;
    std::unique_ptr<ClaimedFile> pending = claimPending(error);
    if (!pending || !buildFromDocument(pending->path(), project, error))
        return FilesWriteFailed;
    if (isCancelled(cancelled))
        return FilesCancelled;
    prepared->file = std::move(pending);
    prepared->name = named;
    prepared->eventKind = MATRIX_EVENT_PROJECT_IMPORTED;
    prepared->eventText = importText(filePath);
    return FilesOk;
}

int prepareRestore(const QString &backupName, const QString &name, PreparedProject *prepared,
                   const std::function<bool()> &cancelled)
{
    prepared->file.reset();
    QString source;
    const int checked = checkSnapshot(backupName, &source);
    if (checked != FilesOk)
        return checked;
    if (isCancelled(cancelled))
        return FilesCancelled;
    std::unique_ptr<ClaimedFile> pending = claimPending(nullptr);
    if (!pending || !vacuumInto(source, pending->path(), nullptr))
        return FilesWriteFailed;
    if (isCancelled(cancelled))
        return FilesCancelled;
    prepared->file = std::move(pending);
    prepared->name = nameOr(name, QStringLiteral("恢复的项目"));
    prepared->eventKind = MATRIX_EVENT_PROJECT_RESTORED;
    prepared->eventText = restoreText(backupName);
    return FilesOk;
}

int installPrepared(PreparedProject *prepared, unsigned int newId, QString *error)
{
    if (!prepared->file) {
        setError(error, QCoreApplication::translate("ProjectFiles", "没有准备好的项目"));
        return FilesWriteFailed;
    }
    if (newId != 0 && !projectIdFree(newId, error))
        return FilesWriteFailed;
    const int placed = placeBuilt(prepared->file.get(), newId, prepared->name, error);
    // Listed or not, the file has had its one chance: a failed one goes now.
    prepared->file.reset();
    return noteMade(placed, newId, prepared->eventKind, prepared->eventText);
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

int restoreBackup(const QString &backupName, unsigned int newId, const QString &name)
{
    QString source;
    const int checked = checkSnapshot(backupName, &source);
    if (checked != FilesOk)
        return checked;
    return noteMade(installProject(
                        newId, nameOr(name, QStringLiteral("恢复的项目")),
                        [&](const QString &target) { return vacuumInto(source, target, nullptr); }, nullptr),
                    newId, MATRIX_EVENT_PROJECT_RESTORED, restoreText(backupName));
}

int duplicateProject(unsigned int id, unsigned int newId, const QString &name)
{
    const QString source = projectFilePath(id);
    if (!QFile::exists(source))
        return FilesReadFailed;
    QString fallback = QStringLiteral("项目副本");
    if (QMatrixSystemListDB *list = stores().systemList)
        fallback = nameOr(list->name(id) + QStringLiteral(" 副本"), fallback);
    const int installed = installProject(
        newId, nameOr(name, fallback), [&](const QString &target) { return vacuumInto(source, target, nullptr); },
        nullptr);
    // A copy carries the history of the network it was made for; a log that
    // could not be copied leaves the copy as it is, with a log of its own.
    if (installed >= FilesOk)
        events::EventLog::instance().copy(int(id), installed == FilesOk ? int(newId) : installed);
    return installed;
}

} // namespace files
} // namespace halvex
