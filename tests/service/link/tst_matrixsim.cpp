// The library and the matrix simulator find each other in the test's own
// network namespace: the library on 127.0.0.1, simulators on 127.0.0.2 and up.

#include "halvex_link.h"
#include "halvex_platform.h"
#include "halvex_registry.h"
#include "halvex_transfer.h"
#include "link/qwxap.h"
#include "link/wxap.h"
#include "qmatrixsim.h"
#include "registrytestsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

using registrytest::keys;
using registrytest::nodes;

namespace {

const QString Serial = QStringLiteral("SIM0001");
// The registry calls take the id as a signed int, so 0xFFFFFE06 is passed as -506. It is the sixth
// of the 32 ids that start at 0xFFFFFE01.
const int Super6 = int(0xFFFFFE06u);
const int Super7 = int(0xFFFFFE07u);

QList<unsigned int> ruleSide(const QString &serial, int rule, bool sources)
{
    return sources ? registrytest::sources(serial, rule) : registrytest::destinations(serial, rule);
}

// Builds the 12-byte frame header: five fixed bytes, the command, the length with its low byte
// first, and four zero bytes. The length counts the header too, so callers add 12 to the payload;
// 300 is written as 2C 01.
QByteArray header(quint8 command, int length)
{
    QByteArray f = QByteArray::fromHex("3B617C5E03");
    f.append(char(command));
    f.append(char(length & 0xFF)).append(char(length >> 8));
    // The first two of these, bytes 8 and 9, hold the sequence number, which
    // repeatsAreKnownBySequence() fills in.
    f.append(QByteArray(4, '\0'));
    return f;
}

} // namespace

// The simulator and the library run in this one process and talk over loopback sockets. init()
// gives each test a cleared registry and a fresh simulator; most tests then send a report, wait
// until the registry has taken it in, and compare both sides.
class TestMatrixSim : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QMatrixSim> m_sim;

    // Returns the simulator configured but not started, so a test can still add channels or
    // programming before start().
    std::unique_ptr<QMatrixSim> makeSim(const QString &serial, const char *address)
    {
        auto sim = std::make_unique<QMatrixSim>(serial, QHostAddress(QString::fromLatin1(address)));
        QMatrixSim::Settings settings;
        settings.netmask = 0xFFFFFF00u;
        // Settings hold an address with its first octet highest: this is 127.0.0.254. The backup
        // address is not set, and the registry is later expected to show it as 0.
        settings.gateway = 0x7F0000FEu;
        settings.managerIp = 0x7F000001u;
        settings.version = 7;
        settings.jbDepth = 40;
        sim->setSettings(settings);
        // The tests send reports by hand through reportNow(); repeated ones on a timer would upset
        // the exact frame counts.
        sim->setReportInterval(0);
        return sim;
    }

    // The simulator's report has been taken in, with all 32 answers.
    void waitForEntry(const QString &serial)
    {
        // QTRY processes events while it waits, which lets the simulator in this process read and
        // answer. A failure returns from this helper alone; the calling test goes on to its next
        // line.
        QTRY_VERIFY(MatrixManagergetSuperGetFlag(serial));
        QTRY_COMPARE(MatrixManagergetSuperNum(serial), 32);
    }

