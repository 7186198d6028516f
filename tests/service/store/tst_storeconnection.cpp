// How the store's connections share one file: no read leaves a lock behind,
// a failed statement leaves its cached successor working, and the file keeps
// SQLite's durable settings.

#include "storetestsupport.h"

#include <QtTest>

#include <functional>

using storetest::Fixture;
using storetest::exclusiveLockFree;
using storetest::fillOne;

using Call = std::function<qint64()>;
// QtTest keeps column values by meta-type, so Call must be declared as one before addColumn and
// QFETCH can carry it. Its qint64 result lets counts, identifiers, text lengths and error codes
// share one signature.
Q_DECLARE_METATYPE(Call)

namespace {

// In decimal this is 4294966790, the number that appears in the names of this node's tables, such
// as super_dev_4294966790_key_1.
const unsigned int superNode = 0xFFFFFE06u;

} // namespace

// The tests share no data with each other: init fills a new project before each data row, and the
// rows rely on the identifiers it uses. Numbers 1 and 2 are taken, 3 is free, and set 1, rule 1
// and key 1 are the ones that have members.
class TestStoreConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.stop(); }

    void readsReleaseTheFile_data();
    void readsReleaseTheFile();
    void failedInsertLeavesTheStatementWorking_data();
    void failedInsertLeavesTheStatementWorking();
    void cachedReadsFollowDroppedAndRecreatedTables();
    void durableSettings_data();
    void durableSettings();

private:
    Fixture m_fixture;
};

void TestStoreConnection::init()
{
    // Two rows in every table, so that a lookup or a fill of one record
    // leaves a row unread.
    QVERIFY(m_fixture.startProject());
    // The project list needs a second row too, beside project 1, which startProject has made.
    QCOMPARE(MatrixDbSystemAdd(2, QStringLiteral("second")), 0);
    for (unsigned int i = 1; i <= 2; ++i) {
        const QString name = QStringLiteral("n%1").arg(i);
        // Both matrices get the serial SN, so a lookup by serial has a second match it may leave
        // unread. The address is i and not 0, because the read tests take only a positive answer
        // as a row found.
        QCOMPARE(MatrixDbMatrixAdd(i, name, QStringLiteral("SN"), i), 0);
        QCOMPARE(MatrixDbProxyAdd(int(i), name), 0);
        QCOMPARE(MatrixDbCommDevAdd(i, name), 0);
        // These are the nodes superNode + 1 and superNode + 2; superNode itself is added after the
        // loop and is the one that gets keys.
        QCOMPARE(MatrixDbSuperDevAdd(superNode + i, name, SUPER_DEVICE_TYPE_WIRED), 0);
        QCOMPARE(MatrixDbSetAdd(i, name), 0);
        QCOMPARE(MatrixDbStaticRuleListAdd(i), 0);
    }
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    // A second pass, since members can only go into tables that the first pass and the super
    // node's add have created.
    for (unsigned int i = 1; i <= 2; ++i) {
        QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, i, QStringLiteral("k")), 0);
        // The members go to key 1 in both turns. Key 1 is added in the first turn, just above, so
        // its member table is there for member 1 and then for member 2.
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 1, i, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
        QCOMPARE(MatrixDbSetContentAdd(1, i, SET_TYPE_COMM_DEVICE), 0);
        QCOMPARE(MatrixDbStaticRuleAddSrc(1, i), 0);
        QCOMPARE(MatrixDbStaticRuleAddDst(1, i), 0);
    }
}

