// What every project function answers when its database cannot be opened, and
// when the project file lacks the tables it works on.

#include "storetestsupport.h"

#include <QtTest>

#include <functional>

using storetest::Fixture;
using storetest::fillOne;

using Call = std::function<qint64()>;
// Lets QtTest hold a Call in a data column and QFETCH take it out again; both work through Qt's
// meta-type system.
Q_DECLARE_METATYPE(Call)

namespace {

// Written in decimal, 4294966790, in the table names that tableCreationFailures_data blocks.
const unsigned int superNode = 0xFFFFFE06u;

// Turns a text lookup into a number so that it fits the Call signature. In results_data 1 is the
// expected failure; the rowExists columns turn it round, so that 1 there means a name was found.
qint64 isEmpty(const QString &text)
{
    return text.isEmpty() ? 1 : 0;
}

} // namespace

// There is no init here because the tests need different starting points: a directory that cannot
// be opened, an empty one, or a regular project. Each test starts the fixture itself before its
// first store call, and cleanup stops it after every data row.
class TestStoreResults : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_fixture.stop(); }

    // Holds the rows for two tests. QtTest finds data by name, so each test has a _data slot of
    // its own that forwards here, and the suffix keeps this slot from being run as a test.
    void results_data();
    void unopenableDirectory();
    void unopenableDirectory_data() { results_data(); }
    void missingTables();
    void missingTables_data() { results_data(); }
    void zoneDeleteFailureIsLogged();
    void tableCreationFailures_data();
    void tableCreationFailures();

private:
    Fixture m_fixture;
};

