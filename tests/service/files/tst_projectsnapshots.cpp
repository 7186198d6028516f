// Snapshots of a project's database, restoring them, and duplicating projects.

#include "filestestsupport.h"

#include "halvex_files.h"
#include "halvex_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

class TestProjectSnapshots : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_fixture.startProject());
        filestest::addEveryKind();
    }
    void cleanup() { m_fixture.stop(); }

    void snapshotEqualsSource();
    void newestTenKept();
    void restoreAsNewProject();
    void restorePreparedOnAnotherThread_data();
    void restorePreparedOnAnotherThread();
    void restoreRefusesOtherNames_data();
    void restoreRefusesOtherNames();
    void duplicate();
    void onlyWhenChanged();
    void killedSnapshot();
    void damagedSnapshotRefused_data();
    void damagedSnapshotRefused();

private:
    QString snapshot(const QString &name) const { return m_fixture.path(QStringLiteral("backups/") + name); }
    QStringList backupFiles() const
    {
        return QDir(m_fixture.path(QStringLiteral("backups"))).entryList(QDir::Files, QDir::Name);
    }
    storetest::Fixture m_fixture;
};

void TestProjectSnapshots::snapshotEqualsSource()
{
    QCOMPARE(MatrixDbBackupCreate(1), 0);
    QStringList names;
    QCOMPARE(MatrixDbBackupGetList(1, &names), 1);
    QVERIFY2(names.first().startsWith(QStringLiteral("matrix_system_1_")), qPrintable(names.first()));
    QList<QVariantList> check;
    QVERIFY(storetest::runSql(snapshot(names.first()), {QStringLiteral("PRAGMA integrity_check")}, &check));
    QCOMPARE(check.value(0).value(0).toString(), QStringLiteral("ok"));
    QCOMPARE(filestest::contentOf(snapshot(names.first())), filestest::contentOf(m_fixture.projectFile(1)));

    // Creating a snapshot of an unknown project fails, but listing its snapshots just finds none.
    // A null list is an error, not a request for the count alone.
    QCOMPARE(MatrixDbBackupCreate(8), -1);
    QCOMPARE(MatrixDbBackupGetList(8, &names), 0);
    QCOMPARE(MatrixDbBackupGetList(1, nullptr), -1);
}

void TestProjectSnapshots::newestTenKept()
{
    // Project 11's snapshots share the prefix "matrix_system_1" and must be
    // neither listed nor pruned with project 1's.
    QCOMPARE(MatrixDbSystemAdd(11, QStringLiteral("other")), 0);
    QCOMPARE(MatrixDbBackupCreate(11), 0);
    QStringList first;
    for (int i = 0; i < 12; ++i) {
        // The extra node makes successive snapshots differ, so that the newest can be recognised
        // by its content. The ids run from 0x110 to 0x11B, groups 16 to 27 of zone 1.
        MatrixDbCommDevAdd(0x110 + unsigned(i), QStringLiteral("n%1").arg(i));
        QCOMPARE(MatrixDbBackupCreate(1), 0);
        // Remembers the oldest snapshot. Twelve are made and ten kept, so this one must be gone at
        // the end.
        if (i == 0)
            MatrixDbBackupGetList(1, &first);
    }
    QStringList names;
    QCOMPARE(MatrixDbBackupGetList(1, &names), 10);
    // The time in a name has a fixed width and starts with the year, so descending text order
    // means newest first.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), std::greater<QString>());
    QCOMPARE(names, sorted);
    QVERIFY(!names.contains(first.first()));
    QCOMPARE(filestest::contentOf(snapshot(names.first())), filestest::contentOf(m_fixture.projectFile(1)));
    QCOMPARE(MatrixDbBackupGetList(11, &names), 1);
}

void TestProjectSnapshots::restoreAsNewProject()
{
    QCOMPARE(MatrixDbBackupCreate(1), 0);
    const QList<QVariantList> atSnapshot = filestest::contentOf(m_fixture.projectFile(1));
    // Changes the project after the snapshot, so that the restored copy can match only the saved
    // state and not the present one.
    MatrixDbCommDevDelete(0x101);
    QStringList names;
    MatrixDbBackupGetList(1, &names);
    QCOMPARE(MatrixDbBackupRestore(names.first(), 2, QStringLiteral("restored")), 0);
    QCOMPARE(MatrixDbSystemGetName(2), QStringLiteral("restored"));
    QCOMPARE(filestest::contentOf(m_fixture.projectFile(2)), atSnapshot);
    // Id 2 is in use by now. The refusal must not touch the project there, so its name stays
    // "restored".
    QCOMPARE(MatrixDbBackupRestore(names.first(), 2, QStringLiteral("again")), -3);
    QCOMPARE(MatrixDbSystemGetName(2), QStringLiteral("restored"));
}

void TestProjectSnapshots::restorePreparedOnAnotherThread_data()
{
    QTest::addColumn<int>("cancelAtPoll"); // 0: never
    QTest::newRow("copied, then listed") << 0;
    QTest::newRow("cancelled after the check") << 1;
    QTest::newRow("cancelled after the copy") << 2;
}

