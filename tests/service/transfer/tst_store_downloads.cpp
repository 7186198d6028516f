// The downloads built from the project store, watched on the wire inside a
// private network namespace: the library on 127.0.0.1, the matrix on 127.0.0.3.

#include "message_capture.h"
#include "project_fixture.h"
#include "wire_peer.h"

#include "halvex.h"
#include "halvex_platform.h"
#include "link/wxap.h"
#include "registry/intake.h"

#include "store/stores.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Fills the open project through MatrixDb calls, enters a matrix in the registry as if it had
// reported, starts a download, and compares what two listening peers received and what the
// registry holds afterwards. The peers are bound once for the whole run, so they are cleared
// before each test and between downloads within one. A marker text sent behind the download ends
// each reading, which makes "nothing was sent" provable without waiting. The project and the
// matrix's address have to be in place before a download starts.
const QString kSerial = QStringLiteral("AB12");
// The same address stands as the number 0x7F000003 in beforeMarker; the two must change together.
const char *const kMatrixAddress = "127.0.0.3";
constexpr unsigned int kSuper6 = 0xFFFFFE06;
constexpr unsigned int kSuper7 = 0xFFFFFE07;

QStringList words(const QString &text, QChar separator)
{
    QStringList pieces = text.split(separator);
    // The spaces around ">" leave empty pieces, which toUInt would turn into node 0.
    pieces.removeAll(QString());
    return pieces;
}

// "1: 10 20 > 30; 2: 40 >" adds rule 1 with sources 0x10, 0x20 and destination
// 0x30, and rule 2 with source 0x40 alone.
void addRules(const QString &rules)
{
    for (const QString &definition : words(rules, QLatin1Char(';'))) {
        const QStringList parts = definition.split(QLatin1Char(':'));
        // Rule numbers are decimal, while the nodes behind them are hexadecimal.
        const unsigned int rule = parts.at(0).trimmed().toUInt();
        QCOMPARE(MatrixDbStaticRuleListAdd(rule), 0);
        // Either side may be empty: "2: 40 >" has no destinations and "2: > 5" no sources.
        const QStringList sides = parts.value(1).split(QLatin1Char('>'));
        for (const QString &node : words(sides.value(0), QLatin1Char(' ')))
            QCOMPARE(MatrixDbStaticRuleAddSrc(rule, node.toUInt(nullptr, 16)), 0);
        for (const QString &node : words(sides.value(1), QLatin1Char(' ')))
            QCOMPARE(MatrixDbStaticRuleAddDst(rule, node.toUInt(nullptr, 16)), 0);
    }
}

// Written in hexadecimal because addRules reads it back that way: nodeRun(0x100, 3) is "100 101
// 102".
QString nodeRun(unsigned int first, int count)
{
    QStringList nodes;
    for (int i = 0; i < count; ++i)
        nodes << QString::number(first + unsigned(i), 16);
    return nodes.join(QLatin1Char(' '));
}

// Names count keys from 1, as the refusal texts do: key 0 is "key 1". A QCOMPARE that fails in a
// helper marks the test as failed but returns from the helper alone, so the calling test runs on.
void addKey(unsigned int super, unsigned int key, const QList<unsigned int> &commonNodes)
{
    QCOMPARE(MatrixDbSuperDevKeyAdd(super, key, QStringLiteral("key %1").arg(key + 1)), 0);
    for (unsigned int node : commonNodes)
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(super, key, node, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
}

void addSuper(unsigned int super)
{
    QCOMPARE(MatrixDbSuperDevAdd(super, QStringLiteral("desk"), SUPER_DEVICE_TYPE_WIRED), 0);
}

// The channel list form of nodeRun: "%08X," per node.
QByteArray nodeText(unsigned int first, int count)
{
    QByteArray text;
    // Nine characters for a node, eight digits and the comma, which is the 9 in the length sums of
    // the rows below.
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(first + unsigned(i), 16).toUpper().rightJustified(8, '0') + ',';
    return text;
}

QList<unsigned int> run(unsigned int first, int count)
{
    QList<unsigned int> nodes;
    for (int i = 0; i < count; ++i)
        nodes << first + unsigned(i);
    return nodes;
}

} // namespace

