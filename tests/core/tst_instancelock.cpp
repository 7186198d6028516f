// One program per host: the lock on the matrices' port, and the program
// itself refusing to start beside another one, taking over from one that
// crashed.

#include "instancelock.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>


namespace {

// A process id that no process has any more.
qint64 deadPid()
{
    // The program true exits at once. Waiting for its end also reaps it, so the id no longer
    // belongs even to a zombie. 0 means it could not be started.
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    if (!process.waitForStarted())
        return 0;
    // Read before the wait: once the process has finished, processId() returns 0.
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// Leaves in dir the lock file a program with process id pid would leave when
// it dies without cleaning up.
bool leaveLockOf(const QString &dir, qint64 pid)
{
    // Takes a real lock to get the file's exact content, then writes that back with another
    // process id.
    QByteArray content;
    {
        // The lock is released and its file removed when live goes out of scope, so the content
        // has to be read inside this block.
        InstanceLock::Claim live = InstanceLock::claim(dir);
        if (live.outcome != InstanceLock::Outcome::Held)
            return false;
        QFile file(live.path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        content = file.readAll();
    }
    // The first line of the file is the process id. Only that is replaced: with pid 99,
    // "4711\napp\nhost\n" becomes "99\napp\nhost\n". The rest must stay, as QLockFile also looks
    // at the host name before it calls a lock stale.
    content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
    QFile file(InstanceLock::lockPath(dir));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Reads the holder from the lock file without trying to take the lock. 0 means no readable lock
// file, which lets callers poll until one appears.
qint64 lockHolder(const QString &dir)
{
    QLockFile lock(InstanceLock::lockPath(dir));
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

} // namespace

class TestInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void claim_data();
    void claim();
    void releasedLockIsFreeAgain();
    void secondProgramRefusesToStart();
    void programTakesOverFromACrashedOne();

private:
    void startProgram(QProcess &program, const QString &runtimeDir);
};

void TestInstanceLock::claim_data()
{
    QTest::addColumn<QString>("before");
    // Carried as int, so the enum needs no metatype declaration.
    QTest::addColumn<int>("outcome");
    QTest::newRow("nobody holds it") << "free" << int(InstanceLock::Outcome::Held);
    QTest::newRow("a live program holds it") << "live" << int(InstanceLock::Outcome::HeldElsewhere);
    QTest::newRow("left by a program that died") << "dead" << int(InstanceLock::Outcome::Held);
    QTest::newRow("no runtime directory") << "missing" << int(InstanceLock::Outcome::Unavailable);
}

void TestInstanceLock::claim()
{
    QFETCH(QString, before);
    QFETCH(int, outcome);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    QString dir = temp.path();
    // Declared out here so that in the "live" case the first lock is still held when the second
    // claim is made.
    InstanceLock::Claim other;
    if (before == QLatin1String("live")) {
        other = InstanceLock::claim(dir);
        QCOMPARE(other.outcome, InstanceLock::Outcome::Held);
    } else if (before == QLatin1String("dead")) {
        QVERIFY(leaveLockOf(dir, deadPid()));
    } else if (before == QLatin1String("missing")) {
        // Only a path; the directory is never created, so no lock file can be made in it.
        dir = temp.filePath(QStringLiteral("gone"));
    }

    const InstanceLock::Claim claim = InstanceLock::claim(dir);
    QCOMPARE(int(claim.outcome), outcome);
    QCOMPARE(claim.lock != nullptr, claim.outcome == InstanceLock::Outcome::Held);
    // In the "dead" case this shows that the file now names this process and no longer the dead
    // one.
    if (claim.outcome == InstanceLock::Outcome::Held)
        QCOMPARE(lockHolder(dir), QCoreApplication::applicationPid());
    // The live holder is this very process, through the first claim.
    if (claim.outcome == InstanceLock::Outcome::HeldElsewhere)
        QCOMPARE(claim.holderPid, QCoreApplication::applicationPid());
}

void TestInstanceLock::releasedLockIsFreeAgain()
{
    QTemporaryDir temp;
    {
        const InstanceLock::Claim first = InstanceLock::claim(temp.path());
        QCOMPARE(first.outcome, InstanceLock::Outcome::Held);
    }
    QVERIFY(!QFile::exists(InstanceLock::lockPath(temp.path())));
    QCOMPARE(InstanceLock::claim(temp.path()).outcome, InstanceLock::Outcome::Held);
}

// Points the program at the test's own runtime directory, so it meets the lock made there and not
// that of a running session. The offscreen platform lets it start without a display.
void TestInstanceLock::startProgram(QProcess &program, const QString &runtimeDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVANE_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted());
}

void TestInstanceLock::secondProgramRefusesToStart()
{
    QTemporaryDir runtime;
    const InstanceLock::Claim first = InstanceLock::claim(runtime.path());
    QCOMPARE(first.outcome, InstanceLock::Outcome::Held);

    QProcess second;
    startProgram(second, runtime.path());
    QVERIFY(second.waitForFinished(30000));
    // The exit code means something only after a normal exit, so this comes first.
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    const QString told = QString::fromLocal8Bit(second.readAllStandardError());
    QVERIFY2(told.contains(QStringLiteral("23458")) && told.contains(QString::number(QCoreApplication::applicationPid())),
             qPrintable(told));
    // The refused program must leave the holder's lock as it was.
    QCOMPARE(lockHolder(runtime.path()), QCoreApplication::applicationPid());
}

void TestInstanceLock::programTakesOverFromACrashedOne()
{
    QTemporaryDir runtime;
    QProcess crashed;
    startProgram(crashed, runtime.path());
    // A started process has not necessarily reached its lock yet, so the file is polled until it
    // names the process.
    QTRY_COMPARE_WITH_TIMEOUT(lockHolder(runtime.path()), crashed.processId(), 30000);
    // Killed outright, it leaves its lock file behind.
    crashed.kill();
    // Also reaps the process. As a zombie its id would still count as alive and the lock would not
    // look stale.
    QVERIFY(crashed.waitForFinished());
    QVERIFY(QFile::exists(InstanceLock::lockPath(runtime.path())));

    QProcess next;
    startProgram(next, runtime.path());
    // The file still names the crashed process at first, so waiting for the new id proves the
    // takeover and not just that a lock exists.
    QTRY_COMPARE_WITH_TIMEOUT(lockHolder(runtime.path()), next.processId(), 30000);
    QCOMPARE(next.state(), QProcess::Running);
    next.kill();
    QVERIFY(next.waitForFinished());
}

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
