// The transport on the wire, inside the test's own network namespace: the
// library stands on 127.0.0.1 (and 127.0.0.2 where two sockets are wanted),
// peers on 127.0.0.5, matrices' addresses are 127.0.0.9.

#include "halvex_link.h"
#include "halvex_platform.h"
#include "halvex_registry.h"
#include "link/qwxap.h"
#include "link/wxap.h"
#include "wiretap.h"

#include <QHostInfo>
#include <QThread>
#include <QUdpSocket>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

const quint32 Library = 0x7F000001u;
const quint32 Second = 0x7F000002u;
const quint32 Matrix = 0x7F000009u;
const quint32 Group = 0xE0000064u;

quint16 sequenceOf(const QByteArray &frame)
{
    // The number stands low byte first at offset 8, so 65534 travels as FE FF. Without the quint8
    // casts, a byte above 0x7F would be sign-extended where char is signed and spoil the result.
    return quint16(quint8(frame.at(8)) | (quint8(frame.at(9)) << 8));
}

// Builds the 12-byte header in front of the payload: magic in bytes 0 to 3, version, command, then
// the length in bytes 6 and 7. The rest, with the sequence number, stays zero. The last three
// parameters let a test forge one field and keep the others valid.
QByteArray frame(quint8 command, const QByteArray &payload, int lengthField = -1, quint32 magic = 0x5E7C613Bu,
                 quint8 version = 3)
{
    QByteArray f(12, '\0');
    // The magic goes out low byte first: 0x5E7C613B becomes 3B 61 7C 5E.
    for (int i = 0; i < 4; ++i)
        f[i] = char((magic >> (8 * i)) & 0xFF);
    f[4] = char(version);
    f[5] = char(command);
    // The length counts the header too, so an empty payload gives 12. Any negative lengthField
    // asks for the true value.
    const int length = lengthField < 0 ? payload.size() + 12 : lengthField;
    f[6] = char(length & 0xFF);
    f[7] = char((length >> 8) & 0xFF);
    return f + payload;
}

QByteArray report(const QByteArray &serial)
{
    // The stated address is the one the peer sends from, so for the peer's reports stated address
    // and sender agree.
    return "DevType:2\nSerial:" + serial + "\nIPAddress:127.0.0.5\nMtxChannelList:0,\n";
}

using Sender = int (*)();

} // namespace

// The data-driven tests pass socket and destination lists as columns, and QTest needs the list
// type known to the meta-type system for that.
Q_DECLARE_METATYPE(QList<quint32>)

class TestWxap : public QObject
{
    Q_OBJECT

private:
    // Captures what really goes out, so the tests check bytes and addresses on the wire instead of
    // trusting return values.
    std::unique_ptr<WireTap> m_tap;
    std::unique_ptr<QUdpSocket> m_peer;

    // Puts a new transport in place of the present one, with one socket per address and the
    // sequence counter back at 0. Draining afterwards leaves the tap empty for the test. A failed
    // QCOMPARE leaves only this helper; the calling test goes on.
    void open(const QList<quint32> &addresses)
    {
        QList<QHostAddress> hosts;
        for (quint32 a : addresses)
            hosts.append(QHostAddress(a));
        WxapInitialOn(hosts);
        QCOMPARE(wxapInstance()->socketCount(), addresses.size());
        m_tap->drain();
    }

    // Sends raw bytes from the peer and waits until the library has read them.
    void deliver(const QByteArray &datagram, quint32 to = Library)
    {
        QWxap *wxap = wxapInstance();
        // The counters must be read before the datagram is written. Accepted and dropped are added
        // up so that the wait also ends for frames the library refuses, and QTRY_COMPARE runs the
        // event loop in which the sockets are read.
        const quint64 before = wxap->framesAccepted() + wxap->framesDropped();
        QCOMPARE(m_peer->writeDatagram(datagram, QHostAddress(to), 23458), qint64(datagram.size()));
        QTRY_COMPARE(wxap->framesAccepted() + wxap->framesDropped(), before + 1);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<quint32>>();
        MatrixManagerInitial();
    }

