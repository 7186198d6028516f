#include "editortestsupport.h"
#include "windowfixture.h"

#include "qsupernodekeymanagerdlg.h"

#include "halvex_store.h"
#include "link/qwxap.h"
#include "link/wxap.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTextCodec>
#include <QUdpSocket>
#include <QtEndian>

#include <atomic>
#include <thread>

using namespace EditorTest;

namespace {

constexpr uint Super = 0xFFFFFE06u;
constexpr quint16 Port = 23458;
const QHostAddress group(QStringLiteral("224.0.0.100"));
// A value no download reports, so that the bar's first real value shows as a change.
constexpr int Untouched = 7;

using KeyList = QList<QPair<uint, QString>>;

struct Message {
    int type = -1;
    int length = -1;
    QByteArray data; // the length bytes sent
};

QNetworkInterface loopback()
{
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            return iface;
    }
    return QNetworkInterface();
}

// Notes when each send of a DataSend frame reaches the group, on a thread of
// its own that blocks on its socket, so the times do not depend on how often
// the GUI thread's waits look at theirs.
class ArrivalClock
{
public:
    explicit ArrivalClock(const QNetworkInterface &lo)
        : m_thread([this, lo] { watch(lo); })
    {
        while (!m_ready)
            std::this_thread::yield();
    }
    ~ArrivalClock() { stop(); }
    bool listening() const { return m_listening; }
    // Milliseconds between one send's arrival and the next's, once stopped.
    QList<qint64> gaps()
    {
        stop();
        QList<qint64> gaps;
        for (int i = 1; i < m_arrivals.size(); ++i)
            gaps << (m_arrivals.at(i) - m_arrivals.at(i - 1)) / 1000000;
        return gaps;
    }

private:
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    void watch(const QNetworkInterface &lo)
    {
        QUdpSocket socket;
        m_listening = socket.bind(QHostAddress::AnyIPv4, Port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
            && socket.joinMulticastGroup(group, lo);
        m_ready = true;
        QElapsedTimer clock; // monotonic
        clock.start();
        int lastSequence = -1;
        while (!m_stop) {
            if (!socket.waitForReadyRead(20))
                continue;
            while (socket.hasPendingDatagrams()) {
                const QByteArray datagram = socket.receiveDatagram().data();
                if (datagram.size() < 12 + 22 || quint8(datagram.at(5)) != 0xA5)
                    continue;
                // Both copies of one send share its sequence number; the first counts.
                const int sequence = qFromLittleEndian<quint16>(datagram.constData() + 8);
                if (sequence != lastSequence)
                    m_arrivals << clock.nsecsElapsed();
                lastSequence = sequence;
            }
        }
    }

    std::atomic<bool> m_ready { false };
    std::atomic<bool> m_listening { false };
    std::atomic<bool> m_stop { false };
    QList<qint64> m_arrivals; // read only after the thread has ended
    std::thread m_thread;
};

} // namespace

// The key-name download, watched on the wire from a socket of the test's own
// on the group the library sends to.
class TestKeyNameDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void messagesAndProgress_data();
    void messagesAndProgress();
    void overlongNameIsCut();
    void oneDownloadAtATime();
    void messagesArePaced();
    void pageClosedDuringDownload();

private:
    void openPage(const KeyList &keys);
    // Clicks the download button and waits until it is enabled again.
    void download(int keyCount);
    // Every DataSend frame that reached the group until now, one per send.
    QList<Message> framesSoFar();

    QUdpSocket m_receiver;
    QUdpSocket m_marker;
    int m_markers = 0;
    windowtest::Fixture m_fixture;
    std::unique_ptr<QSuperNodeKeyManagerdlg> m_page;
    QSignalSpy *m_progress = nullptr;
};

