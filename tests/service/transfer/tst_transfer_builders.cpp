// The payloads the downloads send, built without store, registry or network:
// exact texts and bytes, the limits that keep a payload whole, and the export
// file's name.

#include "transfer/qexportcfg.h"
#include "transfer/sent_record_log.h"
#include "transfer/transfer_texts.h"
#include "wire/superrecord.h"

#include "halvex_platform.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using halvex::wire::KeyMembers;
using halvex::wire::RecordStatus;
using transfer::RuleMembers;

// QTest columns and QFETCH carry values through Qt's meta-type system, so both list types are
// declared to it here. The macro specializes a Qt template and therefore has to stay at global
// scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(QList<RuleMembers>)
Q_DECLARE_METATYPE(QList<KeyMembers>)

namespace {

// Gives consecutive, distinct node ids, so a row can reach a wanted size without listing its
// members: run(0x100, 3) yields 0x100, 0x101, 0x102. A count of zero yields an empty list.
QList<unsigned int> run(unsigned int first, int count)
{
    QList<unsigned int> nodes;
    for (int i = 0; i < count; ++i)
        nodes << first + unsigned(i);
    return nodes;
}

// The addresses go through inet_addr, which returns them in network byte order, so the struct
// holds them in that form and not as host-order numbers.
MATRIX_BASE_CFG baseCfg(const char *ip, const char *mask, const char *gw, const char *mgr, const char *backup, int jb)
{
    MATRIX_BASE_CFG cfg;
    // The version shows up in none of the lines baseInfoText is expected to produce; it is set so
    // that no field used here is left uninitialized.
    cfg.version = 7;
    cfg.ipAddress = inet_addr(ip);
    cfg.netmask = inet_addr(mask);
    cfg.gateway = inet_addr(gw);
    cfg.managerIp = inet_addr(mgr);
    cfg.backupMsIp = inet_addr(backup);
    cfg.jbDepth = jb;
    return cfg;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// slot of the same name without the suffix, which then runs once per row; the two names must stay
// in step. The column names given to addColumn must likewise match the QFETCH variables in both
// name and type.
class TestTransferBuilders : public QObject
{
    Q_OBJECT

private slots:
    void channelListText_data();
    void channelListText();
    void channelListTextLength_data();
    void channelListTextLength();
    void serialFitsText_data();
    void serialFitsText();
    void baseInfoText_data();
    void baseInfoText();
    void superRecord_data();
    void superRecord();
    void superRecordRefused_data();
    void superRecordRefused();
    void clearingPayloads();
    void checkLines_data();
    void checkLines();
    void exportFileName_data();
    void exportFileName();
};

void TestTransferBuilders::channelListText_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QList<RuleMembers>>("rules");
    QTest::addColumn<QByteArray>("text");

    // A written rule is its sources, the separator EEEEEEEE, its destinations and a closing "0,";
    // after the last rule comes one more "0,0," and a line feed. The second rule here has a source
    // but no destination, so nothing of it appears, not even its separator.
    QTest::newRow("rule without destinations left out")
        << QStringLiteral("AB12") << QList<RuleMembers> { { { 0x10, 0x20 }, { 0x30 } }, { { 0x40 }, {} } }
        << QByteArray("Serial:AB12\nMtxChannelList:00000010,00000020,EEEEEEEE,00000030,0,0,0,\n");
    QTest::newRow("no rules") << QStringLiteral("AB12") << QList<RuleMembers> {}
                              << QByteArray("Serial:AB12\nMtxChannelList:0,0,\n");
    // Covers the other ways a rule can be incomplete: destinations without sources, and neither.
    // The result must equal the text for an empty rule list.
    QTest::newRow("only empty rules") << QStringLiteral("AB12") << QList<RuleMembers> { { {}, { 1 } }, { {}, {} } }
                                      << QByteArray("Serial:AB12\nMtxChannelList:0,0,\n");
    // A member with id 0 is written as eight zeros, which keeps it distinct from the single "0"
    // that closes a rule.
    QTest::newRow("leading zeros, upper case, full width")
        << QStringLiteral("X") << QList<RuleMembers> { { {}, { 1 } }, { { 0xABC }, { 0xFFFFFFFF, 0 } } }
        << QByteArray("Serial:X\nMtxChannelList:00000ABC,EEEEEEEE,FFFFFFFF,00000000,0,0,0,\n");
    QTest::newRow("members keep the order given")
        << QStringLiteral("S")
        << QList<RuleMembers> { { { 0x30, 0x10 }, { 0x20 } }, { { 0xA001 }, { 0xB002, 0xB001 } } }
        << QByteArray("Serial:S\nMtxChannelList:00000030,00000010,EEEEEEEE,00000020,0,"
                      "0000A001,EEEEEEEE,0000B002,0000B001,0,0,0,\n");
    // The accented letter takes two bytes in the UTF-8 source (C3 A9) but must come out as the
    // single byte E9. Text encoded as UTF-8 would be one byte longer and fail here.
    QTest::newRow("serial in single-byte form") << QString::fromUtf8("M\xc3\xa9-1") << QList<RuleMembers> {}
                                                << QByteArray("Serial:M\xe9-1\nMtxChannelList:0,0,\n");
}

void TestTransferBuilders::channelListText()
{
    QFETCH(QString, serial);
    QFETCH(QList<RuleMembers>, rules);
    QFETCH(QByteArray, text);
    QCOMPARE(transfer::channelListText(serial, rules), text);
}

void TestTransferBuilders::channelListTextLength_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("destinations");
    QTest::addColumn<int>("length");

