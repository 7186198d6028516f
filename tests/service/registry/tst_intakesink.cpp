// The registry's intake on its own registry, fed frames as the transport hands
// them over and sending through a recording sender: no socket, no library
// globals.

#include "link/link.h"
#include "registry/intake.h"
#include "registry/registry.h"

#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace halvex;

namespace {

const unsigned int Matrix = 0x7F000109u; // 127.0.1.9
const unsigned int Other = 0x7F00010Au;

struct Sent {
    unsigned int address;
    quint8 command;
    QByteArray payload;
    link::Route route;
};

class RecordingSender : public link::FrameSender
{
public:
    using FrameSender::sendFrame;
    // The using-declaration above keeps the base's other sendFrame overloads visible, which this
    // override would otherwise hide.
    int sendFrame(unsigned int address, quint8 command, const char *payload, int length, link::Route route) override
    {
        // The bytes are copied, so a record stays valid after the caller's buffer is gone.
        sent.push_back({ address, command, QByteArray(payload, length), route });
        return 0;
    }
    std::vector<Sent> sent;
};

// The stated address is independent of the sender given to frame(), so a test can make the two
// disagree.
QByteArray report(const char *serial, const char *stated)
{
    return QByteArray("DevType:2\nSerial:") + serial + "\nIPAddress:" + stated + "\nMtxChannelList:0,\n";
}

link::Frame frame(quint8 command, const QByteArray &payload, unsigned int sender)
{
    link::Frame f;
    f.command = command;
    // The frame only borrows these bytes, so the payload must outlive every use of it.
    f.payload = payload.constData();
    f.length = payload.size();
    f.sender = sender;
    return f;
}

} // namespace

class TestIntakeSink : public QObject
{
    Q_OBJECT

private:
    // Declared before m_intake, so that destruction in reverse order ends the intake first, while
    // the registry and sender it was built on still exist.
    std::unique_ptr<QMatrixManager> m_registry;
    RecordingSender m_sender;
    std::unique_ptr<registry::Intake> m_intake;

    void take(quint8 command, const QByteArray &payload, unsigned int sender)
    {
        m_intake->takeFrame(frame(command, payload, sender));
    }

private slots:
    // Qt Test runs this before each test function and each data row, so no entry or recorded frame
    // carries over.
    void init()
    {
        m_registry = std::make_unique<QMatrixManager>();
        m_sender.sent.clear();
        m_intake = std::make_unique<registry::Intake>(*m_registry, m_sender);
    }

    // The first report asks for the 32 super nodes, in order, from the
    // address the matrix stated; the next one asks nothing.
    void firstReportQueriesEverySuperNode()
    {
        take(link::TextReport, report("Q1", "127.0.1.9"), Matrix);
        // Checked without waiting: the address queries go out within takeFrame itself.
        QCOMPARE(int(m_sender.sent.size()), 32);
        for (int i = 0; i < 32; ++i) {
            const Sent &s = m_sender.sent[size_t(i)];
            QCOMPARE(s.address, Matrix);
            QCOMPARE(s.route, link::Route::AddressOnly);
            QCOMPARE(s.command, quint8(link::SuperNodeQuery));
            // The number is little-endian: i = 5 gives 06 FE FF FF, which is 0xFFFFFE06, and the
            // round runs from 0xFFFFFE01 to 0xFFFFFE20.
            QCOMPARE(s.payload, QByteArray::fromHex("0104") + char(i + 1) + QByteArray::fromHex("FEFFFF"));
        }
        take(link::TextReport, report("Q1", "127.0.1.9"), Matrix);
        QCOMPARE(int(m_sender.sent.size()), 32);
    }

    // A group copy names no matrix: the matrices admitted together share one
    // round of them, sent after each was asked by address; a matrix admitted
    // later gets a round of its own.
    void groupCopiesFollowInRounds()
    {
        const auto routed = [this](link::Route route) {
            return int(std::count_if(m_sender.sent.begin(), m_sender.sent.end(),
                                     [route](const Sent &s) { return s.route == route; }));
        };
        take(link::TextReport, report("G1", "127.0.1.9"), Matrix);
        take(link::TextReport, report("G2", "127.0.1.10"), Other);
        QCOMPARE(routed(link::Route::AddressOnly), 64);
        // The wait keeps the event loop running until the round has gone out.
        QTRY_VERIFY(!m_intake->groupQueries().pending());
        QCOMPARE(routed(link::Route::GroupOnly), 32);
        for (int i = 0; i < 32; ++i) {
            // The 2 * 32 address queries fill indexes 0 to 63, so the shared group round starts at
            // 64.
            const Sent &s = m_sender.sent[size_t(64 + i)];
            QCOMPARE(s.route, link::Route::GroupOnly);
            QCOMPARE(s.payload, QByteArray::fromHex("0104") + char(i + 1) + QByteArray::fromHex("FEFFFF"));
        }

        take(link::TextReport, report("G3", "127.0.1.11"), 0x7F00010Bu);
        QCOMPARE(routed(link::Route::AddressOnly), 96);
        QTRY_VERIFY(!m_intake->groupQueries().pending());
        QCOMPARE(routed(link::Route::GroupOnly), 64);
        QCOMPARE(m_sender.sent.back().route, link::Route::GroupOnly);
    }

    void doubtfulAddressQueriesNothing()
    {
        take(link::TextReport, report("Q2", "127.0.1.10"), Matrix);
        QVERIFY(m_registry->find(QStringLiteral("Q2")));
        QVERIFY(m_sender.sent.empty());
    }

    // All rows send the same payload, so only the command and the sender decide whether a super
    // node is stored.
    void framesByCommand_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<unsigned int>("sender");
        QTest::addColumn<int>("supers");
        QTest::newRow("record from the matrix") << int(link::SuperNodeQuery) << Matrix << 1;
        QTest::newRow("record from another address") << int(link::SuperNodeQuery) << Other << 0;
        QTest::newRow("programming frame") << int(link::SuperNodeSet) << Matrix << 0;
        QTest::newRow("text config frame") << int(link::TextConfig) << Matrix << 0;
    }

    void framesByCommand()
    {
        QFETCH(int, command);
        QFETCH(unsigned int, sender);
        QFETCH(int, supers);
        take(link::TextReport, report("R1", "127.0.1.9"), Matrix);
        // Read in order: super node 0xFFFFFE06, key 3, node 0xA001, with the four-byte numbers
        // little-endian.
        take(quint8(command), QByteArray::fromHex("0104 06FEFFFF 0201 03 0304 01A00000"), sender);
        const MatrixEntry *entry = m_registry->find(QStringLiteral("R1"));
        QVERIFY(entry);
        QCOMPARE(int(entry->supers.size()), supers);
        // The cast keeps the bit pattern, so 0xFFFFFE06 is looked up as -506.
        if (supers)
            QCOMPARE(registry::findKey(*registry::findSuper(*entry, int(0xFFFFFE06u)), 3)->nodes, NodeList { 0xA001u });
    }
};

// Runs on a QCoreApplication, which supplies the event loop without needing a display.
QTEST_GUILESS_MAIN(TestIntakeSink)
#include "tst_intakesink.moc"