// One row per call, with the answer expected in each of the two situations. The codes differ by
// family: matrices give -1 for both, zones -2 for both, and the other families -1 for a database
// that will not open and -2 for a statement that fails. A caller can thus tell the two apart for
// nodes, sets and rules, but not for matrices or zones.
void TestStoreResults::results_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<qint64>("unopenable");
    QTest::addColumn<qint64>("missingTable");

    // Lookups of names are rendered 1 when the result is empty.
    const QString n = QStringLiteral("name");
    QTest::newRow("matrix add") << Call([n] { return MatrixDbMatrixAdd(1, n, n, 1); }) << -1LL << -1LL;
    QTest::newRow("matrix delete") << Call([] { return MatrixDbMatrixDelete(1); }) << -1LL << -1LL;
    QTest::newRow("matrix id") << Call([n] { return MatrixDbMatrixGetID(n); }) << -1LL << -1LL;
    // An address has no negative values, so the failure is all bits set. Widened from unsigned 32
    // bits it becomes 4294967295 and not -1, hence the cast and the expected 0xFFFFFFFF.
    QTest::newRow("matrix ip") << Call([] { return qint64(MatrixDbMatrixGetIp(1)); }) << 0xFFFFFFFFLL << 0xFFFFFFFFLL;
    QTest::newRow("matrix name") << Call([] { return isEmpty(MatrixDbMatrixGetName(1)); }) << 1LL << 1LL;
    QTest::newRow("matrix serial") << Call([] { return isEmpty(MatrixDbMatrixGetSerial(1)); }) << 1LL << 1LL;
    QTest::newRow("matrix count") << Call([] { return MatrixDbMatrixGetNum(); }) << -1LL << -1LL;
    // A fill reports its failure through the returned count, with the same code as the count call
    // above.
    QTest::newRow("matrix fill") << Call([] {
        return fillOne<MATRIX_DB_INFO>(MatrixDbMatrixGetInfoMalloc, MatrixDbMatrixGetInfo, MatrixDbMatrixGetInfoFree);
    }) << -1LL << -1LL;

    // The zone functions answer -2 even when the database cannot be opened, unlike the -1 of the
    // families that follow.
    QTest::newRow("zone add") << Call([n] { return MatrixDbProxyAdd(1, n); }) << -2LL << -2LL;
    QTest::newRow("zone delete") << Call([] { return MatrixDbProxyDelete(1); }) << -2LL << -2LL;
    QTest::newRow("zone rename") << Call([n] { return MatrixDbProxyChangeName(1, n); }) << -2LL << -2LL;
    QTest::newRow("zone name") << Call([] { return isEmpty(MatrixDbProxyGetName(1)); }) << 1LL << 1LL;
    QTest::newRow("zone count") << Call([] { return MatrixDbProxyGetNum(); }) << -2LL << -2LL;
    QTest::newRow("zone fill") << Call([] {
        return fillOne<PROXY_DB_INFO>(MatrixDbProxyGetInfoMalloc, MatrixDbProxyGetInfo, MatrixDbProxyGetInfoFree);
    }) << -2LL << -2LL;

    // From here on the two columns differ for the calls that return a status or a count.
    QTest::newRow("node add") << Call([n] { return MatrixDbCommDevAdd(1, n); }) << -1LL << -2LL;
    QTest::newRow("node delete") << Call([] { return MatrixDbCommDevDelete(1); }) << -1LL << -2LL;
    QTest::newRow("node rename") << Call([n] { return MatrixDbCommDevChangeName(1, n); }) << -1LL << -2LL;
    QTest::newRow("node name") << Call([] { return isEmpty(MatrixDbCommDevGetNameByID(1)); }) << 1LL << 1LL;
    QTest::newRow("node count") << Call([] { return MatrixDbCommDevGetDeviceNum(); }) << -1LL << -2LL;
    QTest::newRow("node fill") << Call([] {
        return fillOne<COMM_DEVICE_DB_INFO>(MatrixDbCommDevGetInfoMalloc, MatrixDbCommDevGetDeviceInfo,
                                            MatrixDbCommDevGetInfoFree);
    }) << -1LL << -2LL;

    QTest::newRow("super add") << Call([n] { return MatrixDbSuperDevAdd(superNode, n, SUPER_DEVICE_TYPE_WIRED); })
                               << -1LL << -2LL;
    QTest::newRow("super delete") << Call([] { return MatrixDbSuperDevDelete(superNode); }) << -1LL << -2LL;
    QTest::newRow("super rename") << Call([n] { return MatrixDbSuperDevChangeName(superNode, n); }) << -1LL << -2LL;
    QTest::newRow("super name") << Call([] { return isEmpty(MatrixDbSuperDevGetNameByID(superNode)); }) << 1LL << 1LL;
    // Type lookups answer 0 in both situations, so a caller cannot tell a failure from a node that
    // is not there.
    QTest::newRow("super type") << Call([] { return qint64(MatrixDbSuperDevGetTypeByID(superNode)); }) << 0LL << 0LL;
    QTest::newRow("super count") << Call([] { return MatrixDbSuperDevGetDeviceNum(); }) << -1LL << -2LL;
    QTest::newRow("super fill") << Call([] {
        return fillOne<SUPER_DEVICE_DB_INFO>(MatrixDbSuperDevGetDeviceInfoMalloc, MatrixDbSuperDevGetDeviceInfo,
                                             MatrixDbSuperDevGetDeviceInfoFree);
    }) << -1LL << -2LL;

    // Key numbers start at 0, so key 0 is a real key and not a placeholder for none.
    QTest::newRow("key add") << Call([n] { return MatrixDbSuperDevKeyAdd(superNode, 0, n); }) << -1LL << -2LL;
    // The key table's DROP finds nothing to drop, which is no failure; the
    // delete of the row has no table to work on.
    QTest::newRow("key delete") << Call([] { return MatrixDbSuperDevKeyDelete(superNode, 0); }) << -1LL << -2LL;
    QTest::newRow("key rename") << Call([n] { return MatrixDbSuperDevKeyChangeName(superNode, 0, n); }) << -1LL
                                << -2LL;
    QTest::newRow("key name") << Call([] { return isEmpty(MatrixDbSuperDevKeyGetName(superNode, 0)); }) << 1LL << 1LL;
    QTest::newRow("key count") << Call([] { return MatrixDbSuperDevKeyGetKeyNum(superNode); }) << -1LL << -2LL;
    QTest::newRow("key fill") << Call([] {
        return fillOne<SUPER_DEVICE_KEY_INFO>(
            MatrixDbSuperDevKeyGetKeyInfoMalloc,
            [](SUPER_DEVICE_KEY_INFO *info, int num) { return MatrixDbSuperDevKeyGetKeyInfo(superNode, info, num); },
            MatrixDbSuperDevKeyGetKeyInfoFree);
    }) << -1LL << -2LL;

    // A member call works on the key's own table, super_dev_4294966790_key_0, and not on the list
    // of keys; here neither exists.
    QTest::newRow("key member add")
        << Call([] { return MatrixDbSuperDevKeyContentAdd(superNode, 0, 1, KEY_CONTENT_TYPE_COMM_DEVICE); }) << -1LL
        << -2LL;
    QTest::newRow("key member delete") << Call([] { return MatrixDbSuperDevKeyContentDelete(superNode, 0, 1); })
                                       << -1LL << -2LL;
    QTest::newRow("key member type") << Call([] { return MatrixDbSuperDevKeyContentGetType(superNode, 0, 1); })
                                     << 0LL << 0LL;
    QTest::newRow("key member count") << Call([] { return MatrixDbSuperDevKeyContentGetNum(superNode, 0); }) << -1LL
                                      << -2LL;
    QTest::newRow("key member fill") << Call([] {
        return fillOne<SUPER_DEVICE_KEY_CONTENT_INFO>(
            MatrixDbSuperDevKeyContentGetInfoMalloc,
            [](SUPER_DEVICE_KEY_CONTENT_INFO *info, int num) {
                return MatrixDbSuperDevKeyContentGetInfo(superNode, 0, info, num);
            },
            MatrixDbSuperDevKeyContentGetInfoFree);
    }) << -1LL << -2LL;

    QTest::newRow("set add") << Call([n] { return MatrixDbSetAdd(5, n); }) << -1LL << -2LL;
    // This is -2 because set_list itself is absent. With set_list in place, deleting a set that
    // was never added answers 0.
    QTest::newRow("set delete") << Call([] { return MatrixDbSetDelete(5); }) << -1LL << -2LL;
    QTest::newRow("set rename") << Call([n] { return MatrixDbSetChangeName(5, n); }) << -1LL << -2LL;
    QTest::newRow("set name") << Call([] { return isEmpty(MatrixDbSetGetName(5)); }) << 1LL << 1LL;
    QTest::newRow("set count") << Call([] { return MatrixDbSetGetNum(); }) << -1LL << -2LL;
    QTest::newRow("set fill") << Call([] {
        return fillOne<SET_LIST_INFO>(MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo, MatrixDbSetGetInfoFree);
    }) << -1LL << -2LL;
    QTest::newRow("set member add") << Call([] { return MatrixDbSetContentAdd(5, 1, SET_TYPE_COMM_DEVICE); }) << -1LL
                                    << -2LL;
    // The same distinction holds for members: a missing table is an error, while a missing row in
    // an existing table counts as deleted.
    QTest::newRow("set member delete") << Call([] { return MatrixDbSetContentDelete(5, 1); }) << -1LL << -2LL;
    QTest::newRow("set member type") << Call([] { return MatrixDbSetContentGetType(5, 1); }) << 0LL << 0LL;
    QTest::newRow("set member count") << Call([] { return MatrixDbSetContentGetNum(5); }) << -1LL << -2LL;
    QTest::newRow("set member fill") << Call([] {
        return fillOne<SET_INFO>(
            MatrixDbSetContentGetInfoMalloc,
            [](SET_INFO *info, int num) { return MatrixDbSetContentGetInfo(5, info, num); },
            MatrixDbSetContentGetInfoFree);
    }) << -1LL << -2LL;

    // Creating the member tables works in an empty file; the rule row has no
    // table to go to.
    QTest::newRow("rule add") << Call([] { return MatrixDbStaticRuleListAdd(1); }) << -1LL << -2LL;
    // The row's table decides the result here as well: without the list of rules the delete
    // reports -2.
    QTest::newRow("rule delete") << Call([] { return MatrixDbStaticRuleListDelete(1); }) << -1LL << -2LL;
    QTest::newRow("rule count") << Call([] { return MatrixDbStaticRuleListGetNum(); }) << -1LL << -2LL;
    // The identifiers are never read, only the returned count, so the array can stay
    // uninitialised.
    QTest::newRow("rule fill") << Call([] {
        unsigned int ids[2];
        return MatrixDbStaticRuleListGetInfo(ids, 2);
    }) << -1LL << -2LL;
    // Sources and destinations are kept in separate tables, static_rule_1_src and
    // static_rule_1_dst, with separate functions, so each side has its own add, delete, count and
    // fill rows.
    QTest::newRow("source add") << Call([] { return MatrixDbStaticRuleAddSrc(1, 16); }) << -1LL << -2LL;
    QTest::newRow("source delete") << Call([] { return MatrixDbStaticRuleDeleteSrc(1, 16); }) << -1LL << -2LL;
    QTest::newRow("source count") << Call([] { return MatrixDbStaticRuleGetSrcNum(1); }) << -1LL << -2LL;
    QTest::newRow("source fill") << Call([] {
        unsigned int ids[2];
        return MatrixDbStaticRuleGetSrcInfo(1, ids, 2);
    }) << -1LL << -2LL;
    QTest::newRow("destination add") << Call([] { return MatrixDbStaticRuleAddDst(1, 16); }) << -1LL << -2LL;
    QTest::newRow("destination delete") << Call([] { return MatrixDbStaticRuleDeleteDst(1, 16); }) << -1LL << -2LL;
    QTest::newRow("destination count") << Call([] { return MatrixDbStaticRuleGetDstNum(1); }) << -1LL << -2LL;
    QTest::newRow("destination fill") << Call([] {
        unsigned int ids[2];
        return MatrixDbStaticRuleGetDstInfo(1, ids, 2);
    }) << -1LL << -2LL;
}

