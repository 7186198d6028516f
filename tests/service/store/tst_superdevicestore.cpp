/*
 * Drives the super node part of the MatrixDb store against a project started before a test and
 * stopped after it. Storage has three levels: a super node row, a key table named after the node,
 * and a member table named after node and key. Adding a node or key also makes the table for the
 * level below, so the tests build downwards: node, key, member. The calls return 0 for success,
 * even when a delete or rename matches no row, and -2 for a refused insert or a missing table.
 * Several tests also look into the project file itself, to see tables the calls do not report.
 */
#include "storetestsupport.h"

#include <QtTest>

using storetest::Fixture;

namespace {

// Table names spell the identifier in decimal, so the names written out below, such as
// super_dev_4294966790_key_0, have to change with this value.
const unsigned int superNode = 0xFFFFFE06u; // 4294966790

// Returns the members as (identifier, type) pairs in the order the store gives them. A key without
// members and a key whose table is missing both give an empty list, so a test that must tell them
// apart compares the count itself.
QList<QPair<unsigned int, unsigned int>> members(unsigned int super, unsigned int key)
{
    QList<QPair<unsigned int, unsigned int>> result;
    const int n = MatrixDbSuperDevKeyContentGetNum(super, key);
    // The count can be -2 as well as 0; neither may reach the allocation below.
    if (n <= 0)
        return result;
    SUPER_DEVICE_KEY_CONTENT_INFO *info = MatrixDbSuperDevKeyContentGetInfoMalloc(n);
    // The loop trusts the number of entries filled, not the number asked for, so it reads no entry
    // the store did not write.
    const int filled = MatrixDbSuperDevKeyContentGetInfo(super, key, info, n);
    for (int i = 0; i < filled; ++i)
        result << qMakePair(info[i].id, info[i].type);
    // Takes the count used for the allocation, n, even if fewer entries were filled.
    MatrixDbSuperDevKeyContentGetInfoFree(info, n);
    return result;
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row. The tests rely
// on an empty store at the start: they add the same superNode again and again and expect 0, where
// a leftover row would give -2.
class TestSuperDeviceStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.startProject()); }
    void cleanup() { m_fixture.stop(); }

    void addCreatesRowAndKeyTable_data();
    void addCreatesRowAndKeyTable();
    void duplicateSuperNodeKeepsItsKeys();
    void keyAndMembers();
    void duplicateMemberFails_data();
    void duplicateMemberFails();
    void existingKeyKeepsNameAndMembers();
    void keyWithoutNameIsNotStored();
    void reAddRecreatesALostMemberTable();
    void deleteKeyDropsItsMembers();
    void deleteSuperNodeDropsItsTables();
    void keysAboveThirtyOneSurvive();
    void renames_data();
    void renames();
    void absentRows();

private:
    Fixture m_fixture;
};

void TestSuperDeviceStore::addCreatesRowAndKeyTable_data()
{
    QTest::addColumn<unsigned int>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("keyTable");
    QTest::newRow("first station, wireless") << superNode << 1 << QStringLiteral("super_dev_4294966790_key");
    QTest::newRow("last station, wired") << 0xFFFFFE20u << 2 << QStringLiteral("super_dev_4294966816_key");
    // Type 7 is neither wireless (1) nor wired (2); it must be stored and read back unchanged.
    QTest::newRow("other type") << 0xFFFFFE07u << 7 << QStringLiteral("super_dev_4294966791_key");
    // A small identifier is written without padding.
    QTest::newRow("small id") << 6u << 1 << QStringLiteral("super_dev_6_key");
}

void TestSuperDeviceStore::addCreatesRowAndKeyTable()
{
    QFETCH(unsigned int, id);
    QFETCH(int, type);
    QFETCH(QString, keyTable);
    QCOMPARE(MatrixDbSuperDevAdd(id, QStringLiteral("station"), SUPER_DEVICE_TYPE(type)), 0);
    QVERIFY(storetest::hasTable(m_fixture.projectFile(), keyTable));
    QCOMPARE(MatrixDbSuperDevGetTypeByID(id), unsigned(type));
    QCOMPARE(MatrixDbSuperDevGetNameByID(id), QStringLiteral("station"));
    // 0 and not -2: the key table exists and is empty. A super node that was not added gives -2,
    // as absentRows() shows.
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(id), 0);
    SUPER_DEVICE_DB_INFO *info = MatrixDbSuperDevGetDeviceInfoMalloc(1);
    QCOMPARE(MatrixDbSuperDevGetDeviceInfo(info, 1), 1);
    QCOMPARE(info[0].id, id);
    QCOMPARE(info[0].type, unsigned(type));
    MatrixDbSuperDevGetDeviceInfoFree(info, 1);
}

