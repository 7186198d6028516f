// The channel list intake, the super node record intake and the callbacks.

#include "halvex_registry.h"

#include <QtTest>

#include <cstring>
#include <functional>

namespace {

// init() adds this serial before each test, so a test that asks for another one, such as OTHER,
// reaches the missing-matrix path.
const QString Serial = QStringLiteral("M1");

// Second half of a count-then-fill read: the caller passes the count it has just asked for and
// fill copies that many values out. A count of -1 for an unknown serial is clamped for the buffer
// size only; fill still receives the negative n, and its return value is ignored.
QList<unsigned int> listOf(int n, const std::function<int(unsigned int *, int)> &fill)
{
    QVector<unsigned int> out(qMax(n, 0));
    fill(out.data(), n);
    return out.toList();
}

// Pads to eight digits so the output matches the intake's own token form: 0xA001 becomes 0000A001.
// An empty list gives an empty string, which is how a rule without sources prints as 1:>0000B001.
QString hex(const QList<unsigned int> &values)
{
    QStringList parts;
    for (unsigned int v : values)
        parts.append(QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper());
    return parts.join(QLatin1Char(','));
}

// The matrix's rules as "n:src>dst|n:src>dst", identifiers in eight hex digits.
QString dumpRules(const QString &serial)
{
    const QList<unsigned int> rules =
        listOf(MatrixManagergetRuleNum(serial), [&](unsigned int *o, int n) { return MatrixManagergetRules(serial, o, n); });
    QStringList parts;
    for (unsigned int rule : rules) {
        const int r = int(rule);
        // Count and fill have to ask about the same serial and rule, since the buffer is sized
        // from the first answer.
        const QString src = hex(listOf(MatrixManagerGetSrcNodeNum(serial, r),
                                       [&](unsigned int *o, int n) { return MatrixManagerGetSrcNodes(serial, r, o, n); }));
        const QString dst = hex(listOf(MatrixManagerGetDstNodeNum(serial, r),
                                       [&](unsigned int *o, int n) { return MatrixManagerGetDstNodes(serial, r, o, n); }));
        parts.append(QStringLiteral("%1:%2>%3").arg(rule).arg(src, dst));
    }
    return parts.join(QLatin1Char('|'));
}

// The matrix's super nodes as "SUPER{key:members;key:members}|...".
QString dumpSupers(const QString &serial)
{
    const QList<unsigned int> supers = listOf(MatrixManagergetSuperNum(serial),
                                              [&](unsigned int *o, int n) { return MatrixManagergetSupers(serial, o, n); });
    QStringList parts;
    for (unsigned int super : supers) {
        // Identifiers come back unsigned but are passed in as int. FFFFFE06 turns negative here
        // with the same bits, and hex() below prints the unsigned original.
        const int s = int(super);
        const QList<unsigned int> keys = listOf(MatrixManagergetKeyNum(serial, s),
                                                [&](unsigned int *o, int n) { return MatrixManagergetKeys(serial, s, o, n); });
        QStringList keyParts;
        for (unsigned int key : keys) {
            const int k = int(key);
            // The key is printed in decimal and its members in hex, so key 3 with two members
            // reads 3:0000A001,0000A002.
            keyParts.append(QStringLiteral("%1:%2").arg(key).arg(hex(listOf(
                MatrixManagergetNodeNum(serial, s, k),
                [&](unsigned int *o, int n) { return MatrixManagergetNodes(serial, s, k, o, n); }))));
        }
        parts.append(QStringLiteral("%1{%2}").arg(hex({super}), keyParts.join(QLatin1Char(';'))));
    }
    return parts.join(QLatin1Char('|'));
}

// The callbacks are free functions with no state of their own, so they log here. The order of the
// entries is the order of the calls, which callbacks() checks along with their number.
QStringList g_calls;
void firstCallback(QString serial)
{
    g_calls.append(QStringLiteral("first:") + serial);
}
void secondCallback(QString serial)
{
    g_calls.append(QStringLiteral("second:") + serial);
}

} // namespace

