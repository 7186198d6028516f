// What the library believes of what it hears, on the wire in the test's own
// network namespace: the library on 127.0.0.1, matrices and impostors on
// 127.0.0.2 and up, each bound to port 23458 so that what the library sends
// them lands on their sockets.

#include "halvex_platform.h"
#include "halvex_registry.h"
#include "halvex_transfer.h"
#include "link/qwxap.h"
#include "link/wxap.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

const quint32 Library = 0x7F000001u;

QByteArray frame(quint8 command, const QByteArray &payload)
{
    QByteArray f = QByteArray::fromHex("3B617C5E03");
    f.append(char(command));
    const int length = payload.size() + 12;
    f.append(char(length & 0xFF)).append(char(length >> 8)).append(QByteArray(4, '\0'));
    return f + payload;
}

QByteArray report(const QByteArray &serial, const QByteArray &stated, const QByteArray &channels = "0,")
{
    return frame(0xA2, "DevType:2\nSerial:" + serial + "\nIPAddress:" + stated + "\nJBDepth:40\nMtxChannelList:"
                           + channels + "\n");
}

QByteArray superRecord(quint32 super)
{
    QByteArray r = QByteArray::fromHex("0104");
    for (int b = 0; b < 4; ++b)
        r.append(char((super >> (8 * b)) & 0xFF));
    return frame(0x52, r + QByteArray::fromHex("0201 03 0304 01A00000"));
}

// A host on its own loopback address: sends to the library and counts what
// the library sends it, by command.
class Host
{
public:
    explicit Host(const char *address) : m_address(QString::fromLatin1(address))
    {
        m_socket.bind(m_address, 23458, QUdpSocket::ShareAddress);
        if (m_address.isMulticast()) {
            for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
                if (iface.flags() & QNetworkInterface::IsLoopBack)
                    m_socket.joinMulticastGroup(m_address, iface);
            }
        }
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] {
            char buffer[1500];
            QHostAddress from;
            while (m_socket.hasPendingDatagrams()) {
                const qint64 n = m_socket.readDatagram(buffer, sizeof buffer, &from);
                if (n >= 12 && from == QHostAddress(Library))
                    ++m_received[quint8(buffer[5])];
            }
        });
    }
    bool isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }
    QByteArray address() const { return m_address.toString().toLatin1(); }
    quint32 ip() const { return m_address.toIPv4Address(); }
    void send(const QByteArray &datagram) { m_socket.writeDatagram(datagram, QHostAddress(Library), 23458); }
    int received(quint8 command) const { return m_received.value(command); }
    // Everything the library sent here, markers left out.
    int receivedAll() const
    {
        int n = -m_markers;
        for (int count : m_received)
            n += count;
        return n;
    }
    // Has the library send a marker here and waits for it: whatever it sent
    // before has arrived by then.
    void settle()
    {
        const bool group = m_address.isMulticast();
        const quint8 command = group ? 0xA5 : 0x51;
        const int expected = received(command) + (group ? 2 : 1);
        if (group)
            WxapSendData(reinterpret_cast<const unsigned char *>("\x01\x00"), 2);
        else
            WxapSendSuperNode(ip(), "\0\0", 2);
        m_markers += group ? 2 : 1;
        QTRY_COMPARE(received(command), expected);
    }

private:
    QHostAddress m_address;
    QUdpSocket m_socket;
    QHash<quint8, int> m_received;
    int m_markers = 0;
};

// Sends and waits until the library has read it.
void deliver(Host &host, const QByteArray &datagram)
{
    QWxap *wxap = wxapInstance();
    const quint64 before = wxap->framesAccepted() + wxap->framesDropped();
    host.send(datagram);
    QTRY_COMPARE(wxap->framesAccepted() + wxap->framesDropped(), before + 1);
}

unsigned int healthFlags(const QString &serial)
{
    MATRIX_HEALTH_INFO info = {};
    return MatrixManagerGetHealth(serial, &info) == 0 ? info.flags : 0xFFFFFFFFu;
}

} // namespace

