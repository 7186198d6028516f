/*
 * Tests the calls that manage the project list and the database file of each project, by their
 * return codes, the rows they store and the files on disk. The list is kept in MatrixMs.db and
 * project 5, say, in matrix_system_5.db. Tests that need a store start it through the shared
 * fixture, and cleanup stops it again. MatrixDbReload selects the project that the node, matrix
 * and zone calls work on, so it comes before them. Two tests capture Qt's messages to see that
 * connections are replaced without a warning.
 */
#include "storetestsupport.h"

#include <QCoreApplication>
#include <QtTest>

using storetest::Fixture;

namespace {

// At file scope because a Qt message handler is a plain function and has no object to store into.
// Tests clear it before they install the handler.
QStringList capturedMessages;

// The message type is ignored, so even a debug message makes a test that expects silence fail.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages << message;
}

// In alphabetical order, because the list is compared as it stands with the result of tablesIn.
const QStringList fixedTables = {
    QStringLiteral("comm_device_list"), QStringLiteral("matrix_list"),      QStringLiteral("proxy_list"),
    QStringLiteral("set_list"),         QStringLiteral("static_rule_list"), QStringLiteral("super_device_list"),
};

} // namespace

class TestProjectStore : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, also when a check failed and
    // returned early, so the next one does not meet a running store.
    void cleanup() { m_fixture.stop(); }

    void dataDirectoryIsTheProgramsDirectory();
    void addProjectCreatesRowAndDatabase();
    void addListedIdFails();
    void namesAreStoredAsGiven_data();
    void namesAreStoredAsGiven();
    void deleteRemovesRowAndFile();
    void deleteUnlistedId_data();
    void deleteUnlistedId();
    void addKeepsAnExistingProjectFile();
    void projectFileThatCannotBeWritten();
    void failedCreationLeavesNeitherRowNorFile();
    void checkBeforeLoading_data();
    void checkBeforeLoading();
    void listWithoutItsTable();
    void unopenableDirectory();
    void connectionsAfterReload_data();
    void connectionsAfterReload();
    void secondReloadReleasesThePreviousProject();
    void secondInitialReplacesTheListStore();

private:
    Fixture m_fixture;
};

void TestProjectStore::dataDirectoryIsTheProgramsDirectory()
{
    // A null directory lifts the override, so the store falls back to the folder of the running
    // test program.
    halvex::store::setDataDirectoryForTesting(QString());
    QCOMPARE(halvex::store::dataDirectory(), QCoreApplication::applicationDirPath());
    QCOMPARE(halvex::store::dataFilePath(QStringLiteral("MatrixMs.db")),
             QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("MatrixMs.db"));
}

void TestProjectStore::addProjectCreatesRowAndDatabase()
{
    QVERIFY(m_fixture.startEmpty());
    QCOMPARE(MatrixDbSystemGetNum(), 0);
    // Starting the store makes no project file; that is left to the add below.
    QVERIFY(!QFile::exists(m_fixture.projectFile(1)));

    QCOMPARE(MatrixDbSystemAdd(1, QStringLiteral("a")), 0);
    QCOMPARE(MatrixDbSystemGetNum(), 1);
    // The array is sized by the count given here and is handed back with the same count. Its name
    // members are pointers to QString, so they are dereferenced to compare.
    MATRIX_SYSTEM_INFO *info = MatrixDbSystemGetInfoMalloc(1);
    QVERIFY(info);
    QCOMPARE(MatrixDbSystemGetInfo(info, 1), 1);
    QCOMPARE(info[0].id, 1u);
    QCOMPARE(*info[0].name, QStringLiteral("a"));
    QCOMPARE(MatrixDbSystemGetInfoFree(info, 1), 0);
    QCOMPARE(MatrixDbSystemGetName(1), QStringLiteral("a"));

    QCOMPARE(storetest::tablesIn(m_fixture.projectFile(1)), fixedTables);
    // The connection that made the file is gone again.
    QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)));
}