// The expected value comes from the unopenable column. For most families it is -1, which shows
// that the call gave up at the connection and never reached a statement, as that would have
// answered -2.
void TestStoreResults::unopenableDirectory()
{
    QFETCH(Call, call);
    QFETCH(qint64, unopenable);
    QVERIFY(m_fixture.startUnopenable());
    QCOMPARE(call(), unopenable);
    // Still so on a second call: nothing was opened behind the failure.
    QCOMPARE(call(), unopenable);
}

// Covers a database that opens but has no tables, the case in which each statement fails by
// itself.
void TestStoreResults::missingTables()
{
    QFETCH(Call, call);
    QFETCH(qint64, missingTable);
    QVERIFY(m_fixture.startEmpty());
    // Project 7 is not listed and has no file: loading it makes an empty one.
    QCOMPARE(MatrixDbReload(7), 0);
    QCOMPARE(call(), missingTable);
    // The second call must not profit from the first. A rule add may have created its member
    // tables by now, yet it still has no list to put the row in and answers -2 again.
    QCOMPARE(call(), missingTable);
}

// The return code alone does not say why a delete failed, so this checks that SQLite's own message
// reaches the log.
void TestStoreResults::zoneDeleteFailureIsLogged()
{
    QVERIFY(m_fixture.startEmpty());
    QCOMPARE(MatrixDbReload(7), 0);
    // Debug output of this category has to be switched on before the call, or the expected message
    // might be filtered out and the test would fail.
    QLoggingCategory::setFilterRules(QStringLiteral("halvex.store.debug=true"));
    // Must be set up before the delete. QtTest fails the test if no message matches by its end, so
    // this line is the actual check of the log and not just a way to silence it. The pattern may
    // match any part of the message.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("no such table: proxy_list")));
    QCOMPARE(MatrixDbProxyDelete(3), -2);
    // Filter rules apply to the whole process, so they are withdrawn for the tests that run after
    // this one.
    QLoggingCategory::setFilterRules(QString());
}