void TestSuperDeviceStore::duplicateSuperNodeKeepsItsKeys()
{
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("a"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 4, QStringLiteral("k")), 0);
    // The second add differs in both name and type, so the checks below would notice if either
    // column were overwritten. Key 4 is read back to show that the key table was not made anew.
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("b"), SUPER_DEVICE_TYPE_WIRELESS), -2);
    QCOMPARE(MatrixDbSuperDevGetNameByID(superNode), QStringLiteral("a"));
    QCOMPARE(MatrixDbSuperDevGetTypeByID(superNode), 2u);
    QCOMPARE(MatrixDbSuperDevKeyGetName(superNode, 4), QStringLiteral("k"));
}

void TestSuperDeviceStore::keyAndMembers()
{
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRELESS), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 0, QStringLiteral("first key")), 0);
    QVERIFY(storetest::hasTable(m_fixture.projectFile(), QStringLiteral("super_dev_4294966790_key_0")));
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(superNode), 1);
    QCOMPARE(MatrixDbSuperDevKeyGetName(superNode, 0), QStringLiteral("first key"));
    // A count of 0 means the member table came with the key.
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 0), 0);

    // The higher identifier goes in first, so that the ascending order expected below cannot come
    // from the order of insertion.
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 0, 0xFFFFFE07u, KEY_CONTENT_TYPE_SUPER_DEVICE), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 0, 0x00000105u, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    const QList<QPair<unsigned int, unsigned int>> expected{{0x00000105u, 1u}, {0xFFFFFE07u, 2u}};
    QCOMPARE(members(superNode, 0), expected);
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(superNode, 0, 0x00000105u), int(KEY_CONTENT_TYPE_COMM_DEVICE));
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(superNode, 0, 0xFFFFFE07u), int(KEY_CONTENT_TYPE_SUPER_DEVICE));
    // 0 stands for "not a member", which is distinct from the stored types used here, 1 to 3 and
    // 9.
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(superNode, 0, 0x999), 0);

    QCOMPARE(MatrixDbSuperDevKeyContentDelete(superNode, 0, 0x00000105u), 0);
    // The repeated delete matches nothing and still returns 0. The count of 1 below shows that the
    // other member was left alone.
    QCOMPARE(MatrixDbSuperDevKeyContentDelete(superNode, 0, 0x00000105u), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 0), 1);
}

// A member is identified by its identifier alone within a key. A second add of 0x105 is refused
// whichever type it carries, and the first type stays.
void TestSuperDeviceStore::duplicateMemberFails_data()
{
    QTest::addColumn<int>("secondType");
    QTest::newRow("same type") << 1;
    QTest::newRow("as a set") << 3;
    QTest::newRow("unknown type") << 9;
}

void TestSuperDeviceStore::duplicateMemberFails()
{
    QFETCH(int, secondType);
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 0, QStringLiteral("k")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 0, 0x105, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 0, 0x105, SUPER_DEVICE_KEY_CONTENT_TYPE(secondType)), -2);
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(superNode, 0, 0x105), int(KEY_CONTENT_TYPE_COMM_DEVICE));
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 0), 1);
}

void TestSuperDeviceStore::existingKeyKeepsNameAndMembers()
{
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 2, QStringLiteral("old")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 2, 0x105, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    // The row is not written again, and the add says so.
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 2, QStringLiteral("new")), -2);
    QCOMPARE(MatrixDbSuperDevKeyGetName(superNode, 2), QStringLiteral("old"));
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 2), 1);
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(superNode), 1);
}

void TestSuperDeviceStore::keyWithoutNameIsNotStored()
{
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 1, QString()), -2);
    // The refused key leaves no row, but the key table made with the super node is still there,
    // hence 0 and not -2.
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(superNode), 0);
    // An empty name is a name.
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 1, QStringLiteral("")), 0);
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(superNode), 1);
}

// A key row whose member table is gone (a drop that failed half way, a file
// edited by hand) gets its table back when the key is added again.
void TestSuperDeviceStore::reAddRecreatesALostMemberTable()
{
    const QString table = QStringLiteral("super_dev_4294966790_key_2");
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 2, QStringLiteral("k")), 0);
    // Drops the table behind the store's back, leaving the key row in place.
    QVERIFY(storetest::runSql(m_fixture.projectFile(), { QStringLiteral("DROP TABLE ") + table }));
    QVERIFY(!storetest::hasTable(m_fixture.projectFile(), table));
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 2), -2);

    // Here -2 comes with a change: the row insert is refused, yet the member table is created. A
    // caller cannot read -2 as "nothing was done".
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 2, QStringLiteral("k")), -2); // the row was there
    QVERIFY(storetest::hasTable(m_fixture.projectFile(), table));
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 2), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 2, 0x105, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
}

void TestSuperDeviceStore::deleteKeyDropsItsMembers()
{
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 0, QStringLiteral("k")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 0, 0x105, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(superNode), 1);
    QCOMPARE(MatrixDbSuperDevKeyDelete(superNode, 0), 0);
    QVERIFY(!storetest::hasTable(m_fixture.projectFile(), QStringLiteral("super_dev_4294966790_key_0")));
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(superNode), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 0), -2);
    // Adding the key again must start from an empty table; a count of 1 below would mean that
    // 0x105 had outlived the delete.
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 0, QStringLiteral("k")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 0), 0);
    // Deleting a key that is not there drops nothing and succeeds.
    QCOMPARE(MatrixDbSuperDevKeyDelete(superNode, 9), 0);
}