void TestProjectStore::addListedIdFails()
{
    QVERIFY(m_fixture.startEmpty());
    QCOMPARE(MatrixDbSystemAdd(4, QStringLiteral("first")), 0);
    // A listed id is refused with -2, and the checks below show that the first row is neither
    // renamed nor doubled.
    QCOMPARE(MatrixDbSystemAdd(4, QStringLiteral("second")), -2);
    QCOMPARE(MatrixDbSystemGetName(4), QStringLiteral("first"));
    QCOMPARE(MatrixDbSystemGetNum(), 1);
}

// These names would break or change a statement they were pasted into: a single quote ends the SQL
// text early, and %1 or %s would be taken up by a formatting step.
void TestProjectStore::namesAreStoredAsGiven_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("single quote") << QStringLiteral("O'Brien's hall");
    QTest::newRow("double quotes") << QStringLiteral("the \"main\" site");
    QTest::newRow("sql text") << QStringLiteral("x'); DROP TABLE matrix_system_list; --");
    QTest::newRow("comma and percent") << QStringLiteral("a,b %1 %s");
    QTest::newRow("chinese") << QStringLiteral("一号楼");
    QTest::newRow("empty") << QStringLiteral("");
}

void TestProjectStore::namesAreStoredAsGiven()
{
    QFETCH(QString, name);
    QVERIFY(m_fixture.startEmpty());
    QCOMPARE(MatrixDbSystemAdd(2, name), 0);
    QCOMPARE(MatrixDbSystemGetName(2), name);
    // Changing the name takes a different statement from adding it, so the special characters are
    // tried there too, now twice in one name.
    QCOMPARE(MatrixDbSystemChangeName(2, name + name), 0);
    QCOMPARE(MatrixDbSystemGetName(2), name + name);
    // For the empty name this count matters most: a missing row also reads as QString(), which
    // compares equal to an empty string.
    QCOMPARE(MatrixDbSystemGetNum(), 1);
}

void TestProjectStore::deleteRemovesRowAndFile()
{
    QVERIFY(m_fixture.startEmpty());
    QCOMPARE(MatrixDbSystemAdd(1, QStringLiteral("a")), 0);
    QCOMPARE(MatrixDbSystemAdd(2, QStringLiteral("b")), 0);
    // A write leaves the project's rollback journal beside it, to go with it:
    // a project made later under the id must not meet it.
    QCOMPARE(MatrixDbReload(1), 0);
    QCOMPARE(MatrixDbProxyAdd(1, QStringLiteral("z")), 0);
    QVERIFY(QFile::exists(m_fixture.projectFile(1) + QStringLiteral("-journal")));
    // Loading project 2 lets go of project 1, so its files are not held open when they are
    // deleted.
    QCOMPARE(MatrixDbReload(2), 0);
    QCOMPARE(MatrixDbSystemDelete(1), 0);
    QCOMPARE(MatrixDbSystemGetNum(), 1);
    QCOMPARE(MatrixDbSystemGetName(1), QString());
    QVERIFY(!QFile::exists(m_fixture.projectFile(1)));
    QVERIFY(!QFile::exists(m_fixture.projectFile(1) + QStringLiteral("-journal")));
    QVERIFY(QFile::exists(m_fixture.projectFile(2)));
}

void TestProjectStore::deleteUnlistedId_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("with a file of that id") << true;
    QTest::newRow("without a file") << false;
}

// Deleting an id without a row is a success, not an error, and a file of that id left in the
// directory goes all the same.
void TestProjectStore::deleteUnlistedId()
{
    QFETCH(bool, fileExists);
    QVERIFY(m_fixture.startEmpty());
    if (fileExists)
        QVERIFY(storetest::runSql(m_fixture.projectFile(9), {QStringLiteral("create table t (x)")}));
    QCOMPARE(MatrixDbSystemDelete(9), 0);
    QVERIFY(!QFile::exists(m_fixture.projectFile(9)));
}