// Each row names an add that creates a table besides writing a row, and the name that must be
// taken for that creation to fail. The prepare column sets up what the add depends on, and
// rowExists answers 1 if the row was written all the same.
void TestStoreResults::tableCreationFailures_data()
{
    QTest::addColumn<Call>("prepare");
    QTest::addColumn<QString>("blockedName");
    QTest::addColumn<Call>("call");
    QTest::addColumn<Call>("rowExists");

    // Stands in where no preparation is needed; it returns 0 because the test compares the result
    // of prepare with 0.
    const Call nothing([] { return 0; });
    const QString n = QStringLiteral("name");
    // The blocked name is the set's member table; the row goes to set_list, which is not touched.
    QTest::newRow("set add") << nothing << QStringLiteral("set_5") << Call([n] { return MatrixDbSetAdd(5, n); })
                             << Call([] { return isEmpty(MatrixDbSetGetName(5)) ? 0 : 1; });
    // The table blocked here is the node's list of keys, which the add creates along with the
    // node's row.
    QTest::newRow("super node add")
        << nothing << QStringLiteral("super_dev_4294966790_key")
        << Call([n] { return MatrixDbSuperDevAdd(superNode, n, SUPER_DEVICE_TYPE_WIRED); })
        << Call([] { return isEmpty(MatrixDbSuperDevGetNameByID(superNode)) ? 0 : 1; });
    // A key's row is stored in its super node's own table, so the node has to be added first. Only
    // the table for the members of key 0 is blocked.
    QTest::newRow("key add") << Call([n] { return MatrixDbSuperDevAdd(superNode, n, SUPER_DEVICE_TYPE_WIRED); })
                             << QStringLiteral("super_dev_4294966790_key_0")
                             << Call([n] { return MatrixDbSuperDevKeyAdd(superNode, 0, n); })
                             << Call([] { return isEmpty(MatrixDbSuperDevKeyGetName(superNode, 0)) ? 0 : 1; });
    // A rule creates two tables, so each is blocked in a row of its own; the call must report
    // either one failing. Rules have no name to look up, so the number of rules serves as the
    // check: the project starts with none, and 1 means rule 2 was written.
    QTest::newRow("rule add, sources") << nothing << QStringLiteral("static_rule_2_src")
                                       << Call([] { return MatrixDbStaticRuleListAdd(2); })
                                       << Call([] { return MatrixDbStaticRuleListGetNum(); });
    QTest::newRow("rule add, destinations") << nothing << QStringLiteral("static_rule_2_dst")
                                            << Call([] { return MatrixDbStaticRuleListAdd(2); })
                                            << Call([] { return MatrixDbStaticRuleListGetNum(); });
}