// The static rule tests compare text frames, which reach both the matrix's address and the group;
// the super node tests compare binary frames, which go to the matrix alone. In either case a
// download that goes out makes the registry forget the part it replaced, and a refused one leaves
// it as reported.
class TestStoreDownloads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void staticRules_data();
    void staticRules();
    void staticRulesTooLong_data();
    void staticRulesTooLong();
    void superNodesFrameOrder();
    void answersToEarlierQueriesAreNotTakenIn();
    void superNodesWithoutKeysOrMembers();
    void superNodesEmptyStore();
    void superNodeSetSharedByKeys();
    void superNodeKeyOverSixtyThreeMembers();
    void superNodeRecordTooLong();
    void downloadsFollowEveryChange();

private:
    void registerMatrix(const QString &serial = kSerial);
    QList<WireFrame> beforeMarker(WirePeer &peer);

    QScopedPointer<ProjectFixture> m_project;
    WirePeer m_matrix;
    WirePeer m_group;
};

void TestStoreDownloads::initTestCase()
{
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });
    MatrixManagerInitial();
    // Without this address no test could hear a download, and a failure in initTestCase keeps Qt
    // Test from running any of them.
    QVERIFY2(m_matrix.listenUnicast(QLatin1String(kMatrixAddress)), "cannot bind 127.0.0.3: run inside netns-run");
    QVERIFY(m_group.listenGroup());
}

void TestStoreDownloads::init()
{
    m_project.reset(new ProjectFixture);
    QVERIFY(m_project->open());
    MatrixManagerclearMatrix();
    // Frames left from the test or row before would be counted as this one's.
    m_matrix.clear();
    m_group.clear();
}

void TestStoreDownloads::cleanup()
{
    MatrixManagerclearMatrix();
    m_project.reset();
}

// Brings the registry to the state after a complete report: an address, the three parts flagged as
// received, one rule with one source, and one super node. That gives the tests something to see
// dropped or kept. The reported content differs from what the tests put in the project.
void TestStoreDownloads::registerMatrix(const QString &serial)
{
    QCOMPARE(MatrixManageraddMatrix(serial), 0);
    MATRIX_BASE_CFG cfg = {};
    // The downloads go to this address. inet_addr gives it in network byte order.
    cfg.ipAddress = inet_addr(kMatrixAddress);
    QCOMPARE(MatrixManagerReportBaseCfg(serial, &cfg), 0);
    MatrixManagersetBaseInfoGetFlag(serial);
    MatrixManagersetRuleGetFlag(serial);
    MatrixManagersetSuperGetFlag(serial);
    // What the matrix reported before the download.
    QCOMPARE(MatrixManageraddRule(serial, 1), 0);
    QCOMPARE(MatrixManageraddSrcNode(serial, 1, 0x99), 0);
    QCOMPARE(MatrixManageraddSuper(serial, int(kSuper7)), 0);
}

// Returns what the peer received ahead of the marker, so an empty list means the download sent
// nothing.
QList<WireFrame> TestStoreDownloads::beforeMarker(WirePeer &peer)
{
    // The marker goes out as text and so reaches the matrix and the group together. When one peer
    // has been read, the other may already hold the marker as its last frame, and no second one is
    // sent.
    if (peer.count() == 0 || peer.frames().last().payload != WirePeer::markerPayload())
        WxapSendText(0x7F000003u, WirePeer::markerPayload().constData());
    return peer.framesBeforeMarkerOrFail();
}