// Each test feeds raw input to one intake function, then reads the registry back through its
// getters as one string and compares that. The intakes return little or nothing about what they
// understood, so the dumped content is the real check. Since they only add to what is stored,
// every test and every data row has to start from a freshly added, blank matrix.
class TestRegistryIntake : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, whereas init() runs again before every test function and every
    // data row.
    void initTestCase() { MatrixManagerInitial(); }
    void init()
    {
        // Clearing comes first so that rules and super nodes from the previous row cannot show up
        // in the next dump.
        MatrixManagerclearMatrix();
        MatrixManageraddMatrix(Serial);
        g_calls.clear();
    }

    // A rule is written as sources, EEEEEEEE, destinations and a closing 0; a further 0 with no
    // rule open ends the list. The expected column is in the form dumpRules() gives, with rules
    // numbered from 1 in the order they are closed.
    void channelList_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("rules");
        QTest::newRow("only the end") << QByteArray("0,") << QString();
        QTest::newRow("empty") << QByteArray("") << QString();
        QTest::newRow("one rule") << QByteArray("0000A001,EEEEEEEE,0000B001,0,0,") << QStringLiteral("1:0000A001>0000B001");
        // The first 0 closes rule 1, so 0000A003 opens rule 2. Of the last two zeros, one closes
        // rule 2 and the other ends the list.
        QTest::newRow("two rules as downloads write them")
            << QByteArray("0000A001,0000A002,EEEEEEEE,0000B001,0,0000A003,EEEEEEEE,0000B002,0000B003,0,0,")
            << QStringLiteral("1:0000A001,0000A002>0000B001|2:0000A003>0000B002,0000B003");
        // A 0 that arrives before EEEEEEEE ends the list instead of closing a rule, and the source
        // collected so far is not stored.
        QTest::newRow("end before separator drops the open rule") << QByteArray("0000A001,0,") << QString();
        QTest::newRow("spaces and lower case")
            << QByteArray(" 0000A001 , EEEEEEEE ,  0000b001 ,0 , 0 ,") << QStringLiteral("1:0000A001>0000B001");
        QTest::newRow("lower-case separator") << QByteArray("0000A001,eeeeeeee,0000B001,0,0,")
                                              << QStringLiteral("1:0000A001>0000B001");
        QTest::newRow("no closing 0") << QByteArray("0000A001,EEEEEEEE,0000B001,0,")
                                      << QStringLiteral("1:0000A001>0000B001");
        // A rule is stored when its closing 0 is read. The second rule never gets one, so only the
        // first remains.
        QTest::newRow("text ends inside a rule") << QByteArray("0000A001,EEEEEEEE,0000B001,0,0000A002,EEEEEEEE")
                                                 << QStringLiteral("1:0000A001>0000B001");
        QTest::newRow("repeated source stored once")
            << QByteArray("0000A001,0000A001,EEEEEEEE,0000B001,0000B001,0,0,") << QStringLiteral("1:0000A001>0000B001");
        QTest::newRow("nothing after the end is read")
            << QByteArray("0000A001,EEEEEEEE,0000B001,0,0,0000A009,EEEEEEEE,0000B009,0,0,")
            << QStringLiteral("1:0000A001>0000B001");
        // 0000A00G has the right length but G is no hex digit. It is skipped without ending the
        // rule, and the valid tokens around it still count.
        QTest::newRow("non-hex 8-character tokens are skipped")
            << QByteArray("0000A00G,0000A001,EEEEEEEE,ZZZZZZZZ,0000B001,0,0,") << QStringLiteral("1:0000A001>0000B001");
        // Length decides here: A001 has four characters and 0000A0011 has nine, so neither is an
        // identifier. 00 is not taken for a closing 0 either, which is why the rule stays open
        // until the single 0.
        QTest::newRow("other tokens are skipped")
            << QByteArray("00,A001,0000A0011,0000A001,EEEEEEEE,0000B001,00,0,0,") << QStringLiteral("1:0000A001>0000B001");
        // Once destinations are being read, a second separator changes nothing, and 0000B002 joins
        // the same rule as 0000B001.
        QTest::newRow("separator twice") << QByteArray("0000A001,EEEEEEEE,0000B001,EEEEEEEE,0000B002,0,0,")
                                         << QStringLiteral("1:0000A001>0000B001,0000B002");
        QTest::newRow("rule without sources") << QByteArray("EEEEEEEE,0000B001,0,0,") << QStringLiteral("1:>0000B001");
        QTest::newRow("only delimiters") << QByteArray(" , ,, ") << QString();
        // The tab and the newline stay part of their tokens, making both nine characters long.
        // Both are skipped, and the rule is stored without destinations.
        QTest::newRow("tabs and newlines are no delimiters")
            << QByteArray("0000A001,EEEEEEEE,\t0000B001,0000B002\n,0,0,") << QStringLiteral("1:0000A001>");
    }

    void channelList()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, rules);
        // The intake takes a writable pointer, so it is given a copy and the fetched row stays as
        // it was.
        QByteArray writable = text;
        // The result is 0 for every row, including the empty and the cut-off ones, so it says
        // nothing about how much was stored.
        QCOMPARE(MatrixManagerReportRulesString(Serial, writable.data()), 0);
        QCOMPARE(dumpRules(Serial), rules);
    }

    void channelListForUnknownSerialChangesNothing()
    {
        QByteArray text("0000A001,EEEEEEEE,0000B001,0,0,");
        QCOMPARE(MatrixManagerReportRulesString(QStringLiteral("OTHER"), text.data()), 0);
        QCOMPARE(MatrixManagergetMatrixNum(), 1);
        // -1 means the matrix is missing, while 0, as checked below for Serial, means it exists
        // without rules. The intake must not have created OTHER on the way.
        QCOMPARE(MatrixManagergetRuleNum(QStringLiteral("OTHER")), -1);
        QCOMPARE(MatrixManagerReportRulesString(Serial, nullptr), 0);
        QCOMPARE(MatrixManagergetRuleNum(Serial), 0);
    }

    // The intake numbers from 1 and adds to what is there; rule 1 already
    // present keeps its members and takes the new ones.
    void channelListAddsToExistingRules()
    {
        MatrixManageraddRule(Serial, 1);
        MatrixManageraddSrcNode(Serial, 1, 0x1);
        QByteArray text("0000A001,EEEEEEEE,0000B001,0,0,");
        MatrixManagerReportRulesString(Serial, text.data());
        QCOMPARE(dumpRules(Serial), QStringLiteral("1:00000001,0000A001>0000B001"));
    }

    // In the head, 06FEFFFF is expected back as FFFFFE06, so numbers are read lowest byte first.
    // After the head, each group has two bytes, the key, one more byte, the member length in
    // bytes, and then four bytes per member. fromHex() skips the spaces, which only mark these
    // parts.
    void superNodeRecord_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("supers");
        const QByteArray head = QByteArray::fromHex("0104 06FEFFFF");
        QTest::newRow("one key, two members")
            << head + QByteArray::fromHex("0201 03 0308 01A00000 02A00000") << QStringLiteral("FFFFFE06{3:0000A001,0000A002}");
        QTest::newRow("two keys") << head + QByteArray::fromHex("0201 00 0304 10000000 0201 02 0304 30000000")
                                  << QStringLiteral("FFFFFE06{0:00000010;2:00000030}");
        QTest::newRow("bare record") << head << QStringLiteral("FFFFFE06{}");
        QTest::newRow("seven bytes") << head + QByteArray::fromHex("02") << QStringLiteral("FFFFFE06{}");
        QTest::newRow("first byte 2") << QByteArray::fromHex("0204 06FEFFFF 0201 03 0304 01A00000") << QString();
        QTest::newRow("shorter than six") << QByteArray::fromHex("0104 06FEFF") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("key number beyond the end") << head + QByteArray::fromHex("0201") << QStringLiteral("FFFFFE06{}");
        // The record stops before the length byte, yet the key number has already been read, so
        // key 5 is stored without members.
        QTest::newRow("member length beyond the end") << head + QByteArray::fromHex("0201 05 03")
                                                      << QStringLiteral("FFFFFE06{5:}");
        // The length promises eight bytes but six are left. The first member is whole and is kept;
        // the two remaining bytes do not make a second one.
        QTest::newRow("members cut short") << head + QByteArray::fromHex("0201 03 0308 01A00000 02A0")
                                           << QStringLiteral("FFFFFE06{3:0000A001}");
        // Length 6 holds one whole member and two spare bytes. The reader still moves on by all
        // six, which is why the next group is found and gives key 4.
        QTest::newRow("length not a multiple of four")
            << head + QByteArray::fromHex("0201 03 0306 01A00000 0000 0201 04 0304 02A00000")
            << QStringLiteral("FFFFFE06{3:0000A001;4:0000A002}");
        QTest::newRow("tags not examined") << head + QByteArray::fromHex("FFFF 07 EE04 07A00000")
                                           << QStringLiteral("FFFFFE06{7:0000A007}");
        // The length is cut to the eight bytes that are left, which gives two members.
        QTest::newRow("member length 255 runs past the end")
            << head + QByteArray::fromHex("0201 01 03FF 01000000 02000000") << QStringLiteral("FFFFFE06{1:00000001,00000002}");
        QTest::newRow("repeated member and key")
            << head + QByteArray::fromHex("0201 03 0308 01A00000 01A00000 0201 03 0304 02A00000")
            << QStringLiteral("FFFFFE06{3:0000A001,0000A002}");
    }

    void superNodeRecord()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, supers);
        // The record sits at the very end of its allocation, so a read past
        // length would touch memory outside it (and trip the sanitizer build).
        QScopedArrayPointer<char> exact(new char[size_t(qMax(record.size(), 1))]);
        // The empty row allocates one byte but copies nothing and still passes length 0.
        std::memcpy(exact.data(), record.constData(), size_t(record.size()));
        MatrixManagerreportMatrixSuperNode(Serial, exact.data(), record.size());
        QCOMPARE(dumpSupers(Serial), supers);
    }

    void superNodeRecordsOnlyAdd()
    {
        QByteArray first = QByteArray::fromHex("0104 06FEFFFF 0201 03 0304 01A00000");
        // Same super node and key as the first record but with another member. The first member
        // has to survive, so a record is merged in and does not replace what was there.
        QByteArray second = QByteArray::fromHex("0104 06FEFFFF 0201 03 0304 02A00000");
        QByteArray other = QByteArray::fromHex("0104 07FEFFFF");
        MatrixManagerreportMatrixSuperNode(Serial, first.data(), first.size());
        MatrixManagerreportMatrixSuperNode(Serial, second.data(), second.size());
        MatrixManagerreportMatrixSuperNode(Serial, other.data(), other.size());
        QCOMPARE(dumpSupers(Serial), QStringLiteral("FFFFFE06{3:0000A001,0000A002}|FFFFFE07{}"));
        MatrixManagerreportMatrixSuperNode(QStringLiteral("OTHER"), first.data(), first.size());
        QCOMPARE(MatrixManagergetMatrixNum(), 1);
        // A null record and a negative length are both ignored, and the count of two super nodes
        // below shows that neither left anything behind.
        MatrixManagerreportMatrixSuperNode(Serial, nullptr, 10);
        MatrixManagerreportMatrixSuperNode(Serial, first.data(), -5);
        QCOMPARE(MatrixManagergetSuperNum(Serial), 2);
    }

    void callbacks()
    {
        // firstCallback is registered twice and null once, yet the expected log further down has a
        // single entry for each of the two functions, in the order they were first registered.
        MatrixManagerregisterReportMatrixCallback(firstCallback);
        MatrixManagerregisterReportMatrixCallback(secondCallback);
        MatrixManagerregisterReportMatrixCallback(firstCallback);
        MatrixManagerregisterReportMatrixCallback(nullptr);

        MatrixManagerreportMatrix(Serial);
        QCOMPARE(g_calls, QStringList());
        // One flag is not enough: the report stays silent until the rule flag is set as well.
        MatrixManagersetBaseInfoGetFlag(Serial);
        MatrixManagerreportMatrix(Serial);
        QCOMPARE(g_calls, QStringList());
        MatrixManagersetRuleGetFlag(Serial);
        MatrixManagerreportMatrix(Serial);
        QCOMPARE(g_calls, (QStringList{QStringLiteral("first:M1"), QStringLiteral("second:M1")}));
        g_calls.clear();
        // Both flags belong to M1, so a report for a serial that was never added calls nobody.
        MatrixManagerreportMatrix(QStringLiteral("OTHER"));
        QCOMPARE(g_calls, QStringList());
    }
};

// Runs with a core application only, so no display is needed. The moc include below is required
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestRegistryIntake)
#include "tst_registryintake.moc"
