// The downloads that send back what the registry holds, the base settings
// download and the clearing frames, watched on the wire inside a private
// network namespace: the library on 127.0.0.1, the matrix on 127.0.0.3.

#include "message_capture.h"
#include "wire_peer.h"

#include "halvex.h"
#include "halvex_platform.h"
#include "link/qwxap.h"
#include "link/wxap.h"

#include <QtTest>

namespace {

const QString kSerial = QStringLiteral("AB12");
const char *const kMatrixAddress = "127.0.0.3";
// Negative as an int. The records below carry it low byte first as 06 FE FF FF, and the log prints
// it unsigned as 4294966790.
constexpr int kSuper6 = int(0xFFFFFE06);
constexpr int kSuper7 = int(0xFFFFFE07);
constexpr int kSuper8 = int(0xFFFFFE08);

// The settings and rule texts travel with their terminating NUL, which counts as part of the
// payload.
QByteArray withNul(const QByteArray &text)
{
    return text + QByteArray(1, '\0');
}

} // namespace

// Each test registers a matrix, fills its registry entry, calls a download and then compares two
// things: the frames that reached the listeners, and what the registry and its flags hold
// afterwards. Downloads differ in what they clear after sending or refusing, so both sides need
// checking.
class TestRegistryDownloads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void baseInfoSentAndFlagCleared();
    void baseInfoUnknownSerialSendsNothing();
    void baseInfoTooLongClearsFlagOnly();
    void ruleDownloadSendsRegistryRules();
    void ruleDownloadTooLongKeepsRegistry();
    void superNodeDownloadFromRegistry();
    void superNodeDownloadRefusesOverlongKey();
    void superNodeDownloadTooLongKeepsRegistry();
    void serialThatWouldBreakTheTextIsRefused();
    void clearingFrames();
    void checkLogMessages();

private:
    // Registers kSerial as reported from the matrix address, with all flags set.
    void registerMatrix(const QString &serial = kSerial);
    // A marker text sent after the call under test: once it has arrived on both
    // listeners, anything the call sent has arrived before it.
    void sendMarker();
    QList<WireFrame> framesBeforeMarker(WirePeer &peer);

    // One listener has the matrix's own address and the other the group. Both are opened once in
    // initTestCase() and only emptied between tests.
    WirePeer m_matrix;
    WirePeer m_group;
};

void TestRegistryDownloads::initTestCase()
{
    // The link must be up before any download. Naming one local address gives exactly one socket,
    // so a single send is not repeated from other interfaces.
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });
    QVERIFY(wxapInstance());
    QCOMPARE(wxapInstance()->socketCount(), 1);
    MatrixManagerInitial();
    QVERIFY2(m_matrix.listenUnicast(QLatin1String(kMatrixAddress)), "cannot bind 127.0.0.3: run inside netns-run");
    QVERIFY(m_group.listenGroup());
}

void TestRegistryDownloads::init()
{
    MatrixManagerclearMatrix();
    // Frames kept from an earlier test would spoil the exact counts below.
    m_matrix.clear();
    m_group.clear();
}

void TestRegistryDownloads::cleanup()
{
    MatrixManagerclearMatrix();
}

void TestRegistryDownloads::registerMatrix(const QString &serial)
{
    QCOMPARE(MatrixManageraddMatrix(serial), 0);
    // Fields not set here stay zero.
    MATRIX_BASE_CFG cfg = {};
    cfg.ipAddress = inet_addr(kMatrixAddress);
    QCOMPARE(MatrixManagerReportBaseCfg(serial, &cfg), 0);
    // inet_addr() gives network byte order, while the registry returns the source address in host
    // order.
    QCOMPARE(MatrixManagerGetSrcIP(serial), 0x7F000003u);
    // All three flags start set, so a test can tell which of them a download clears and which it
    // leaves alone.
    MatrixManagersetBaseInfoGetFlag(serial);
    MatrixManagersetRuleGetFlag(serial);
    MatrixManagersetSuperGetFlag(serial);
}