void TestStoreDownloads::staticRules_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QByteArray>("text");

    // A rule is its sources, EEEEEEEE, its destinations and "0,", so it takes 9 characters for
    // each member and 11 more; "0,0," closes the list. The fixed 28 characters are "Serial:",
    // "MtxChannelList:", the two line ends and that closing; the serial adds its own length.
    QTest::newRow("rule without destinations left out")
        << kSerial << "1: 10 20 > 30; 2: 40 >"
        << QByteArray("Serial:AB12\nMtxChannelList:00000010,00000020,EEEEEEEE,00000030,0,0,0,\n");
    QTest::newRow("no rules") << kSerial << "" << QByteArray("Serial:AB12\nMtxChannelList:0,0,\n");
    // Rules come in ascending number and the nodes of each side in ascending order, so rule 1 goes
    // ahead of rule 3 and "30 10" becomes 10, 30. Rule 2 has no source and is left out just like a
    // rule without destinations.
    QTest::newRow("store order, not insertion order")
        << kSerial << "3: 30 10 > ABC; 1: A001 > B001 FFFFFFFF; 2: > 5"
        << QByteArray("Serial:AB12\nMtxChannelList:0000A001,EEEEEEEE,0000B001,FFFFFFFF,0,"
                      "00000010,00000030,EEEEEEEE,00000ABC,0,0,0,\n");
    // 28 + 5 + 11 + 9 x 144 = 1340 characters: the most the matrix can state
    // back in its report beside the other lines it last reported (address
    // 127.0.0.3, the rest 0), 119 characters more than the download's own.
    QTest::newRow("at the report's limit") << QStringLiteral("ABCDE") << "1: 1 > " + nodeRun(0x100, 143)
                                           << QByteArray("Serial:ABCDE\nMtxChannelList:00000001,EEEEEEEE,")
            + nodeText(0x100, 143) + QByteArray("0,0,0,\n");
}

void TestStoreDownloads::staticRules()
{
    QFETCH(QString, serial);
    QFETCH(QString, rules);
    QFETCH(QByteArray, text);
    addRules(rules);
    registerMatrix(serial);

    QCOMPARE(MatrixDbDownloadStaticRule(serial), 0);

    // The text travels with its terminating zero byte, so 1,459 characters fill a frame of 1,460
    // bytes.
    const QByteArray payload = text + QByteArray(1, '\0');
    for (WirePeer *peer : { &m_matrix, &m_group }) {
        const QList<WireFrame> frames = beforeMarker(*peer);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.at(0).command, 0xA0);
        QCOMPARE(frames.at(0).payload, payload);
    }
    // The matrix now holds other rules than it reported, so the registry drops them and waits for
    // a new report.
    QCOMPARE(MatrixManagergetRuleNum(serial), 0);
    QVERIFY(!MatrixManagergetRuleGetFlag(serial));
    // The other parts stay as the matrix reported them.
    QVERIFY(MatrixManagergetBaseInfoGetFlag(serial));
    QVERIFY(MatrixManagergetSuperGetFlag(serial));
    QCOMPARE(MatrixManagergetSuperNum(serial), 1);
}

void TestStoreDownloads::staticRulesTooLong_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("refusal");

    // 28 + 5 + 11 + 9 x 145 = 1,349 characters would fit a frame as a download. The matrix's
    // report needs 119 more, and 1,468 is past 1,459, so it is the report that refuses it.
    QTest::newRow("one member past the report's limit")
        << QStringLiteral("ABCDE") << 145
        << QStringLiteral("静态规则 1,349 字符，矩阵上报时为 1,468 字符，超过一帧的 1,459 字符（规则最多 1,340 "
                          "字符）；最大的规则 1 有 145 个成员");
    // 28 + 8 + 11 + 9 x 157: one character past what a frame carries.
    QTest::newRow("one character past the frame")
        << QStringLiteral("ABCDEFGH") << 157
        << QStringLiteral("静态规则 1,460 字符，超过一帧的 1,459 字符；最大的规则 1 有 157 个成员");
}

void TestStoreDownloads::staticRulesTooLong()
{
    QFETCH(QString, serial);
    QFETCH(int, members);
    QFETCH(QString, refusal);
    // The count includes the source: 145 members are node 1 and 144 destinations.
    addRules("1: 1 > " + nodeRun(0x100, members - 1));
    registerMatrix(serial);

    // Has to exist before the download to catch what it logs.
    MessageCapture log;
    // -2 is the result of a download refused for its size; MatrixDbDownloadRefusal then gives the
    // reason as text.
    QCOMPARE(MatrixDbDownloadStaticRule(serial), -2);
    QCOMPARE(beforeMarker(m_matrix).size(), 0);
    QCOMPARE(beforeMarker(m_group).size(), 0);
    QCOMPARE(MatrixDbDownloadRefusal(), refusal);
    QVERIFY(log.contains(QStringLiteral("static rule download for %1: %2; nothing sent").arg(serial, refusal)));
    // The rule and the source that registerMatrix entered are still there: a refusal costs nothing
    // of what is known about the matrix.
    QCOMPARE(MatrixManagergetRuleNum(serial), 1);
    QCOMPARE(MatrixManagerGetSrcNodeNum(serial, 1), 1);
    QVERIFY(MatrixManagergetRuleGetFlag(serial));
}

