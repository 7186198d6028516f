#include "instancelock.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace {

const char kPort[] = "23458";

// The network namespace this process lives in, as the kernel numbers it; empty
// where the platform has no such thing.
QString networkNamespace()
{
#ifdef Q_OS_LINUX
    struct stat info;
    if (::stat("/proc/self/ns/net", &info) == 0)
        return QString::number(static_cast<qulonglong>(info.st_ino));
#endif
    return QString();
}

} // namespace

namespace InstanceLock {

QString lockPath(const QString &directory)
{
    const QString dir
        = directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : directory;
    QString name = QStringLiteral("corvane-port-") + QLatin1String(kPort);
    const QString ns = networkNamespace();
    if (!ns.isEmpty())
        name += QStringLiteral("-net") + ns;
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}

Claim claim(const QString &directory)
{
    Claim result;
    result.path = lockPath(directory);
    auto lock = std::make_unique<QLockFile>(result.path);
    // A program may run for weeks: only a dead holder makes the lock stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        result.outcome = Outcome::Held;
        result.lock = std::move(lock);
        return result;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        result.outcome = Outcome::HeldElsewhere;
        QString host;
        QString application;
        lock->getLockInfo(&result.holderPid, &host, &application);
        return result;
    }
    result.outcome = Outcome::Unavailable;
    return result;
}

} // namespace InstanceLock