void TestRegistryDownloads::sendMarker()
{
    QCOMPARE(WxapSendText(0x7F000003u, "MARK"), 0);
}

QList<WireFrame> TestRegistryDownloads::framesBeforeMarker(WirePeer &peer)
{
    return peer.framesBeforeMarkerOrFail();
}

void TestRegistryDownloads::baseInfoSentAndFlagCleared()
{
    registerMatrix();
    MATRIX_BASE_CFG cfg;
    // The version has no line in the expected text.
    cfg.version = 9;
    cfg.ipAddress = inet_addr("192.168.1.20");
    cfg.netmask = inet_addr("255.255.255.0");
    cfg.gateway = inet_addr("192.168.1.1");
    cfg.managerIp = inet_addr("192.168.1.100");
    cfg.backupMsIp = inet_addr("0.0.0.0");
    cfg.jbDepth = 60;
    QCOMPARE(MatrixManagerSetBaseCfg(kSerial, &cfg), 0);

    MatrixManagerDownloadBaseInfo(kSerial);

    const QByteArray expected = withNul("Serial:AB12\nIPAddress:192.168.1.20\nNetmask:255.255.255.0\n"
                                        "Gateway:192.168.1.1\nManagerIp:192.168.1.100\nBackupMsIp:0.0.0.0\n"
                                        "JBDepth:60\n");
    // Sent to the address the matrix reported, not to the new one, and to the group.
    for (WirePeer *peer : { &m_matrix, &m_group }) {
        // Delivery takes time, so this keeps processing events until the frame is there or the
        // wait times out.
        QTRY_COMPARE(peer->count(), 1);
        QCOMPARE(peer->frames().at(0).command, 0xA0);
        QCOMPARE(peer->frames().at(0).payload, expected);
        // The length field counts 12 bytes more than the payload.
        QCOMPARE(peer->frames().at(0).lengthField, expected.size() + 12);
    }
    // Only the flag of the part that was sent is cleared.
    QVERIFY(!MatrixManagergetBaseInfoGetFlag(kSerial));
    QVERIFY(MatrixManagergetRuleGetFlag(kSerial));
    QVERIFY(MatrixManagergetSuperGetFlag(kSerial));
}

void TestRegistryDownloads::baseInfoUnknownSerialSendsNothing()
{
    registerMatrix();
    // Serials are compared with case, so this one names no registered matrix.
    MatrixManagerDownloadBaseInfo(QStringLiteral("ab12"));
    sendMarker();
    // Since the marker has arrived, an empty list means that nothing was sent, not that a frame is
    // still on its way.
    QCOMPARE(framesBeforeMarker(m_matrix).size(), 0);
    QCOMPARE(framesBeforeMarker(m_group).size(), 0);
    QVERIFY(MatrixManagergetBaseInfoGetFlag(kSerial));
}

void TestRegistryDownloads::baseInfoTooLongClearsFlagOnly()
{
    // 1023 characters is the most the settings text may take; the six address
    // lines and JBDepth:0 of an all-zero record take 95 characters besides the serial.
    const QString serial = QString(1100, QLatin1Char('S'));
    // The serial alone, with its 1100 characters, is over the limit.
    registerMatrix(serial);
    // Installed after the setup, so messages from registering the matrix are not collected.
    MessageCapture log;
    MatrixManagerDownloadBaseInfo(serial);
    sendMarker();
    QCOMPARE(framesBeforeMarker(m_matrix).size(), 0);
    QCOMPARE(framesBeforeMarker(m_group).size(), 0);
    QVERIFY(log.contains(QStringLiteral("exceeds 1023; nothing sent")));
    // The registry may hold settings the matrix never received: its next report puts them right.
    QVERIFY(!MatrixManagergetBaseInfoGetFlag(serial));
}

