// A new project read back from what a matrix reported: it agrees with that
// matrix, holds nothing the editors could not, and is named and numbered as
// the other new projects are.

#include "filestestsupport.h"
#include "matrixreports.h"
#include "mtxnotation.h"

#include "halvex.h"

#include <QtTest>

using namespace mtxtest;

namespace {

const QString kSerial = QStringLiteral("SIM0001");
const char *const kIp = "127.0.0.2";
const unsigned int kAddress = 0x7F000002u; // kIp in host order

QStringList projectNames()
{
    QStringList names;
    const int n = MatrixDbSystemGetNum();
    MATRIX_SYSTEM_INFO *info = MatrixDbSystemGetInfoMalloc(n);
    MatrixDbSystemGetInfo(info, n);
    for (int i = 0; i < n; ++i)
        names << *info[i].name;
    MatrixDbSystemGetInfoFree(info, n);
    names.sort();
    return names;
}

} // namespace

class TestProjectPull : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(MatrixManagerInitial(), 0); }
    void init()
    {
        MatrixManagerclearMatrix();
        QVERIFY(m_fixture.startEmpty());
    }
    void cleanup() { m_fixture.stop(); }

    void agreesWithTheMatrix_data();
    void agreesWithTheMatrix();
    void namesByIdentifiers();
    void leavesOutWhatTheEditorsCannotHold_data();
    void leavesOutWhatTheEditorsCannotHold();
    void refusals_data();
    void refusals();
    void defaultNamesStayApart();

private:
    storetest::Fixture m_fixture;
};

void TestProjectPull::agreesWithTheMatrix_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("keys");
    QTest::newRow("nothing programmed") << ""
                                        << "";
    QTest::newRow("rules only") << "1:101,102>201; 2:301>101,302"
                                << "";
    QTest::newRow("keys only") << ""
                               << "6/0: 101 102; 6/31: 203; 20/4: 101";
    QTest::newRow("a key names another super node") << "1:101>102"
                                                    << "6/0: 101 n7 n32";
    QTest::newRow("all-zones nodes and a high zone") << "1:FFFFFF01>ABCDEF20"
                                                     << "8/2: FFFFFF20";
    QTest::newRow("every unanswered super node") << ""
                                                 << "6; 7; 8/1: 101; 9";
}

void TestProjectPull::agreesWithTheMatrix()
{
    QFETCH(QString, rules);
    QFETCH(QString, keys);
    reportEverything(kSerial, kIp, rules, keys);
    QStringList leftOut { QStringLiteral("stale") };
    QString error;
    const int id = MatrixDbProjectPull(kSerial, 0, QString(), &leftOut, &error);
    QVERIFY2(id == 1, qPrintable(error));
    QCOMPARE(leftOut, QStringList());

    QCOMPARE(MatrixDbReload(unsigned(id)), 0);
    QCOMPARE(MatrixDbMatrixGetID(kSerial), 1);
    QCOMPARE(MatrixDbMatrixGetIp(1), kAddress);
    QCOMPARE(MatrixManagerDiffLoadProject(), 0);
    MATRIX_DIFF_SUMMARY summary = {};
    QCOMPARE(MatrixManagerDiffGetSummary(kSerial, &summary), 0);
    QCOMPARE(summary.registered, 1);
    QCOMPARE(summary.addressAgrees, 1);
    QCOMPARE(summary.rulesAgree, 1);
    QCOMPARE(summary.supersAgree, 1);
    QCOMPARE(MatrixManagerDiffGetNum(kSerial), 0);
}

void TestProjectPull::namesByIdentifiers()
{
    reportEverything(kSerial, kIp, "1:101>FFFFFF02", "6/4: 101 n7");
    const int id = MatrixDbProjectPull(kSerial, 5, QStringLiteral("现场"), nullptr, nullptr);
    QCOMPARE(id, 0);
    QCOMPARE(MatrixDbSystemGetName(5), QStringLiteral("现场"));
    QCOMPARE(MatrixDbReload(5), 0);
    QCOMPARE(MatrixDbProxyGetName(1), QStringLiteral("1"));
    QCOMPARE(MatrixDbProxyGetNum(), 1); // the all-zones nodes need no zone
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("00000101"));
    QCOMPARE(MatrixDbCommDevGetNameByID(0xFFFFFF02), QStringLiteral("FFFFFF02"));
    QCOMPARE(MatrixDbSuperDevGetNameByID(0xFFFFFE06), QStringLiteral("6"));
    QCOMPARE(MatrixDbSuperDevGetNameByID(0xFFFFFE07), QStringLiteral("7"));
    QCOMPARE(MatrixDbSuperDevGetTypeByID(0xFFFFFE06), unsigned(SUPER_DEVICE_TYPE_WIRED));
    QCOMPARE(MatrixDbSuperDevKeyGetName(0xFFFFFE06, 4), QStringLiteral("5"));
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(0xFFFFFE06, 4, 0xFFFFFE07), int(KEY_CONTENT_TYPE_SUPER_DEVICE));
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(0xFFFFFE06, 4, 0x101), int(KEY_CONTENT_TYPE_COMM_DEVICE));
    QCOMPARE(MatrixDbMatrixGetName(1), kSerial);
}