void TestSuperDeviceStore::deleteSuperNodeDropsItsTables()
{
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    // A neighbour whose table names differ in the last digit of the identifier, to show that the
    // delete does not reach too far.
    QCOMPARE(MatrixDbSuperDevAdd(0xFFFFFE07u, QStringLiteral("other"), SUPER_DEVICE_TYPE_WIRED), 0);
    // Both ends and the middle of the key range 0 to 31.
    for (unsigned int key : {0u, 17u, 31u}) {
        QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, key, QStringLiteral("k")), 0);
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, key, 0x105, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    }
    QCOMPARE(MatrixDbSuperDevKeyAdd(0xFFFFFE07u, 0, QStringLiteral("kept")), 0);

    QCOMPARE(MatrixDbSuperDevDelete(superNode), 0);
    QCOMPARE(MatrixDbSuperDevGetNameByID(superNode), QString());
    QCOMPARE(MatrixDbSuperDevGetDeviceNum(), 1);
    const QStringList tables = storetest::tablesIn(m_fixture.projectFile());
    // The prefix stops before "_key", so one search covers the key table and the member tables.
    // Joining the names lets it run over the whole list at once.
    QVERIFY(!tables.join(QLatin1Char(' ')).contains(QLatin1String("super_dev_4294966790")));
    QVERIFY(tables.contains(QStringLiteral("super_dev_4294966791_key_0")));

    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("again"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(superNode), 0);
    // Key 17 had a member before the delete. With -2 its table is known to be gone, which a count
    // of 0 would not prove.
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 17), -2);
    QCOMPARE(MatrixDbSuperDevKeyGetName(0xFFFFFE07u, 0), QStringLiteral("kept"));
}

// Deleting a super node drops the member tables of keys 0, 17 and 31 in the test above, but that
// of key 40 stays behind.
void TestSuperDeviceStore::keysAboveThirtyOneSurvive()
{
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 40, QStringLiteral("high")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 40, 0x105, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSuperDevDelete(superNode), 0);
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    // The 0 shows that the key row went with the super node. The count of 1 below is the old
    // 0x105, found again because the member table was still there.
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 40, QStringLiteral("high")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentGetNum(superNode, 40), 1);
}

// Names that would break or alter a statement if they were pasted into its text, and one outside
// ASCII.
void TestSuperDeviceStore::renames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes") << QStringLiteral("Mike's \"desk\"");
    QTest::newRow("sql") << QStringLiteral("x'; DROP TABLE super_device_list; --");
    QTest::newRow("chinese") << QStringLiteral("值班台");
}

void TestSuperDeviceStore::renames()
{
    QFETCH(QString, name);
    QCOMPARE(MatrixDbSuperDevAdd(superNode, name, SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevGetNameByID(superNode), name);
    // Doubling the name changes it and keeps its special characters, so the update is tested with
    // the same hard input as the insert.
    QCOMPARE(MatrixDbSuperDevChangeName(superNode, name + name), 0);
    QCOMPARE(MatrixDbSuperDevGetNameByID(superNode), name + name);
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, 3, name), 0);
    QCOMPARE(MatrixDbSuperDevKeyGetName(superNode, 3), name);
    QCOMPARE(MatrixDbSuperDevKeyChangeName(superNode, 3, name + QLatin1Char('!')), 0);
    QCOMPARE(MatrixDbSuperDevKeyGetName(superNode, 3), name + QLatin1Char('!'));
    // The super node list is still there with its one row after the "sql" name went through both
    // adds and both renames.
    QCOMPARE(MatrixDbSuperDevGetDeviceNum(), 1);
}

void TestSuperDeviceStore::absentRows()
{
    QCOMPARE(MatrixDbSuperDevGetTypeByID(0xFFFFFE09u), 0u);
    // QCOMPARE takes a null and an empty QString as equal, so this holds for either.
    QCOMPARE(MatrixDbSuperDevGetNameByID(0xFFFFFE09u), QString());
    QCOMPARE(MatrixDbSuperDevChangeName(0xFFFFFE09u, QStringLiteral("x")), 0);
    QCOMPARE(MatrixDbSuperDevDelete(0xFFFFFE09u), 0);
    // Keys of a super node that was never added have no table.
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(0xFFFFFE09u), -2);
    // The missing key table shows as -2 in the count but just as an empty name here.
    QCOMPARE(MatrixDbSuperDevKeyGetName(0xFFFFFE09u, 0), QString());
}

// A QCoreApplication is enough, as no test opens a window. The include below it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSuperDeviceStore)
#include "tst_superdevicestore.moc"