// The clear-all frame comes first, then one frame for each super node in ascending order. If the
// clear-all came later, it would wipe records already sent.
void TestStoreDownloads::superNodesFrameOrder()
{
    // Key 2 reaches common node 0x30 through set 9.
    addSuper(kSuper6);
    addKey(kSuper6, 0, { 0x10, 0x20 });
    QCOMPARE(MatrixDbSetAdd(9, QStringLiteral("set")), 0);
    QCOMPARE(MatrixDbSetContentAdd(9, 0x30, SET_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(kSuper6, 2, QStringLiteral("key 3")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 2, 9, KEY_CONTENT_TYPE_SET), 0);
    // A super node member and a key number no key block may carry.
    addSuper(0xFFFFFE09);
    QCOMPARE(MatrixDbSuperDevKeyAdd(0xFFFFFE09, 31, QStringLiteral("key 32")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(0xFFFFFE09, 31, kSuper6, KEY_CONTENT_TYPE_SUPER_DEVICE), 0);
    // Key 32 shows up neither in the second record nor in the log, yet the download succeeds with
    // key 31, the highest number that goes out here.
    addKey(0xFFFFFE09, 32, { 0x40 });
    registerMatrix();

    MessageCapture log;
    QCOMPARE(MatrixDbDownloadSuperNode(kSerial), 0);

    const QList<WireFrame> frames = beforeMarker(m_matrix);
    QCOMPARE(frames.size(), 3);
    for (const WireFrame &frame : frames)
        QCOMPARE(frame.command, 0x51);
    QCOMPARE(frames.at(0).payload.toHex(), QByteArray("0000"));
    // Identifiers stand lowest byte first, so 0xFFFFFE06 reads 06feffff. The byte ahead of the
    // nodes is their length, four for each: 08 for two nodes, 04 for one.
    QCOMPARE(frames.at(1).payload.toHex(),
             QByteArray("010406feffff"
                        "0201000308"
                        "10000000"
                        "20000000"
                        "0201020304"
                        "30000000"));
    // 6 bytes for the super node, 5 + 8 for key 0 and 5 + 4 for key 2.
    QCOMPARE(frames.at(1).payload.size(), 28);
    // A super node member goes out as its identifier, in the same four bytes as a common node.
    QCOMPARE(frames.at(2).payload.toHex(),
             QByteArray("010409feffff"
                        "02011f0304"
                        "06feffff"));
    // Unlike the channel list, super node programming is not sent to the group.
    QCOMPARE(beforeMarker(m_group).size(), 0);
    QCOMPARE(MatrixManagergetSuperNum(kSerial), 0);
    QVERIFY(!MatrixManagergetSuperGetFlag(kSerial));
    QVERIFY(MatrixManagergetRuleGetFlag(kSerial));
    QCOMPARE(MatrixManagergetRuleNum(kSerial), 1);

    // The whole log is compared, so its order and wording are fixed too. Its numbers are decimal:
    // 4294966790 is 0xFFFFFE06, and node 48 is the 0x30 that key 2 reaches through set 9.
    QCOMPARE(log.messages(),
             QStringList({ QStringLiteral("\n check send ..."), QStringLiteral("Super ID 4294966790"),
                           QStringLiteral("Key ID 0"), QStringLiteral("Node num 2"), QStringLiteral("Node id"),
                           QStringLiteral("    16"), QStringLiteral("    32"), QStringLiteral("Key ID 2"),
                           QStringLiteral("Node num 1"), QStringLiteral("Node id"), QStringLiteral("    48"),
                           QStringLiteral("\n check send ..."), QStringLiteral("Super ID 4294966793"),
                           QStringLiteral("Key ID 31"), QStringLiteral("Node num 1"), QStringLiteral("Node id"),
                           QStringLiteral("    4294966790") }));
}

void TestStoreDownloads::superNodesWithoutKeysOrMembers()
{
    addSuper(kSuper6); // no keys: nothing sent
    addSuper(kSuper7); // keys without members: cleared on the matrix
    addKey(kSuper7, 0, {});
    addKey(kSuper7, 5, {});
    QCOMPARE(MatrixDbSetAdd(4, QStringLiteral("empty set")), 0);
    // A key whose one member is an empty set expands to nothing and is treated like a key without
    // members.
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper7, 5, 4, KEY_CONTENT_TYPE_SET), 0);
    registerMatrix();

    QCOMPARE(MatrixDbDownloadSuperNode(kSerial), 0);
    const QList<WireFrame> frames = beforeMarker(m_matrix);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0).payload.toHex(), QByteArray("0000"));
    // The record ends after the super node's identifier: keys that reach no node get no block.
    QCOMPARE(frames.at(1).payload.toHex(), QByteArray("010407feffff"));
    QVERIFY(!MatrixManagergetSuperGetFlag(kSerial));
}

