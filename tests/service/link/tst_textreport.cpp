// The text report parser, both report handlers of the registry's intake and
// the transport's receive checks, without sockets (nothing is sent).

#include "halvex_platform.h"
#include "halvex_registry.h"
#include "link/qwxap.h"
#include "registry/intake.h"
#include "wire/textreport.h"
#include "wire/tokenizer.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

namespace {

// Only the device type varies between callers. It is spliced in right after the colon, so " +2" or
// "2x" reaches the parser exactly as given, while the other four values stay those that the rows
// of parse_data() expect.
QByteArray fiveLines(const QByteArray &devType = "2")
{
    return "DevType:" + devType + "\nSerial:AB12\nIPAddress:127.0.1.50\nJBDepth:40\nMtxChannelList:0,\n";
}

} // namespace

class TestTextReport : public QObject
{
    Q_OBJECT

private slots:
    // The registry is one for the whole process: it is set up once here and emptied by init()
    // before each test function and each data row, so no matrix carries over from one row to the
    // next.
    void initTestCase() { MatrixManagerInitial(); }
    void init() { MatrixManagerclearMatrix(); }

    void tokenizer_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("tokens"); // alternately cut at ':' and '\n'
        QTest::newRow("pairs") << QByteArray("a:1\nb:2\n") << QStringList{"a", "1", "b", "2"};
        // Only a run of the delimiter in force is skipped. After "1" is cut at the first line
        // feed, the next call cuts at ':' and so keeps the two line feeds left over, giving
        // "\n\nb". The call after that cuts at '\n' and keeps the second colon, giving ":2".
        QTest::newRow("runs of delimiters skipped") << QByteArray("::a:1\n\n\nb::2") << QStringList{"a", "1", "\n\nb", ":2"};
        // The value call finds a line feed first, skips it as a leading delimiter and returns the
        // whole next line, "b:2". The parser inherits this, see the row of the same name in
        // parse_data().
        QTest::newRow("empty value takes the next line")
            << QByteArray("a:\nb:2\n") << QStringList{"a", "b:2"};
        QTest::newRow("line without colon swallows the next key")
            << QByteArray("junk\nb:2\n") << QStringList{"junk\nb", "2"};
        QTest::newRow("no value at the end") << QByteArray("a:1\nb") << QStringList{"a", "1", "b"};
        // Skipping leading delimiters reaches the end of the text, so the very first call returns
        // null rather than an empty token.
        QTest::newRow("only delimiters") << QByteArray(":::") << QStringList{};
        QTest::newRow("empty") << QByteArray("") << QStringList{};
    }

    void tokenizer()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, tokens);
        // data() on this copy detaches it from the fetched column, so the tokenizer gets a mutable
        // buffer of its own and the row's text stays as it was.
        QByteArray writable = text;
        Tokenizer tokenizer(writable.data());
        QStringList got;
        for (int i = 0;; ++i) {
            // Even calls cut at ':' and odd calls at '\n', which makes the tokens alternate
            // between key and value.
            const char *token = tokenizer.next(i % 2 ? "\n" : ":");
            if (!token)
                break;
            got.append(QString::fromLatin1(token));
        }
        QCOMPARE(got, tokens);
        // Once exhausted, the tokenizer must keep returning null, whatever delimiter is asked for.
        QVERIFY(!tokenizer.next(":"));
    }

    // Two parses interleave without disturbing each other.
    void tokenizersAreIndependent()
    {
        QByteArray a("1,2,3");
        QByteArray b("x y");
        // Each object has to hold its own position. With one shared position, as strtok keeps, the
        // second call on ta would go on inside b and return "y" instead of "2".
        Tokenizer ta(a.data());
        Tokenizer tb(b.data());
        QCOMPARE(QByteArray(ta.next(",")), QByteArray("1"));
        QCOMPARE(QByteArray(tb.next(" ")), QByteArray("x"));
        QCOMPARE(QByteArray(ta.next(",")), QByteArray("2"));
        QCOMPARE(QByteArray(tb.next(" ")), QByteArray("y"));
        QCOMPARE(QByteArray(ta.next(",")), QByteArray("3"));
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        // When taken is false, parse() returns before it looks at the columns after this one, so
        // the rejected rows carry mere placeholders there.
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QByteArray>("ip");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("jbDepth");
        QTest::addColumn<QByteArray>("channels");
        const QByteArray none;

        QTest::newRow("five lines") << fiveLines() << true << QByteArray("AB12") << QByteArray("127.0.1.50") << 0 << 40
                                    << QByteArray("0,");
        QTest::newRow("device type 3") << fiveLines("3") << false << none << none << 0 << 0 << none;
        // The value is compared as a whole number: a check of the first character alone would let
        // 22 through as 2.
        QTest::newRow("device type 22") << fiveLines("22") << false << none << none << 0 << 0 << none;
        // Leading blanks and a sign are read as part of the number, and in the next row reading
        // stops at the 'x'. Both come out as 2 and are taken.
        QTest::newRow("device type with blank and sign") << fiveLines(" +2") << true << QByteArray("AB12")
                                                         << QByteArray("127.0.1.50") << 0 << 40 << QByteArray("0,");
        QTest::newRow("device type followed by text") << fiveLines("2x") << true << QByteArray("AB12")
                                                      << QByteArray("127.0.1.50") << 0 << 40 << QByteArray("0,");
        QTest::newRow("no device type") << QByteArray("Serial:AB12\nJBDepth:40\n") << false << none << none << 0 << 0
                                        << none;
        // The order of the lines does not matter: an address that stands before the device type is
        // kept.
        QTest::newRow("serial after address")
            << QByteArray("IPAddress:127.0.1.50\nDevType:2\nSerial:AB12\nJBDepth:40\nMtxChannelList:0,\n") << true
            << QByteArray("AB12") << QByteArray("127.0.1.50") << 0 << 40 << QByteArray("0,");
        // Each occurrence of a key overwrites the one before, so the depth ends at 60. Fields that
        // are not in the text stay empty or zero, and a zero address prints as 0.0.0.0.
        QTest::newRow("later value wins") << QByteArray("DevType:2\nJBDepth:40\nJBDepth:60\nVersion:3\n") << true
                                          << QByteArray() << QByteArray("0.0.0.0") << 3 << 60 << QByteArray();
        QTest::newRow("unknown key skipped")
            << QByteArray("DevType:2\nSerial:AB12\nFoo:bar\nJBDepth:40\n") << true << QByteArray("AB12")
            << QByteArray("0.0.0.0") << 0 << 40 << QByteArray();
        QTest::newRow("keys are case-sensitive") << QByteArray("DevType:2\nserial:AB12\njbdepth:40\n") << true
                                                 << QByteArray() << QByteArray("0.0.0.0") << 0 << 0 << QByteArray();
        // Neither a missing serial nor a negative depth makes the parser refuse a report; it
        // passes both on as they are.
        QTest::newRow("no serial") << QByteArray("DevType:2\nJBDepth:-5\n") << true << QByteArray()
                                   << QByteArray("0.0.0.0") << 0 << -5 << QByteArray();
        // The line feed after "Serial:" is skipped as a leading delimiter, so the serial becomes
        // the whole next line. That line is then used up, which is why the depth stays 0.
        QTest::newRow("empty value takes the next line")
            << QByteArray("DevType:2\nSerial:\nJBDepth:40\n") << true << QByteArray("JBDepth:40") << QByteArray("0.0.0.0")
            << 0 << 0 << QByteArray();
        // The explicit length carries the text past its embedded NUL, where the one-argument
        // constructor would stop. 35 counts the 34 characters written plus the literal's own
        // terminator. The depth behind the NUL must not be seen.
        QTest::newRow("text ends at NUL") << QByteArray("DevType:2\nSerial:AB12\n\0JBDepth:40\n", 35) << true
                                          << QByteArray("AB12") << QByteArray("0.0.0.0") << 0 << 0 << QByteArray();
        QTest::newRow("no final line feed") << QByteArray("DevType:2\nSerial:AB12") << true << QByteArray("AB12")
                                            << QByteArray("0.0.0.0") << 0 << 0 << QByteArray();
        // The last key has no value token, so nothing is stored for it, and the pairs before it
        // still count.
        QTest::newRow("key without value ends the parse")
            << QByteArray("DevType:2\nSerial:AB12\nJBDepth") << true << QByteArray("AB12") << QByteArray("0.0.0.0") << 0
            << 0 << QByteArray();
        // Of the 36 characters the first 27 are kept: ten digits and the letters A to Q.
        QTest::newRow("serial cut to 27")
            << QByteArray("DevType:2\nSerial:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\n") << true
            << QByteArray("0123456789ABCDEFGHIJKLMNOPQ") << QByteArray("0.0.0.0") << 0 << 0 << QByteArray();
        // A malformed address does not reject the report. It is stored with all bits set, which is
        // what inet_addr returns for text it cannot read.
        QTest::newRow("bad dotted quad") << QByteArray("DevType:2\nIPAddress:300.1.1.1\n") << true << QByteArray()
                                         << QByteArray("255.255.255.255") << 0 << 0 << QByteArray();
        QTest::newRow("numbers stop at a non-digit") << QByteArray("DevType:2\nVersion: 12abc\nJBDepth:x\n") << true
                                                     << QByteArray() << QByteArray("0.0.0.0") << 12 << 0 << QByteArray();
        // The number is held at LONG_MAX and then narrowed to int. The expected value goes through
        // the same conversion, so the row holds whether long has 32 bits or 64.
        QTest::newRow("huge number is clamped, not undefined")
            << QByteArray("DevType:2\nVersion:99999999999999999999999\n") << true << QByteArray() << QByteArray("0.0.0.0")
            << int(long(LONG_MAX)) << 0 << QByteArray();
        // Read as pairs, the key 01 FF takes the line "\x80" "DevType:2" as its value, because the
        // two line feeds before it are skipped. The report must be taken all the same, so the
        // device type counts even where it does not begin a line.
        QTest::newRow("binary garbage") << QByteArray::fromHex("01FF3A0A0A80") + "DevType:2\n" + QByteArray::fromHex("FE3AFD0A") << true
                                        << QByteArray() << QByteArray("0.0.0.0") << 0 << 0 << QByteArray();
    }

    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, taken);
        TextReport report;
        // The payload sits at the end of its allocation: nothing past it is read.
        QScopedArrayPointer<char> exact(new char[size_t(text.size())]);
        // The copy has no terminator behind it, so the parser must go by the length it is given. A
        // read one byte too far leaves the allocation, where a memory checker can catch it.
        std::memcpy(exact.data(), text.constData(), size_t(text.size()));
        QCOMPARE(parseTextReport(exact.data(), text.size(), &report), taken);
        if (!taken)
            return;
        QFETCH(QByteArray, serial);
        QFETCH(QByteArray, ip);
        QFETCH(int, version);
        QFETCH(int, jbDepth);
        QFETCH(QByteArray, channels);
        QCOMPARE(QByteArray(report.serial), serial);
        in_addr address;
        // The parser keeps addresses in network byte order, so the field goes into in_addr without
        // a swap.
        address.s_addr = report.base.ipAddress;
        QCOMPARE(QByteArray(inet_ntoa(address)), ip);
        QCOMPARE(report.base.version, version);
        QCOMPARE(report.base.jbDepth, jbDepth);
        QCOMPARE(QByteArray(report.channelList), channels);
    }

    void parseAllAddressFields()
    {
        const QByteArray text("DevType:2\nIPAddress:127.0.0.2\nNetmask:255.255.255.0\nGateway:127.0.0.254\n"
                              "ManagerIp:127.0.0.1\nBackupMsIp:0.0.0.0\n");
        TextReport report;
        QVERIFY(parseTextReport(text.constData(), text.size(), &report));
        QCOMPARE(report.base.ipAddress, inet_addr("127.0.0.2"));
        QCOMPARE(report.base.netmask, inet_addr("255.255.255.0"));
        QCOMPARE(report.base.gateway, inet_addr("127.0.0.254"));
        QCOMPARE(report.base.managerIp, inet_addr("127.0.0.1"));
        QCOMPARE(report.base.backupMsIp, 0u);
    }

    void channelListCutAt4095()
    {
        QByteArray text("DevType:2\nMtxChannelList:");
        text += QByteArray(5000, '1');
        text += "\n";
        TextReport report;
        QVERIFY(parseTextReport(text.constData(), text.size(), &report));
        // strlen also shows that the cut list is still terminated: 4095 characters are kept of
        // 5000, and the NUL follows them.
        QCOMPARE(int(std::strlen(report.channelList)), 4095);
    }

    void rejectsEmptyInput()
    {
        TextReport report;
        // A null pointer is refused even with a positive length, and a length of zero or less even
        // with a good pointer.
        QVERIFY(!parseTextReport(nullptr, 10, &report));
        QVERIFY(!parseTextReport("DevType:2", 0, &report));
        QVERIFY(!parseTextReport("DevType:2", -1, &report));
    }

    // One report fills three parts of a matrix: base info, rules and super nodes. Each has its own
    // flag that is set once the part is in and keeps later reports from overwriting it until it is
    // cleared.
    void handlerTakesEachPartOnce()
    {
        const QByteArray report("DevType:2\nSerial:AB12\nIPAddress:127.0.1.50\nJBDepth:40\n"
                                "MtxChannelList:0000A001,EEEEEEEE,0000B001,0,0,\n");
        halvex::registry::intake()->textReport(0, 0, report.constData(), report.size());
        const QString serial = QStringLiteral("AB12");
        QCOMPARE(MatrixManagergetMatrixs(), QStringList{serial});
        QCOMPARE(MatrixManagerGetSrcIP(serial), 0x7F000132u);
        QVERIFY(MatrixManagergetBaseInfoGetFlag(serial));
        QVERIFY(MatrixManagergetRuleGetFlag(serial));
        QVERIFY(MatrixManagergetSuperGetFlag(serial));
        // In the channel list a 0 closes each rule and one more 0 ends the list. Here
        // "0000A001,EEEEEEEE,0000B001,0," is one rule; the changed report below has two such
        // groups.
        QCOMPARE(MatrixManagergetRuleNum(serial), 1);
        MATRIX_BASE_CFG cfg = {};
        MatrixManagerGetBaseCfg(serial, &cfg);
        QCOMPARE(cfg.jbDepth, 40);
        QCOMPARE(cfg.netmask, 0u);

        // A later report with other values changes nothing while the flags stand.
        const QByteArray changed("DevType:2\nSerial:AB12\nIPAddress:127.0.1.51\nJBDepth:60\n"
                                 "MtxChannelList:0000A002,EEEEEEEE,0000B002,0,0000A003,EEEEEEEE,0000B003,0,0,\n");
        halvex::registry::intake()->textReport(0, 0, changed.constData(), changed.size());
        MatrixManagerGetBaseCfg(serial, &cfg);
        QCOMPARE(cfg.jbDepth, 40);
        QCOMPARE(MatrixManagerGetSrcIP(serial), 0x7F000132u);
        QCOMPARE(MatrixManagergetRuleNum(serial), 1);

        // A cleared flag lets exactly its part in again.
        MatrixManagerclearRuleGetFlag(serial);
        // The flag and the rules themselves are cleared by separate calls. With the old rule gone,
        // the 2 counted below comes from the changed report alone.
        MatrixManagerclearRule(serial);
        halvex::registry::intake()->textReport(0, 0, changed.constData(), changed.size());
        QCOMPARE(MatrixManagergetRuleNum(serial), 2);
        MatrixManagerGetBaseCfg(serial, &cfg);
        // The base info flag still stands, so the same report that has just refilled the rules
        // leaves the depth at 40.
        QCOMPARE(cfg.jbDepth, 40);
        MatrixManagerclearBaseInfoGetFlag(serial);
        halvex::registry::intake()->textReport(0, 0, changed.constData(), changed.size());
        MatrixManagerGetBaseCfg(serial, &cfg);
        QCOMPARE(cfg.jbDepth, 60);
        // The source address belongs to the base info part and moves with it, here to 127.0.1.51.
        QCOMPARE(MatrixManagerGetSrcIP(serial), 0x7F000133u);
    }

    void handlerIgnoresOtherDevices()
    {
        for (const QByteArray &report : {fiveLines("3"), QByteArray("Serial:AB12\nJBDepth:40\n")})
            halvex::registry::intake()->textReport(0, 0, report.constData(), report.size());
        // Neither another device type nor a missing one may create an entry, although both reports
        // carry a serial.
        QCOMPARE(MatrixManagergetMatrixNum(), 0);
    }

    // Random datagrams, half of them behind a well-formed header, through the
    // receive checks and both handlers: nothing crashes, nothing is read past
    // a datagram (see the sanitizer build), and well-formed frames are
    // accepted exactly when their length field fits.
    void garbageThroughDispatch()
    {
        // This transport is the test's own and is never opened. Datagrams are handed straight to
        // receiveDatagram(), and its counters start at zero.
        QWxap wxap;
        const QByteArray seed("DevType:2\nSerial:SEED\nIPAddress:127.0.1.50\n");
        // The seed matrix states the address that every datagram below is sent from, 0x7F000132.
        // It also ensures that the final count is at least 1, whatever the random reports add.
        halvex::registry::intake()->textReport(0, 0, seed.constData(), seed.size());
        // The fixed seed gives the same datagrams on every run, so a failure can be repeated.
        QRandomGenerator random(42);
        quint64 wellFormed = 0;
        for (int i = 0; i < 20000; ++i) {
            QByteArray datagram(random.bounded(1600), '\0');
            for (char &c : datagram)
                c = char(random.bounded(256));
            if (i % 2 && datagram.size() >= 12 && datagram.size() <= 1472) {
                // The upper bound of bounded() is exclusive, hence the + 1: the length field runs
                // from a bare header of 12 up to the full size of the datagram, and so can be
                // shorter than the datagram but not longer.
                const int length = random.bounded(12, datagram.size() + 1);
                const char head[8] = {0x3B, 0x61, 0x7C, 0x5E, 3, char(i % 4 ? 0xA2 : 0x52), char(length & 0xFF),
                                      char(length >> 8)};
                datagram.replace(0, 8, QByteArray(head, 8));
                // The text is cut to the room the length field leaves, and as many bytes go in as
                // come out, so the datagram keeps its size. With a length of 15 only "Dev" is
                // written.
                if (i % 8 == 1)
                    datagram.replace(12, qMin(10, length - 12), QByteArray("DevType:2\n").left(length - 12));
                ++wellFormed;
            }
            QScopedArrayPointer<char> exact(new char[size_t(qMax(datagram.size(), 1))]);
            std::memcpy(exact.data(), datagram.constData(), size_t(datagram.size()));
            wxap.receiveDatagram(exact.data(), datagram.size(), 0x7F000132u, 40000);
        }
        QCOMPARE(wxap.framesAccepted(), wellFormed);
        // Together with the check above, this shows that each datagram is counted exactly once, as
        // accepted or as dropped.
        QCOMPARE(wxap.framesAccepted() + wxap.framesDropped(), quint64(20000));
        QVERIFY(MatrixManagergetMatrixNum() >= 1);
    }

    void superNodeReportsMatchStatedAddress()
    {
        const QByteArray first("DevType:2\nSerial:FIRST\nIPAddress:127.0.1.50\n");
        const QByteArray second("DevType:2\nSerial:SECOND\nIPAddress:127.0.1.50\n");
        const QByteArray third("DevType:2\nSerial:THIRD\nIPAddress:127.0.1.52\n");
        for (const QByteArray &report : {first, second, third})
            halvex::registry::intake()->textReport(0, 0, report.constData(), report.size());
        // The record names super node 0xFFFFFE06, low byte first as 06FEFFFF, followed by a 3.
        // Both return below as arguments of the node count, which finds one node.
        const QByteArray record = QByteArray::fromHex("0104 06FEFFFF 0201 03 0304 01A00000");
        halvex::registry::intake()->superNodeReport(0x7F000132u, record.constData(), record.size());
        QCOMPARE(MatrixManagergetSuperNum(QStringLiteral("FIRST")), 0);
        // Two matrices state the same address, and the record goes to the one that reported it
        // last, not to both.
        QCOMPARE(MatrixManagergetSuperNum(QStringLiteral("SECOND")), 1);
        QCOMPARE(MatrixManagergetNodeNum(QStringLiteral("SECOND"), int(0xFFFFFE06u), 3), 1);
        halvex::registry::intake()->superNodeReport(0x7F000133u, record.constData(), record.size());
        QCOMPARE(MatrixManagergetSuperNum(QStringLiteral("THIRD")), 0);
    }
};

QTEST_GUILESS_MAIN(TestTextReport)
#include "tst_textreport.moc"