// The check and the copy run on a thread of their own; cancelled, they leave
// no project and no file.
void TestProjectSnapshots::restorePreparedOnAnotherThread()
{
    QFETCH(int, cancelAtPoll);
    QCOMPARE(MatrixDbBackupCreate(1), 0);
    QStringList names;
    MatrixDbBackupGetList(1, &names);
    const QDir dataDir = QFileInfo(m_fixture.projectFile(1)).absoluteDir();
    const QStringList filesBefore = dataDir.entryList(QDir::Files, QDir::Name);

    MatrixDbPreparedProject *prepared = MatrixDbPreparedMalloc();
    int polls = 0;
    int result = 1;
    QScopedPointer<QThread> worker(QThread::create([&] {
        result = MatrixDbBackupRestorePrepare(names.first(), QStringLiteral("restored"), prepared,
                                              [&] { return ++polls == cancelAtPoll; });
    }));
    worker->start();
    QVERIFY(worker->wait(30000));
    QCOMPARE(result, cancelAtPoll ? -6 : 0);
    if (!cancelAtPoll) {
        QCOMPARE(MatrixDbPreparedName(prepared), QStringLiteral("restored"));
        QCOMPARE(MatrixDbPreparedInstall(prepared, 0, nullptr), 2);
        QCOMPARE(filestest::contentOf(m_fixture.projectFile(2)), filestest::contentOf(m_fixture.projectFile(1)));
    }
    MatrixDbPreparedFree(prepared);
    QCOMPARE(MatrixDbSystemGetNum(), cancelAtPoll ? 1 : 2);
    if (cancelAtPoll)
        QCOMPARE(dataDir.entryList(QDir::Files, QDir::Name), filesBefore);
}

void TestProjectSnapshots::restoreRefusesOtherNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a path upwards") << QStringLiteral("../matrix_system_1.db");
    QTest::newRow("an absolute path") << QStringLiteral("/etc/passwd");
    QTest::newRow("not a snapshot name") << QStringLiteral("matrix_system_1.db");
    // This name and the next have the right form, so they get past a check of the name alone: the
    // first has no file, and the second names the junk file that the test writes.
    QTest::newRow("absent snapshot") << QStringLiteral("matrix_system_1_20000101-000000-000.db");
    QTest::newRow("not a database") << QStringLiteral("matrix_system_1_20000101-000000-001.db");
}

void TestProjectSnapshots::restoreRefusesOtherNames()
{
    QFETCH(QString, name);
    QVERIFY(QDir().mkpath(m_fixture.path(QStringLiteral("backups"))));
    QFile junk(snapshot(QStringLiteral("matrix_system_1_20000101-000000-001.db")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // Only the sign is checked, as the reason for the failure differs from row to row.
    QVERIFY(MatrixDbBackupRestore(name, 2, QStringLiteral("x")) < 0);
    QVERIFY(MatrixDbSystemGetName(2).isEmpty());
    QVERIFY(!QFile::exists(m_fixture.projectFile(2)));
}

// The contents must match while the name is the new one. A taken target gives -3 and an unknown
// source -1, and the latter must not register project 7.
void TestProjectSnapshots::duplicate()
{
    QCOMPARE(MatrixDbSystemDuplicate(1, 5, QStringLiteral("copy")), 0);
    QCOMPARE(MatrixDbSystemGetName(5), QStringLiteral("copy"));
    QCOMPARE(filestest::contentOf(m_fixture.projectFile(5)), filestest::contentOf(m_fixture.projectFile(1)));
    QCOMPARE(MatrixDbSystemDuplicate(1, 5, QStringLiteral("again")), -3);
    QCOMPARE(MatrixDbSystemDuplicate(6, 7, QStringLiteral("none")), -1);
    QVERIFY(MatrixDbSystemGetName(7).isEmpty());
}

void TestProjectSnapshots::onlyWhenChanged()
{
    QCOMPARE(MatrixDbBackupCreateIfChanged(1), 0);
    QCOMPARE(MatrixDbBackupCreateIfChanged(1), 1);
    QStringList names;
    QCOMPARE(MatrixDbBackupGetList(1, &names), 1);
    MatrixDbCommDevAdd(0x130, QStringLiteral("new"));
    QCOMPARE(MatrixDbBackupCreateIfChanged(1), 0);
    QCOMPARE(MatrixDbBackupGetList(1, &names), 2);
    QCOMPARE(filestest::contentOf(snapshot(names.first())), filestest::contentOf(m_fixture.projectFile(1)));
    QCOMPARE(MatrixDbBackupCreateIfChanged(1), 1);
    // A plain snapshot is taken whatever changed.
    QCOMPARE(MatrixDbBackupCreate(1), 0);
    QCOMPARE(MatrixDbBackupGetList(1, &names), 3);
    QCOMPARE(MatrixDbBackupCreateIfChanged(8), -1);
}

// A snapshot whose process is killed in the middle of the copy is never
// listed, never counted among the ten kept, survives no start of the store
// once its process is gone, and is left alone while that process lives.
void TestProjectSnapshots::killedSnapshot()
{
    QCOMPARE(MatrixDbBackupCreate(1), 0);
    QStringList names;
    QCOMPARE(MatrixDbBackupGetList(1, &names), 1);
    const QString good = names.first();
    // Some megabytes, so that the copy takes several steps.
    QVERIFY(storetest::runSql(m_fixture.projectFile(1),
                              { QStringLiteral("create table filler (data blob)"),
                                QStringLiteral("insert into filler select randomblob(4096) from "
                                               "(with recursive n(i) as (select 1 union all select i + 1 from n "
                                               "where i < 1000) select i from n)") }));

    QProcess child;
    child.start(QStringLiteral(SNAPSHOT_CHILD), { m_fixture.path(), QStringLiteral("1") });
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += child.readAllStandardOutput()).contains("midway") || child.state() != QProcess::Running, 20000);
    QCOMPARE(child.state(), QProcess::Running);
    const auto partials = [this] {
        return backupFiles().filter(QRegularExpression(QStringLiteral("^matrix_system_1_[0-9a-f]+\\.partial$")));
    };
    QCOMPARE(partials().size(), 1);
    // Its builder is alive: a start of the store leaves it be.
    QCOMPARE(MatrixDbInitial(), 0);
    QCOMPARE(partials().size(), 1);
    QCOMPARE(MatrixDbBackupGetList(1, &names), 1);
    QCOMPARE(names, QStringList { good });

    child.kill();
    QVERIFY(child.waitForFinished());
    QCOMPARE(partials().size(), 1);
    QCOMPARE(MatrixDbBackupGetList(1, &names), 1);
    // Ten more good ones push the first out; the partial one takes no place.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(MatrixDbBackupCreate(1), 0);
    QCOMPARE(MatrixDbBackupGetList(1, &names), 10);
    QVERIFY(!names.contains(good));
    QCOMPARE(partials().size(), 1);

    QCOMPARE(MatrixDbInitial(), 0);
    QCOMPARE(partials(), QStringList());
    QCOMPARE(backupFiles().filter(QStringLiteral(".lock")), QStringList());
    QCOMPARE(MatrixDbBackupGetList(1, &names), 10);
    QCOMPARE(MatrixDbBackupRestore(names.first(), 2, QStringLiteral("restored")), 0);
    QCOMPARE(filestest::contentOf(m_fixture.projectFile(2)), filestest::contentOf(m_fixture.projectFile(1)));
}