void TestStoreDownloads::superNodesEmptyStore()
{
    registerMatrix();
    QCOMPARE(MatrixDbDownloadSuperNode(kSerial), 0);
    const QList<WireFrame> frames = beforeMarker(m_matrix);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0).payload.toHex(), QByteArray("0000"));
    QCOMPARE(MatrixManagergetSuperNum(kSerial), 0);
    // With no record sent the flag stays set although the count drops to 0. A download that sends
    // records resets it, as superNodesFrameOrder shows.
    QVERIFY(MatrixManagergetSuperGetFlag(kSerial));
}

void TestStoreDownloads::superNodeSetSharedByKeys()
{
    // Set 9 holds set 8 (0x50) and 0x30; both keys name it. Members come in
    // identifier order, so the set stands first on both keys.
    QCOMPARE(MatrixDbSetAdd(8, QStringLiteral("inner")), 0);
    QCOMPARE(MatrixDbSetContentAdd(8, 0x50, SET_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSetAdd(9, QStringLiteral("outer")), 0);
    QCOMPARE(MatrixDbSetContentAdd(9, 0x30, SET_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSetContentAdd(9, 8, SET_TYPE_SET), 0);
    addSuper(kSuper6);
    addKey(kSuper6, 0, { 0x10 });
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 0, 9, KEY_CONTENT_TYPE_SET), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(kSuper6, 1, QStringLiteral("key 2")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 1, 9, KEY_CONTENT_TYPE_SET), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 1, 0x60, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    registerMatrix();

    // Repeats are dropped within a key, not across keys: 50 and 30 appear under both, so what the
    // expansion for key 0 has visited must not carry over to key 1.
    QCOMPARE(MatrixDbDownloadSuperNode(kSerial), 0);
    const QList<WireFrame> frames = beforeMarker(m_matrix);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(1).payload.toHex(),
             QByteArray("010406feffff"
                        "020100030c"
                        "50000000"
                        "30000000"
                        "10000000"
                        "020101030c"
                        "50000000"
                        "30000000"
                        "60000000"));
}

