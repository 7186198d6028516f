// The sizes the meters show against what a simulated matrix receives: a part
// at its binding limit goes out, the matrix takes exactly as many bytes as
// computed and states it back, and the page's comparison agrees; one member
// more, directly or through a set, is refused with nothing sent and nothing
// cleared. Runs inside a private network namespace: the library on
// 127.0.0.1, each test's matrix on an address of its own from 127.0.0.2 up.

#include "message_capture.h"
#include "project_fixture.h"

#include "halvex.h"
#include "link/wxap.h"
#include "qmatrixsim.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr unsigned int kSuper6 = 0xFFFFFE06;
constexpr unsigned int kSuper7 = 0xFFFFFE07;

QList<unsigned int> run(unsigned int first, int count)
{
    QList<unsigned int> nodes;
    for (int i = 0; i < count; ++i)
        nodes << first + unsigned(i);
    return nodes;
}

void addKey(unsigned int super, unsigned int key, const QList<unsigned int> &commonNodes)
{
    QCOMPARE(MatrixDbSuperDevKeyAdd(super, key, QStringLiteral("key")), 0);
    for (unsigned int node : commonNodes)
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(super, key, node, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
}

MATRIX_DIFF_SUMMARY summaryOf(const QString &serial)
{
    MATRIX_DIFF_SUMMARY summary = {};
    MatrixManagerDiffLoadProject();
    MatrixManagerDiffGetSummary(serial, &summary);
    return summary;
}

} // namespace

class TestCapacityEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rulesAtTheReportsLimit_data();
    void rulesAtTheReportsLimit();
    void superNodeOfOneFrame_data();
    void superNodeOfOneFrame();

private:
    void heard();
    // The sizes of what the matrix applied, from its log.
    void watchSizes();

    QScopedPointer<ProjectFixture> m_project;
    QScopedPointer<QMatrixSim> m_sim;
    QString m_serial;
    int m_run = 0;
    QList<QJsonObject> m_applied;
};

void TestCapacityEndToEnd::initTestCase()
{
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });
    MatrixManagerInitial();
}

void TestCapacityEndToEnd::init()
{
    m_project.reset(new ProjectFixture);
    QVERIFY(m_project->open());
    MatrixManagerclearMatrix();
    m_applied.clear();
    m_serial = QStringLiteral("CAP-%1").arg(++m_run);
    m_sim.reset(new QMatrixSim(m_serial, QHostAddress(QStringLiteral("127.0.0.%1").arg(1 + m_run))));
    m_sim->setReportInterval(0);
    QVERIFY(m_sim->setChannelList("0000AAAA,EEEEEEEE,0000BBBB,0,0,"));
    simframe::Programming stale;
    stale[kSuper7][1] = { 0x99 };
    m_sim->setProgramming(stale);
    connect(m_sim.data(), &QMatrixSim::logEvent, this, [this](const QJsonObject &event) {
        if (event.value(QStringLiteral("event")) == QLatin1String("applied"))
            m_applied << event;
    });
    QVERIFY2(m_sim->start(), qPrintable(m_sim->errorString() + QStringLiteral(" (run inside netns-run)")));
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("M"), m_serial, 0x7F000001u + unsigned(m_run)), 0);
    heard();
}

void TestCapacityEndToEnd::cleanup()
{
    m_sim.reset();
    MatrixManagerclearMatrix();
    m_project.reset();
}

void TestCapacityEndToEnd::heard()
{
    const int answered = m_sim->queriesAnswered();
    m_sim->reportNow();
    QTRY_VERIFY(MatrixManagergetBaseInfoGetFlag(m_serial));
    QTRY_COMPARE(m_sim->queriesAnswered(), answered + 32);
    QTRY_VERIFY(MatrixManagergetSuperNum(m_serial) > 0);
}

void TestCapacityEndToEnd::rulesAtTheReportsLimit_data()
{
    QTest::addColumn<bool>("throughAnotherRule");
    QTest::newRow("one rule") << false;
    QTest::newRow("the member past the limit in a second rule") << true;
}