private slots:
    void initTestCase() { MatrixManagerInitial(); }

    void init()
    {
        // The frame counts expected below rely on the link being started afresh for each test.
        WxapInitialOn({QHostAddress(QStringLiteral("127.0.0.1"))});
        // The registry is shared by the whole process, so matrices from the test before would
        // otherwise still be listed.
        MatrixManagerclearMatrix();
        m_sim = makeSim(Serial, "127.0.0.2");
        // One rule: the sources, then EEEEEEEE, then the destinations up to a 0. It reads as
        // source A001 to destination B001.
        QVERIFY(m_sim->setChannelList("0000A001,EEEEEEEE,0000B001,0,0,"));
        simframe::Programming programming;
        // Keys 0 and 2 are filled and 1 is left out, so a registry that assumed consecutive keys
        // would be caught.
        programming[0xFFFFFE06u][0] = {0x10, 0x20};
        programming[0xFFFFFE06u][2] = {0x30};
        m_sim->setProgramming(programming);
        QVERIFY2(m_sim->start(), qPrintable(m_sim->errorString()));
    }

    // The old simulator must be gone before the next init() starts one on the same address.
    void cleanup() { m_sim.reset(); }

    void reportHasAllKeys()
    {
        const QList<QByteArray> lines = m_sim->reportText().split('\n');
        // Hides the keys() helper of registrytest inside this function.
        QStringList keys;
        for (const QByteArray &line : lines) {
            if (!line.isEmpty())
                keys.append(QString::fromLatin1(line.left(line.indexOf(':'))));
        }
        // Comparing lists checks the order of the lines as well as their presence.
        QCOMPARE(keys, (QStringList{"DevType", "Serial", "IPAddress", "Netmask", "Gateway", "ManagerIp", "BackupMsIp",
                                    "Version", "JBDepth", "MtxChannelList"}));
    }

    void registryHoldsWhatTheSimulatorReports()
    {
        m_sim->reportNow();
        waitForEntry(Serial);
        QCOMPARE(MatrixManagergetMatrixs(), QStringList{Serial});
        QVERIFY(MatrixManagergetBaseInfoGetFlag(Serial));
        QVERIFY(MatrixManagergetRuleGetFlag(Serial));
        MATRIX_BASE_CFG cfg = {};
        QCOMPARE(MatrixManagerGetBaseCfg(Serial, &cfg), 0);
        // Addresses in this structure are in network byte order, hence inet_addr(), while
        // MatrixManagerGetSrcIP() below returns a number with the first octet highest.
        QCOMPARE(cfg.ipAddress, inet_addr("127.0.0.2"));
        QCOMPARE(cfg.netmask, inet_addr("255.255.255.0"));
        QCOMPARE(cfg.gateway, inet_addr("127.0.0.254"));
        QCOMPARE(cfg.managerIp, inet_addr("127.0.0.1"));
        QCOMPARE(cfg.backupMsIp, 0u);
        QCOMPARE(cfg.version, 7);
        QCOMPARE(cfg.jbDepth, 40);
        QCOMPARE(MatrixManagerGetSrcIP(Serial), 0x7F000002u);
        QCOMPARE(MatrixManagergetRuleNum(Serial), 1);
        QCOMPARE(ruleSide(Serial, 1, true), QList<unsigned int>{0xA001});
        QCOMPARE(ruleSide(Serial, 1, false), QList<unsigned int>{0xB001});

        // The 32 queries went out in ascending order, each answered once.
        QVector<unsigned int> supers(32);
        MatrixManagergetSupers(Serial, supers.data(), 32);
        for (int i = 0; i < 32; ++i)
            QCOMPARE(supers.at(i), 0xFFFFFE01u + unsigned(i));
        QCOMPARE(m_sim->queriesAnswered(), 32);
        QCOMPARE(keys(Serial, Super6), (QList<unsigned int>{0, 2}));
        QCOMPARE(nodes(Serial, Super6, 0), (QList<unsigned int>{0x10, 0x20}));
        QCOMPARE(nodes(Serial, Super6, 2), QList<unsigned int>{0x30});
        // A super without programming is still asked and answered, and ends up with no keys.
        QCOMPARE(MatrixManagergetKeyNum(Serial, Super7), 0);

        // Repeated reports change nothing and ask nothing.
        m_sim->reportNow();
        m_sim->reportNow();
        // 32 answers and three reports make 35 accepted frames. Waiting for them first means the
        // repeated reports have been handled when the query count is checked.
        QTRY_COMPARE(int(wxapInstance()->framesAccepted()), 32 + 3);
        QCOMPARE(m_sim->queriesAnswered(), 32);
    }

    // A report is believed only for the address it comes from: a serial that
    // states the simulator's address from another host is listed as a
    // mismatch, nothing is asked on its behalf, and the simulator's answers
    // stay the simulator's.
    void answersBelongToTheSender()
    {
        m_sim->reportNow();
        waitForEntry(Serial);
        QUdpSocket peer;
        // Port 0 lets the system choose; what matters is the sender address 127.0.0.5.
        QVERIFY(peer.bind(QHostAddress(QStringLiteral("127.0.0.5")), 0));
        // States the simulator's address as its own. The text is 61 bytes, so the header carries a
        // length of 73.
        const QByteArray alias("DevType:2\nSerial:ALIAS\nIPAddress:127.0.0.2\nMtxChannelList:0,\n");
        peer.writeDatagram(header(0xA2, 12 + alias.size()) + alias, QHostAddress(QStringLiteral("127.0.0.1")), 23458);
        MATRIX_HEALTH_INFO health = {};
        QTRY_COMPARE(MatrixManagerGetHealth(QStringLiteral("ALIAS"), &health), 0);
        QCOMPARE(health.flags, unsigned(MATRIX_TRUST_ADDRESS_MISMATCH));
        QCOMPARE(health.senderIp, 0x7F000005u);
        QCOMPARE(health.statedIp, 0x7F000002u);
        QVERIFY(!MatrixManagergetSuperGetFlag(QStringLiteral("ALIAS")));
        m_sim->reportNow();
        // 32 answers, two reports from the simulator and the one from ALIAS.
        QTRY_COMPARE(int(wxapInstance()->framesAccepted()), 32 + 3);
        // Still 32: neither the false report nor the simulator's second one led to new queries.
        QCOMPARE(m_sim->queriesAnswered(), 32);
        QCOMPARE(MatrixManagergetSuperNum(QStringLiteral("ALIAS")), 0);
        QCOMPARE(MatrixManagerGetHealth(Serial, &health), 0);
        QCOMPARE(health.flags, 0u);
    }

    void channelListDownloadRoundTrip()
    {
        m_sim->reportNow();
        waitForEntry(Serial);
        // The spy must exist before the text is sent, or the signal could be missed.
        QSignalSpy applied(m_sim.get(), &QMatrixSim::applied);
        // As a rule download does it: forget, send, clear the flag.
        MatrixManagerclearRule(Serial);
        QCOMPARE(WxapSendText(MatrixManagerGetSrcIP(Serial),
                              "Serial:SIM0001\nMtxChannelList:0000A002,EEEEEEEE,0000B002,0000B003,0,"
                              "0000A003,EEEEEEEE,0000B004,0,0,0,\n"),
                 0);
        MatrixManagerclearRuleGetFlag(Serial);
        // No reportNow() is called here, so the new rules can reach the registry only through a
        // report the simulator sends by itself after applying the text. The old list had one rule,
        // so a count of 2 cannot be left over from it.
        QTRY_COMPARE(MatrixManagergetRuleNum(Serial), 2);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.at(0).at(0).toString(), QStringLiteral("channelList"));
        QCOMPARE(m_sim->channelList(), QByteArray("0000A002,EEEEEEEE,0000B002,0000B003,0,0000A003,EEEEEEEE,0000B004,0,0,0,"));
        // The first 0 closes rule 1 with its two destinations, and A003 opens rule 2.
        QCOMPARE(ruleSide(Serial, 1, false), (QList<unsigned int>{0xB002, 0xB003}));
        QCOMPARE(ruleSide(Serial, 2, true), QList<unsigned int>{0xA003});
        QVERIFY(MatrixManagergetRuleGetFlag(Serial));
    }

    void baseSettingsDownloadRoundTrip()
    {
        m_sim->reportNow();
        waitForEntry(Serial);
        // The download we send moves it: its reports from the new address are
        // its own at once, no second sender.
        MATRIX_BASE_CFG chosen = {7, inet_addr("127.0.0.3"), inet_addr("255.255.0.0"), inet_addr("127.0.0.1"),
                                  inet_addr("127.0.0.1"), inet_addr("127.0.0.4"), -60};
        // Stores the chosen values in the registry; the download after it is what sends them to
        // the matrix.
        QCOMPARE(MatrixManagerSetBaseCfg(Serial, &chosen), 0);
        MatrixManagerDownloadBaseInfo(Serial);
        QTRY_COMPARE(MatrixManagerGetSrcIP(Serial), 0x7F000003u);
        MATRIX_HEALTH_INFO health = {};
        QCOMPARE(MatrixManagerGetHealth(Serial, &health), 0);
        QCOMPARE(health.flags, 0u);
        QCOMPARE(health.senderIp, 0x7F000003u);
        QCOMPARE(m_sim->address(), QHostAddress(QStringLiteral("127.0.0.3")));
        MATRIX_BASE_CFG cfg = {};
        MatrixManagerGetBaseCfg(Serial, &cfg);
        QCOMPARE(cfg.netmask, inet_addr("255.255.0.0"));
        QCOMPARE(cfg.gateway, inet_addr("127.0.0.1"));
        QCOMPARE(cfg.backupMsIp, inet_addr("127.0.0.4"));
        QCOMPARE(cfg.jbDepth, -60);
        QCOMPARE(cfg.version, 7);
        // Still one matrix, still answering on its new address.
        QCOMPARE(MatrixManagergetMatrixNum(), 1);
        // Both the stored supers and the flag are cleared, because a report from a matrix already
        // read does not lead to new queries.
        MatrixManagerclearSuper(Serial);
        MatrixManagerclearSuperGetFlag(Serial);
        m_sim->reportNow();
        QTRY_COMPARE(MatrixManagergetSuperNum(Serial), 32);
    }

    // The host sends each text twice (group and matrix address) under one
    // sequence number; a host that starts over counts from 0 again, and its
    // first texts are new even where they match earlier ones. "u" is a copy
    // read on the matrix's own address, "g" one read through the group.
    void repeatsAreKnownBySequence_data()
    {
        // One letter in sockets belongs to one number in sequences; applied is how many of the
        // frames must take effect.
        QTest::addColumn<QList<int>>("sequences");
        QTest::addColumn<QByteArray>("sockets");
        QTest::addColumn<int>("applied");
        QTest::newRow("copies of one frame") << QList<int>{7, 7} << QByteArray("ug") << 1;
        QTest::newRow("host starts over") << QList<int>{0, 2, 0} << QByteArray("uuu") << 3;
        // 40000 lies more than half the 16-bit range above 0, so the step back to 0 could be taken
        // for a step forward. It still has to count as new.
        QTest::newRow("restart after a long run") << QList<int>{0, 40000, 0} << QByteArray("uuu") << 3;
        // The counter has 16 bits, so 0 soon after 65534 is the next text and not an old one.
        QTest::newRow("counter wraps") << QList<int>{65534, 0} << QByteArray("uu") << 2;
        // The three group copies arrive after all direct ones, so remembering just the latest
        // number would apply some of them twice.
        QTest::newRow("group copies read late") << QList<int>{0, 1, 2, 0, 1, 2} << QByteArray("uuuggg") << 3;
        // The direct copies 0, 5, 0 are three texts, the last from the restarted host. The group
        // copies 5 and 0 repeat two of them and add nothing.
        QTest::newRow("restart seen on both sockets")
            << QList<int>{0, 5, 0, 5, 0} << QByteArray("uuugg") << 3;
        // Here the group socket also delivers the 0 from before the restart, which must not pass
        // for another new start.
        QTest::newRow("restart, then old group copy")
            << QList<int>{0, 5, 0, 0, 5, 0} << QByteArray("uuuggg") << 3;
    }

    void repeatsAreKnownBySequence()
    {
        QFETCH(QList<int>, sequences);
        QFETCH(QByteArray, sockets);
        QFETCH(int, applied);
        QSignalSpy spy(m_sim.get(), &QMatrixSim::applied);
        // All frames carry the same text, so the content cannot tell a repeat from a new one.
        const QByteArray text("Serial:SIM0001\nJBDepth:55\n");
        const QHostAddress host(QStringLiteral("127.0.0.1"));
        for (int i = 0; i < sequences.size(); ++i) {
            QByteArray frame = header(0xA0, 12 + text.size() + 1) + text + '\0';
            // Low byte first: 40000 goes out as 40 9C.
            frame[8] = char(sequences.at(i) & 0xFF);
            frame[9] = char(sequences.at(i) >> 8);
            // Handing the frames over directly, without sockets, fixes the order in which the
            // copies are seen, so the count can be checked without waiting. The last argument is
            // true for a copy read on the matrix's own address.
            m_sim->receiveDatagram(frame, host, 23458, sockets.at(i) == 'u');
        }
        QCOMPARE(spy.count(), applied);
    }

    void textsForOthersAreIgnored()
    {
        QSignalSpy applied(m_sim.get(), &QMatrixSim::applied);
        WxapSendText(0x7F000002u, "Serial:SIM0002\nMtxChannelList:0000A009,EEEEEEEE,0000B009,0,0,\n");
        // This serial begins with SIM0001, so comparing just the start of it would wrongly accept
        // the text.
        WxapSendText(0x7F000002u, "Serial:SIM00011\nJBDepth:1\n");
        // Sent last, so once it has been applied the two before it should have been read and
        // ignored.
        WxapSendText(0x7F000002u, "Serial:SIM0001\nJBDepth:55\n");
        QTRY_COMPARE(applied.count(), 1);
        QCOMPARE(applied.at(0).at(0).toString(), QStringLiteral("baseSettings"));
        QCOMPARE(m_sim->settings().jbDepth, 55);
        QCOMPARE(m_sim->channelList(), QByteArray("0000A001,EEEEEEEE,0000B001,0,0,"));
        // Group and direct copy of one frame are applied once: a frame sent
        // afterwards arrives behind both copies.
        QSignalSpy data(m_sim.get(), &QMatrixSim::dataMessageReceived);
        // An empty message serves as the marker: when it arrives, both copies of the settings text
        // have been dealt with.
        DataSend(20, 0, nullptr);
        QTRY_COMPARE(data.count(), 1);
        QCOMPARE(applied.count(), 1);
    }

    void superNodeProgramming()
    {
        QSignalSpy applied(m_sim.get(), &QMatrixSim::applied);
        const quint32 sim = 0x7F000002u;
        // Two zero bytes clear all programming, including what init() set for 0xFFFFFE06.
        WxapSendSuperNode(sim, "\0\0", 2);
        // A row of fields, each a tag, a length and a value: 01 is the super, low byte first
        // (0xFFFFFE07), 02 a key and 03 its nodes. Key 1 gets 0x40, key 5 gets 0x50 and 0x51.
        // fromHex() skips the spaces.
        const QByteArray record = QByteArray::fromHex("0104 07FEFFFF 0201 01 0304 40000000 0201 05 0308 50000000 51000000");
        WxapSendSuperNode(sim, record.constData(), record.size());
        const QByteArray other = QByteArray::fromHex("0104 08FEFFFF 0201 00 0304 60000000");
        WxapSendSuperNode(sim, other.constData(), other.size());
        // A super with no key after it clears that super, so the 0x60 just stored for 0xFFFFFE08
        // goes again.
        WxapSendSuperNode(sim, QByteArray::fromHex("0104 08FEFFFF").constData(), 6);
        QTRY_COMPARE(applied.count(), 4);
        QCOMPARE(applied.at(0).at(0).toString(), QStringLiteral("clearAll"));
        QCOMPARE(applied.at(1).at(0).toString(), QStringLiteral("programming"));
        QCOMPARE(applied.at(3).at(0).toString(), QStringLiteral("clearSuper"));
        const simframe::Programming programming = m_sim->programming();
        // One super is left: the first message removed those of init(), the last removed
        // 0xFFFFFE08.
        QCOMPARE(programming.keys(), QList<quint32>{0xFFFFFE07u});
        QCOMPARE(programming.value(0xFFFFFE07u).value(5), (QList<quint32>{0x50, 0x51}));

        // The registry learns it from the answers after the next report.
        m_sim->reportNow();
        waitForEntry(Serial);
        QCOMPARE(MatrixManagergetKeyNum(Serial, Super6), 0);
        QCOMPARE(keys(Serial, Super7), (QList<unsigned int>{1, 5}));
        QCOMPARE(nodes(Serial, Super7, 5), (QList<unsigned int>{0x50, 0x51}));
    }

    void keyNameMessages()
    {
        const QByteArray first("ID:FFFFFE06\n");
        const QByteArray key("ID:FFFFFE06\n0=A\n");
        // The extra byte sends the terminating zero that QByteArray keeps behind its data. The
        // cast is there because DataSend() takes a non-const pointer.
        DataSend(20, quint8(first.size() + 1), const_cast<char *>(first.constData()));
        DataSend(21, quint8(key.size() + 1), const_cast<char *>(key.constData()));
        DataSend(22, quint8(first.size() + 1), const_cast<char *>(first.constData()));
        QTRY_COMPARE(m_sim->dataMessages().size(), 3);
        const QList<QMatrixSim::DataMessage> messages = m_sim->dataMessages();
        QCOMPARE(messages.at(0).type, 20);
        QCOMPARE(messages.at(1).type, 21);
        QCOMPARE(messages.at(2).type, 22);
        QCOMPARE(messages.at(1).data, key + '\0');
        // Twelve characters of text and the terminating zero.
        QCOMPARE(messages.at(0).data.size(), 13);
    }

    void reportsRepeatAndReachGroups()
    {
        QVERIFY(m_sim->setReportTargets({QHostAddress(QStringLiteral("224.0.0.200"))}));
        // An address outside loopback and multicast is refused, and the reports must still reach
        // the registry afterwards.
        QVERIFY(!m_sim->setReportTargets({QHostAddress(QStringLiteral("10.0.0.1"))}));
        m_sim->setReportInterval(20);
        // Three reports without a call to reportNow() show that the interval repeats them.
        QTRY_VERIFY(m_sim->reportsSent() >= 3);
        waitForEntry(Serial);
    }

    void manyMatricesInOrder()
    {
        std::vector<std::unique_ptr<QMatrixSim>> sims;
        for (int i = 0; i < 5; ++i) {
            sims.push_back(makeSim(QStringLiteral("M%1").arg(i), QByteArray("127.0.0." + QByteArray::number(10 + i))));
            QVERIFY(sims.back()->start());
            sims.back()->reportNow();
            // Waiting for each matrix before starting the next fixes the order of arrival, which
            // the list below is compared with.
            QTRY_COMPARE(MatrixManagergetMatrixNum(), i + 1);
        }
        QCOMPARE(MatrixManagergetMatrixs(), (QStringList{"M0", "M1", "M2", "M3", "M4"}));
        for (int i = 0; i < 5; ++i)
            waitForEntry(QStringLiteral("M%1").arg(i));
        QCOMPARE(MatrixManagerGetSrcIP(QStringLiteral("M4")), 0x7F00000Eu);
    }

    void refusesNonLoopbackAddress()
    {
        QMatrixSim sim(QStringLiteral("X"), QHostAddress(QStringLiteral("192.168.1.50")));
        QVERIFY(!sim.start());
        QVERIFY(!sim.errorString().isEmpty());
        // A settings text cannot move it off loopback either.
        m_sim->reportNow();
        waitForEntry(Serial);
        QSignalSpy applied(m_sim.get(), &QMatrixSim::applied);
        WxapSendText(0x7F000002u, "Serial:SIM0001\nIPAddress:192.168.1.50\n");
        // The text counts as applied although its address is not taken over, so the unchanged
        // address is checked after the text was handled.
        QTRY_COMPARE(applied.count(), 1);
        QCOMPARE(m_sim->address(), QHostAddress(QStringLiteral("127.0.0.2")));
    }

    // The matrix-sim program and the library, each a process of its own, find
    // each other, and the program reports what it applied as JSON lines.
    void separateProcess()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile programming(dir.filePath(QStringLiteral("programming.txt")));
        QVERIFY(programming.open(QIODevice::WriteOnly));
        // After the comment line: super, key, then the members.
        programming.write("# super key members\nFFFFFE09 4 0000A001 0000A002\n");
        programming.close();
        QProcess sim;
        sim.setProgram(QStringLiteral(MATRIX_SIM_PATH));
        sim.setArguments({"--address", "127.0.0.30", "--serial", "PROC0001", "--count", "2", "--interval", "100",
                          "--channel-list", "0000A001,EEEEEEEE,0000B001,0,0,", "--programming", programming.fileName()});
        sim.start();
        QVERIFY(sim.waitForStarted());
        waitForEntry(QStringLiteral("PROC0001"));
        waitForEntry(QStringLiteral("PROC0002"));
        QCOMPARE(MatrixManagerGetSrcIP(QStringLiteral("PROC0002")), 0x7F00001Fu);
        QCOMPARE(nodes(QStringLiteral("PROC0001"), int(0xFFFFFE09u), 4), (QList<unsigned int>{0xA001, 0xA002}));
        QCOMPARE(MatrixManagergetRuleNum(QStringLiteral("PROC0002")), 1);

        WxapSendText(0x7F00001Eu, "Serial:PROC0001\nJBDepth:77\n");
        QByteArray output;
        // The condition is evaluated again on each poll, so the output has to be gathered; one
        // read may hold just part of a line.
        QTRY_VERIFY((output += sim.readAllStandardOutput()).contains("\"baseSettings\""));
        // Without this the loop would pass even if no line held an applied event.
        bool seen = false;
        for (const QByteArray &line : output.split('\n')) {
            // An empty or incomplete line parses to an empty object, which the comparison below
            // skips.
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (event.value(QStringLiteral("event")).toString() == QLatin1String("applied")) {
                QCOMPARE(event.value(QStringLiteral("serial")).toString(), QStringLiteral("PROC0001"));
                seen = true;
            }
        }
        QVERIFY(seen);
        sim.kill();
        sim.waitForFinished();
    }

    // Garbage at the simulator's address and at the group leaves both sides
    // working.
    void garbageIsDropped()
    {
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QStringLiteral("127.0.0.5")), 0));
        // A fixed seed gives the same datagrams on each run, so a failure can be repeated.
        QRandomGenerator random(20261220);
        const QList<QHostAddress> targets{QHostAddress(QStringLiteral("127.0.0.2")),
                                          QHostAddress(QStringLiteral("224.0.0.100"))};
        for (int i = 0; i < 2000; ++i) {
            // From 0 to 1599 bytes, so some are shorter than a header.
            const int size = random.bounded(1600);
            QByteArray datagram(size, '\0');
            for (char &c : datagram)
                c = char(random.bounded(256));
            // Half of them get a plausible header, so the payload parsers run.
            if (i % 2 && size >= 12) {
                static const quint8 commands[] = {0x51, 0x52, 0xA0, 0xA2, 0xA5};
                // The stated length runs from 0 to size + 3, so it can be below the header size or
                // beyond the end of the datagram.
                const QByteArray head = header(commands[random.bounded(5)], random.bounded(size + 4));
                datagram.replace(0, 12, head);
            }
            peer.writeDatagram(datagram, targets.at(i % 2), 23458);
            // Lets the receivers read now and then, so that the datagrams do not just pile up in
            // the socket buffers.
            if (i % 100 == 0)
                QCoreApplication::processEvents();
        }
        QTRY_VERIFY(m_sim->framesDropped() > 0);
        m_sim->reportNow();
        QTRY_VERIFY(MatrixManagergetSuperGetFlag(Serial));
        // Created after the garbage, so the count of 1 stands for the valid text alone.
        QSignalSpy applied(m_sim.get(), &QMatrixSim::applied);
        WxapSendText(0x7F000002u, "Serial:SIM0001\nJBDepth:41\n");
        QTRY_COMPARE(applied.count(), 1);
    }
};

// Runs the tests under a QCoreApplication, which gives the sockets an event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestMatrixSim)
#include "tst_matrixsim.moc"