void TestStoreDownloads::superNodeKeyOverSixtyThreeMembers()
{
    // Key 1 of super node 6 reaches 64 nodes through two sets; super node 7's 63 fit.
    addSuper(kSuper6);
    QCOMPARE(MatrixDbSetAdd(1, QStringLiteral("a")), 0);
    QCOMPARE(MatrixDbSetAdd(2, QStringLiteral("b")), 0);
    for (unsigned int node : run(0x100, 40))
        QCOMPARE(MatrixDbSetContentAdd(1, node, SET_TYPE_COMM_DEVICE), 0);
    for (unsigned int node : run(0x120, 32)) // 0x120 to 0x127 are in set 1 as well: 64 in all
        QCOMPARE(MatrixDbSetContentAdd(2, node, SET_TYPE_COMM_DEVICE), 0);
    addKey(kSuper6, 0, { 0x10 });
    QCOMPARE(MatrixDbSuperDevKeyAdd(kSuper6, 1, QStringLiteral("key 2")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 1, 1, KEY_CONTENT_TYPE_SET), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 1, 2, KEY_CONTENT_TYPE_SET), 0);
    addSuper(kSuper7);
    // 63 is the most a key can take: 4 x 63 = 252 fits the one length byte, while 64 nodes would
    // need 256.
    addKey(kSuper7, 0, run(0x200, 63));
    registerMatrix();

    QCOMPARE(MatrixDbDownloadSuperNode(kSerial), -2);

    // Nothing at all, not even the clear-all frame: super node 7, which would
    // fit, must not go out while super node 6 cannot follow.
    QCOMPARE(beforeMarker(m_matrix).size(), 0);
    // The text counts keys from 1, so key 1 is shown as 2, and it names the set that brings in the
    // most members: set 1 with 40, against 32 from set 2.
    QCOMPARE(MatrixDbDownloadRefusal(),
             QStringLiteral("超级节点 6 的键 2 有 64 个成员，超过一个键最多的 63 个（集合 1 展开 40 个）"));
    QCOMPARE(MatrixManagergetSuperNum(kSerial), 1);
    QVERIFY(MatrixManagergetSuperGetFlag(kSerial));

    // Without the overlong key the same download goes out, and the refusal is gone.
    QCOMPARE(MatrixDbSuperDevKeyContentDelete(kSuper6, 1, 2), 0);
    // The marker that closed the reading of the refused download is still in the peer and would be
    // taken for the end of this one.
    m_matrix.clear();
    {
        const MessageCapture quiet;
        QCOMPARE(MatrixDbDownloadSuperNode(kSerial), 0);
    }
    // The clear-all frame, super node 6 with the 40 nodes of set 1 left on its second key, and
    // super node 7.
    QCOMPARE(beforeMarker(m_matrix).size(), 3);
    // A download that goes out empties the text, so an old reason cannot be read as the result of
    // the latest call.
    QCOMPARE(MatrixDbDownloadRefusal(), QString());
}

void TestStoreDownloads::superNodeRecordTooLong()
{
    // 6 + 5 x (5 + 252) + (5 + 4 x 41) = 1460 bytes fits; one member more does not.
    addSuper(kSuper6);
    // Five full keys of 5 + 4 x 63 = 257 bytes each, 1,285 together.
    for (unsigned int key = 0; key < 5; ++key)
        addKey(kSuper6, key, run(0x1000 * (key + 1), 63));
    addKey(kSuper6, 5, run(0x9000, 41));
    addSuper(kSuper7);
    addKey(kSuper7, 0, { 0x10 });
    registerMatrix();

    {
        const MessageCapture quiet; // the check log of 300 members
        QCOMPARE(MatrixDbDownloadSuperNode(kSerial), 0);
    }
    QList<WireFrame> frames = beforeMarker(m_matrix);
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames.at(1).payload.size(), 1460);
    // The length field counts 12 bytes more than the payload.
    QCOMPARE(frames.at(1).lengthField, 1472);

    m_matrix.clear();
    MatrixManagerclearMatrix();
    // The download above emptied the registry's super nodes. Registering again restores the
    // reported one, without which the checks after the refusal could not show that it was kept.
    registerMatrix();
    // The 42nd member of key 5 adds four bytes: 1,464.
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 5, 0x9999, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    MessageCapture log;
    QCOMPARE(MatrixDbDownloadSuperNode(kSerial), -2);
    // Not even the clear-all frame: the matrix keeps all it had.
    QCOMPARE(beforeMarker(m_matrix).size(), 0);
    // Five keys share the maximum of 63 members, and the first of them is named.
    QCOMPARE(MatrixDbDownloadRefusal(),
             QStringLiteral("超级节点 6 的配置 1,464 字节，超过一帧的 1,460 字节；最大的键 "
                            "1 有 63 个成员"));
    QVERIFY(log.contains(QStringLiteral("super node download for AB12: 超级节点 6 的配置 1,464 字节")));
    QCOMPARE(MatrixManagergetSuperNum(kSerial), 1);
    QVERIFY(MatrixManagergetSuperGetFlag(kSerial));
}

