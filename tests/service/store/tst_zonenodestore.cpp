/*
 * Checks the project's zone and node name tables through the exported MatrixDbProxy and
 * MatrixDbCommDev functions, comparing return codes, counts and the names read back. The tests
 * share one fixture, which starts a project before each test and stops it after. They expect exact
 * row counts, so they depend on that project starting with both tables empty.
 */
#include "storetestsupport.h"

#include <QtTest>

using storetest::Fixture;

class TestZoneNodeStore : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test skips the test function, so no test runs against a store
    // without a project.
    void init() { QVERIFY(m_fixture.startProject()); }
    void cleanup() { m_fixture.stop(); }

    void zonesListInAscendingSignedOrder();
    void duplicateIdsFail();
    void renameAndDeleteAbsentIds();
    void names_data();
    void names();
    void deletingAZoneLeavesItsNodes();
    void emptyNameCountsAsFree();

private:
    Fixture m_fixture;
};

void TestZoneNodeStore::zonesListInAscendingSignedOrder()
{
    // Added out of order, so the order checked below must come from the listing. As an unsigned
    // number -5 would be 4294967291 and come last.
    QCOMPARE(MatrixDbProxyAdd(3, QStringLiteral("Hall")), 0);
    QCOMPARE(MatrixDbProxyAdd(1, QStringLiteral("Lobby")), 0);
    QCOMPARE(MatrixDbProxyAdd(-5, QStringLiteral("Below")), 0);
    QCOMPARE(MatrixDbProxyGetNum(), 3);
    // Each name is a pointer into the listing, so the entries are compared before the array is
    // freed, with the count it was allocated for.
    PROXY_DB_INFO *info = MatrixDbProxyGetInfoMalloc(3);
    QCOMPARE(MatrixDbProxyGetInfo(info, 3), 3);
    QCOMPARE(info[0].id, -5);
    QCOMPARE(*info[0].name, QStringLiteral("Below"));
    QCOMPARE(info[1].id, 1);
    QCOMPARE(*info[1].name, QStringLiteral("Lobby"));
    QCOMPARE(info[2].id, 3);
    QCOMPARE(*info[2].name, QStringLiteral("Hall"));
    MatrixDbProxyGetInfoFree(info, 3);
    QCOMPARE(MatrixDbProxyGetName(-5), QStringLiteral("Below"));
}

void TestZoneNodeStore::duplicateIdsFail()
{
    QCOMPARE(MatrixDbProxyAdd(3, QStringLiteral("Hall")), 0);
    // A second add returns -2 and leaves the first name in place; changing a name takes the rename
    // call.
    QCOMPARE(MatrixDbProxyAdd(3, QStringLiteral("Other")), -2);
    QCOMPARE(MatrixDbProxyGetName(3), QStringLiteral("Hall"));

    QCOMPARE(MatrixDbCommDevAdd(0x0301, QStringLiteral("Door")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x0301, QStringLiteral("Again")), -2);
    QCOMPARE(MatrixDbCommDevChangeName(0x0301, QStringLiteral("Desk")), 0);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x0301), QStringLiteral("Desk"));
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1);
}

void TestZoneNodeStore::renameAndDeleteAbsentIds()
{
    // Both calls return 0 for an id without a row, so the result does not tell whether anything
    // changed. The count shows that a rename adds no row.
    QCOMPARE(MatrixDbProxyChangeName(8, QStringLiteral("x")), 0);
    QCOMPARE(MatrixDbProxyDelete(8), 0);
    QCOMPARE(MatrixDbProxyGetNum(), 0);
    QCOMPARE(MatrixDbCommDevChangeName(0x801, QStringLiteral("x")), 0);
    QCOMPARE(MatrixDbCommDevDelete(0x801), 0);
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 0);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x801), QString());
}

void TestZoneNodeStore::names_data()
{
    QTest::addColumn<QString>("name");
    // Each name must come back unchanged, even where it holds quotes, statement text or something
    // shaped like a bound parameter.
    QTest::newRow("quotes") << QStringLiteral("'a' \"b\"");
    QTest::newRow("commas") << QStringLiteral("a, b, c");
    QTest::newRow("sql") << QStringLiteral("'); DELETE FROM proxy_list; --");
    QTest::newRow("placeholder text") << QStringLiteral(":id :name");
    QTest::newRow("chinese") << QStringLiteral("大厅");
}

void TestZoneNodeStore::names()
{
    QFETCH(QString, name);
    QCOMPARE(MatrixDbProxyAdd(2, name), 0);
    QCOMPARE(MatrixDbProxyGetName(2), name);
    QCOMPARE(MatrixDbProxyChangeName(2, name + QLatin1Char('2')), 0);
    QCOMPARE(MatrixDbProxyGetName(2), name + QLatin1Char('2'));
    QCOMPARE(MatrixDbCommDevAdd(0x201, name), 0);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x201), name);
    // Still one row in each table: the rename replaced the zone's name and added nothing.
    QCOMPARE(MatrixDbProxyGetNum(), 1);
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1);
}

void TestZoneNodeStore::deletingAZoneLeavesItsNodes()
{
    QCOMPARE(MatrixDbProxyAdd(3, QStringLiteral("Hall")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x0301, QStringLiteral("Door")), 0);
    // Node 0x0301 has the zone's number 3 in its second byte, yet its row outlives the zone.
    QCOMPARE(MatrixDbProxyDelete(3), 0);
    QCOMPARE(MatrixDbProxyGetName(3), QString());
    QCOMPARE(MatrixDbCommDevGetNameByID(0x0301), QStringLiteral("Door"));
}

void TestZoneNodeStore::emptyNameCountsAsFree()
{
    // The editors take an empty name for a free id; adding it again still
    // meets the stored row.
    QCOMPARE(MatrixDbCommDevAdd(0x0102, QStringLiteral("")), 0);
    // QCOMPARE treats a null and an empty QString as equal, so an empty stored name reads the same
    // as an absent id.
    QCOMPARE(MatrixDbCommDevGetNameByID(0x0102), QString());
    QCOMPARE(MatrixDbCommDevAdd(0x0102, QStringLiteral("named")), -2);
}

QTEST_GUILESS_MAIN(TestZoneNodeStore)
#include "tst_zonenodestore.moc"