// Each row is a read that must give a positive number when it succeeds, so texts are turned into
// their length. The second column tells which database the read touches: true for the project
// list, false for the project file.
void TestStoreConnection::readsReleaseTheFile_data()
{
    QTest::addColumn<Call>("read");
    QTest::addColumn<bool>("projectList");

    QTest::newRow("project name") << Call([] { return MatrixDbSystemGetName(1).size(); }) << true;
    QTest::newRow("project count") << Call([] { return MatrixDbSystemGetNum(); }) << true;
    // The fill has room for one record while two exist, so it stops with the query still on a row.
    // That is the state in which a forgotten reset would keep the file locked.
    QTest::newRow("one project") << Call([] {
        return fillOne<MATRIX_SYSTEM_INFO>(MatrixDbSystemGetInfoMalloc, MatrixDbSystemGetInfo,
                                           MatrixDbSystemGetInfoFree);
    }) << true;
    QTest::newRow("matrix id") << Call([] { return MatrixDbMatrixGetID(QStringLiteral("SN")); }) << false;
    QTest::newRow("matrix ip") << Call([] { return MatrixDbMatrixGetIp(1); }) << false;
    QTest::newRow("matrix name") << Call([] { return MatrixDbMatrixGetName(1).size(); }) << false;
    QTest::newRow("matrix serial") << Call([] { return MatrixDbMatrixGetSerial(1).size(); }) << false;
    QTest::newRow("one matrix") << Call([] {
        return fillOne<MATRIX_DB_INFO>(MatrixDbMatrixGetInfoMalloc, MatrixDbMatrixGetInfo, MatrixDbMatrixGetInfoFree);
    }) << false;
    QTest::newRow("zone name") << Call([] { return MatrixDbProxyGetName(1).size(); }) << false;
    QTest::newRow("one zone") << Call([] {
        return fillOne<PROXY_DB_INFO>(MatrixDbProxyGetInfoMalloc, MatrixDbProxyGetInfo, MatrixDbProxyGetInfoFree);
    }) << false;
    QTest::newRow("node name") << Call([] { return MatrixDbCommDevGetNameByID(1).size(); }) << false;
    QTest::newRow("one node") << Call([] {
        return fillOne<COMM_DEVICE_DB_INFO>(MatrixDbCommDevGetInfoMalloc, MatrixDbCommDevGetDeviceInfo,
                                            MatrixDbCommDevGetInfoFree);
    }) << false;
    QTest::newRow("super name") << Call([] { return MatrixDbSuperDevGetNameByID(superNode).size(); }) << false;
    QTest::newRow("super type") << Call([] { return MatrixDbSuperDevGetTypeByID(superNode); }) << false;
    QTest::newRow("one super") << Call([] {
        return fillOne<SUPER_DEVICE_DB_INFO>(MatrixDbSuperDevGetDeviceInfoMalloc, MatrixDbSuperDevGetDeviceInfo,
                                             MatrixDbSuperDevGetDeviceInfoFree);
    }) << false;
    QTest::newRow("key name") << Call([] { return MatrixDbSuperDevKeyGetName(superNode, 1).size(); }) << false;
    // The key fill also needs the super node, which fillOne does not pass, so a lambda supplies it
    // and leaves the array and its size as parameters.
    QTest::newRow("one key") << Call([] {
        return fillOne<SUPER_DEVICE_KEY_INFO>(
            MatrixDbSuperDevKeyGetKeyInfoMalloc,
            [](SUPER_DEVICE_KEY_INFO *info, int n) { return MatrixDbSuperDevKeyGetKeyInfo(superNode, info, n); },
            MatrixDbSuperDevKeyGetKeyInfoFree);
    }) << false;
    QTest::newRow("key member type") << Call([] { return MatrixDbSuperDevKeyContentGetType(superNode, 1, 1); })
                                     << false;
    QTest::newRow("one key member") << Call([] {
        return fillOne<SUPER_DEVICE_KEY_CONTENT_INFO>(
            MatrixDbSuperDevKeyContentGetInfoMalloc,
            [](SUPER_DEVICE_KEY_CONTENT_INFO *info, int n) {
                return MatrixDbSuperDevKeyContentGetInfo(superNode, 1, info, n);
            },
            MatrixDbSuperDevKeyContentGetInfoFree);
    }) << false;
    QTest::newRow("set name") << Call([] { return MatrixDbSetGetName(1).size(); }) << false;
    QTest::newRow("one set") << Call([] {
        return fillOne<SET_LIST_INFO>(MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo, MatrixDbSetGetInfoFree);
    }) << false;
    QTest::newRow("set member type") << Call([] { return MatrixDbSetContentGetType(1, 1); }) << false;
    QTest::newRow("one set member") << Call([] {
        return fillOne<SET_INFO>(
            MatrixDbSetContentGetInfoMalloc, [](SET_INFO *info, int n) { return MatrixDbSetContentGetInfo(1, info, n); },
            MatrixDbSetContentGetInfoFree);
    }) << false;
    // Rules are filled as bare identifiers, so one local variable serves as an array of size 1 and
    // nothing has to be allocated or freed.
    QTest::newRow("one rule") << Call([] {
        unsigned int id = 0;
        return MatrixDbStaticRuleListGetInfo(&id, 1);
    }) << false;
    QTest::newRow("one source") << Call([] {
        unsigned int id = 0;
        return MatrixDbStaticRuleGetSrcInfo(1, &id, 1);
    }) << false;
    QTest::newRow("one destination") << Call([] {
        unsigned int id = 0;
        return MatrixDbStaticRuleGetDstInfo(1, &id, 1);
    }) << false;
    QTest::newRow("source count") << Call([] { return MatrixDbStaticRuleGetSrcNum(1); }) << false;
}

