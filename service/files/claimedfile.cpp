#include "claimedfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace halvex {
namespace files {

namespace {

const QString lockSuffix = QStringLiteral(".lock");

// A claim is judged only by whether its builder still runs: a large import
// may take minutes, so its age says nothing.
std::unique_ptr<QLockFile> claim(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path + lockSuffix);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void removeWithJournal(const QString &path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}

} // namespace

ClaimedFile::ClaimedFile(const QString &directory, const QString &prefix, const QString &suffix)
{
    // A token that is taken (by a live builder, or a file of that name) is
    // simply passed over; a few tries only fail where no lock can be made.
    for (int attempt = 0; attempt < 8 && !m_lock; ++attempt) {
        const QString token = QString::number(QRandomGenerator::global()->generate64(), 16);
        const QString path = directory + QDir::separator() + prefix + token + suffix;
        if (QFile::exists(path))
            continue;
        m_lock = claim(path);
        if (m_lock)
            m_path = path;
    }
}

ClaimedFile::~ClaimedFile()
{
    if (!m_moved && !m_path.isEmpty())
        removeWithJournal(m_path);
}

bool ClaimedFile::moveTo(const QString &target)
{
    if (m_moved || !m_lock)
        return false;
    // QFile::rename refuses to replace an existing file.
    if (!QFile::rename(m_path, target))
        return false;
    m_moved = true;
    return true;
}

void removeStaleTemporaries(const QString &directory, const QRegularExpression &temporaries)
{
    const QStringList names = QDir(directory).entryList(QDir::Files | QDir::Hidden);
    QSet<QString> seen;
    for (const QString &name : names) {
        const QString base = name.endsWith(lockSuffix) ? name.left(name.size() - lockSuffix.size()) : name;
        if (seen.contains(base) || !temporaries.match(base).hasMatch())
            continue;
        seen.insert(base);
        const QString path = directory + QDir::separator() + base;
        // Taking the claim succeeds only when its builder is gone; the lock
        // file goes with the claim when it is given up below.
        const std::unique_ptr<QLockFile> lock = claim(path);
        if (lock)
            removeWithJournal(path);
    }
}

} // namespace files
} // namespace halvex
