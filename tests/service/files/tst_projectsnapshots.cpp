// Snapshots of a project's database, restoring them, and duplicating projects.

#include "filestestsupport.h"

#include "halvex_files.h"
#include "halvex_store.h"

#include <QFile>
#include <QtTest>

// The tests work on project 1 filled with records of every kind. Contents are compared through
// contentOf(), which takes a snapshot as readily as a project's database.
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
    void restoreRefusesOtherNames_data();
    void restoreRefusesOtherNames();
    void duplicate();

private:
    // The store lists snapshots by bare file name; this gives the full path for opening one
    // directly.
    QString snapshot(const QString &name) const { return m_fixture.path(QStringLiteral("backups/") + name); }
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

QTEST_GUILESS_MAIN(TestProjectSnapshots)
#include "tst_projectsnapshots.moc"
