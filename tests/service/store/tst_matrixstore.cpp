/*
 * Checks the matrix table of one project through the MatrixDbMatrix functions, writing rows and
 * reading them back by id, by serial and as a list. Qt Test runs init() and cleanup() around each
 * test function and each data row, so a case begins with an empty table and can expect exact
 * counts. Writes give 0 on success and -1 when SQLite refuses them, while lookups give 0 or an
 * empty string for a missing row. The replace cases also alter the project file from outside and
 * then look for a half-done change.
 */
#include "storetestsupport.h"

#include <QtTest>

using storetest::Fixture;

class TestMatrixStore : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the test function, so no case runs against a store that
    // did not start.
    void init() { QVERIFY(m_fixture.startProject()); }
    void cleanup() { m_fixture.stop(); }

    void addAndReadBack_data();
    void addAndReadBack();
    void duplicateIdKeepsTheFirstRow();
    void idOfSerial_data();
    void idOfSerial();
    void deleteAbsentIdSucceeds();
    void reRegisterKeepsOneRowPerSerial();
    void replaceIsAllOrNothing_data();
    void replaceIsAllOrNothing();
    void changeIpTouchesOnlyTheAddress();

private:
    Fixture m_fixture;
};

void TestMatrixStore::addAndReadBack_data()
{
    QTest::addColumn<unsigned int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<unsigned int>("ip");
    // The address lies above 2147483647, the top of a signed 32-bit int, so a value clamped or
    // sign-extended on its way through the store would show.
    QTest::newRow("plain") << 1u << QStringLiteral("M1") << QStringLiteral("SN0001") << 3232235786u;
    QTest::newRow("broadcast address is all bits set") << 2u << QStringLiteral("M2") << QStringLiteral("SN0002")
                                                       << 4294967295u;
    QTest::newRow("zero address") << 3u << QStringLiteral("M3") << QStringLiteral("SN0003") << 0u;
    // Pasted into a statement as text, this serial would turn a lookup into a condition that is
    // true for other rows too. The address 16909060 is 0x01020304, four different bytes, so a
    // swapped byte order would show.
    QTest::newRow("quotes and sql") << 999u << QStringLiteral("it's \"the\" one") << QStringLiteral("x' or '1'='1")
                                    << 16909060u;
    QTest::newRow("top identifier") << 0xFFFFFFFFu << QStringLiteral("last") << QStringLiteral("SN") << 1u;
}

void TestMatrixStore::addAndReadBack()
{
    QFETCH(unsigned int, id);
    QFETCH(QString, name);
    QFETCH(QString, serial);
    QFETCH(unsigned int, ip);
    QCOMPARE(MatrixDbMatrixAdd(id, name, serial, ip), 0);
    QCOMPARE(MatrixDbMatrixGetIp(id), ip);
    QCOMPARE(MatrixDbMatrixGetName(id), name);
    QCOMPARE(MatrixDbMatrixGetSerial(id), serial);
    // The lookup returns a signed int, so an id above 2147483647 comes back negative: 0xFFFFFFFF
    // is expected as -1. A caller has to cast the result to unsigned to get such an id back.
    QCOMPARE(MatrixDbMatrixGetID(serial), int(id));
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    MATRIX_DB_INFO *info = MatrixDbMatrixGetInfoMalloc(1);
    // The result is the number of entries filled. The array is released with the same count it was
    // allocated for.
    QCOMPARE(MatrixDbMatrixGetInfo(info, 1), 1);
    QCOMPARE(info[0].id, id);
    QCOMPARE(*info[0].name, name);
    QCOMPARE(*info[0].serial, serial);
    QCOMPARE(info[0].ip, ip);
    MatrixDbMatrixGetInfoFree(info, 1);
}

void TestMatrixStore::duplicateIdKeepsTheFirstRow()
{
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("M1"), QStringLiteral("SN0001"), 3232235786u), 0);
    // Name, serial and address all differ from the first row, so the reads below would reveal an
    // overwrite of any of them.
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("other"), QStringLiteral("SN9"), 1), -1);
    QCOMPARE(MatrixDbMatrixGetName(1), QStringLiteral("M1"));
    QCOMPARE(MatrixDbMatrixGetSerial(1), QStringLiteral("SN0001"));
    QCOMPARE(MatrixDbMatrixGetIp(1), 3232235786u);
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    // The failed insert leaves the statement usable.
    QCOMPARE(MatrixDbMatrixAdd(2, QStringLiteral("M2"), QStringLiteral("SN0002"), 2), 0);
    QCOMPARE(MatrixDbMatrixGetNum(), 2);
}

void TestMatrixStore::idOfSerial_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("id");
    QTest::newRow("registered") << QStringLiteral("SN0001") << 7;
    // 0 stands for "not found", so a row stored under id 0 could not be told from a missing one.
    QTest::newRow("not registered") << QStringLiteral("SN0404") << 0;
    QTest::newRow("other case") << QStringLiteral("sn0001") << 0;
    QTest::newRow("prefix") << QStringLiteral("SN000") << 0;
    QTest::newRow("two rows: the lower id") << QStringLiteral("SNTWO") << 2;
    QTest::newRow("empty") << QString() << 0;
}