void TestKeyNameDownload::initTestCase()
{
    const QNetworkInterface lo = loopback();
    QVERIFY(lo.isValid());
    WxapInitialOn({QHostAddress(QHostAddress::LocalHost)});
    QVERIFY(wxapInstance());
    QVERIFY(wxapInstance()->socketCount() >= 1);
    QVERIFY(m_receiver.bind(QHostAddress::AnyIPv4, Port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    QVERIFY(m_receiver.joinMulticastGroup(group, lo));
    QVERIFY(m_marker.bind(QHostAddress(QStringLiteral("127.0.0.9")), 0));
    m_marker.setMulticastInterface(lo);
}

void TestKeyNameDownload::init()
{
    QVERIFY(m_fixture.init());
    QVERIFY(MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED) == 0);
    framesSoFar();
}

void TestKeyNameDownload::cleanup()
{
    delete m_progress;
    m_progress = nullptr;
    m_page.reset();
    m_fixture.cleanup();
}

void TestKeyNameDownload::openPage(const KeyList &keys)
{
    for (const auto &key : keys)
        MatrixDbSuperDevKeyAdd(Super, key.first, key.second);
    m_page.reset(new QSuperNodeKeyManagerdlg);
    showPage(m_page.get());
    m_page->selectSuperNode(Super);
    auto *bar = m_page->findChild<QProgressBar *>(QStringLiteral("m_barDownload"));
    bar->setValue(Untouched);
    m_progress = new QSignalSpy(bar, &QProgressBar::valueChanged);
}

void TestKeyNameDownload::download(int keyCount)
{
    auto *button = m_page->findChild<QPushButton *>(QStringLiteral("m_btnDownload"));
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000 + (keyCount + 2) * 600);
}

QList<Message> TestKeyNameDownload::framesSoFar()
{
    // A marker sent to the group after the download arrives behind everything
    // the download sent, so reading up to it needs no pause.
    const QByteArray marker = "marker " + QByteArray::number(++m_markers);
    m_marker.writeDatagram(marker, group, Port);
    QList<Message> messages;
    int lastSequence = -1;
    bool seen = false;
    const bool arrived = QTest::qWaitFor(
        [&] {
            while (m_receiver.hasPendingDatagrams()) {
                const QByteArray datagram = m_receiver.receiveDatagram().data();
                if (datagram == marker) {
                    seen = true;
                    return true;
                }
                if (datagram.size() < 12 + 22 || quint8(datagram.at(5)) != 0xA5)
                    continue;
                // Each socket sends every frame twice (group, then the group
                // again as the address); one send shares one sequence number.
                const int sequence = qFromLittleEndian<quint16>(datagram.constData() + 8);
                if (sequence == lastSequence)
                    continue;
                lastSequence = sequence;
                Message message;
                const QByteArray payload = datagram.mid(12);
                if (payload.left(16) != QByteArray(16, '\0') || payload.mid(16, 4) != QByteArray("\xFF\xFF\xFF\x0F"))
                    continue;
                message.type = quint8(payload.at(20));
                message.length = quint8(payload.at(21));
                message.data = payload.mid(22);
                messages << message;
            }
            return false;
        },
        5000);
    if (!arrived || !seen)
        qWarning("the marker datagram did not come back");
    return messages;
}

void TestKeyNameDownload::messagesAndProgress_data()
{
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QList<int>>("progress");

    QTest::newRow("no keys") << KeyList{} << QList<int>{100};
    QTest::newRow("one key named A") << KeyList{{0u, QStringLiteral("A")}}
                                     << QList<int>{0, 90, 100};
    QTest::newRow("store order, GB2312 names")
        << KeyList{{5u, QStringLiteral("呼叫")}, {0u, QStringLiteral("Fire")},
                                       {31u, QStringLiteral("中文")}}
        << QList<int>{0, 30, 60, 90, 100};
    KeyList eight;
    for (uint k = 0; k < 8; ++k)
        eight << qMakePair(k, QStringLiteral("K%1").arg(k));
    QTest::newRow("eight keys") << eight << QList<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 100};
    KeyList all;
    QList<int> steps{0};
    for (uint k = 0; k < 32; ++k) {
        all << qMakePair(k, QStringLiteral("K%1").arg(k));
        steps << int(k + 1) * 2;
    }
    steps << 100;
    QTest::newRow("32 keys") << all << steps;
}

void TestKeyNameDownload::messagesAndProgress()
{
    QFETCH(KeyList, keys);
    QFETCH(QList<int>, progress);

    openPage(keys);
    download(keys.size());
    QList<int> seen;
    for (const QList<QVariant> &args : *m_progress)
        seen << args.at(0).toInt();
    QCOMPARE(seen, progress);

    const QList<Message> messages = framesSoFar();
    if (keys.isEmpty()) {
        QVERIFY(messages.isEmpty());
        return;
    }
    auto sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    QTextCodec *codec = QTextCodec::codecForName("GB2312");
    QList<int> types{20};
    QList<QByteArray> texts{"ID:FFFFFE06\n"};
    for (const auto &key : sorted) {
        types << 21;
        texts << "ID:FFFFFE06\n" + QByteArray::number(key.first) + "=" + codec->fromUnicode(key.second) + "\n";
    }
    types << 22;
    texts << "ID:FFFFFE06\n";

    QCOMPARE(messages.size(), texts.size());
    for (int i = 0; i < messages.size(); ++i) {
        QCOMPARE(messages.at(i).type, types.at(i));
        // The length counts the NUL, which is sent; nothing follows it.
        QCOMPARE(messages.at(i).length, texts.at(i).size() + 1);
        QCOMPARE(messages.at(i).data, texts.at(i) + QByteArray(1, '\0'));
    }
    if (keys.size() == 1)
        QCOMPARE(messages.at(1).length, 17);
    QCOMPARE(messages.first().length, 13);
}