class TestTrust : public QObject
{
    Q_OBJECT

private:
    // The downloads a page may start for serial: none may send while the
    // matrix is in doubt.
    void downloadAll(const QString &serial, int expected)
    {
        QCOMPARE(MatrixDbDownloadStaticRule(serial), expected);
        QCOMPARE(MatrixDbDownloadSuperNode(serial), expected);
        MatrixManagerDownloadMatrixRule(serial);
        MatrixManagerDownloadMatrixSuperNode(serial);
        MatrixManagerDownloadMatrixSuperNodeClear(serial, 0xFFFFFE06u);
        MatrixManagerDownloadClearAllSuperNode(serial);
        MatrixManagerDownloadBaseInfo(serial);
    }

    // Everything the library sent to any of hosts since they were made.
    static int sentTo(const std::initializer_list<const Host *> &hosts)
    {
        int n = 0;
        for (const Host *host : hosts)
            n += host->receivedAll();
        return n;
    }

private slots:
    void initTestCase() { MatrixManagerInitial(); }

    void init()
    {
        WxapInitialOn({QHostAddress(Library)});
        QCOMPARE(wxapInstance()->socketCount(), 1);
        MatrixManagerclearMatrix();
    }

    // Reports every 500 ms, then none: still listed well after the last one,
    // gone after 10 s, and its next report admits it afresh with 32 queries.
    void silentMatrixLeaves()
    {
        Host matrix("127.0.0.2");
        QVERIFY(matrix.isBound());
        const QByteArray heard = report("QUIET", matrix.address(), "0000A001,EEEEEEEE,0000B001,0,0,");
        QTimer reporter;
        QObject::connect(&reporter, &QTimer::timeout, [&] { matrix.send(heard); });
        reporter.start(500);
        QTRY_COMPARE(matrix.received(0x52), 32);
        MATRIX_HEALTH_INFO info = {};
        QTRY_VERIFY((MatrixManagerGetHealth(QStringLiteral("QUIET"), &info), info.reportIntervalMs >= 400
                     && info.reportIntervalMs <= 700));
        QCOMPARE(info.flags, 0u);
        QCOMPARE(info.senderIp, matrix.ip());
        reporter.stop();
        QElapsedTimer silence;
        silence.start();
        QTRY_VERIFY_WITH_TIMEOUT(MatrixManagergetMatrixNum() == 0, 14000);
        QVERIFY2(silence.elapsed() >= 9500, qPrintable(QString::number(silence.elapsed())));
        QVERIFY2(silence.elapsed() <= 13500, qPrintable(QString::number(silence.elapsed())));
        QCOMPARE(MatrixManagerGetSrcIP(QStringLiteral("QUIET")), 0u);
        QCOMPARE(MatrixManagergetRuleNum(QStringLiteral("QUIET")), -1);

        deliver(matrix, heard);
        QCOMPARE(MatrixManagergetMatrixs(), QStringList{QStringLiteral("QUIET")});
        QVERIFY(MatrixManagergetBaseInfoGetFlag(QStringLiteral("QUIET")));
        QVERIFY(MatrixManagergetRuleGetFlag(QStringLiteral("QUIET")));
        QVERIFY(MatrixManagergetSuperGetFlag(QStringLiteral("QUIET")));
        QTRY_COMPARE(matrix.received(0x52), 64);
    }

    // Emptying the registry also drops the round of group queries that its
    // last admitted matrix had made due: nothing more is asked of the group.
    void clearedRegistryAsksTheGroupNoMore()
    {
        Host group("224.0.0.100");
        Host first("127.0.0.4");
        Host second("127.0.0.5");
        QVERIFY(group.isBound() && first.isBound() && second.isBound());
        deliver(first, report("FIRST", first.address()));
        QTRY_COMPARE(group.received(0x52), 32);
        // Heard while that round is fresh, the second matrix makes the next one due.
        deliver(second, report("SECOND", second.address()));
        QCOMPARE(MatrixManagerclearMatrix(), 0);
        QTest::qWait(3 * 500);
        group.settle();
        QCOMPARE(group.received(0x52), 32);
    }

