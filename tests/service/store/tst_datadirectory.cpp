/*
 * Runs a copy of the probe in a temporary tree, once per data row, and checks which folder it
 * picks for its list: the executable's or one under a made-up home. choice_data gives the
 * conditions and the expected folder. choice builds the folders, starts the probe as a separate
 * process, and compares its two output lines and the files it leaves. initTestCase runs before the
 * rows and finds out whether a mount namespace can be made, as the read-only case depends on it.
 */
#include "temporaryproject.h"

#include <QtTest>

#include <QSqlDatabase>
#include <QSqlQuery>

// Where a started store keeps its files, decided from the executable's folder
// (with or without the portable marker) and the user's home. A read-only
// executable folder is a read-only bind mount in a mount namespace of the
// probe's own, so the case holds for root too; so does a writable folder
// without the marker, which root may write as any installed program's.
class TestDataDirectory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void choice_data();
    void choice();

private:
    // Stays false when unshare is missing or refused, and the row with a read-only folder is then
    // skipped instead of failing.
    bool m_canMountReadOnly = false;
};

namespace {

bool makeList(const QString &path, unsigned int id, const QString &name)
{
    if (!testsupport::createProjectList(path))
        return false;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        ok = db.open()
            && query.exec(QStringLiteral("insert into matrix_system_list values (%1, '%2')").arg(id).arg(name));
        query.finish();
        db.close();
    }
    // The connection is removed after the inner block has ended, when db and query are gone. Qt
    // warns that a connection is still in use if objects referring to it are left.
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}

// A missing or unreadable file gives the same empty array as an empty one. The caller takes empty
// to mean that there is nothing to compare.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries count too, so a dot file dropped by the probe shows up. Sorting by name lets two
// snapshots be compared as plain lists.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

void TestDataDirectory::initTestCase()
{
    // Running "true" tests nothing but the permission to make the namespaces. execute returns a
    // negative number when unshare cannot be started, so that case gives false as well.
    m_canMountReadOnly = QProcess::execute(QStringLiteral("unshare"),
                                           {QStringLiteral("-rm"), QStringLiteral("true")}) == 0;
}

void TestDataDirectory::choice_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("executableWritable");
    QTest::addColumn<bool>("userFolderExists");
    QTest::addColumn<QString>("listAlreadyIn"); // "", "executable" or "user"
    QTest::addColumn<QString>("chosen");        // "executable" or "user"

    const QString none, executable = QStringLiteral("executable"), user = QStringLiteral("user");
    QTest::newRow("portable folder") << true << true << false << none << executable;
    QTest::newRow("portable folder keeps its list") << true << true << true << executable << executable;
    // The marker does not decide alone: a marked folder that cannot be written gives way to the
    // user's.
    QTest::newRow("read-only portable folder") << true << false << true << none << user;
    QTest::newRow("installed, writable folder") << false << true << true << none << user;
    QTest::newRow("installed, list beside it ignored") << false << true << true << user << user;
    QTest::newRow("missing user folder is created") << false << true << false << none << user;
    QTest::newRow("list in the user folder untouched") << false << true << true << user << user;
}

void TestDataDirectory::choice()
{
    QFETCH(bool, marked);
    QFETCH(bool, executableWritable);
    QFETCH(bool, userFolderExists);
    QFETCH(QString, listAlreadyIn);
    QFETCH(QString, chosen);
    if (!executableWritable && !m_canMountReadOnly)
        QSKIP("unshare -rm is not permitted here, so no folder can be made read-only for root");

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString executableDir = root.filePath(QStringLiteral("bin"));
    const QString home = root.filePath(QStringLiteral("home"));
    const QString userDir = home + QStringLiteral("/.local/share/Corvane");
    QVERIFY(QDir().mkpath(executableDir) && QDir().mkpath(home));
    if (userFolderExists)
        QVERIFY(QDir().mkpath(userDir));
    QVERIFY(QFile::copy(QStringLiteral(DATADIR_PROBE), executableDir + QStringLiteral("/datadir_probe")));
    // Opening the marker for writing is what creates it, empty. In unmarked rows it is not opened,
    // and the close below does nothing.
    QFile marker(executableDir + QStringLiteral("/Corvane.portable"));
    if (marked)
        QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    // An installed program's folder may hold a list of an older version,
    // which it no longer reads.
    if (!marked && listAlreadyIn == QLatin1String("user"))
        QVERIFY(makeList(executableDir + QStringLiteral("/MatrixMs.db"), 9, QStringLiteral("ignored")));
    const QString chosenDir = chosen == QLatin1String("user") ? userDir : executableDir;
    const QString list = chosenDir + QStringLiteral("/MatrixMs.db");
    QByteArray listBefore;
    if (!listAlreadyIn.isEmpty()) {
        // Guards the data table: a list set up outside the chosen folder would make the count
        // expected below wrong.
        QCOMPARE(listAlreadyIn, chosen);
        QVERIFY(makeList(list, 4, QStringLiteral("kept")));
        listBefore = contents(list);
    }
    // Taken once the probe, the marker and any list are in place, so a later difference is the
    // probe's doing.
    const QStringList executableBefore = entries(executableDir);

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    // By the XDG convention this variable outranks HOME, so an inherited value could lead the
    // probe out of the temporary tree.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    probe.setProcessEnvironment(environment);
    const QString program = executableDir + QStringLiteral("/datadir_probe");
    // In the shell command $1 is the folder, bound read-only onto itself, and $2 the probe. exec
    // replaces the shell, so the exit code read below is the probe's own.
    if (executableWritable)
        probe.start(program, QStringList());
    else
        probe.start(QStringLiteral("unshare"),
                    {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("mount --bind -o ro \"$1\" \"$1\" && exec \"$2\""), QStringLiteral("sh"),
                     executableDir, program});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    // value() gives an empty string for a line that is not there, so short output fails the
    // comparison instead of reading past the end.
    QCOMPARE(lines.value(0), chosenDir);
    QCOMPARE(lines.value(1), listAlreadyIn.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));

    QVERIFY(QFileInfo(list).isFile());
    if (!listBefore.isEmpty())
        QCOMPARE(contents(list), listBefore);
    // The folder not chosen must stay as it was: no new entry beside the executable, or no .local
    // made in a home that had none.
    if (chosen == QLatin1String("user"))
        QCOMPARE(entries(executableDir), executableBefore);
    else if (!userFolderExists)
        QVERIFY(!QFileInfo::exists(home + QStringLiteral("/.local")));
}

QTEST_GUILESS_MAIN(TestDataDirectory)
#include "tst_datadirectory.moc"
