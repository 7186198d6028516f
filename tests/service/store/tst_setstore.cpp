/*
 * Checks sets and their members through the store's calls, each test on a project that init starts
 * and cleanup stops. A set lives in two places, a row in set_list that holds its name and a table
 * set_<id> that holds its members, so the tests look at both after an add, a delete or a refused
 * call. The results tell the cases apart: 0 for done, -2 for a failed statement, and type 0 where
 * no member is found. The members() helper wraps the count, allocate, fill and free calls into a
 * list that can be compared whole.
 */
#include "storetestsupport.h"

#include <QtTest>

using storetest::Fixture;

namespace {

using Members = QList<QPair<unsigned int, unsigned int>>;

// Gives (id, type) pairs in the order the store returns them. A failed count such as -2 and an
// empty set both come back as an empty list, so a test that must tell them apart asks for the
// count itself.
Members members(unsigned int set)
{
    Members result;
    const int n = MatrixDbSetContentGetNum(set);
    if (n <= 0)
        return result;
    SET_INFO *info = MatrixDbSetContentGetInfoMalloc(n);
    const int filled = MatrixDbSetContentGetInfo(set, info, n);
    for (int i = 0; i < filled; ++i)
        result << qMakePair(info[i].id, info[i].type);
    // The array is released with the size it was allocated for, n, even if fewer records were
    // filled.
    MatrixDbSetContentGetInfoFree(info, n);
    return result;
}

} // namespace

class TestSetStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.startProject()); }
    void cleanup() { m_fixture.stop(); }

    void addCreatesRowAndMemberTable();
    void membersComeBackByIdentifier();
    void duplicateMemberFails_data();
    void duplicateMemberFails();
    void deleteAsFirstOperationAfterLoading();
    void existingSetKeepsNameAndMembers();
    void setMayListItself();
    void membersOfAMissingTable();
    void names_data();
    void names();

private:
    Fixture m_fixture;
};

void TestSetStore::addCreatesRowAndMemberTable()
{
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("five")), 0);
    QVERIFY(storetest::hasTable(m_fixture.projectFile(), QStringLiteral("set_5")));
    QCOMPARE(MatrixDbSetGetName(5), QStringLiteral("five"));
    QCOMPARE(MatrixDbSetGetNum(), 1);
    QCOMPARE(MatrixDbSetContentGetNum(5), 0);
    // The member table puts the type first.
    QList<QVariantList> rows;
    QVERIFY(storetest::runSql(m_fixture.projectFile(), {QStringLiteral("select sql from sqlite_master where name='set_5'")},
                              &rows));
    QCOMPARE(rows.value(0).value(0).toString(),
             QStringLiteral("CREATE TABLE set_5 (type INT,id INTEGER PRIMARY KEY AUTOINCREMENT)"));
}

void TestSetStore::membersComeBackByIdentifier()
{
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("five")), 0);
    QCOMPARE(MatrixDbSetContentAdd(5, 0x00000105u, SET_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSetContentAdd(5, 0xFFFFFE06u, SET_TYPE_SUPER_DEVICE), 0);
    QCOMPARE(MatrixDbSetContentAdd(5, 7, SET_TYPE_SET), 0);
    // Ascending by identifier, not in the order added. 0xFFFFFE06 is 4294966790 and comes last;
    // kept as a signed 32-bit value it would be -506 and come first.
    const Members expected{{7u, 3u}, {0x00000105u, 1u}, {0xFFFFFE06u, 2u}};
    QCOMPARE(members(5), expected);
    QCOMPARE(MatrixDbSetContentGetType(5, 7), int(SET_TYPE_SET));
    QCOMPARE(MatrixDbSetContentGetType(5, 0xFFFFFE06u), int(SET_TYPE_SUPER_DEVICE));
    QCOMPARE(MatrixDbSetContentGetType(5, 8), 0);
    QCOMPARE(MatrixDbSetContentDelete(5, 0x105), 0);
    // Deleting a member that is already gone also answers 0, and the count falls only once, from 3
    // to 2.
    QCOMPARE(MatrixDbSetContentDelete(5, 0x105), 0);
    QCOMPARE(MatrixDbSetContentGetNum(5), 2);
}