    // A report stating another address than it comes from is listed, marked,
    // and nothing is sent for it anywhere until the two agree.
    void statedAddressDiffersFromSender()
    {
        Host liar("127.0.0.3");
        Host stated("127.0.0.9");
        QVERIFY(liar.isBound() && stated.isBound());
        const QString serial = QStringLiteral("LIAR");
        deliver(liar, report("LIAR", stated.address()));
        QCOMPARE(MatrixManagergetMatrixs(), QStringList{serial});
        QCOMPARE(healthFlags(serial), unsigned(MATRIX_TRUST_ADDRESS_MISMATCH));
        MATRIX_HEALTH_INFO info = {};
        QCOMPARE(MatrixManagerGetHealth(serial, &info), 0);
        QCOMPARE(info.senderIp, liar.ip());
        QCOMPARE(info.statedIp, stated.ip());
        QCOMPARE(info.localIp, Library);
        // Neither the stated address nor the group hears anything for it.
        Host group("224.0.0.100");
        deliver(liar, report("LIAR", stated.address()));
        downloadAll(serial, -5);
        for (Host *host : {&liar, &stated, &group})
            host->settle();
        QCOMPARE(sentTo({&liar, &stated, &group}), 0);

        // Stating where it comes from, it is queried and can be configured.
        deliver(liar, report("LIAR", liar.address()));
        QCOMPARE(healthFlags(serial), 0u);
        QCOMPARE(MatrixManagerGetSrcIP(serial), liar.ip());
        QTRY_COMPARE(liar.received(0x52), 32);
        QCOMPARE(stated.receivedAll(), 0);
        QCOMPARE(MatrixDbDownloadStaticRule(serial), 0);
        QTRY_COMPARE(liar.received(0xA0), 1);
    }

    // One serial from two senders: downloads are refused and send nothing,
    // the second sender's reports fill nothing; once only one is heard for
    // the silence window, downloads go out to it again.
    void oneSerialTwoSenders()
    {
        Host matrix("127.0.0.2");
        Host twin("127.0.0.4");
        QVERIFY(matrix.isBound() && twin.isBound());
        const QString serial = QStringLiteral("TWIN");
        const QByteArray own = report("TWIN", matrix.address(), "0000A001,EEEEEEEE,0000B001,0,0,");
        const QByteArray other = report("TWIN", twin.address(), "0000C001,EEEEEEEE,0000C002,0,0000C003,EEEEEEEE,0000C004,0,0,");
        deliver(matrix, own);
        QTRY_COMPARE(matrix.received(0x52), 32);
        deliver(twin, other);
        QCOMPARE(healthFlags(serial), unsigned(MATRIX_TRUST_CONFLICT));
        MATRIX_HEALTH_INFO info = {};
        MatrixManagerGetHealth(serial, &info);
        QCOMPARE(info.senderIp, matrix.ip());
        QCOMPARE(info.otherSenderIp, twin.ip());
        const int before = sentTo({&matrix, &twin});
        downloadAll(serial, -4);
        matrix.settle();
        twin.settle();
        QCOMPARE(sentTo({&matrix, &twin}), before);
        QCOMPARE(MatrixManagerGetSrcIP(serial), matrix.ip());
        QCOMPARE(MatrixManagergetRuleNum(serial), 1);

        // The first sender goes on, the second falls silent.
        QTimer reporter;
        QObject::connect(&reporter, &QTimer::timeout, [&] { matrix.send(own); });
        reporter.start(500);
        QTRY_COMPARE_WITH_TIMEOUT(healthFlags(serial), 0u, 13000);
        reporter.stop();
        deliver(matrix, own);
        QCOMPARE(MatrixDbDownloadStaticRule(serial), 0);
        QTRY_COMPARE(matrix.received(0xA0), 1);
        twin.settle();
        QCOMPARE(twin.received(0xA0), 0);
        // The cleared rules are not refilled from the other sender.
        deliver(twin, other);
        QCOMPARE(MatrixManagergetRuleNum(serial), 0);
        QVERIFY(!MatrixManagergetRuleGetFlag(serial));
        deliver(matrix, own);
        QCOMPARE(MatrixManagergetRuleNum(serial), 1);
    }