    // 23 + serial for the header, 5 for the trailer, 11 per rule, 9 per member.
    QTest::newRow("one member short of the limit") << QStringLiteral("ABCDEFG") << 155 << 1450;
    // Worked through: 23 + 7 for the header, 5 for the trailer, 11 for the rule and 9 x 157 for
    // one source and 156 destinations give 1459. The next row adds a single serial character to
    // reach 1460, so the two rows sit on either side of the limit.
    QTest::newRow("exactly the limit") << QStringLiteral("ABCDEFG") << 156 << 1459;
    QTest::newRow("one over the limit") << QStringLiteral("ABCDEFGH") << 156 << 1460;
    QTest::newRow("163 members") << QStringLiteral("AB12") << 162 << 1510;
}

void TestTransferBuilders::channelListTextLength()
{
    QFETCH(QString, serial);
    QFETCH(int, destinations);
    QFETCH(int, length);
    // One rule with one source, so the member count is destinations + 1.
    const QByteArray text = transfer::channelListText(serial, { { { 0x1 }, run(0x100, destinations) } });
    QCOMPARE(text.size(), length);
    // Even a text over the limit must come back whole, with its closing marks. The first comma
    // ends the last member, the next "0," closes the rule, and "0,0," closes the list. Comparing
    // lengths against the limit is thus left to the caller.
    QVERIFY(text.endsWith(",0,0,0,\n"));
    // Together with the 1459 and 1460 rows this pins kMaxConfigText to exactly 1459: a smaller
    // value fails the first of them, a larger one the second.
    QCOMPARE(length <= transfer::kMaxConfigText, length < 1460);
}

void TestTransferBuilders::serialFitsText_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("fits");

    QTest::newRow("plain") << QStringLiteral("AB12") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("carriage return and colon") << QStringLiteral("AB:12\r") << true;
    // The texts are line based, so a line feed inside the serial would begin a line of its own,
    // here a second IPAddress entry. A carriage return or a colon does not split the line and is
    // accepted.
    QTest::newRow("line feed") << QStringLiteral("AB12\nIPAddress:10.0.0.9") << false;
    QTest::newRow("NUL") << QString(QStringLiteral("AB12") + QChar(0) + QStringLiteral("X")) << false;
}

void TestTransferBuilders::serialFitsText()
{
    QFETCH(QString, serial);
    QFETCH(bool, fits);
    QCOMPARE(transfer::serialFitsText(serial), fits);
}