void TestStoreResults::tableCreationFailures()
{
    // An index holding the name of the per-object table makes its CREATE fail
    // while the row statement succeeds: the call still writes the row and
    // reports -3. (A DROP ... IF EXISTS passes over an index of that name, and
    // nothing short of a corrupt file makes it fail on its own.)
    QFETCH(Call, prepare);
    QFETCH(QString, blockedName);
    QFETCH(Call, call);
    QFETCH(Call, rowExists);
    // A regular project is needed here, since the list tables must exist for the row statement to
    // succeed.
    QVERIFY(m_fixture.startProject());
    // Runs before the name is blocked, while every table can still be created.
    QCOMPARE(prepare(), 0);
    // SQLite keeps tables and indexes in one namespace, so an index called set_5 stops a table of
    // that name from being created. The holder table is there only because an index must belong to
    // some table.
    QVERIFY(storetest::runSql(m_fixture.projectFile(),
                              {QStringLiteral("create table holder (x)"),
                               QStringLiteral("create index %1 on holder (x)").arg(blockedName)}));
    // The code -3 stands apart from -2, where the row itself could not be written. A caller that
    // gets -3 has to reckon with a listed object whose table is missing.
    QCOMPARE(call(), -3LL);
    // Shows that the row is not rolled back when the table cannot be created.
    QCOMPARE(rowExists(), 1LL);
}

QTEST_GUILESS_MAIN(TestStoreResults)
#include "tst_storeresults.moc"