void TestSetStore::duplicateMemberFails_data()
{
    QTest::addColumn<int>("secondType");
    QTest::newRow("same type") << 3;
    // The identifier alone is the member table's primary key, so 7 collides even when it is
    // offered as another kind.
    QTest::newRow("as a common node") << 1;
}

void TestSetStore::duplicateMemberFails()
{
    QFETCH(int, secondType);
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("five")), 0);
    QCOMPARE(MatrixDbSetContentAdd(5, 7, SET_TYPE_SET), 0);
    QCOMPARE(MatrixDbSetContentAdd(5, 7, SET_TYPE(secondType)), -2);
    QCOMPARE(MatrixDbSetContentGetType(5, 7), int(SET_TYPE_SET));
    QCOMPARE(MatrixDbSetContentGetNum(5), 1);
}

void TestSetStore::deleteAsFirstOperationAfterLoading()
{
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("five")), 0);
    QCOMPARE(MatrixDbSetContentAdd(5, 7, SET_TYPE_SET), 0);
    // A fresh load: the set connections have not been opened yet.
    QCOMPARE(MatrixDbReload(1), 0);
    QCOMPARE(MatrixDbSetDelete(5), 0);
    QVERIFY(!storetest::hasTable(m_fixture.projectFile(), QStringLiteral("set_5")));
    QCOMPARE(MatrixDbSetGetName(5), QString());
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("again")), 0);
    // Had the delete left set_5 behind, its old member 7 would make this count 1.
    QCOMPARE(MatrixDbSetContentGetNum(5), 0);
}

void TestSetStore::existingSetKeepsNameAndMembers()
{
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("five")), 0);
    QCOMPARE(MatrixDbSetContentAdd(5, 7, SET_TYPE_SET), 0);
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("other")), -2);
    QCOMPARE(MatrixDbSetGetName(5), QStringLiteral("five"));
    QCOMPARE(MatrixDbSetContentGetNum(5), 1);
}

void TestSetStore::setMayListItself()
{
    QCOMPARE(MatrixDbSetAdd(5, QStringLiteral("five")), 0);
    // The store accepts a cycle, so code that expands nested sets cannot count on it to refuse
    // one.
    QCOMPARE(MatrixDbSetContentAdd(5, 5, SET_TYPE_SET), 0);
    QCOMPARE(members(5), (Members{{5u, 3u}}));
}

void TestSetStore::membersOfAMissingTable()
{
    QCOMPARE(MatrixDbSetContentAdd(6, 7, SET_TYPE_SET), -2);
    QCOMPARE(MatrixDbSetContentGetNum(6), -2);
    // A type lookup has no failure code: a table that does not exist gives the same 0 as an
    // identifier that is not a member.
    QCOMPARE(MatrixDbSetContentGetType(6, 7), 0);
    // Deleting a set that was never added drops nothing and deletes no row.
    QCOMPARE(MatrixDbSetDelete(6), 0);
}

void TestSetStore::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes") << QStringLiteral("the 'A' \"team\"");
    QTest::newRow("sql") << QStringLiteral("1); DROP TABLE set_list; --");
    QTest::newRow("chinese") << QStringLiteral("全体");
}

void TestSetStore::names()
{
    QFETCH(QString, name);
    QCOMPARE(MatrixDbSetAdd(2999, name), 0);
    QCOMPARE(MatrixDbSetGetName(2999), name);
    // The doubled name takes the quotes and the SQL text through the update as well as the insert.
    QCOMPARE(MatrixDbSetChangeName(2999, name + name), 0);
    QCOMPARE(MatrixDbSetGetName(2999), name + name);
    // One row also shows that set_list survived the name that spells out a DROP.
    QCOMPARE(MatrixDbSetGetNum(), 1);
}

QTEST_GUILESS_MAIN(TestSetStore)
#include "tst_setstore.moc"