void TestTransferBuilders::baseInfoText_data()
{
    QTest::addColumn<int>("jbDepth");
    QTest::addColumn<QByteArray>("text");

    // These lines are the same for both rows; only JBDepth, the last line, varies. The negative
    // row shows that the depth is written as a signed number.
    const QByteArray lines = "Serial:AB12\nIPAddress:192.168.1.20\nNetmask:255.255.255.0\nGateway:192.168.1.1\n"
                             "ManagerIp:192.168.1.100\nBackupMsIp:0.0.0.0\n";
    QTest::newRow("positive depth") << 60 << lines + "JBDepth:60\n";
    QTest::newRow("negative depth") << -5 << lines + "JBDepth:-5\n";
}

void TestTransferBuilders::baseInfoText()
{
    QFETCH(int, jbDepth);
    QFETCH(QByteArray, text);
    const MATRIX_BASE_CFG cfg
        = baseCfg("192.168.1.20", "255.255.255.0", "192.168.1.1", "192.168.1.100", "0.0.0.0", jbDepth);
    QCOMPARE(transfer::baseInfoText(QStringLiteral("AB12"), cfg), text);
}

void TestTransferBuilders::superRecord_data()
{
    QTest::addColumn<QList<KeyMembers>>("keys");
    QTest::addColumn<QByteArray>("bytes");

    // The record opens with 01 04 and the super id, low byte first, so 0xFFFFFE06 becomes
    // 06FEFFFF. Each key adds 02 01, the key number, 03, a length byte counting member bytes, and
    // the members, also low byte first. The size is 6 + (5 + 8) + (5 + 4) = 28.
    QTest::newRow("two keys, 28 bytes") << QList<KeyMembers> { { 0, { 0x10, 0x20 } }, { 2, { 0x30 } } }
                                        << QByteArray::fromHex("0104 06FEFFFF"
                                                               "0201 00 0308 10000000 20000000"
                                                               "0201 02 0304 30000000");
    QTest::newRow("keys without members give the 6-byte record")
        << QList<KeyMembers> { { 0, {} }, { 5, {} } } << QByteArray::fromHex("010406FEFFFF");
    QTest::newRow("no keys") << QList<KeyMembers> {} << QByteArray::fromHex("010406FEFFFF");
    // Key 2 has no members and gets no block, while key 31 keeps its own number, 1F: key numbers
    // are taken from the input, not from the position in the list.
    QTest::newRow("empty key between keys is left out")
        << QList<KeyMembers> { { 1, { 0xA0B0C0D0 } }, { 2, {} }, { 31, { 0x00000105 } } }
        << QByteArray::fromHex("010406FEFFFF 0201 01 0304 D0C0B0A0 0201 1F 0304 05010000");
}

void TestTransferBuilders::superRecord()
{
    QFETCH(QList<KeyMembers>, keys);
    QFETCH(QByteArray, bytes);
    const halvex::wire::SuperRecord record = halvex::wire::buildSuperRecord(0xFFFFFE06, keys);
    // The status is checked before the bytes, so a refused record fails on its reason and not on
    // an empty payload.
    QCOMPARE(int(record.status), int(RecordStatus::Built));
    QCOMPARE(record.bytes.toHex(), bytes.toHex());
}

