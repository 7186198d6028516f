// The one way node identifiers and addresses are written, whichever order an
// address arrives in.

#include "mtxaddress.h"
#include "nodetexts.h"

#include <QTest>

// Checks node number and address formatting against fixed tables: Qt Test runs each test slot once
// per row of the _data slot that shares its name.
class TestNodeTexts : public QObject
{
    Q_OBJECT

private slots:
    void nodeId_data();
    void nodeId();
    void address_data();
    void address();
};

void TestNodeTexts::nodeId_data()
{
    // Rows and QFETCH must use exactly this type, hence the u suffix on the values.
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero keeps its digits") << 0u << QStringLiteral("00000000");
    QTest::newRow("upper case") << 0x0000A00Bu << QStringLiteral("0000A00B");
    QTest::newRow("super node") << 0xFFFFFE03u << QStringLiteral("FFFFFE03");
    QTest::newRow("all bits") << 0xFFFFFFFFu << QStringLiteral("FFFFFFFF");
}

void TestNodeTexts::nodeId()
{
    QFETCH(uint, id);
    QFETCH(QString, text);
    QCOMPARE(NodeTexts::nodeId(id), text);
    // Starts from non-empty text, so an append that overwrote its target would fail.
    QString appended = QStringLiteral("节点 ");
    NodeTexts::appendNodeId(appended, id);
    QCOMPARE(appended, QStringLiteral("节点 ") + text);
}

void TestNodeTexts::address_data()
{
    QTest::addColumn<uint>("hostOrder");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0u << QStringLiteral("0.0.0.0");
    // Byte by byte from the top: 0xC0 is 192, 0xA8 is 168, 0x01 is 1, 0x14 is 20.
    QTest::newRow("first number most significant") << 0xC0A80114u << QStringLiteral("192.168.1.20");
    QTest::newRow("loopback") << 0x7F000001u << QStringLiteral("127.0.0.1");
    QTest::newRow("broadcast") << 0xFFFFFFFFu << QStringLiteral("255.255.255.255");
}

void TestNodeTexts::address()
{
    QFETCH(uint, hostOrder);
    QFETCH(QString, text);
    QCOMPARE(NodeTexts::address(hostOrder), text);
    // The settings record's network order reads the same, and parses back.
    const unsigned int networkOrder = MtxAddress::hostToNetwork(hostOrder);
    QCOMPARE(MtxAddress::networkToText(networkOrder), text);
    // The none and broadcast rows read alike in either byte order; only the other two can expose
    // swapped bytes.
    QCOMPARE(MtxAddress::textToNetwork(text), networkOrder);
}

QTEST_GUILESS_MAIN(TestNodeTexts)
#include "tst_nodetexts.moc"