void TestCapacityEndToEnd::rulesAtTheReportsLimit()
{
    QFETCH(bool, throughAnotherRule);
    // The limit the matrix's report sets, from what it last reported.
    MATRIX_RULE_CAPACITY capacity = {};
    QCOMPARE(MatrixDbCapacityRules(m_serial, &capacity), 0);
    QCOMPARE(capacity.reportHeard, 1);
    QCOMPARE(capacity.limitedByReport, 1);
    // Each rule takes 9 characters per member and 11 more: k rules of M
    // members in all fill the room exactly when 9 M + 11 k is the room, which
    // one k from 1 to 9 always allows (11 k runs through every remainder by 9).
    const int room = capacity.limit - capacity.textSize; // what an empty list leaves
    int k = (5 * room) % 9;
    if (k == 0)
        k = 9;
    const int members = (room - 11 * k) / 9;
    unsigned int node = 0x100;
    for (int rule = 1; rule <= k; ++rule) {
        QCOMPARE(MatrixDbStaticRuleListAdd(unsigned(rule)), 0);
        QCOMPARE(MatrixDbStaticRuleAddSrc(unsigned(rule), node++), 0);
        const int destinations = rule < k ? 1 : members - 2 * (k - 1) - 1;
        for (int i = 0; i < destinations; ++i)
            QCOMPARE(MatrixDbStaticRuleAddDst(unsigned(rule), node++), 0);
    }
    QCOMPARE(MatrixDbCapacityRules(m_serial, &capacity), 0);
    QCOMPARE(capacity.textSize, capacity.limit);
    QCOMPARE(capacity.fits, 1);

    QCOMPARE(MatrixDbDownloadStaticRule(m_serial), 0);
    QTRY_VERIFY(!m_applied.isEmpty());
    QCOMPARE(m_applied.last().value(QStringLiteral("what")).toString(), QStringLiteral("channelList"));
    QCOMPARE(m_applied.last().value(QStringLiteral("size")).toInt(), capacity.textSize);
    // The matrix states the whole list back, and the project agrees with it.
    QTRY_VERIFY(MatrixManagergetRuleGetFlag(m_serial));
    QCOMPARE(m_sim->reportText().size(), capacity.reportSize);
    QVERIFY(summaryOf(m_serial).rulesAgree);

    // One member more: refused, nothing sent, the registry keeps the list.
    if (throughAnotherRule) {
        QCOMPARE(MatrixDbStaticRuleListAdd(20), 0);
        QCOMPARE(MatrixDbStaticRuleAddSrc(20, 0x20), 0);
        QCOMPARE(MatrixDbStaticRuleAddDst(20, 0x30), 0);
    } else {
        QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x11), 0); // a node no rule holds yet
    }
    MATRIX_RULE_CAPACITY over = {};
    QCOMPARE(MatrixDbCapacityRules(m_serial, &over), 0);
    QCOMPARE(over.fits, 0);
    QCOMPARE(over.textSize, capacity.textSize + (throughAnotherRule ? 29 : 9));
    const QByteArray held = m_sim->channelList();
    const int rules = MatrixManagergetRuleNum(m_serial);
    m_applied.clear();
    QCOMPARE(MatrixDbDownloadStaticRule(m_serial), -2);
    QCOMPARE(MatrixDbDownloadRefusal(), MatrixDbCapacityRuleText(&over));
    QVERIFY(MatrixDbDownloadRefusal().startsWith(QStringLiteral("静态规则 ")));
    m_sim->reportNow();
    QTest::qWait(200);
    QVERIFY(m_applied.isEmpty());
    QCOMPARE(m_sim->channelList(), held);
    QCOMPARE(MatrixManagergetRuleNum(m_serial), rules);
    QVERIFY(MatrixManagergetRuleGetFlag(m_serial));
}