void TestKeyNameDownload::overlongNameIsCut()
{
    // 200 two-byte characters: 400 bytes, far beyond the buffer and the 8-bit length.
    const QString name(200, QChar(0x4E2D));
    openPage({{10u, name}});
    download(1);
    const QList<Message> messages = framesSoFar();
    QCOMPARE(messages.size(), 3);
    const Message &key = messages.at(1);
    QCOMPARE(key.type, 21);
    QVERIFY(key.length <= 128);
    QCOMPARE(key.data.size(), key.length);
    QVERIFY(key.data.endsWith(QByteArray("\n\0", 2)));
    // "ID:FFFFFE06\n10=" is 15 bytes, so 55 whole characters fit beside the line feed and NUL.
    QTextCodec *codec = QTextCodec::codecForName("GB2312");
    QCOMPARE(key.data, "ID:FFFFFE06\n10=" + codec->fromUnicode(name.left(55)) + QByteArray("\n\0", 2));
}

void TestKeyNameDownload::oneDownloadAtATime()
{
    MatrixDbSuperDevAdd(0xFFFFFE07, QStringLiteral("Other"), SUPER_DEVICE_TYPE_WIRELESS);
    MatrixDbSuperDevKeyAdd(0xFFFFFE07, 0, QStringLiteral("Elsewhere"));
    openPage({{0u, QStringLiteral("A")}, {1u, QStringLiteral("B")}});
    auto *button = m_page->findChild<QPushButton *>(QStringLiteral("m_btnDownload"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled());
    // A second click and another super node chosen meanwhile change nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    m_page->selectSuperNode(0xFFFFFE07);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 8000);

    const QList<Message> messages = framesSoFar();
    QCOMPARE(messages.size(), 4);
    for (const Message &message : messages)
        QVERIFY(message.data.startsWith("ID:FFFFFE06\n"));
    QCOMPARE(m_progress->count(), 4);
    QCOMPARE(m_page->findChild<QProgressBar *>(QStringLiteral("m_barDownload"))->value(), 100);
}

void TestKeyNameDownload::messagesArePaced()
{
    // The receiving nodes need 300 ms to take in one message before the next.
    const QNetworkInterface lo = loopback();
    std::unique_ptr<ArrivalClock> clock(new ArrivalClock(lo));
    QVERIFY(clock->listening());
    openPage({ { 0u, QStringLiteral("A") }, { 1u, QStringLiteral("B") }, { 2u, QStringLiteral("C") } });
    download(3);
    framesSoFar();
    const QList<qint64> gaps = clock->gaps();
    // Start, three keys and the end: four gaps. A little below 300 ms is
    // allowed for the receiving thread waking up late for the first of two
    // datagrams; the upper bound only keeps a stalled download from passing.
    QCOMPARE(gaps.size(), 4);
    for (const qint64 gap : gaps) {
        QVERIFY2(gap >= 280, qPrintable(QStringLiteral("%1 ms between two messages").arg(gap)));
        QVERIFY2(gap < 3000, qPrintable(QStringLiteral("%1 ms between two messages").arg(gap)));
    }
}

void TestKeyNameDownload::pageClosedDuringDownload()
{
    KeyList keys;
    for (uint k = 0; k < 8; ++k)
        keys << qMakePair(k, QStringLiteral("K%1").arg(k));
    openPage(keys);
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("m_btnDownload")), Qt::LeftButton);
    QTRY_VERIFY(m_progress->count() >= 2);
    delete m_progress;
    m_progress = nullptr;
    // The page stops the worker and waits for its thread, serving the sends
    // that are carried out on this thread meanwhile, instead of hanging; the
    // download ends early, without its end message.
    m_page.reset();

    const QList<Message> messages = framesSoFar();
    QVERIFY(messages.size() >= 2);
    QVERIFY(messages.size() < 10);
    QCOMPARE(messages.first().type, 20);
    for (int i = 1; i < messages.size(); ++i)
        QCOMPARE(messages.at(i).type, 21);
}

QTEST_MAIN(TestKeyNameDownload)
#include "tst_keynamedownload.moc"