// SQLite holds a shared lock on the file for as long as a SELECT is unfinished, and that blocks
// any exclusive lock. The lock is therefore tried right after each read, with no other store call
// between them that might end the statement.
void TestStoreConnection::readsReleaseTheFile()
{
    QFETCH(Call, read);
    QFETCH(bool, projectList);
    const QString file = projectList ? m_fixture.path(QStringLiteral("MatrixMs.db")) : m_fixture.projectFile();
    // A result of 0 or less would mean that no row was reached, and the lock check after it would
    // then prove nothing.
    QVERIFY(read() > 0);
    QVERIFY(exclusiveLockFree(file));
    // And once more, now that the statement comes from the cache.
    QVERIFY(read() > 0);
    QVERIFY(exclusiveLockFree(file));
}

// Each row pairs an add of identifier 2, which init has used, with an add of 3, which is free. The
// expected failure is a column of its own because the matrix add answers -1 where the others
// answer -2.
void TestStoreConnection::failedInsertLeavesTheStatementWorking_data()
{
    QTest::addColumn<Call>("addExisting");
    QTest::addColumn<Call>("addNew");
    QTest::addColumn<qint64>("failure");
    // The lambdas copy n, since they run after this function has returned.
    const QString n = QStringLiteral("n");
    QTest::newRow("project") << Call([n] { return MatrixDbSystemAdd(2, n); }) << Call([n] { return MatrixDbSystemAdd(3, n); })
                             << -2LL;
    QTest::newRow("matrix") << Call([n] { return MatrixDbMatrixAdd(2, n, n, 0); })
                            << Call([n] { return MatrixDbMatrixAdd(3, n, n, 0); }) << -1LL;
    QTest::newRow("zone") << Call([n] { return MatrixDbProxyAdd(2, n); }) << Call([n] { return MatrixDbProxyAdd(3, n); })
                          << -2LL;
    QTest::newRow("node") << Call([n] { return MatrixDbCommDevAdd(2, n); })
                          << Call([n] { return MatrixDbCommDevAdd(3, n); }) << -2LL;
    QTest::newRow("super") << Call([n] { return MatrixDbSuperDevAdd(superNode + 2, n, SUPER_DEVICE_TYPE_WIRED); })
                           << Call([n] { return MatrixDbSuperDevAdd(superNode + 3, n, SUPER_DEVICE_TYPE_WIRED); })
                           << -2LL;
    QTest::newRow("key") << Call([n] { return MatrixDbSuperDevKeyAdd(superNode, 2, n); })
                         << Call([n] { return MatrixDbSuperDevKeyAdd(superNode, 3, n); }) << -2LL;
    // Member 2 exists as a common node. Offering it as a set still fails, because the identifier
    // alone is the key of the member table.
    QTest::newRow("key member")
        << Call([] { return MatrixDbSuperDevKeyContentAdd(superNode, 1, 2, KEY_CONTENT_TYPE_SET); })
        << Call([] { return MatrixDbSuperDevKeyContentAdd(superNode, 1, 3, KEY_CONTENT_TYPE_SET); }) << -2LL;
    QTest::newRow("set") << Call([n] { return MatrixDbSetAdd(2, n); }) << Call([n] { return MatrixDbSetAdd(3, n); })
                         << -2LL;
    QTest::newRow("set member") << Call([] { return MatrixDbSetContentAdd(1, 2, SET_TYPE_SET); })
                                << Call([] { return MatrixDbSetContentAdd(1, 3, SET_TYPE_SET); }) << -2LL;
    QTest::newRow("rule") << Call([] { return MatrixDbStaticRuleListAdd(2); })
                          << Call([] { return MatrixDbStaticRuleListAdd(3); }) << -2LL;
    QTest::newRow("source") << Call([] { return MatrixDbStaticRuleAddSrc(1, 2); })
                            << Call([] { return MatrixDbStaticRuleAddSrc(1, 3); }) << -2LL;
    QTest::newRow("destination") << Call([] { return MatrixDbStaticRuleAddDst(1, 2); })
                                 << Call([] { return MatrixDbStaticRuleAddDst(1, 3); }) << -2LL;
}