void TestRegistryDownloads::ruleDownloadSendsRegistryRules()
{
    registerMatrix();
    for (int rule : { 1, 2, 3 })
        QCOMPARE(MatrixManageraddRule(kSerial, rule), 0);
    MatrixManageraddSrcNode(kSerial, 1, 0xA001);
    MatrixManageraddSrcNode(kSerial, 1, 0xA002);
    MatrixManageraddDstNode(kSerial, 1, 0xB001);
    // Rule 2 gets its destinations in descending order, to show that the list keeps registry order
    // and does not sort.
    MatrixManageraddSrcNode(kSerial, 2, 0xA003);
    MatrixManageraddDstNode(kSerial, 2, 0xB003);
    MatrixManageraddDstNode(kSerial, 2, 0xB002);
    MatrixManageraddSrcNode(kSerial, 3, 0xA004); // no destinations: not sent

    MatrixManagerDownloadMatrixRule(kSerial);

    // Each rule is its sources, the EEEEEEEE separator, its destinations and a closing 0. Two more
    // zeros end the list, so rule 2 is followed by three.
    const QByteArray expected = withNul("Serial:AB12\nMtxChannelList:0000A001,0000A002,EEEEEEEE,0000B001,0,"
                                        "0000A003,EEEEEEEE,0000B003,0000B002,0,0,0,\n");
    for (WirePeer *peer : { &m_matrix, &m_group }) {
        QTRY_COMPARE(peer->count(), 1);
        QCOMPARE(peer->frames().at(0).command, 0xA0);
        QCOMPARE(peer->frames().at(0).payload, expected);
    }
    // A sent list empties the registry's rules, including rule 3, which was left out of the text.
    QCOMPARE(MatrixManagergetRuleNum(kSerial), 0);
    QVERIFY(!MatrixManagergetRuleGetFlag(kSerial));
}

void TestRegistryDownloads::ruleDownloadTooLongKeepsRegistry()
{
    registerMatrix();
    QCOMPARE(MatrixManageraddRule(kSerial, 1), 0);
    // 27 + 5 + 11 + 9 x 163 = 1510 characters.
    for (unsigned int node = 1; node <= 162; ++node)
        MatrixManageraddSrcNode(kSerial, 1, node);
    // The sources and this destination make 163 numbers of 9 characters each. With the 43 fixed
    // characters, 157 would still fit: 43 + 9 x 157 = 1456, while 158 give 1465.
    MatrixManageraddDstNode(kSerial, 1, 0xB001);

    MessageCapture log;
    MatrixManagerDownloadMatrixRule(kSerial);
    sendMarker();
    QCOMPARE(framesBeforeMarker(m_matrix).size(), 0);
    QCOMPARE(framesBeforeMarker(m_group).size(), 0);
    QVERIFY(log.contains(QStringLiteral("channel list of 1510 characters does not fit one frame (at most 1459)")));
    // A refused rule download changes nothing: the rule, its nodes and the flag all stay. The base
    // settings download differs, as it clears its flag even when it refuses.
    QCOMPARE(MatrixManagergetRuleNum(kSerial), 1);
    QCOMPARE(MatrixManagerGetSrcNodeNum(kSerial, 1), 162);
    QVERIFY(MatrixManagergetRuleGetFlag(kSerial));
}

void TestRegistryDownloads::superNodeDownloadFromRegistry()
{
    registerMatrix();
    MatrixManageraddSuper(kSerial, kSuper6);
    MatrixManageraddKey(kSerial, kSuper6, 0);
    MatrixManageraddNode(kSerial, kSuper6, 0, 0x10);
    MatrixManageraddNode(kSerial, kSuper6, 0, 0x20);
    MatrixManageraddKey(kSerial, kSuper6, 2);
    MatrixManageraddNode(kSerial, kSuper6, 2, 0x30);
    MatrixManageraddSuper(kSerial, kSuper7); // no keys: cleared on the matrix
    MatrixManageraddSuper(kSerial, kSuper8); // keys without members: not sent
    MatrixManageraddKey(kSerial, kSuper8, 1);

    MatrixManagerDownloadMatrixSuperNode(kSerial);
    sendMarker();

    const QList<WireFrame> frames = framesBeforeMarker(m_matrix);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0).command, 0x51);
    // 01 04 introduces the four-byte super node id and 02 01 a one-byte key number. 03 is followed
    // by the byte count of the nodes, so 08 stands for two nodes of four bytes. Numbers are stored
    // low byte first: 0x10 becomes 10 00 00 00.
    QCOMPARE(frames.at(0).payload.toHex(),
             QByteArray("010406feffff"
                        "0201000308"
                        "10000000"
                        "20000000"
                        "0201020304"
                        "30000000"));
    QCOMPARE(frames.at(1).command, 0x51);
    // Without keys the record is only the six bytes of the id.
    QCOMPARE(frames.at(1).payload.toHex(), QByteArray("010407feffff"));
    // 0x51 never goes to the group.
    QCOMPARE(framesBeforeMarker(m_group).size(), 0);
    // The registry drops all three super nodes, including the one that was not sent. Unlike the
    // rule download, this one leaves its flag set.
    QCOMPARE(MatrixManagergetSuperNum(kSerial), 0);
    QVERIFY(MatrixManagergetSuperGetFlag(kSerial));
}