// Adding a project over an existing file fills in the fixed tables that are missing and keeps the
// rest: the row 769 and the extra table set_12 both survive.
void TestProjectStore::addKeepsAnExistingProjectFile()
{
    QVERIFY(m_fixture.startEmpty());
    QVERIFY(storetest::runSql(
        m_fixture.projectFile(2),
        {QStringLiteral("CREATE TABLE comm_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"),
         QStringLiteral("insert into comm_device_list values (769, 'kept')"),
         QStringLiteral("create table set_12 (type INT, id INTEGER PRIMARY KEY AUTOINCREMENT)")}));
    QCOMPARE(MatrixDbSystemAdd(2, QStringLiteral("b")), 0);
    QStringList expected = QStringList(fixedTables) << QStringLiteral("set_12");
    // set_12 belongs before set_list, as '1' sorts before 'l'; left at the end it would not match
    // the order of tablesIn.
    expected.sort();
    // SQLite adds its own sqlite_sequence table for AUTOINCREMENT. The expected list does not name
    // it, so tablesIn has to leave it out.
    QCOMPARE(storetest::tablesIn(m_fixture.projectFile(2)), expected);
    QCOMPARE(MatrixDbReload(2), 0);
    QCOMPARE(MatrixDbCommDevGetNameByID(769), QStringLiteral("kept"));
}

void TestProjectStore::projectFileThatCannotBeWritten()
{
    // A directory where the project file belongs: the database cannot be
    // made, so the row does not stay either, and what was there is left.
    QVERIFY(m_fixture.startEmpty());
    QVERIFY(QDir().mkpath(m_fixture.projectFile(3)));
    // -3 stands for trouble with the project file, as against -1 and -2 for the list itself.
    QCOMPARE(MatrixDbSystemAdd(3, QStringLiteral("c")), -3);
    QCOMPARE(MatrixDbSystemGetName(3), QString());
    QCOMPARE(MatrixDbSystemGetNum(), 0);
    QVERIFY(QFileInfo(m_fixture.projectFile(3)).isDir());
    // No row is left to delete, yet the call reports -3 while a directory sits in the file's
    // place.
    QCOMPARE(MatrixDbSystemDelete(3), -3);
}

void TestProjectStore::failedCreationLeavesNeitherRowNorFile()
{
    // SQLite cannot write its journal beside the new file: the file is
    // opened (and so made) but no table can be created in it.
    QVERIFY(m_fixture.startEmpty());
    QVERIFY(QDir().mkpath(m_fixture.projectFile(4) + QStringLiteral("-journal")));
    QCOMPARE(MatrixDbSystemAdd(4, QStringLiteral("d")), -3);
    QCOMPARE(MatrixDbSystemGetNum(), 0);
    // This file was made by the failed call and so is removed with the row, unlike the directory
    // in the test above, which was there before.
    QVERIFY(!QFile::exists(m_fixture.projectFile(4)));
    // Once the way is clear, the same id goes in whole.
    QVERIFY(QDir().rmdir(m_fixture.projectFile(4) + QStringLiteral("-journal")));
    QCOMPARE(MatrixDbSystemAdd(4, QStringLiteral("d")), 0);
    QCOMPARE(MatrixDbSystemGetName(4), QStringLiteral("d"));
    QCOMPARE(storetest::tablesIn(m_fixture.projectFile(4)).size(), fixedTables.size());
}

// damage is a small command read by checkBeforeLoading: empty, "remove", "truncate:" with a size
// in bytes or "half", "text" or "drop". The result is 0 for a sound file, -1 for none and -2 for
// one that is there but cannot be used.
void TestProjectStore::checkBeforeLoading_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("result");
    QTest::newRow("sound") << "" << 0;
    QTest::newRow("missing") << "remove" << -1;
    // The header of an SQLite file is 100 bytes long, so 60 bytes cut it short.
    QTest::newRow("cut inside the header") << "truncate:60" << -2;
    QTest::newRow("cut after the first page") << "truncate:4096" << -2;
    QTest::newRow("cut in half") << "truncate:half" << -2;
    // SQLite takes a file of no bytes for a valid empty database, so opening it without an error
    // proves nothing; the absent tables have to be noticed.
    QTest::newRow("emptied") << "truncate:0" << -2;
    QTest::newRow("not a database") << "text" << -2;
    QTest::newRow("a fixed table missing") << "drop" << -2;
}

