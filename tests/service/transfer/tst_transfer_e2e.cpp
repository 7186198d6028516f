// A simulated matrix programmed through each download: it applies what the
// library sends, reports again, and the registry's refreshed picture of it
// must agree with the project. Runs inside a private network namespace: the
// library on 127.0.0.1, each test's matrix on an address of its own from 127.0.0.2 up.

#include "message_capture.h"
#include "project_fixture.h"

#include "halvex.h"
#include "halvex_platform.h"
#include "link/wxap.h"
#include "qmatrixsim.h"
#include "transfer/qexportcfg.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr unsigned int kSuper6 = 0xFFFFFE06;
constexpr unsigned int kSuper7 = 0xFFFFFE07;
constexpr unsigned int kSuper8 = 0xFFFFFE08;

struct Rule {
    QList<unsigned int> sources;
    QList<unsigned int> destinations;
    bool operator==(const Rule &other) const { return sources == other.sources && destinations == other.destinations; }
};

template<typename Read> QList<unsigned int> readAll(int count, Read read)
{
    QVector<unsigned int> ids(qMax(count, 0));
    if (!ids.isEmpty() && read(ids.data(), ids.size()) != 0)
        return {};
    return ids.toList();
}

QList<Rule> registryRules(const QString &serial)
{
    QList<Rule> rules;
    const QList<unsigned int> ids = readAll(MatrixManagergetRuleNum(serial), [&](unsigned int *out, int n) {
        return MatrixManagergetRules(serial, out, n);
    });
    for (unsigned int id : ids) {
        const int rule = int(id);
        rules << Rule { readAll(
                            MatrixManagerGetSrcNodeNum(serial, rule),
                            [&](unsigned int *out, int n) { return MatrixManagerGetSrcNodes(serial, rule, out, n); }),
                        readAll(MatrixManagerGetDstNodeNum(serial, rule), [&](unsigned int *out, int n) {
                            return MatrixManagerGetDstNodes(serial, rule, out, n);
                        }) };
    }
    return rules;
}

// Super node -> key -> members, as the registry holds them for the matrix;
// super nodes without keys are left out, as they hold no programming.
simframe::Programming registryProgramming(const QString &serial)
{
    simframe::Programming programming;
    const QList<unsigned int> supers = readAll(MatrixManagergetSuperNum(serial), [&](unsigned int *out, int n) {
        return MatrixManagergetSupers(serial, out, n);
    });
    for (unsigned int super : supers) {
        const int s = int(super);
        const QList<unsigned int> keys = readAll(MatrixManagergetKeyNum(serial, s), [&](unsigned int *out, int n) {
            return MatrixManagergetKeys(serial, s, out, n);
        });
        for (unsigned int key : keys) {
            const int k = int(key);
            programming[super][k] = readAll(MatrixManagergetNodeNum(serial, s, k), [&](unsigned int *out, int n) {
                return MatrixManagergetNodes(serial, s, k, out, n);
            });
        }
    }
    return programming;
}

void addKey(unsigned int super, unsigned int key, const QList<unsigned int> &commonNodes)
{
    QCOMPARE(MatrixDbSuperDevKeyAdd(super, key, QStringLiteral("key %1").arg(key + 1)), 0);
    for (unsigned int node : commonNodes)
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(super, key, node, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
}

} // namespace

class TestTransferEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void staticRulesReachTheMatrix();
    void registryRulesGoBackUnchanged();
    void superNodesReachTheMatrix();
    void baseSettingsReachTheMatrix();

private:
    // The matrix reports; the library takes it in and asks for its 32 super nodes.
    void heardAndQueried();

    QScopedPointer<ProjectFixture> m_project;
    QScopedPointer<QMatrixSim> m_sim;
    // A serial and an address of each test's own, so that a report of an earlier
    // test's matrix still on its way can neither pass for this one's nor take
    // this one's super node answers.
    QString m_serial;
    QString m_address;
    int m_run = 0;
};

void TestTransferEndToEnd::initTestCase()
{
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });
    MatrixManagerInitial();
}

void TestTransferEndToEnd::init()
{
    m_project.reset(new ProjectFixture);
    QVERIFY(m_project->open());
    MatrixManagerclearMatrix();

    m_serial = QStringLiteral("SIM-%1").arg(++m_run);
    m_address = QStringLiteral("127.0.0.%1").arg(1 + m_run);
    m_sim.reset(new QMatrixSim(m_serial, QHostAddress(m_address)));
    m_sim->setReportInterval(0);
    QVERIFY(m_sim->setChannelList("0000AAAA,EEEEEEEE,0000BBBB,0,0,"));
    simframe::Programming stale;
    stale[kSuper8][1] = { 0x99 };
    m_sim->setProgramming(stale);
    QVERIFY2(m_sim->start(), qPrintable(m_sim->errorString() + QStringLiteral(" (run inside netns-run)")));
    heardAndQueried();
}