    // Runs first: the transport WxapInitial opens on the host name's addresses.
    void initialUsesHostLookup()
    {
        // init() runs before this function as well, so a transport on Library is already open. The
        // count below must still be that of the host name's IPv4 addresses.
        QCOMPARE(WxapInitial(), 0);
        int ipv4 = 0;
        for (const QHostAddress &a : QHostInfo::fromName(QHostInfo::localHostName()).addresses())
            ipv4 += a.protocol() == QAbstractSocket::IPv4Protocol;
        QVERIFY(wxapInstance());
        QCOMPARE(wxapInstance()->socketCount(), ipv4);
        QCOMPARE(WxapUninitial(), 0);
    }

    void init()
    {
        // The tap comes first because open() drains it. Without the right to open raw sockets
        // every test is skipped, as none can see the wire.
        m_tap = std::make_unique<WireTap>();
        if (!m_tap->isOpen())
            QSKIP("no raw socket in this namespace (needs CAP_NET_RAW)");
        open({Library});
        MatrixManagerclearMatrix();
        m_peer = std::make_unique<QUdpSocket>();
        // Port 0 lets the system choose a free port for the peer; the library itself sends from
        // and listens on 23458.
        QVERIFY(m_peer->bind(QHostAddress(QStringLiteral("127.0.0.5")), 0));
    }

    void cleanup()
    {
        // The transport is left open; the next init() replaces it.
        m_peer.reset();
        m_tap.reset();
    }

    void headerBytes_data()
    {
        QTest::addColumn<void *>("send");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QList<quint32>>("destinations");
        // The lambdas capture nothing, so they convert to a plain function pointer that can travel
        // through a void * column. fromHex() skips the blanks that set the header fields apart.
        auto row = [](const char *name, Sender send, const char *hex, QList<quint32> destinations) {
            QTest::newRow(name) << reinterpret_cast<void *>(send) << QByteArray::fromHex(hex) << destinations;
        };
        // The terminator is sent along: 12 + 3 bytes make a length of 0x0F. Text goes to the group
        // first and then to the matrix.
        row("text with its NUL", [] { return WxapSendText(Matrix, "ab"); }, "3B617C5E 03 A0 0F00 0000 0000 616200",
            {Group, Matrix});
        // Setting super nodes concerns one matrix, so there is no group copy, unlike the query in
        // the next row.
        row("super node set", [] { return WxapSendSuperNode(Matrix, "\0\0", 2); }, "3B617C5E 03 51 0E00 0000 0000 0000",
            {Matrix});
        row("super node query", [] { return WxapQuerySuperNode(Matrix, "\x01\x04\x06\xFE\xFF\xFF", 6); },
            "3B617C5E 03 52 1200 0000 0000 0104 06FEFFFF", {Group, Matrix});
        // A block of 22 bytes stands between header and data: 16 zero bytes, FFFFFF0F, the first
        // argument (20 = 0x14) and the data length. 12 + 22 + 5 is 39, the 0x27 of the length
        // field. The group is sent the same frame twice.
        row("data send", [] {
            DataSend(20, 5, const_cast<char *>("hello"));
            return 0;
        }, "3B617C5E 03 A5 2700 0000 0000 00000000000000000000000000000000 FFFF FF0F 14 05 68656C6C6F", {Group, Group});
        // A null pointer is accepted with length 0 and gives a bare header, with the length field
        // at 12.
        row("empty payload", [] { return WxapSendSuperNode(Matrix, nullptr, 0); }, "3B617C5E 03 51 0C00 0000 0000",
            {Matrix});
    }