void TestProjectStore::checkBeforeLoading()
{
    QFETCH(QString, damage);
    QFETCH(int, result);
    QVERIFY(m_fixture.startEmpty());
    QCOMPARE(MatrixDbSystemAdd(5, QStringLiteral("e")), 0);
    // Enough rows that the file spans several pages.
    QStringList rows { QStringLiteral("BEGIN") };
    // 400 names of 60 characters make 24000 bytes, more than five pages of 4096. The BEGIN and
    // COMMIT around them make one transaction instead of 400.
    for (int i = 1; i <= 400; ++i)
        rows << QStringLiteral("insert into comm_device_list values (%1, '%2')").arg(i).arg(QString(60, QLatin1Char('n')));
    rows << QStringLiteral("COMMIT");
    QVERIFY(storetest::runSql(m_fixture.projectFile(5), rows));
    const QString file = m_fixture.projectFile(5);
    QFile f(file);
    if (damage == QLatin1String("remove")) {
        QVERIFY(f.remove());
    } else if (damage.startsWith(QLatin1String("truncate:"))) {
        // "truncate:" is nine characters long, so "truncate:4096" leaves "4096".
        const QString size = damage.mid(9);
        QVERIFY(f.resize(size == QLatin1String("half") ? f.size() / 2 : size.toLongLong()));
    } else if (damage == QLatin1String("text")) {
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
        f.close();
    } else if (damage == QLatin1String("drop")) {
        QVERIFY(storetest::runSql(file, { QStringLiteral("drop table matrix_list") }));
    }
    const QByteArray before = QFile::exists(file) ? (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()) : QByteArray();
    // QFile::open fails on an object that is already open, and f is opened again after the check.
    f.close();

    // The bytes were read before this call and are compared after it, so a repair or any other
    // write by the check would show.
    QCOMPARE(MatrixDbSystemCheck(5), result);

    // The check neither makes a missing file nor touches a damaged one.
    QCOMPARE(QFile::exists(file), damage != QLatin1String("remove"));
    if (QFile::exists(file)) {
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
    QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
}

// Here the list file opens but its statements fail, which gives -2 throughout; a list that cannot
// be opened gives -1, as in the next test.
void TestProjectStore::listWithoutItsTable()
{
    QVERIFY(m_fixture.startEmpty());
    QVERIFY(storetest::runSql(m_fixture.path(QStringLiteral("MatrixMs.db")),
                              {QStringLiteral("drop table matrix_system_list")}));
    QCOMPARE(MatrixDbSystemGetNum(), -2);
    MATRIX_SYSTEM_INFO *info = MatrixDbSystemGetInfoMalloc(2);
    QCOMPARE(MatrixDbSystemGetInfo(info, 2), -2);
    // After a failed read the names still point to valid empty strings, so a caller may look at
    // them and must still free the array.
    QCOMPARE(*info[0].name, QString());
    MatrixDbSystemGetInfoFree(info, 2);
    QCOMPARE(MatrixDbSystemGetName(1), QString());
    QCOMPARE(MatrixDbSystemAdd(1, QStringLiteral("a")), -2);
    // The add has to fail on the row before it makes a project file, or a file without a row would
    // stay behind.
    QVERIFY(!QFile::exists(m_fixture.projectFile(1)));
    QCOMPARE(MatrixDbSystemChangeName(1, QStringLiteral("b")), -2);
    QCOMPARE(MatrixDbSystemDelete(1), -2);
}

void TestProjectStore::unopenableDirectory()
{
    QVERIFY(m_fixture.startUnopenable());
    QCOMPARE(MatrixDbSystemGetNum(), -1);
    MATRIX_SYSTEM_INFO *info = MatrixDbSystemGetInfoMalloc(1);
    QCOMPARE(MatrixDbSystemGetInfo(info, 1), -1);
    MatrixDbSystemGetInfoFree(info, 1);
    QCOMPARE(MatrixDbSystemGetName(1), QString());
    QCOMPARE(MatrixDbSystemAdd(1, QStringLiteral("a")), -1);
    QCOMPARE(MatrixDbSystemChangeName(1, QStringLiteral("a")), -1);
    QCOMPARE(MatrixDbSystemDelete(1), -1);
}

// One row for each connection the store registers. open tells whether it is still open once the
// reload is done; the others are registered but closed.
void TestProjectStore::connectionsAfterReload_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("open");
    QTest::newRow("matrices") << QStringLiteral("matrix_list_db") << true;
    QTest::newRow("common nodes") << QStringLiteral("comm_device_list_db") << false;
    QTest::newRow("super nodes") << QStringLiteral("super_device_list_db") << false;
    QTest::newRow("keys") << QStringLiteral("super_device_key_db") << true;
    QTest::newRow("key members") << QStringLiteral("super_device_key_content_db") << true;
    QTest::newRow("sets") << QStringLiteral("set_list_db") << false;
    QTest::newRow("set members") << QStringLiteral("set_db") << false;
    QTest::newRow("rules") << QStringLiteral("static_rule_list_db") << false;
    QTest::newRow("rule members") << QStringLiteral("static_rule_db") << true;
    QTest::newRow("zones") << QStringLiteral("proxy_list_db") << true;
    QTest::newRow("project list") << QStringLiteral("matrix_system_list_db") << false;
}