void TestProjectPull::leavesOutWhatTheEditorsCannotHold_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("named");
    // Each row also holds something sound, which comes in all the same.
    QTest::newRow("a group past 32") << "1:101,121>102"
                                     << ""
                                     << "00000121";
    QTest::newRow("zone 0") << "1:101>5"
                            << ""
                            << "00000005";
    QTest::newRow("super node 3") << "1:101>102"
                                  << "3/0: 101; 6/0: 102"
                                  << "FFFFFE03";
    QTest::newRow("a super node number past 32") << "1:101>102"
                                                 << "6/0: 102 n40"
                                                 << "FFFFFE28";
    QTest::newRow("key past the 32nd") << ""
                                       << "6/0: 101; 6/40: 102"
                                       << "41";
    QTest::newRow("a key member in a group past 32") << ""
                                                     << "6/0: 101 150"
                                                     << "00000150";
}

void TestProjectPull::leavesOutWhatTheEditorsCannotHold()
{
    QFETCH(QString, rules);
    QFETCH(QString, keys);
    QFETCH(QString, named);
    reportEverything(kSerial, kIp, rules, keys);
    QStringList leftOut;
    QString error;
    const int id = MatrixDbProjectPull(kSerial, 0, QString(), &leftOut, &error);
    QVERIFY2(id == 1, qPrintable(error));
    QCOMPARE(leftOut.size(), 1);
    QVERIFY2(leftOut.first().contains(named), qPrintable(leftOut.first()));
    QCOMPARE(MatrixDbReload(1), 0);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("00000101"));
    QCOMPARE(MatrixDbCommDevGetNameByID(named.toUInt(nullptr, 16)), QString());
}

void TestProjectPull::refusals_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<unsigned int>("newId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    QTest::newRow("a serial never heard") << "OTHER" << true << 0u << "" << -1;
    QTest::newRow("heard, nothing reported yet") << kSerial << false << 0u << "" << -1;
    QTest::newRow("the name of another project") << kSerial << true << 0u << " 旧项目 " << -2;
    QTest::newRow("an id in use") << kSerial << true << 3u << "" << -3;
}

void TestProjectPull::refusals()
{
    QFETCH(QString, serial);
    QFETCH(bool, reported);
    QFETCH(unsigned int, newId);
    QFETCH(QString, name);
    QFETCH(int, result);
    QCOMPARE(MatrixDbSystemAdd(3, QStringLiteral("旧项目")), 0);
    if (reported)
        reportEverything(kSerial, kIp, "1:101>102", "6/0: 101");
    else
        MatrixManageraddMatrix(kSerial);
    QString error;
    QCOMPARE(MatrixDbProjectPull(serial, newId, name, nullptr, &error), result);
    QVERIFY(!error.isEmpty());
    QCOMPARE(projectNames(), QStringList { QStringLiteral("旧项目") });
    QVERIFY(!QFile::exists(m_fixture.projectFile(1)));
}

void TestProjectPull::defaultNamesStayApart()
{
    reportEverything(kSerial, kIp, "1:101>102", "");
    QCOMPARE(MatrixDbProjectPull(kSerial, 0, QString(), nullptr, nullptr), 1);
    QCOMPARE(MatrixDbProjectPull(kSerial, 0, QStringLiteral("  "), nullptr, nullptr), 2);
    QCOMPARE(MatrixDbProjectPull(kSerial, 0, QString(), nullptr, nullptr), 3);
    QCOMPARE(projectNames(),
             (QStringList { QStringLiteral("矩阵 SIM0001"), QStringLiteral("矩阵 SIM0001 (2)"),
                            QStringLiteral("矩阵 SIM0001 (3)") }));
}

QTEST_GUILESS_MAIN(TestProjectPull)
#include "tst_projectpull.moc"
