// A million malformed and random datagrams against the running library, mixed
// with the reports of a few simulated matrices: the library must keep running,
// send nothing but the super node queries the valid matrices call for, and end
// up holding exactly the valid matrices' state.

#include "halvex_registry.h"
#include "link/qwxap.h"
#include "link/wxap.h"
#include "storm_matrix.h"
#include "storm_sender.h"

#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

#include <memory>

using namespace storm;

namespace {

const int kMatrices = 5;
// The first ones are whole before the storm begins; the rest first report
// while it rages.
const int kEarlyMatrices = 3;

qint64 stormSize()
{
    // A shorter storm can be asked for when running the test by hand.
    const qint64 asked = qEnvironmentVariableIntValue("STORM_DATAGRAMS");
    return asked > 0 ? asked : 1000000;
}

} // namespace

class TestDatagramStorm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stormLeavesOnlyValidState();

private:
    bool whole(int first, int last) const
    {
        for (int i = first; i < last; ++i)
            if (describeRegistry(m_matrices[i]->config().serial) != expectedState(m_matrices[i]->config()))
                return false;
        return true;
    }
    // The first count matrices report every 5 ms from now on.
    void startReporting(int count) { m_reporting = count; }
    bool listenToGroup(QUdpSocket *socket, const QString &group);
    void readGroup(QUdpSocket *socket);

    std::vector<std::unique_ptr<SimMatrix>> m_matrices;
    QTimer m_reportTimer;
    int m_reporting = 0;
    QUdpSocket m_groupA;
    QUdpSocket m_groupB;
    int m_groupQueries = 0;     // 0x52 queries to 224.0.0.100
    int m_groupOther = 0;       // anything else the library sent to a group
};

void TestDatagramStorm::initTestCase()
{
    MatrixManagerInitial();
    WxapInitialOn({QHostAddress(QHostAddress::LocalHost)});
    QVERIFY(wxapInstance());
    QCOMPARE(wxapInstance()->socketCount(), 1);

    // Everything the library sends to either group lands here as well.
    QVERIFY(listenToGroup(&m_groupA, QStringLiteral("224.0.0.100")));
    QVERIFY(listenToGroup(&m_groupB, QStringLiteral("224.0.0.200")));

    for (int i = 0; i < kMatrices; ++i) {
        m_matrices.emplace_back(new SimMatrix(i));
        QVERIFY(m_matrices.back()->listen());
    }
    connect(&m_reportTimer, &QTimer::timeout, this, [this] {
        for (int i = 0; i < m_reporting; ++i)
            m_matrices[size_t(i)]->sendReport();
    });
    m_reportTimer.start(5);
}

bool TestDatagramStorm::listenToGroup(QUdpSocket *socket, const QString &group)
{
    QNetworkInterface loopback;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces())
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            loopback = iface;
    if (!socket->bind(QHostAddress(group), kPort, QUdpSocket::ShareAddress))
        return false;
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 * 1024 * 1024);
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readGroup(socket); });
    return socket->joinMulticastGroup(QHostAddress(group), loopback);
}

void TestDatagramStorm::readGroup(QUdpSocket *socket)
{
    while (socket->hasPendingDatagrams()) {
        QByteArray d(int(socket->pendingDatagramSize()), '\0');
        QHostAddress from;
        socket->readDatagram(d.data(), d.size(), &from);
        if (from != QHostAddress(QHostAddress::LocalHost))
            continue; // the storm's own group traffic
        if (socket == &m_groupA && d.size() == 18 && quint8(d.at(5)) == 0x52)
            ++m_groupQueries;
        else
            ++m_groupOther;
    }
}

void TestDatagramStorm::stormLeavesOnlyValidState()
{
    startReporting(kEarlyMatrices);
    QTRY_VERIFY_WITH_TIMEOUT(whole(0, kEarlyMatrices), 30000);

    QVector<MatrixConfig> complete;
    for (int i = 0; i < kEarlyMatrices; ++i)
        complete.append(m_matrices[size_t(i)]->config());
    // STORM_SEED replays a storm whose seed a failed run printed.
    const quint32 seed = qEnvironmentVariableIsSet("STORM_SEED") ? quint32(qgetenv("STORM_SEED").toULong())
                                                                 : QRandomGenerator::global()->generate();
    StormSender storm(stormSize(), seed, complete);
    QString error;
    QVERIFY2(storm.open(&error), qPrintable(error));
    const quint64 acceptedBefore = wxapInstance()->framesAccepted();
    const quint64 droppedBefore = wxapInstance()->framesDropped();
    int reportsBefore = 0;
    for (const auto &m : m_matrices)
        reportsBefore += m->reportsSent();

    storm.start();
    startReporting(kMatrices);
    // A real event loop, not QTRY's: that one sleeps between its rounds of event
    // processing, and the library would read only in bursts.
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (storm.finished())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY2(storm.finished(), "the storm did not end within 10 minutes");
    storm.join();
    QVERIFY2(storm.figures().error.isEmpty(), qPrintable(storm.figures().error));

    // The late matrices made it through the storm; then let the library read
    // whatever is still queued before looking.
    QTRY_VERIFY_WITH_TIMEOUT(whole(0, kMatrices), 30000);
    m_reportTimer.stop();
    QTRY_COMPARE(readQueues().libraryQueued, qint64(0));
    QCoreApplication::processEvents();

    const StormFigures &f = storm.figures();
    int reports = -reportsBefore;
    for (const auto &m : m_matrices)
        reports += m->reportsSent();
    qInfo("storm: %lld datagrams (%lld bytes) in %.2f s, %.0f datagrams/s, seed %u; "
          "%d valid reports meanwhile; library accepted %llu and dropped %llu frames; receive queue drops %lld",
          f.sent, f.bytes, f.seconds, double(f.sent) / f.seconds, seed, reports,
          static_cast<unsigned long long>(wxapInstance()->framesAccepted() - acceptedBefore),
          static_cast<unsigned long long>(wxapInstance()->framesDropped() - droppedBefore),
          readQueues().libraryDrops);
    QCOMPARE(f.sent, stormSize());
    // Every datagram was read, so the valid traffic really competed with it.
    QCOMPARE(readQueues().libraryDrops, qint64(0));

    // Exactly the valid matrices, each with exactly its own state.
    QStringList expected;
    for (const auto &m : m_matrices)
        expected.append(m->config().serial);
    QStringList serials = MatrixManagergetMatrixs();
    serials.sort();
    expected.sort();
    QVERIFY2(serials == expected, qPrintable(serials.join(QLatin1Char('|'))));
    for (const auto &m : m_matrices)
        QCOMPARE(describeRegistry(m->config().serial), expectedState(m->config()));

    // Nothing answered but the 32 queries per matrix to the matrix, and
    // their group copies, which matrices admitted together share.
    for (const auto &m : m_matrices) {
        QCOMPARE(m->strays(), 0);
        for (int n = 1; n <= 32; ++n)
            QCOMPARE(m->queries().at(n), 1);
    }
    QTRY_VERIFY(m_groupQueries >= 32 && m_groupQueries % 32 == 0);
    QVERIFY2(m_groupQueries <= 32 * kMatrices, qPrintable(QString::number(m_groupQueries)));
    QCOMPARE(m_groupOther, 0);
    QCOMPARE(storm.strayReplies(), 0);
}

QTEST_GUILESS_MAIN(TestDatagramStorm)

#include "tst_datagram_storm.moc"