    void headerBytes()
    {
        QFETCH(void *, send);
        QFETCH(QByteArray, expected);
        QFETCH(QList<quint32>, destinations);
        QCOMPARE(reinterpret_cast<Sender>(send)(), 0);
        // Asking for one datagram more than expected makes the tap wait out its 300 ms, so a
        // surplus copy would show up in the count.
        const QList<WireDatagram> got = m_tap->take(destinations.size() + 1, Library, 300);
        QCOMPARE(got.size(), destinations.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got.at(i).payload.toHex(), expected.toHex());
            QCOMPARE(got.at(i).destination, destinations.at(i));
            QCOMPARE(got.at(i).sourcePort, quint16(23458));
        }
    }

    void sequenceAndOrder_data()
    {
        QTest::addColumn<QList<quint32>>("sockets");
        QTest::newRow("one socket") << QList<quint32>{Library};
        QTest::newRow("two sockets") << QList<quint32>{Library, Second};
    }

    void sequenceAndOrder()
    {
        QFETCH(QList<quint32>, sockets);
        // This replaces the transport from init(), so the sequence starts at 0 for both rows.
        open(sockets);
        const int n = sockets.size();
        for (int call = 0; call < 3; ++call) {
            QCOMPARE(WxapSendText(Matrix, "x"), 0);
            // Source 0 lets datagrams from every address through, which is needed here because
            // each socket sends from its own.
            const QList<WireDatagram> got = m_tap->take(2 * n + 1, 0, 300);
            QCOMPARE(got.size(), 2 * n);
            for (int i = 0; i < got.size(); ++i) {
                // Socket by socket, each first to the group, then to the matrix.
                QCOMPARE(got.at(i).source, sockets.at(i / 2));
                QCOMPARE(got.at(i).destination, i % 2 ? Matrix : Group);
                // All datagrams of one call carry the same number, and the counter then moves on
                // by the number of sockets. With two sockets the calls carry 0, 2 and 4, and the
                // counter ends at 6.
                QCOMPARE(int(sequenceOf(got.at(i).payload)), call * n);
            }
        }
        QCOMPARE(wxapInstance()->sequence(), 3 * n);
        // A frame for one matrix never goes to the group; one per socket.
        QCOMPARE(WxapSendSuperNode(Matrix, "\0\0", 2), 0);
        const QList<WireDatagram> got = m_tap->take(n + 1, 0, 300);
        QCOMPARE(got.size(), n);
        for (const WireDatagram &d : got)
            QCOMPARE(d.destination, Matrix);
    }

    void payloadLimit()
    {
        // 1460 bytes of payload and the 12-byte header make 1472, the largest datagram that is
        // sent and, as receivedFrames() shows, the largest that is accepted.
        const QByteArray most(1460, 'p');
        QCOMPARE(WxapSendSuperNode(Matrix, most.constData(), most.size()), 0);
        QList<WireDatagram> got = m_tap->take(2, Library, 300);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.at(0).payload.size(), 1472);
        QCOMPARE(int(sequenceOf(got.at(0).payload)), 0);

        const QByteArray tooMuch(1461, 'p');
        QCOMPARE(WxapSendSuperNode(Matrix, tooMuch.constData(), tooMuch.size()), -2);
        // A negative length is refused with the same code as one that is too large. The text in
        // the next line fails because its terminator counts: 1460 + 1 is over the limit.
        QCOMPARE(WxapQuerySuperNode(Matrix, tooMuch.constData(), -1), -2);
        QCOMPARE(WxapSendText(Matrix, QByteArray(1460, 't').constData()), -2);
        // Refused sends use up no sequence number: only the first frame has been counted, and the
        // next good one carries 1.
        QCOMPARE(wxapInstance()->sequence(), 1);
        QCOMPARE(m_tap->take(1, Library, 200).size(), 0);

        // The refused sends left nothing behind: the next one goes out.
        QCOMPARE(WxapSendText(Matrix, QByteArray(1459, 't').constData()), 0);
        got = m_tap->take(2, Library, 300);
        QCOMPARE(got.size(), 2);
        // 1459 characters, the terminator and the header fill the datagram exactly, 1472 bytes.
        QCOMPARE(got.at(0).payload.size(), 1472);
        QCOMPARE(int(sequenceOf(got.at(0).payload)), 1);
    }

    void counterWrapsAt65535()
    {
        // These sends use the numbers 0 to 65533, which brings the counter to one step before the
        // wrap without the test setting it directly.
        for (int i = 0; i < 65534; ++i)
            WxapSendSuperNode(Matrix, "\0\0", 2);
        QCOMPARE(wxapInstance()->sequence(), 65534);
        // Clears the captures of the loop above, so that take() returns the two frames around the
        // wrap.
        m_tap->drain();
        WxapSendSuperNode(Matrix, "\0\0", 2);
        // The counter goes from 65534 straight to 0, so 65535 is not used as a sequence number.
        QCOMPARE(wxapInstance()->sequence(), 0);
        WxapSendSuperNode(Matrix, "\0\0", 2);
        const QList<WireDatagram> got = m_tap->take(2, Library, 300);
        QCOMPARE(got.size(), 2);
        QCOMPARE(int(sequenceOf(got.at(0).payload)), 65534);
        QCOMPARE(int(sequenceOf(got.at(1).payload)), 0);
    }

    void superNodeQueries()
    {
        MatrixManageraddMatrix(QStringLiteral("Q"));
        MATRIX_BASE_CFG cfg = {};
        // The matrix needs a known address before it can be queried: the base configuration
        // supplies it, in network byte order, and every second datagram below must go there.
        cfg.ipAddress = inet_addr("127.0.0.9");
        MatrixManagerReportBaseCfg(QStringLiteral("Q"), &cfg);
        MatrixManagerGetMatrixSuperNode(QStringLiteral("Q"));
        const QList<WireDatagram> got = m_tap->take(65, Library, 300);
        // 32 queries, each sent to the group and to the matrix.
        QCOMPARE(got.size(), 64);
        for (int i = 0; i < 64; ++i) {
            // Two datagrams share each super node: i = 0 and 1 ask for number 1, i = 62 and 63 for
            // number 32. The payload carries 0xFFFFFE00 + n low byte first, so number 6 would read
            // 06 FE FF FF.
            const quint8 n = quint8(i / 2 + 1);
            QCOMPARE(got.at(i).destination, i % 2 ? Matrix : Group);
            QCOMPARE(got.at(i).payload.mid(5, 1).toHex(), QByteArray("52"));
            QCOMPARE(got.at(i).payload.mid(12).toHex(), QByteArray::fromHex("0104") .toHex()
                                                             + QByteArray(1, char(n)).toHex() + "feffff");
        }
    }

    void dataSendFromAnotherThread()
    {
        const int messages = 100;
        std::unique_ptr<QThread> worker(QThread::create([] {
            char buffer[128];
            for (int i = 0; i < messages; ++i) {
                const QByteArray text = "ID:FFFFFE06\n" + QByteArray::number(i) + "=K\n";
                std::memset(buffer, 0, sizeof buffer);
                std::memcpy(buffer, text.constData(), size_t(text.size()));
                // The + 1 takes in the terminator, which the memset above has already put behind
                // the text.
                DataSend(21, quint8(text.size() + 1), buffer);
                // The call has copied the data: scribbling now changes nothing sent.
                std::memset(buffer, 'X', sizeof buffer);
            }
        }));
        worker->start();
        // Waiting with QTRY_VERIFY keeps the main thread's event loop running while the worker
        // sends; a plain wait() would block it.
        QTRY_VERIFY(worker->isFinished());
        const QList<WireDatagram> got = m_tap->take(2 * messages + 1, Library, 300);
        QCOMPARE(got.size(), 2 * messages);
        for (int i = 0; i < got.size(); ++i) {
            const QByteArray text = "ID:FFFFFE06\n" + QByteArray::number(i / 2) + "=K\n";
            const QByteArray &f = got.at(i).payload;
            QCOMPARE(got.at(i).destination, Group);
            QCOMPARE(f.size(), 12 + 22 + text.size() + 1);
            // 0x15 is the first argument, 21, and the next byte is the data length with its
            // terminator. For message 0 the text has 16 characters, so the byte is 17 = 0x11. No
            // message is shorter, so the hex number has two digits without padding.
            QCOMPARE(f.mid(12 + 16, 6).toHex(), QByteArray("ffffff0f15") + QByteArray::number(text.size() + 1, 16));
            QCOMPARE(f.mid(12 + 22), text + '\0');
            // The two copies of a message share one number, so with one socket message i / 2
            // carries exactly i / 2. This also shows that the order of the calls is kept.
            QCOMPARE(int(sequenceOf(f)), i / 2);
        }
    }

    void dataSendWithoutData()
    {
        DataSend(22, 3, nullptr);
        DataSend(22, 0, nullptr);
        const QList<WireDatagram> got = m_tap->take(3, Library, 300);
        // The two calls together produce a single frame, seen as its two group copies, and it
        // holds the header and the 22-byte block with no data behind them.
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(0).payload.size(), 12 + 22);
    }

    void receivedFrames_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("matrices");
        const QStringList none;
        QTest::newRow("text report") << frame(0xA2, report("R1")) << true << QStringList{"R1"};
        // The length field decides where the payload ends, not the datagram. Of the 19 bytes it
        // covers, "DevType:2\n" takes 10 and "Serial:CU" 9, so the final T is cut off.
        QTest::newRow("length field shorter than datagram")
            << frame(0xA2, QByteArray("DevType:2\nSerial:CUT"), 12 + 19) << true << QStringList{"CU"};
        // Padding with line feeds brings the frame to full size without adding a key to the
        // report.
        QTest::newRow("1472 bytes") << frame(0xA2, report("BIG").leftJustified(1460, '\n')) << true
                                    << QStringList{"BIG"};
        // The length field holds a permitted 1472, so it is the true size of the datagram, one
        // byte over, that gets it dropped.
        QTest::newRow("1473 bytes") << frame(0xA2, report("HUGE").leftJustified(1461, '\n'), 1472) << false << none;
        QTest::newRow("shorter than header") << frame(0xA2, QByteArray()).left(11) << false << none;
        QTest::newRow("length field below 12") << frame(0xA2, report("R2"), 11) << false << none;
        // One more than the true length of 12 plus the report: a length field may fall short of
        // the datagram but not reach past it.
        QTest::newRow("length field beyond datagram")
            << frame(0xA2, report("R3"), 13 + report("R3").size()) << false << none;
        QTest::newRow("wrong magic") << frame(0xA2, report("R4"), -1, 0x5E7C613Cu) << false << none;
        QTest::newRow("wrong version") << frame(0xA2, report("R5"), -1, 0x5E7C613Bu, 2) << false << none;
        // Acceptance depends on the header alone. In this and the next three rows the frame counts
        // as accepted, yet the report inside must not add a matrix.
        QTest::newRow("text config ignored") << frame(0xA0, report("R6")) << true << none;
        QTest::newRow("super node set ignored") << frame(0x51, report("R7")) << true << none;
        QTest::newRow("data send ignored") << frame(0xA5, report("R8")) << true << none;
        QTest::newRow("unknown command ignored") << frame(0x00, report("R9")) << true << none;
        QTest::newRow("super node report from nobody") << frame(0x52, QByteArray::fromHex("0104 06FEFFFF")) << true
                                                       << none;
        QTest::newRow("header only") << frame(0xA2, QByteArray()) << true << none;
    }

    void receivedFrames()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, accepted);
        QFETCH(QStringList, matrices);
        QWxap *wxap = wxapInstance();
        const quint64 accepts = wxap->framesAccepted();
        deliver(datagram);
        // deliver() has already seen that one datagram was counted; this tells which of the two
        // counters it went to.
        QCOMPARE(wxap->framesAccepted(), accepts + (accepted ? 1 : 0));
        QCOMPARE(MatrixManagergetMatrixs(), matrices);
    }

    void groupsAreHeard_data()
    {
        QTest::addColumn<quint32>("to");
        QTest::newRow("224.0.0.100") << Group;
        QTest::newRow("224.0.0.200") << 0xE00000C8u;
        QTest::newRow("unicast") << Library;
    }

    void groupsAreHeard()
    {
        QFETCH(quint32, to);
        // deliver() goes through the same port for all three destinations, so the rows for the
        // groups pass only if the library's socket has joined them.
        deliver(frame(0xA2, report("G")), to);
        QCOMPARE(MatrixManagergetMatrixs(), QStringList{QStringLiteral("G")});
    }

    // The library's own group datagrams come back on loopback; they must not
    // reach the handlers (a query would read as a super node report).
    void ownGroupFramesNotDispatched()
    {
        MatrixManageraddMatrix(QStringLiteral("SELF"));
        MATRIX_BASE_CFG cfg = {};
        // SELF is given the library's own address on purpose: if the echo of the query were
        // handled as a report, its sender would match SELF and the record could land there.
        cfg.ipAddress = inet_addr("127.0.0.1");
        MatrixManagerReportBaseCfg(QStringLiteral("SELF"), &cfg);
        WxapQuerySuperNode(Matrix, "\x01\x04\x06\xFE\xFF\xFF", 6);
        // The peer's group datagram is queued behind our own echo.
        deliver(frame(0xA2, report("AFTER")), Group);
        QCOMPARE(MatrixManagergetSuperNum(QStringLiteral("SELF")), 0);
    }

    // Only our own port makes a datagram from our own address an echo: another
    // program on this host (a simulator, a tool) reports from another port.
    void ownAddressOtherPortIsHeard()
    {
        QUdpSocket local;
        QVERIFY(local.bind(QHostAddress(Library), 0));
        QVERIFY(local.localPort() != 23458);
        const QByteArray datagram = frame(0xA2, report("LOCAL"));
        QCOMPARE(local.writeDatagram(datagram, QHostAddress(Library), 23458), qint64(datagram.size()));
        // The peer's report queues behind it on the same socket, so once it
        // is in, the first one has been read, whatever became of it.
        const QByteArray marker = frame(0xA2, report("PEER"));
        QCOMPARE(m_peer->writeDatagram(marker, QHostAddress(Library), 23458), qint64(marker.size()));
        QTRY_VERIFY(MatrixManagergetMatrixs().contains(QStringLiteral("PEER")));
        // The list is in order of admission, so LOCAL was read first and not skipped as an echo,
        // although it shares the library's address.
        QCOMPARE(MatrixManagergetMatrixs(), (QStringList { "LOCAL", "PEER" }));
    }

    // One datagram from each socket per pass: three waiting on the first socket
    // and one on the second are handled first, second, first, first.
    void onePerSocketPerPass()
    {
        open({Library, Second});
        // No event loop runs between these writes, so all four datagrams are waiting when the
        // library first gets to read.
        for (const auto &[serial, to] : {std::make_pair("A1", Library), std::make_pair("A2", Library),
                                         std::make_pair("A3", Library), std::make_pair("B1", Second)}) {
            const QByteArray datagram = frame(0xA2, report(serial));
            QCOMPARE(m_peer->writeDatagram(datagram, QHostAddress(to), 23458), qint64(datagram.size()));
        }
        QTRY_COMPARE(MatrixManagergetMatrixNum(), 4);
        // The first pass takes A1 and B1. The second socket is then empty, and the next two passes
        // take A2 and A3. Emptying one socket before turning to the next would give A1, A2, A3,
        // B1.
        QCOMPARE(MatrixManagergetMatrixs(), (QStringList{"A1", "B1", "A2", "A3"}));
    }

    // Every datagram of a burst is read; one sender's serials past the eighth
    // are read and not admitted.
    void burstIsReadWhole()
    {
        const int reports = 300;
        const quint64 before = wxapInstance()->framesAccepted();
        // The count is compared as a difference, because earlier tests may have left reports
        // counted.
        const int ignoredBefore = MatrixManagerGetIgnoredCount();
        for (int i = 0; i < reports; ++i) {
            const QByteArray datagram = frame(0xA2, report("B" + QByteArray::number(i)));
            QCOMPARE(m_peer->writeDatagram(datagram, QHostAddress(Library), 23458), qint64(datagram.size()));
        }
        QTRY_COMPARE(wxapInstance()->framesAccepted(), before + reports);
        QCOMPARE(MatrixManagergetMatrixs(), (QStringList{"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"}));
        // Of 300 reports, 8 are admitted and 292 counted as ignored.
        QCOMPARE(MatrixManagerGetIgnoredCount(), ignoredBefore + reports - 8);
    }

    void withoutIPv4NothingIsSent()
    {
        // An IPv6 address gets no socket. The transport still exists, and sending through it is no
        // error: the calls return 0, nothing goes out, and the counter stays at 0 because it
        // advances by the number of sockets.
        WxapInitialOn({QHostAddress(QHostAddress::LocalHostIPv6)});
        QCOMPARE(wxapInstance()->socketCount(), 0);
        QCOMPARE(WxapSendText(Matrix, "x"), 0);
        QCOMPARE(WxapSendSuperNode(Matrix, "\0\0", 2), 0);
        DataSend(20, 0, nullptr);
        QCOMPARE(wxapInstance()->sequence(), 0);
        QCOMPARE(m_tap->take(1, 0, 200).size(), 0);
    }
};

// The guiless main still creates a QCoreApplication, whose event loop the sockets and the QTRY
// macros depend on.
QTEST_GUILESS_MAIN(TestWxap)
#include "tst_wxap.moc"