void TestRegistryDownloads::superNodeDownloadRefusesOverlongKey()
{
    registerMatrix();
    MatrixManageraddSuper(kSerial, kSuper6);
    MatrixManageraddKey(kSerial, kSuper6, 4);
    // The byte count of a key's nodes is a single byte. 64 nodes need 256 and do not fit, while
    // the 63 given to the next super node need 252.
    for (int node = 1; node <= 64; ++node)
        MatrixManageraddNode(kSerial, kSuper6, 4, node);
    MatrixManageraddSuper(kSerial, kSuper7);
    MatrixManageraddKey(kSerial, kSuper7, 0);
    for (int node = 1; node <= 63; ++node)
        MatrixManageraddNode(kSerial, kSuper7, 0, node);

    MessageCapture log;
    MatrixManagerDownloadMatrixSuperNode(kSerial);
    sendMarker();

    const QList<WireFrame> frames = framesBeforeMarker(m_matrix);
    // Only the super node with the overlong key is left out; the other one is still sent.
    QCOMPARE(frames.size(), 1);
    // Six bytes of id, five in front of the nodes, then 63 x 4 bytes of nodes.
    QCOMPARE(frames.at(0).payload.size(), 6 + 5 + 252);
    QCOMPARE(frames.at(0).payload.left(6).toHex(), QByteArray("010407feffff"));
    // Offset 10 is the byte count: six bytes of id, then 02 01, the key and 03. The cast matters
    // where char is signed, as 252 would read as -4.
    QCOMPARE(static_cast<unsigned char>(frames.at(0).payload.at(10)), 252);
    QVERIFY(
        log.contains(QStringLiteral("super node FFFFFE06 (4294966790) key 4 (shown as key 5) expands to 64 members")));
}

void TestRegistryDownloads::superNodeDownloadTooLongKeepsRegistry()
{
    registerMatrix();
    // This small record comes first and would fit by itself. That it does not arrive shows that
    // the lengths are checked before the first frame goes out.
    MatrixManageraddSuper(kSerial, kSuper7);
    MatrixManageraddKey(kSerial, kSuper7, 0);
    MatrixManageraddNode(kSerial, kSuper7, 0, 0x10);
    // Six full keys: 6 + 6 x 257 = 1548 bytes.
    MatrixManageraddSuper(kSerial, kSuper6);
    for (int key = 0; key < 6; ++key) {
        // Each key is filled to its limit of 63 nodes, so the record is too long as a whole
        // although no single key is. The ids do not repeat between keys: key 1 holds 0x101 to
        // 0x13F.
        MatrixManageraddKey(kSerial, kSuper6, key);
        for (int node = 1; node <= 63; ++node)
            MatrixManageraddNode(kSerial, kSuper6, key, 0x100 * key + node);
    }

    MessageCapture log;
    MatrixManagerDownloadMatrixSuperNode(kSerial);
    sendMarker();
    QCOMPARE(framesBeforeMarker(m_matrix).size(), 0);
    QVERIFY(log.contains(QStringLiteral("the record of super node FFFFFE06 (4294966790) is 1548 bytes")));
    // One record that is too long stops the whole download and both super nodes stay, whereas an
    // overlong key costs only its own super node.
    QCOMPARE(MatrixManagergetSuperNum(kSerial), 2);
}