void TestTransferBuilders::superRecordRefused_data()
{
    QTest::addColumn<QList<KeyMembers>>("keys");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("size");
    QTest::addColumn<unsigned int>("badKey");

    // The length byte holds at most 255 and a member takes 4 bytes: 63 members need 252, while 64
    // would need 256.
    QTest::newRow("63 members fit a block")
        << QList<KeyMembers> { { 4, run(1, 63) } } << int(RecordStatus::Built) << 6 + 5 + 252 << 0u;
    // Keys 4 and 9 are both too long, and the first one in the list has to be the one reported.
    // The valid key 3 before them must not leave a partial record behind, hence size 0.
    QTest::newRow("64 members do not") << QList<KeyMembers> { { 3, { 7 } }, { 4, run(1, 64) }, { 9, run(1, 65) } }
                                       << int(RecordStatus::KeyTooLong) << 0 << 4u;
    // 6 + 5 x (5 + 252) + (5 + 164) = 1460.
    QList<KeyMembers> full;
    for (unsigned int key = 0; key < 5; ++key)
        full << KeyMembers { key, run(0x1000 * (key + 1), 63) };
    full << KeyMembers { 5, run(0x9000, 41) };
    QTest::newRow("exactly 1460 bytes") << full << int(RecordStatus::Built) << 1460 << 0u;
    // The row above stored its own copy of the list, so this append does not alter it. One more
    // member makes 1460 + 4 = 1464 bytes; the last key then has only 42 members, so it is the
    // record limit that refuses and not the key limit.
    full.last().nodes << 0x9999;
    QTest::newRow("1464 bytes") << full << int(RecordStatus::RecordTooLong) << 0 << 0u;
}

void TestTransferBuilders::superRecordRefused()
{
    QFETCH(QList<KeyMembers>, keys);
    QFETCH(int, status);
    QFETCH(int, size);
    QFETCH(unsigned int, badKey);
    const halvex::wire::SuperRecord record = halvex::wire::buildSuperRecord(0xFFFFFE20, keys);
    QCOMPARE(int(record.status), status);
    QCOMPARE(record.bytes.size(), size);
    // badKey and length are compared only for the status they belong to; in other rows the badKey
    // column is a filler.
    if (status == int(RecordStatus::KeyTooLong))
        QCOMPARE(record.badKey, badKey);
    if (status == int(RecordStatus::RecordTooLong))
        QCOMPARE(record.length, 1464);
    if (status == int(RecordStatus::Built)) {
        // Every block's length byte states its members exactly: walking the blocks lands on the end.
        int start = 6;
        // The length byte is the fifth byte of a block. The cast matters because 252 would read as
        // -4 where char is signed, and the walk would go wrong.
        while (start < record.bytes.size())
            start += 5 + static_cast<unsigned char>(record.bytes.at(start + 4));
        QCOMPARE(start, record.bytes.size());
    }
}

void TestTransferBuilders::clearingPayloads()
{
    QCOMPARE(halvex::wire::clearAllPayload().toHex(), QByteArray("0000"));
    // Clearing one super node sends the same 6 bytes that buildSuperRecord gives for a record
    // without members. The id in the next line has four different bytes, so any mix-up of their
    // order shows.
    QCOMPARE(halvex::wire::clearOnePayload(0xFFFFFE06).toHex(), QByteArray("010406feffff"));
    QCOMPARE(halvex::wire::clearOnePayload(0x12345678).toHex(), QByteArray("010478563412"));
}

void TestTransferBuilders::checkLines_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("lines");

    const QByteArray full = QByteArray::fromHex("010406FEFFFF 0201000308 10000000 20000000 0201020304 30000000");
    // The ids are printed as unsigned decimals: 0xFFFFFE06 is 4294966790 and 0x10 is 16. The node
    // count is derived from the length byte, 8 / 4 = 2.
    QTest::newRow("28-byte record") << full
                                    << QStringList { QStringLiteral("\n check send ..."),
                                                     QStringLiteral("Super ID 4294966790"),
                                                     QStringLiteral("Key ID 0"),
                                                     QStringLiteral("Node num 2"),
                                                     QStringLiteral("Node id"),
                                                     QStringLiteral("    16"),
                                                     QStringLiteral("    32"),
                                                     QStringLiteral("Key ID 2"),
                                                     QStringLiteral("Node num 1"),
                                                     QStringLiteral("Node id"),
                                                     QStringLiteral("    48") };
    QTest::newRow("no key blocks") << QByteArray::fromHex(
        "010406FEFFFF") << QStringList { QStringLiteral("\n check send ..."), QStringLiteral("Super ID 4294966790") };
    // 17 bytes hold the 6-byte header, the 5-byte block header, one whole member and half of the
    // next. The count still says 2, as the length byte does, but only the complete member is
    // listed.
    QTest::newRow("member cut off by the end")
        << full.left(17) << QStringList { QStringLiteral("\n check send ..."), QStringLiteral("Super ID 4294966790"),
                                          QStringLiteral("Key ID 0"),          QStringLiteral("Node num 2"),
                                          QStringLiteral("Node id"),           QStringLiteral("    16") };
    // 10 bytes end just before the block's length byte at offset 10, so the key number can still
    // be printed but no count can follow.
    QTest::newRow("length byte beyond the end")
        << full.left(10)
        << QStringList { QStringLiteral("\n check send ..."), QStringLiteral("Super ID 4294966790"),
                         QStringLiteral("Key ID 0") };
    // The first byte is 02 in place of 01, and the result is an empty list without even the
    // opening "check send" line.
    QTest::newRow("not a super node record") << QByteArray::fromHex("020406FEFFFF") << QStringList {};
    QTest::newRow("clear-all payload") << QByteArray::fromHex("0000") << QStringList {};
}