void TestMatrixStore::idOfSerial()
{
    QFETCH(QString, serial);
    QFETCH(int, id);
    QCOMPARE(MatrixDbMatrixAdd(7, QStringLiteral("a"), QStringLiteral("SN0001"), 1), 0);
    // Id 5 goes in before id 2 for the same serial, so the expected 2 means the lowest id, not the
    // first row inserted.
    QCOMPARE(MatrixDbMatrixAdd(5, QStringLiteral("b"), QStringLiteral("SNTWO"), 2), 0);
    QCOMPARE(MatrixDbMatrixAdd(2, QStringLiteral("c"), QStringLiteral("SNTWO"), 3), 0);
    QCOMPARE(MatrixDbMatrixGetID(serial), id);
}

void TestMatrixStore::deleteAbsentIdSucceeds()
{
    // Success says that no such row is left, not that one was removed.
    QCOMPARE(MatrixDbMatrixDelete(7), 0);
    QCOMPARE(MatrixDbMatrixGetIp(7), 0u);
    QCOMPARE(MatrixDbMatrixGetName(7), QString());
}

void TestMatrixStore::reRegisterKeepsOneRowPerSerial()
{
    QCOMPARE(MatrixDbMatrixAdd(3, QStringLiteral("old"), QStringLiteral("SN7"), 1), 0);
    const int id = MatrixDbMatrixGetID(QStringLiteral("SN7"));
    QCOMPARE(id, 3);
    // The row has to go first: a second add under id 3 would fail with -1, and one under another
    // id would leave two rows, since serials need not be unique.
    QCOMPARE(MatrixDbMatrixDelete(unsigned(id)), 0);
    QCOMPARE(MatrixDbMatrixAdd(unsigned(id), QStringLiteral("new"), QStringLiteral("SN7"), 2), 0);
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    QCOMPARE(MatrixDbMatrixGetName(3), QStringLiteral("new"));
    QCOMPARE(MatrixDbMatrixGetIp(3), 2u);
}

void TestMatrixStore::replaceIsAllOrNothing_data()
{
    QTest::addColumn<QStringList>("sabotage"); // run on the file before the replace
    QTest::addColumn<bool>("readOnly");        // reopen the file as one SQLite may only read
    QTest::addColumn<int>("result");
    QTest::newRow("sound store") << QStringList() << false << 0;
    // The old row is already gone when this trigger fires, so the store must roll the delete back
    // to bring it back.
    QTest::newRow("insert refused after the delete")
        << QStringList { QStringLiteral("create trigger full before insert on matrix_list "
                                        "begin select raise(abort, 'database or disk is full'); end") }
        << false << -1;
    QTest::newRow("delete refused")
        << QStringList { QStringLiteral("create trigger full before delete on matrix_list "
                                        "begin select raise(abort, 'database or disk is full'); end") }
        << false << -1;
    QTest::newRow("read-only file") << QStringList() << true << -1;
}

void TestMatrixStore::replaceIsAllOrNothing()
{
    QFETCH(QStringList, sabotage);
    QFETCH(bool, readOnly);
    QFETCH(int, result);
    QCOMPARE(MatrixDbMatrixAdd(3, QStringLiteral("old"), QStringLiteral("SN7"), 1), 0);
    // A neighbour that the replace must leave alone, whichever way it ends.
    QCOMPARE(MatrixDbMatrixAdd(4, QStringLiteral("other"), QStringLiteral("SN8"), 9), 0);
    if (!sabotage.isEmpty())
        QVERIFY(storetest::runSql(m_fixture.projectFile(), sabotage));
    if (readOnly) {
        QVERIFY(storetest::markReadOnly(m_fixture.projectFile()));
        // The reload makes the store open the file again after the marking. It still reports 0, so
        // a read-only project can be loaded and refuses only when written to.
        QCOMPARE(MatrixDbReload(1), 0);
    }

    QCOMPARE(MatrixDbMatrixReplace(3, QStringLiteral("new"), QStringLiteral("SN7"), 2), result);

    const bool replaced = result == 0;
    // Two rows are right in both outcomes: a full replace swaps one for one, and a failed one
    // changes nothing. A delete left standing by itself would give 1.
    QCOMPARE(MatrixDbMatrixGetNum(), 2);
    QCOMPARE(MatrixDbMatrixGetID(QStringLiteral("SN7")), 3);
    QCOMPARE(MatrixDbMatrixGetName(3), replaced ? QStringLiteral("new") : QStringLiteral("old"));
    QCOMPARE(MatrixDbMatrixGetIp(3), replaced ? 2u : 1u);
    QCOMPARE(MatrixDbMatrixGetName(4), QStringLiteral("other"));
    // The connection is usable afterwards: no transaction was left open.
    QCOMPARE(MatrixDbMatrixChangeIp(4, 10), readOnly ? -1 : 0);
}

void TestMatrixStore::changeIpTouchesOnlyTheAddress()
{
    QCOMPARE(MatrixDbMatrixAdd(3, QStringLiteral("M3"), QStringLiteral("SN7"), 1), 0);
    QCOMPARE(MatrixDbMatrixChangeIp(3, 3232235786u), 0);
    QCOMPARE(MatrixDbMatrixGetIp(3), 3232235786u);
    QCOMPARE(MatrixDbMatrixGetName(3), QStringLiteral("M3"));
    QCOMPARE(MatrixDbMatrixGetSerial(3), QStringLiteral("SN7"));
    // Changing an absent id succeeds without inserting a row, which the count of 1 confirms.
    QCOMPARE(MatrixDbMatrixChangeIp(5, 7), 0);
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
}

QTEST_GUILESS_MAIN(TestMatrixStore)
#include "tst_matrixstore.moc"