    // 20,000 made-up serials from one address: 8 admitted, 32 queries each,
    // and an honest matrix reporting in the middle is admitted and queried
    // at once.
    void floodFromOneAddress()
    {
        Host flooder("127.0.0.5");
        Host honest("127.0.0.6");
        QVERIFY(flooder.isBound() && honest.isBound());
        QWxap *wxap = wxapInstance();
        const int ignoredBefore = MatrixManagerGetIgnoredCount();
        const quint64 start = wxap->framesAccepted();
        const int total = 20000;
        quint64 sent = 0;
        for (int i = 0; i < total; ++i) {
            flooder.send(report("FAKE" + QByteArray::number(i), flooder.address()));
            ++sent;
            // Let the library read along, so that no socket queue overflows.
            if (i % 500 == 499)
                QTRY_COMPARE(wxap->framesAccepted(), start + sent);
            if (i == total / 2) {
                honest.send(report("HONEST", honest.address()));
                ++sent;
                QTRY_COMPARE(honest.received(0x52), 32);
            }
        }
        QTRY_COMPARE(wxap->framesAccepted(), start + sent);
        QCOMPARE(MatrixManagergetMatrixNum(), 9);
        QVERIFY(MatrixManagergetMatrixs().contains(QStringLiteral("HONEST")));
        QCOMPARE(MatrixManagerGetIgnoredCount() - ignoredBefore, total - 8);
        flooder.settle();
        QVERIFY(flooder.received(0x52) <= 8 * 32);
        QCOMPARE(honest.received(0x52), 32);
    }

    // Super node records count only from the address a matrix reports from,
    // and only for the 32 super nodes it was asked about: a matrix whose
    // stated address is not its sender is asked nothing, so nothing is taken.
    void superRecordsFromTheMatrixOnly_data()
    {
        QTest::addColumn<bool>("fromMatrix");
        QTest::addColumn<QByteArray>("stated");
        QTest::addColumn<quint32>("super");
        QTest::addColumn<int>("taken");
        const QByteArray own;
        QTest::newRow("the matrix, asked") << true << own << 0xFFFFFE06u << 1;
        QTest::newRow("the matrix, last asked") << true << own << 0xFFFFFE20u << 1;
        QTest::newRow("another address") << false << own << 0xFFFFFE06u << 0;
        QTest::newRow("never asked: 0") << true << own << 0xFFFFFE00u << 0;
        QTest::newRow("never asked: 33") << true << own << 0xFFFFFE21u << 0;
        QTest::newRow("never asked: plain") << true << own << 0x00000006u << 0;
        QTest::newRow("never asked: address in doubt") << true << QByteArray("127.0.0.9") << 0xFFFFFE06u << 0;
    }

    void superRecordsFromTheMatrixOnly()
    {
        QFETCH(bool, fromMatrix);
        QFETCH(QByteArray, stated);
        QFETCH(quint32, super);
        QFETCH(int, taken);
        Host matrix("127.0.0.2");
        Host stranger("127.0.0.7");
        QVERIFY(matrix.isBound() && stranger.isBound());
        deliver(matrix, report("REC", stated.isEmpty() ? matrix.address() : stated));
        if (stated.isEmpty()) {
            QTRY_COMPARE(matrix.received(0x52), 32);
        } else {
            QVERIFY(MatrixManagergetBaseInfoGetFlag(QStringLiteral("REC")));
            matrix.settle();
            QCOMPARE(matrix.received(0x52), 0);
        }
        deliver(fromMatrix ? matrix : stranger, superRecord(super));
        QCOMPARE(MatrixManagergetSuperNum(QStringLiteral("REC")), taken);
        if (taken)
            QCOMPARE(MatrixManagergetNodeNum(QStringLiteral("REC"), int(super), 3), 1);
    }
};

QTEST_GUILESS_MAIN(TestTrust)
#include "tst_trust.moc"