void TestTransferBuilders::checkLines()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, lines);
    // A copy of exactly the record's bytes, so that a read past the end shows under a sanitizer.
    QScopedArrayPointer<char> bytes(new char[size_t(record.size())]);
    memcpy(bytes.data(), record.constData(), size_t(record.size()));
    QCOMPARE(transfer::superRecordCheckLines(bytes.data(), record.size()), lines);
}

void TestTransferBuilders::exportFileName_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("name");

    const QString when = QStringLiteral("_Config_2024-05-01 13-45-07");
    QTest::newRow("plain") << QStringLiteral("AB12") << QStringLiteral("AB12") + when;
    QTest::newRow("empty") << QString() << when;
    QTest::newRow("single dots stay") << QStringLiteral("v1.2.3") << QStringLiteral("v1.2.3") + when;
    // Each dot of a ".." and each slash turns into one underscore: two, one, two and one make the
    // six in front of "etc_x".
    QTest::newRow("parent path") << QStringLiteral("../../etc/x") << QStringLiteral("______etc_x") + when;
    // All three dots must go. Replacing only one pair would leave "a__.b".
    QTest::newRow("three dots") << QStringLiteral("a...b") << QStringLiteral("a___b") + when;
    QTest::newRow("windows path") << QStringLiteral("C:\\Windows\\x") << QStringLiteral("C__Windows_x") + when;
    QTest::newRow("absolute") << QStringLiteral("/tmp/evil") << QStringLiteral("_tmp_evil") + when;
    // The three characters appended after the text are DEL, NUL and a control character above the
    // ASCII range; each becomes an underscore, and NUL must not cut the name short.
    QTest::newRow("control characters") << QString(QStringLiteral("a\nb\tc") + QChar(0x7F) + QChar(0) + QChar(0x85))
                                        << QStringLiteral("a_b_c___") + when;
    QTest::newRow("reserved characters") << QStringLiteral("a*b?c\"d<e>f|g:h")
                                         << QStringLiteral("a_b_c_d_e_f_g_h") + when;
    QTest::newRow("wide characters stay")
        << QString::fromUtf8("\xe7\x9f\xa9\xe9\x98\xb5") << QString::fromUtf8("\xe7\x9f\xa9\xe9\x98\xb5") + when;
}

void TestTransferBuilders::exportFileName()
{
    QFETCH(QString, serial);
    QFETCH(QString, name);
    // A fixed time keeps the expected suffix independent of the clock. The single-digit month, day
    // and second also show the zero padding.
    const QDateTime when(QDate(2024, 5, 1), QTime(13, 45, 7));
    const QString made = QExportCfg::fileName(serial, when);
    QCOMPARE(made, name);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No file is created; the name is only resolved against a real directory. A separator left in
    // the name would make absolutePath differ from that directory.
    const QFileInfo info(QDir(dir.path()).filePath(made));
    QCOMPARE(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QVERIFY(!made.contains(QStringLiteral("..")));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTransferBuilders)
#include "tst_transfer_builders.moc"