// The order matters: fail, succeed, fail again. SQLite refuses new values on a statement that was
// not reset after an error, so a leftover failure would show in addNew, which uses the same
// statement with identifier 3. The last call shows that the success in between has not changed how
// a duplicate is answered.
void TestStoreConnection::failedInsertLeavesTheStatementWorking()
{
    QFETCH(Call, addExisting);
    QFETCH(Call, addNew);
    QFETCH(qint64, failure);
    QCOMPARE(addExisting(), failure);
    QCOMPARE(addNew(), 0LL);
    QCOMPARE(addExisting(), failure);
    QVERIFY(exclusiveLockFree(m_fixture.projectFile()));
}

void TestStoreConnection::cachedReadsFollowDroppedAndRecreatedTables()
{
    // The statements on set_1 and on the key's member table are cached by now;
    // their tables go away and come back under them.
    QCOMPARE(MatrixDbSetContentGetNum(1), 2);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 1), 2);
    // The tables are dropped by separate SQL and not through the store, so the store gets no call
    // that could tell it to discard its statements.
    QVERIFY(storetest::runSql(m_fixture.projectFile(),
                              {QStringLiteral("drop table set_1"),
                               QStringLiteral("drop table super_dev_4294966790_key_1")}));
    // The answer must be the failure code and not the 2 counted before, nor 0, which would pass
    // for an empty set.
    QCOMPARE(MatrixDbSetContentGetNum(1), -2);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 1), -2);
    QCOMPARE(MatrixDbSetContentAdd(1, 9, SET_TYPE_SET), -2);
    // Again behind the store's back. The values (3, 9) follow the column order of set_1, type
    // first, so they mean member 9 of type 3, a set.
    QVERIFY(storetest::runSql(
        m_fixture.projectFile(),
        {QStringLiteral("CREATE TABLE set_1 (type INT,id INTEGER PRIMARY KEY AUTOINCREMENT)"),
         QStringLiteral("CREATE TABLE super_dev_4294966790_key_1 (id INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER)"),
         QStringLiteral("insert into set_1 values (3, 9)")}));
    // A count of 1 can only come from the new table, as the old one held two members.
    QCOMPARE(MatrixDbSetContentGetNum(1), 1);
    QCOMPARE(MatrixDbSetContentGetType(1, 9), int(SET_TYPE_SET));
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 1), 0);
    // The insert on set_1 failed with -2 while the table was gone; it has to recover just as the
    // reads do.
    QCOMPARE(MatrixDbSetContentAdd(1, 10, SET_TYPE_SET), 0);
}

// The synchronous setting belongs to a connection and not to the file, so checking one connection
// would say nothing of the others. The names here must match those under which the store registers
// its connections with Qt.
void TestStoreConnection::durableSettings_data()
{
    QTest::addColumn<QString>("connection");
    for (const char *name : {"matrix_list_db", "comm_device_list_db", "super_device_key_content_db", "static_rule_db",
                             "proxy_list_db", "matrix_system_list_db"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestStoreConnection::durableSettings()
{
    QFETCH(QString, connection);
    // Looks up the store's own connection by name instead of opening a new one, which would only
    // report its own settings. An unknown name gives an invalid database and fails the check
    // below.
    QSqlDatabase db = QSqlDatabase::database(connection);
    QVERIFY(db.isOpen());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next());
    QCOMPARE(query.value(0).toInt(), 2); // FULL
    // A rollback journal kept between writes, its header zeroed and synced at
    // each commit: as durable as one deleted, without a new file per write.
    QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("persist"));
    // Ends the query on a connection that belongs to the store, before cleanup stops the fixture.
    query.finish();
}

QTEST_GUILESS_MAIN(TestStoreConnection)
#include "tst_storeconnection.moc"