// The downloads build from a picture of the project kept while the project
// cannot have changed: a write here and another program's commit both show in
// the next download.
void TestStoreDownloads::downloadsFollowEveryChange()
{
    addSuper(kSuper6);
    addKey(kSuper6, 0, { 0x10 });
    addRules(QStringLiteral("1: 10 > 20"));
    registerMatrix();
    QCOMPARE(MatrixDbDownloadSuperNode(kSerial), 0);
    QCOMPARE(MatrixDbDownloadStaticRule(kSerial), 0);
    // Clear-all, the record of super node 6, and the channel list.
    QCOMPARE(beforeMarker(m_matrix).size(), 3);
    m_matrix.clear();

    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper6, 0, 0x11, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    // A second serial at the same address: its registry entry starts in the reported state, and
    // the same peer hears its downloads.
    registerMatrix(QStringLiteral("AB13"));
    QCOMPARE(MatrixDbDownloadSuperNode(QStringLiteral("AB13")), 0);
    // Index 0 is the clear-all frame. The length byte is 08 because node 0x11 has joined 0x10.
    QCOMPARE(beforeMarker(m_matrix).at(1).payload.toHex(),
             QByteArray("010406feffff020100030810000000"
                        "11000000"));
    m_matrix.clear();

    {
        // A connection of its own writes to the project file behind the library's back, as another
        // program would.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        db.setDatabaseName(halvex::store::projectFilePath(1));
        QVERIFY(db.open());
        // The table name carries the super node in decimal, 4294966790 for 0xFFFFFE06. The values
        // are node 18, which is 0x12, and its member type.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("insert into super_dev_4294966790_key_0 values (18, 1)")));
        // Node 33 is 0x21, expected below behind 0x20.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("insert into static_rule_1_dst values (33)")));
    }
    // Comes after the block, because Qt needs the database and query objects gone before their
    // connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    registerMatrix(QStringLiteral("AB14"));
    QCOMPARE(MatrixDbDownloadSuperNode(QStringLiteral("AB14")), 0);
    QCOMPARE(beforeMarker(m_matrix).at(1).payload.toHex(),
             QByteArray("010406feffff020100030c10000000"
                        "11000000"
                        "12000000"));
    m_matrix.clear();
    m_group.clear();
    QCOMPARE(MatrixDbDownloadStaticRule(QStringLiteral("AB14")), 0);
    const QList<WireFrame> text = beforeMarker(m_matrix);
    QCOMPARE(text.size(), 1);
    QVERIFY2(text.at(0).payload.contains("00000010,EEEEEEEE,00000020,00000021,"), text.at(0).payload.constData());
}

void TestStoreDownloads::answersToEarlierQueriesAreNotTakenIn()
{
    // The matrix was asked for its super nodes just before the download; its
    // answers, still on their way, describe the programming the download
    // replaced. Taken in, they would keep the matrix from ever agreeing.
    addSuper(kSuper6);
    addKey(kSuper6, 0, { 0x10 });
    registerMatrix();
    // Leaves a query open when the download starts; the answer below belongs to it.
    MatrixManagerGetMatrixSuperNode(kSerial);
    {
        const MessageCapture quiet;
        QCOMPARE(MatrixDbDownloadSuperNode(kSerial), 0);
    }
    // A record in the form the downloads use, for super node 0xFFFFFE08, which the project does
    // not have. Taking it in would therefore show in the count.
    const QByteArray stale = QByteArray::fromHex("010408FEFFFF"
                                                 "0201000304"
                                                 "30000000");
    // The report is matched to its matrix by the sender's address, so the registry's own address
    // for it is passed.
    halvex::registry::intake()->superNodeReport(MatrixManagerGetSrcIP(kSerial), stale.constData(), stale.size());
    QCOMPARE(MatrixManagergetSuperNum(kSerial), 0);
    // The next report's queries are answered with what the matrix now holds.
    MatrixManagerGetMatrixSuperNode(kSerial);
    // The same bytes as before: the query sent since the download is the sole difference, so it
    // decides whether an answer is taken in, not the content.
    halvex::registry::intake()->superNodeReport(MatrixManagerGetSrcIP(kSerial), stale.constData(), stale.size());
    QCOMPARE(MatrixManagergetSuperNum(kSerial), 1);
}

QTEST_GUILESS_MAIN(TestStoreDownloads)
#include "tst_store_downloads.moc"