void TestProjectStore::connectionsAfterReload()
{
    QFETCH(QString, connection);
    QFETCH(bool, open);
    QVERIFY(m_fixture.startEmpty());
    // Project 5 was not added to the list, and the reload still returns 0: it does not ask for a
    // listed id.
    QCOMPARE(MatrixDbReload(5), 0);
    QVERIFY(QSqlDatabase::contains(connection));
    // The false keeps database() from opening the connection itself; with the default, isOpen()
    // below would be true for the closed ones too.
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    QCOMPARE(db.driverName(), QStringLiteral("QSQLITE"));
    QCOMPARE(db.isOpen(), open);
    const QString file = connection == QLatin1String("matrix_system_list_db") ? QStringLiteral("MatrixMs.db")
                                                                               : QStringLiteral("matrix_system_5.db");
    QCOMPARE(db.databaseName(), m_fixture.path(file));
}

void TestProjectStore::secondReloadReleasesThePreviousProject()
{
    QVERIFY(m_fixture.startEmpty());
    QCOMPARE(MatrixDbSystemAdd(1, QStringLiteral("a")), 0);
    QCOMPARE(MatrixDbSystemAdd(2, QStringLiteral("b")), 0);
    QCOMPARE(MatrixDbReload(1), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x101, QStringLiteral("in one")), 0);
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1);
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("m"), QStringLiteral("SN1"), 1), 0);

    capturedMessages.clear();
    // The handler covers the reload alone. It is taken out before the next check, since a failing
    // QCOMPARE returns at once and would leave it installed.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const int reloaded = MatrixDbReload(2);
    qInstallMessageHandler(previous);
    QCOMPARE(reloaded, 0);
    // Qt warns when a connection is removed while still in use or added under a name already
    // taken, so silence shows that the old ones were released first.
    QCOMPARE(capturedMessages, QStringList());

    // Ten connections for the project and one for the list. A reload that left old ones behind
    // under other names would raise the number.
    QCOMPARE(QSqlDatabase::connectionNames().size(), 11);
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 0);
    QCOMPARE(MatrixDbMatrixGetNum(), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x202, QStringLiteral("in two")), 0);
    // Going back to project 1 shows that each write went to its own file: node 0x101 is found
    // here, and 0x202, added under project 2, is not.
    QCOMPARE(MatrixDbReload(1), 0);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("in one"));
    QCOMPARE(MatrixDbCommDevGetNameByID(0x202), QString());
    QCOMPARE(MatrixDbMatrixGetID(QStringLiteral("SN1")), 1);
}

// Starting the store again without stopping it must replace the list's connection quietly and
// leave the rows on disk, so the name is read back last, through the new one.
void TestProjectStore::secondInitialReplacesTheListStore()
{
    QVERIFY(m_fixture.startEmpty());
    QCOMPARE(MatrixDbSystemAdd(1, QStringLiteral("a")), 0);
    capturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const int initialised = MatrixDbInitial();
    qInstallMessageHandler(previous);
    QCOMPARE(initialised, 0);
    QCOMPARE(capturedMessages, QStringList());
    QCOMPARE(MatrixDbSystemGetName(1), QStringLiteral("a"));
}

QTEST_GUILESS_MAIN(TestProjectStore)
#include "tst_projectstore.moc"