void TestRegistryDownloads::serialThatWouldBreakTheTextIsRefused()
{
    // After the line feed the rest of the serial would read as a settings line of its own.
    const QString serial = QStringLiteral("AB12\nIPAddress:127.0.0.99");
    registerMatrix(serial);
    QCOMPARE(MatrixManageraddRule(serial, 1), 0);
    // A source and a destination make the rule complete, so the serial is the only reason left for
    // sending nothing.
    MatrixManageraddSrcNode(serial, 1, 0xA001);
    MatrixManageraddDstNode(serial, 1, 0xB001);

    MessageCapture log;
    MatrixManagerDownloadMatrixRule(serial);
    MatrixManagerDownloadBaseInfo(serial);
    // One marker after both downloads is enough, as it follows whatever either of them sent.
    sendMarker();
    QCOMPARE(framesBeforeMarker(m_matrix).size(), 0);
    QCOMPARE(framesBeforeMarker(m_group).size(), 0);
    QVERIFY(log.contains(QStringLiteral("registry rule download: a serial holding a line feed or NUL")));
    QVERIFY(log.contains(QStringLiteral("base settings download: a serial holding a line feed or NUL")));
    // The two refusals differ: the rule download keeps its rule and flag, the base settings
    // download clears its flag.
    QCOMPARE(MatrixManagergetRuleNum(serial), 1);
    QVERIFY(MatrixManagergetRuleGetFlag(serial));
    QVERIFY(!MatrixManagergetBaseInfoGetFlag(serial));
}

void TestRegistryDownloads::clearingFrames()
{
    registerMatrix();
    // Clearing everything sends two zero bytes, which with the 12 extra bytes gives the length
    // field 14.
    MatrixManagerDownloadClearAllSuperNode(kSerial);
    // Clearing one super node sends its id without keys, the same form as the download of a super
    // node that has none.
    MatrixManagerDownloadMatrixSuperNodeClear(kSerial, 0xFFFFFE20);
    sendMarker();
    const QList<WireFrame> frames = framesBeforeMarker(m_matrix);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0).command, 0x51);
    QCOMPARE(frames.at(0).payload.toHex(), QByteArray("0000"));
    QCOMPARE(frames.at(0).lengthField, 14);
    QCOMPARE(frames.at(1).command, 0x51);
    QCOMPARE(frames.at(1).payload.toHex(), QByteArray("010420feffff"));
    QCOMPARE(framesBeforeMarker(m_group).size(), 0);
}

void TestRegistryDownloads::checkLogMessages()
{
    // fromHex() skips the spaces, which only set the parts of the record apart. The bytes are
    // those of the first frame in superNodeDownloadFromRegistry().
    QByteArray record = QByteArray::fromHex("010406FEFFFF 0201000308 10000000 20000000 0201020304 30000000");
    MessageCapture log;
    MatrixManagerDownloadSuperNodeCheck(kSerial, record.data(), record.size());
    // The whole list is compared, so an extra, missing or reordered debug message fails the test.
    // The node number is the byte count divided by four, 8 / 4 = 2, and ids are written in
    // decimal: 0x10 as 16, 0x30 as 48.
    QCOMPARE(log.messages(),
             QStringList({ QStringLiteral("\n check send ..."), QStringLiteral("Super ID 4294966790"),
                           QStringLiteral("Key ID 0"), QStringLiteral("Node num 2"), QStringLiteral("Node id"),
                           QStringLiteral("    16"), QStringLiteral("    32"), QStringLiteral("Key ID 2"),
                           QStringLiteral("Node num 1"), QStringLiteral("Node id"), QStringLiteral("    48") }));
}

// Provides a QCoreApplication, whose event processing the waits above rely on, without needing a
// display.
QTEST_GUILESS_MAIN(TestRegistryDownloads)
#include "tst_registry_downloads.moc"
