#include "storetestsupport.h"

#include <QtTest>

using storetest::Fixture;

class tst_MatrixStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.startProject()); }
    void cleanup() { m_fixture.stop(); }

    void addAndReadBack_data();
    void addAndReadBack();
    void duplicateIdKeepsTheFirstRow();
    void idOfSerial_data();
    void idOfSerial();
    void deleteAbsentIdSucceeds();
    void reRegisterKeepsOneRowPerSerial();

private:
    Fixture m_fixture;
};

void tst_MatrixStore::addAndReadBack_data()
{
    QTest::addColumn<unsigned int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<unsigned int>("ip");
    QTest::newRow("plain") << 1u << QStringLiteral("M1") << QStringLiteral("SN0001") << 3232235786u;
    QTest::newRow("broadcast address is all bits set") << 2u << QStringLiteral("M2") << QStringLiteral("SN0002")
                                                       << 4294967295u;
    QTest::newRow("zero address") << 3u << QStringLiteral("M3") << QStringLiteral("SN0003") << 0u;
    QTest::newRow("quotes and sql") << 999u << QStringLiteral("it's \"the\" one") << QStringLiteral("x' or '1'='1")
                                    << 16909060u;
    QTest::newRow("top identifier") << 0xFFFFFFFFu << QStringLiteral("last") << QStringLiteral("SN") << 1u;
}

void tst_MatrixStore::addAndReadBack()
{
    QFETCH(unsigned int, id);
    QFETCH(QString, name);
    QFETCH(QString, serial);
    QFETCH(unsigned int, ip);
    QCOMPARE(MatrixDbMatrixAdd(id, name, serial, ip), 0);
    QCOMPARE(MatrixDbMatrixGetIp(id), ip);
    QCOMPARE(MatrixDbMatrixGetName(id), name);
    QCOMPARE(MatrixDbMatrixGetSerial(id), serial);
    QCOMPARE(MatrixDbMatrixGetID(serial), int(id));
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    MATRIX_DB_INFO *info = MatrixDbMatrixGetInfoMalloc(1);
    QCOMPARE(MatrixDbMatrixGetInfo(info, 1), 1);
    QCOMPARE(info[0].id, id);
    QCOMPARE(*info[0].name, name);
    QCOMPARE(*info[0].serial, serial);
    QCOMPARE(info[0].ip, ip);
    MatrixDbMatrixGetInfoFree(info, 1);
}

void tst_MatrixStore::duplicateIdKeepsTheFirstRow()
{
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("M1"), QStringLiteral("SN0001"), 3232235786u), 0);
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("other"), QStringLiteral("SN9"), 1), -1);
    QCOMPARE(MatrixDbMatrixGetName(1), QStringLiteral("M1"));
    QCOMPARE(MatrixDbMatrixGetSerial(1), QStringLiteral("SN0001"));
    QCOMPARE(MatrixDbMatrixGetIp(1), 3232235786u);
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    // The failed insert leaves the statement usable.
    QCOMPARE(MatrixDbMatrixAdd(2, QStringLiteral("M2"), QStringLiteral("SN0002"), 2), 0);
    QCOMPARE(MatrixDbMatrixGetNum(), 2);
}

void tst_MatrixStore::idOfSerial_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("id");
    QTest::newRow("registered") << QStringLiteral("SN0001") << 7;
    QTest::newRow("not registered") << QStringLiteral("SN0404") << 0;
    QTest::newRow("other case") << QStringLiteral("sn0001") << 0;
    QTest::newRow("prefix") << QStringLiteral("SN000") << 0;
    QTest::newRow("two rows: the lower id") << QStringLiteral("SNTWO") << 2;
    QTest::newRow("empty") << QString() << 0;
}

void tst_MatrixStore::idOfSerial()
{
    QFETCH(QString, serial);
    QFETCH(int, id);
    QCOMPARE(MatrixDbMatrixAdd(7, QStringLiteral("a"), QStringLiteral("SN0001"), 1), 0);
    QCOMPARE(MatrixDbMatrixAdd(5, QStringLiteral("b"), QStringLiteral("SNTWO"), 2), 0);
    QCOMPARE(MatrixDbMatrixAdd(2, QStringLiteral("c"), QStringLiteral("SNTWO"), 3), 0);
    QCOMPARE(MatrixDbMatrixGetID(serial), id);
}

void tst_MatrixStore::deleteAbsentIdSucceeds()
{
    QCOMPARE(MatrixDbMatrixDelete(7), 0);
    QCOMPARE(MatrixDbMatrixGetIp(7), 0u);
    QCOMPARE(MatrixDbMatrixGetName(7), QString());
}

void tst_MatrixStore::reRegisterKeepsOneRowPerSerial()
{
    QCOMPARE(MatrixDbMatrixAdd(3, QStringLiteral("old"), QStringLiteral("SN7"), 1), 0);
    const int id = MatrixDbMatrixGetID(QStringLiteral("SN7"));
    QCOMPARE(id, 3);
    QCOMPARE(MatrixDbMatrixDelete(unsigned(id)), 0);
    QCOMPARE(MatrixDbMatrixAdd(unsigned(id), QStringLiteral("new"), QStringLiteral("SN7"), 2), 0);
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    QCOMPARE(MatrixDbMatrixGetName(3), QStringLiteral("new"));
    QCOMPARE(MatrixDbMatrixGetIp(3), 2u);
}

QTEST_GUILESS_MAIN(tst_MatrixStore)
#include "tst_matrixstore.moc"