void TestProjectSnapshots::damagedSnapshotRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("listed");
    // As earlier versions left a snapshot killed while written under its own name.
    QTest::newRow("cut off, with its journal") << QStringLiteral("journal") << false;
    QTest::newRow("cut short") << QStringLiteral("truncated") << true;
    QTest::newRow("pages overwritten") << QStringLiteral("overwritten") << true;
    // What the cut-off one becomes once something rolled its journal back.
    QTest::newRow("rolled back to empty") << QStringLiteral("empty") << true;
}

void TestProjectSnapshots::damagedSnapshotRefused()
{
    QFETCH(QString, damage);
    QFETCH(bool, listed);
    // Enough pages that damage in the middle hits a table's pages.
    for (unsigned int i = 0; i < 400; ++i)
        MatrixDbCommDevAdd(0x100 + i, QStringLiteral("node %1 with a longer name to fill pages").arg(i));
    QCOMPARE(MatrixDbBackupCreate(1), 0);
    QStringList names;
    MatrixDbBackupGetList(1, &names);
    const QString path = snapshot(names.first());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    if (damage == QLatin1String("truncated")) {
        QVERIFY(file.resize(size / 2));
    } else if (damage == QLatin1String("overwritten")) {
        QVERIFY(file.seek(size / 2 - 4096));
        file.write(QByteArray(8192, '\xA5'));
    } else if (damage == QLatin1String("empty")) {
        QVERIFY(file.resize(0));
    } else {
        QVERIFY(file.resize(size / 2));
        QFile journal(path + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(512, '\0'));
    }
    file.close();
    QCOMPARE(MatrixDbBackupGetList(1, &names) == 1, listed);
    QCOMPARE(MatrixDbBackupRestore(QFileInfo(path).fileName(), 2, QStringLiteral("restored")), -5);
    QVERIFY(MatrixDbSystemGetName(2).isEmpty());
    QVERIFY(!QFile::exists(m_fixture.projectFile(2)));
    // Retention counts only the good ones: ten more, and all ten are whole.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(MatrixDbBackupCreate(1), 0);
    QCOMPARE(MatrixDbBackupGetList(1, &names), 10);
    QVERIFY(!names.contains(QFileInfo(path).fileName()));
    QCOMPARE(MatrixDbInitial(), 0);
    QCOMPARE(QFile::exists(path + QStringLiteral("-journal")), false);
    if (!listed)
        QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestProjectSnapshots)
#include "tst_projectsnapshots.moc"