void TestTransferEndToEnd::cleanup()
{
    m_sim.reset();
    MatrixManagerclearMatrix();
    m_project.reset();
}

void TestTransferEndToEnd::heardAndQueried()
{
    const int answered = m_sim->queriesAnswered();
    m_sim->reportNow();
    QTRY_VERIFY(MatrixManagergetMatrixs().contains(m_serial));
    QTRY_COMPARE(m_sim->queriesAnswered(), answered + 32);
    QTRY_COMPARE(MatrixManagergetSuperNum(m_serial), 32);
}

void TestTransferEndToEnd::staticRulesReachTheMatrix()
{
    QCOMPARE(registryRules(m_serial), QList<Rule>({ { { 0xAAAA }, { 0xBBBB } } }));
    for (unsigned int rule : { 1u, 2u, 3u })
        QCOMPARE(MatrixDbStaticRuleListAdd(rule), 0);
    for (unsigned int node : { 0x20u, 0x10u })
        QCOMPARE(MatrixDbStaticRuleAddSrc(1, node), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x30), 0);
    QCOMPARE(MatrixDbStaticRuleAddSrc(2, 0x40), 0); // no destinations: the matrix never hears of it
    QCOMPARE(MatrixDbStaticRuleAddSrc(3, 0xA001), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(3, 0xB002), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(3, 0xB001), 0);

    QSignalSpy applied(m_sim.data(), &QMatrixSim::applied);
    QCOMPARE(MatrixDbDownloadStaticRule(m_serial), 0);
    QTRY_VERIFY(applied.contains({ QStringLiteral("channelList") }));
    QCOMPARE(m_sim->channelList(),
             QByteArray("00000010,00000020,EEEEEEEE,00000030,0,0000A001,EEEEEEEE,0000B001,0000B002,0,0,0,"));

    // The matrix reports after applying; the cleared rule flag lets the registry take the new list.
    const QList<Rule> project { { { 0x10, 0x20 }, { 0x30 } }, { { 0xA001 }, { 0xB001, 0xB002 } } };
    QTRY_COMPARE(registryRules(m_serial), project);
    QVERIFY(MatrixManagergetRuleGetFlag(m_serial));
    // Its next report changes nothing.
    m_sim->reportNow();
    QTRY_COMPARE(m_sim->reportsSent(), 3);
    QCOMPARE(registryRules(m_serial), project);
}

void TestTransferEndToEnd::registryRulesGoBackUnchanged()
{
    QSignalSpy applied(m_sim.data(), &QMatrixSim::applied);
    MatrixManagerDownloadMatrixRule(m_serial);
    QTRY_VERIFY(applied.contains({ QStringLiteral("channelList") }));
    QCOMPARE(m_sim->channelList(), QByteArray("0000AAAA,EEEEEEEE,0000BBBB,0,0,0,"));
    QTRY_VERIFY(MatrixManagergetRuleGetFlag(m_serial));
    QCOMPARE(registryRules(m_serial), QList<Rule>({ { { 0xAAAA }, { 0xBBBB } } }));
}

