// Common nodes read from CSV files: the check that previews, and the import.

#include "filestestsupport.h"

#include "halvex_files.h"
#include "halvex_store.h"

#include <QFile>
#include <QtTest>

using IdList = QList<unsigned int>;

class TestNodeCsv : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_fixture.startProject());
        MatrixDbProxyAdd(1, QStringLiteral("一区"));
        MatrixDbProxyAdd(7, QStringLiteral("Hall"));
        // What an older program let the user add: its nodes would be zone 1's.
        MatrixDbProxyAdd(16777217, QStringLiteral("too wide"));
        MatrixDbCommDevAdd(0x101, QStringLiteral("existing"));
    }
    void cleanup() { m_fixture.stop(); }

    void lines_data();
    void lines();
    void unreadable();

private:
    QString write(const QByteArray &text)
    {
        const QString path = m_fixture.path(QStringLiteral("nodes.csv"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    storetest::Fixture m_fixture;
};

void TestNodeCsv::lines_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<IdList>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("badLines"); // the start of each problem

    QTest::newRow("heading, BOM, CRLF") << QByteArray("\xEF\xBB\xBFzone,group,name\r\n1,2,前台\r\n7,32,Stage\r\n")
                                        << IdList{0x102, 0x720} << QStringList{QStringLiteral("前台"), QStringLiteral("Stage")}
                                        << QStringList();
    QTest::newRow("no BOM, quoted names, blank lines")
        << QByteArray("1,3,\"Desk, left\"\n\n 7 , 4 , \"say \"\"hi\"\"\" \n1,5,x,,\n")
        << IdList{0x103, 0x704, 0x105}
        << QStringList{QStringLiteral("Desk, left"), QStringLiteral("say \"hi\""), QStringLiteral("x")} << QStringList();
    QTest::newRow("every kind of bad line")
        << QByteArray("zone,group,name\n"
                      "1,1,duplicate of the project\n"
                      "2,1,no such zone\n"
                      "1,33,group too big\n"
                      "1,-1,negative group\n"
                      "x,1,zone not a number\n"
                      "1,6,\n"
                      "1,7\n"
                      "1,8,fine\n"
                      "1,8,again\n")
        << IdList{0x108} << QStringList{QStringLiteral("fine")}
        << QStringList{QStringLiteral("第 2 行：节点 00000101 已在项目中"), QStringLiteral("第 3 行：区域 2 不在项目中"),
                       QStringLiteral("第 4 行：组号"), QStringLiteral("第 5 行：组号"), QStringLiteral("第 6 行：区域编号"),
                       QStringLiteral("第 7 行：名字为空"), QStringLiteral("第 8 行：应有 3 列"),
                       QStringLiteral("第 10 行：节点 00000108 与第 9 行重复")};
    QTest::newRow("zone past 24 bits") << QByteArray("16777217,5,wide\n16777215,5,all zones\n1,5,fine\n")
                                       << IdList { 0x105 } << QStringList { QStringLiteral("fine") }
                                       << QStringList { QStringLiteral("第 1 行：区域编号"),
                                                        QStringLiteral("第 2 行：区域 16777215") };
}

void TestNodeCsv::lines()
{
    QFETCH(QByteArray, csv);
    QFETCH(IdList, ids);
    QFETCH(QStringList, names);
    QFETCH(QStringList, badLines);
    const QString path = write(csv);

    IdList checkedIds;
    QStringList checkedNames;
    QStringList problems;
    QCOMPARE(MatrixDbCommDevCsvCheck(1, path, &checkedIds, &checkedNames, &problems), ids.size());
    QCOMPARE(checkedIds, ids);
    QCOMPARE(checkedNames, names);
    QCOMPARE(problems.size(), badLines.size());
    for (int i = 0; i < badLines.size(); ++i)
        QVERIFY2(problems.at(i).startsWith(badLines.at(i)), qPrintable(problems.at(i)));
    // The check writes nothing.
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1);
    QStringList snapshots;
    QCOMPARE(MatrixDbBackupGetList(1, &snapshots), 0);

    QStringList importProblems;
    QCOMPARE(MatrixDbCommDevCsvImport(1, path, &importProblems), ids.size());
    QCOMPARE(importProblems, problems);
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1 + ids.size());
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(MatrixDbCommDevGetNameByID(ids.at(i)), names.at(i));
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("existing"));
    // The snapshot holds the project as it was before the import.
    QCOMPARE(MatrixDbBackupGetList(1, &snapshots), 1);
    QList<QVariantList> rows;
    storetest::runSql(m_fixture.path(QStringLiteral("backups/") + snapshots.first()),
                      {QStringLiteral("select count(*) from comm_device_list")}, &rows);
    QCOMPARE(rows.value(0).value(0).toInt(), 1);
}

void TestNodeCsv::unreadable()
{
    QCOMPARE(MatrixDbCommDevCsvCheck(1, m_fixture.path(QStringLiteral("absent.csv")), nullptr, nullptr, nullptr), -1);
    QCOMPARE(MatrixDbCommDevCsvImport(1, m_fixture.path(QStringLiteral("absent.csv")), nullptr), -1);
    QCOMPARE(MatrixDbCommDevCsvCheck(9, write("1,1,a\n"), nullptr, nullptr, nullptr), -1);
    QVERIFY(!QFile::exists(m_fixture.projectFile(9)));
}

QTEST_GUILESS_MAIN(TestNodeCsv)
#include "tst_nodecsv.moc"