void TestCapacityEndToEnd::superNodeOfOneFrame_data()
{
    QTest::addColumn<bool>("throughSet");
    QTest::newRow("one member more in the key") << false;
    QTest::newRow("one member more through a set") << true;
}

void TestCapacityEndToEnd::superNodeOfOneFrame()
{
    QFETCH(bool, throughSet);
    // 6 + 5 x (5 + 252) + (5 + 4 x 41) = 1460 bytes; super node 6's key 5
    // holds its last 40 members through set 3.
    QCOMPARE(MatrixDbSuperDevAdd(kSuper6, QStringLiteral("desk"), SUPER_DEVICE_TYPE_WIRED), 0);
    for (unsigned int key = 0; key < 5; ++key)
        addKey(kSuper6, key, run(0x1000 * (key + 1), 63));
    QCOMPARE(MatrixDbSetAdd(3, QStringLiteral("set")), 0);
    for (unsigned int node : run(0x9001, 40))
        QCOMPARE(MatrixDbSetContentAdd(3, node, SET_TYPE_COMM_DEVICE), 0);
    addKey(kSuper6, 5, { 0x9000 });
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 5, 3, KEY_CONTENT_TYPE_SET), 0);
    QCOMPARE(MatrixDbSuperDevAdd(kSuper7, QStringLiteral("desk"), SUPER_DEVICE_TYPE_WIRED), 0);
    addKey(kSuper7, 0, { 0x10 });

    MATRIX_SUPER_CAPACITY capacity = {};
    QCOMPARE(MatrixDbCapacitySuper(kSuper6, &capacity), 0);
    QCOMPARE(capacity.size, 1460);
    QCOMPARE(capacity.fits, 1);
    {
        const MessageCapture quiet;
        QCOMPARE(MatrixDbDownloadSuperNode(m_serial), 0);
    }
    QTRY_COMPARE(m_applied.size(), 3);
    QCOMPARE(m_applied.at(0).value(QStringLiteral("what")).toString(), QStringLiteral("clearAll"));
    QCOMPARE(m_applied.at(1).value(QStringLiteral("size")).toInt(), 1460);
    QCOMPARE(m_applied.at(2).value(QStringLiteral("size")).toInt(), 6 + 5 + 4);
    // The matrix answers the next queries with what it took, and the project agrees.
    heard();
    QTRY_VERIFY(summaryOf(m_serial).supersAgree);

    // The set that reaches one node more makes the record 1464 bytes: what a
    // set edit would add is known before it is made, and the download refuses.
    MATRIX_SET_CAPACITY users[2] = {};
    if (throughSet) {
        QCOMPARE(MatrixDbCapacitySetWith(3, { 0x9100 }, {}, users, 2), 1);
        QCOMPARE(users[0].capacity.size, 1464);
        QCOMPARE(MatrixDbSetContentAdd(3, 0x9100, SET_TYPE_COMM_DEVICE), 0);
    } else {
        QCOMPARE(MatrixDbCapacitySuperWith(kSuper6, 5, { 0x9100 }, {}, &capacity), 0);
        QCOMPARE(capacity.size, 1464);
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 5, 0x9100, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    }
    const simframe::Programming held = m_sim->programming();
    const int supers = MatrixManagergetSuperNum(m_serial);
    m_applied.clear();
    QCOMPARE(MatrixDbDownloadSuperNode(m_serial), -2);
    QCOMPARE(MatrixDbDownloadRefusal(),
             QStringLiteral("超级节点 6 的配置 1,464 字节，超过一帧的 1,460 字节；最大的键 1 有 63 个成员"));
    QTest::qWait(200);
    // Not even the clear-all frame: the matrix keeps all it had, and so does the registry.
    QVERIFY(m_applied.isEmpty());
    QCOMPARE(m_sim->programming(), held);
    QCOMPARE(MatrixManagergetSuperNum(m_serial), supers);
    QVERIFY(MatrixManagergetSuperGetFlag(m_serial));
}

QTEST_GUILESS_MAIN(TestCapacityEndToEnd)
#include "tst_capacity_e2e.moc"