void TestTransferEndToEnd::superNodesReachTheMatrix()
{
    QCOMPARE(registryProgramming(m_serial).value(kSuper8).value(1), QList<unsigned int> { 0x99 });
    // Super node 6: key 0 with two common nodes, key 2 through a set; super node 7: key 0.
    QCOMPARE(MatrixDbSuperDevAdd(kSuper6, QStringLiteral("desk 6"), SUPER_DEVICE_TYPE_WIRED), 0);
    addKey(kSuper6, 0, { 0x10, 0x20 });
    QCOMPARE(MatrixDbSetAdd(9, QStringLiteral("set 9")), 0);
    QCOMPARE(MatrixDbSetContentAdd(9, 0x30, SET_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(kSuper6, 2, QStringLiteral("key 3")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 2, 9, KEY_CONTENT_TYPE_SET), 0);
    QCOMPARE(MatrixDbSuperDevAdd(kSuper7, QStringLiteral("desk 7"), SUPER_DEVICE_TYPE_WIRELESS), 0);
    addKey(kSuper7, 0, { 0x40 });

    simframe::Programming project;
    project[kSuper6][0] = { 0x10, 0x20 };
    project[kSuper6][2] = { 0x30 };
    project[kSuper7][0] = { 0x40 };

    QSignalSpy applied(m_sim.data(), &QMatrixSim::applied);
    {
        const MessageCapture checkLog;
        QCOMPARE(MatrixDbDownloadSuperNode(m_serial), 0);
    }
    QTRY_COMPARE(applied.count(), 3);
    QCOMPARE(applied.at(0).at(0).toString(), QStringLiteral("clearAll"));
    QCOMPARE(m_sim->programming(), project);
    QCOMPARE(MatrixManagergetSuperNum(m_serial), 0);
    QVERIFY(!MatrixManagergetSuperGetFlag(m_serial));

    // The next report brings the queries again, and the answers refill the registry.
    heardAndQueried();
    QCOMPARE(registryProgramming(m_serial), project);

    // The export lists what the matrix reported.
    QTemporaryDir dir;
    const QString path = QExportCfg().writeFile(dir.path(), m_serial, QDateTime(QDate(2024, 5, 1), QTime(13, 45, 7)));
    QCOMPARE(QFileInfo(path).fileName(), m_serial + QStringLiteral("_Config_2024-05-01 13-45-07"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray expected;
    for (quint32 super = 0xFFFFFE01; super <= 0xFFFFFE20; ++super) {
        expected += "SuperNode:" + QByteArray::number(super, 16).toUpper() + '\n';
        if (super == kSuper6) {
            expected += "    Key:00000000\n        Node:00000010\n        Node:00000020\n"
                        "    Key:00000002\n        Node:00000030\n";
        } else if (super == kSuper7) {
            expected += "    Key:00000000\n        Node:00000040\n";
        }
    }
    QCOMPARE(file.readAll(), expected);

    // Sent back from the registry, the programming arrives unchanged.
    applied.clear();
    MatrixManagerDownloadMatrixSuperNode(m_serial);
    QTRY_COMPARE(applied.count(), 32);
    QCOMPARE(m_sim->programming(), project);
    QCOMPARE(MatrixManagergetSuperNum(m_serial), 0);
}

void TestTransferEndToEnd::baseSettingsReachTheMatrix()
{
    MATRIX_BASE_CFG chosen;
    QCOMPARE(MatrixManagerGetBaseCfg(m_serial, &chosen), 0);
    QCOMPARE(chosen.ipAddress, inet_addr(qPrintable(m_address)));
    // A new address too: the text goes to the old one, and the matrix moves.
    const QString moved = QStringLiteral("127.0.0.%1").arg(200 + m_run);
    chosen.ipAddress = inet_addr(qPrintable(moved));
    chosen.netmask = inet_addr("255.255.0.0");
    chosen.gateway = inet_addr("127.0.0.254");
    chosen.managerIp = inet_addr("127.0.0.1");
    chosen.backupMsIp = inet_addr("127.0.0.9");
    chosen.jbDepth = 80;
    QCOMPARE(MatrixManagerSetBaseCfg(m_serial, &chosen), 0);
    QCOMPARE(MatrixManagerGetSrcIP(m_serial), QHostAddress(m_address).toIPv4Address());

    QSignalSpy applied(m_sim.data(), &QMatrixSim::applied);
    MatrixManagerDownloadBaseInfo(m_serial);
    QVERIFY(!MatrixManagergetBaseInfoGetFlag(m_serial));
    QTRY_VERIFY(applied.contains({ QStringLiteral("baseSettings") }));
    QCOMPARE(m_sim->address(), QHostAddress(moved));
    QCOMPARE(m_sim->settings().netmask, 0xFFFF0000u);
    QCOMPARE(m_sim->settings().gateway, 0x7F0000FEu);
    QCOMPARE(m_sim->settings().managerIp, 0x7F000001u);
    QCOMPARE(m_sim->settings().backupMsIp, 0x7F000009u);
    QCOMPARE(m_sim->settings().jbDepth, 80);

    // The matrix's report from its new address refreshes the registry.
    QTRY_VERIFY(MatrixManagergetBaseInfoGetFlag(m_serial));
    QCOMPARE(MatrixManagerGetSrcIP(m_serial), QHostAddress(moved).toIPv4Address());
    MATRIX_BASE_CFG reported;
    QCOMPARE(MatrixManagerGetBaseCfg(m_serial, &reported), 0);
    QCOMPARE(reported.ipAddress, chosen.ipAddress);
    QCOMPARE(reported.netmask, chosen.netmask);
    QCOMPARE(reported.gateway, chosen.gateway);
    QCOMPARE(reported.managerIp, chosen.managerIp);
    QCOMPARE(reported.backupMsIp, chosen.backupMsIp);
    QCOMPARE(reported.jbDepth, chosen.jbDepth);
    // The rules and super nodes were not part of this download.
    QCOMPARE(registryRules(m_serial), QList<Rule>({ { { 0xAAAA }, { 0xBBBB } } }));
    QCOMPARE(MatrixManagergetSuperNum(m_serial), 32);
}

QTEST_GUILESS_MAIN(TestTransferEndToEnd)
#include "tst_transfer_e2e.moc"
