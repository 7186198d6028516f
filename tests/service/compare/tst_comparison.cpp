// The library's comparison of a matrix's registry state with the project,
// through its exported functions: what differs, how it is counted, and the
// list protocol the differences are read with.

#include "halvex.h"
#include "halvex_platform.h"
#include "mtxnotation.h"
#include "project_fixture.h"
#include "transfer/project_reader.h"

#include <QTest>

#include <memory>

using namespace mtxtest;

namespace {

// init() registers this serial in the project and also reports it to the registry, so each test
// starts with a matrix known to both sides.
const QString kSerial = QStringLiteral("SN0001");

// Lower-case hexadecimal without a prefix. The expected texts repeat the digits of the row's
// notation, so node 50 in a row means 0x50.
QString hex(unsigned int value)
{
    return QString::number(value, 16);
}

// Keeps the low byte of a super node's identifier and prints it in decimal: 0xFFFFFE06 becomes
// "6". Identifiers that differ only above that byte print alike.
QString superText(unsigned int super)
{
    return QString::number(super & 0xFFu);
}

// One difference in a few characters: "P" in the project only, "M" on the
// matrix only, then what it concerns.
QString describe(const MATRIX_DIFF_INFO &d)
{
    // Any value other than the source side reads as "dst". The text is used only for rule members,
    // the one kind of difference that has a side.
    const QString side = d.side == MATRIX_DIFF_SIDE_SOURCE ? QStringLiteral("src") : QStringLiteral("dst");
    switch (d.kind) {
    case MATRIX_DIFF_ADDRESS:
        return QStringLiteral("ip %1>%2").arg(hex(d.projectValue), hex(d.matrixValue));
    case MATRIX_DIFF_RULE_ONLY_IN_PROJECT:
        // The rule's identifier, then its place in the project: with rules 1 and 4 stored, a
        // missing rule 4 gives "P r4@2".
        return QStringLiteral("P r%1@%2").arg(d.rule).arg(d.position);
    case MATRIX_DIFF_RULE_ONLY_ON_MATRIX:
        return QStringLiteral("M m%1").arg(d.matrixRule);
    case MATRIX_DIFF_RULE_MEMBER_ONLY_IN_PROJECT:
    case MATRIX_DIFF_RULE_MEMBER_ONLY_ON_MATRIX:
        // Both kinds share one layout and differ in the leading letter. The last call fills %4 and
        // %5 together, giving for example "P r3/m1 dst 31".
        return QStringLiteral("%1 r%2/m%3 %4 %5")
            .arg(d.kind == MATRIX_DIFF_RULE_MEMBER_ONLY_IN_PROJECT ? QStringLiteral("P") : QStringLiteral("M"))
            .arg(d.rule)
            .arg(d.matrixRule)
            .arg(side, hex(d.node));
    case MATRIX_DIFF_SUPER_ONLY_IN_PROJECT:
        return QStringLiteral("P s%1").arg(superText(d.super));
    case MATRIX_DIFF_SUPER_ONLY_ON_MATRIX:
        return QStringLiteral("M s%1").arg(superText(d.super));
    case MATRIX_DIFF_KEY_ONLY_IN_PROJECT:
        return QStringLiteral("P s%1/k%2").arg(superText(d.super)).arg(d.key);
    case MATRIX_DIFF_KEY_ONLY_ON_MATRIX:
        return QStringLiteral("M s%1/k%2").arg(superText(d.super)).arg(d.key);
    case MATRIX_DIFF_KEY_MEMBER_ONLY_IN_PROJECT:
        return QStringLiteral("P s%1/k%2 %3").arg(superText(d.super)).arg(d.key).arg(hex(d.node));
    case MATRIX_DIFF_KEY_MEMBER_ONLY_ON_MATRIX:
        return QStringLiteral("M s%1/k%2 %3").arg(superText(d.super)).arg(d.key).arg(hex(d.node));
    default:
        // A kind not handled above shows its number, so the failed list comparison tells which one
        // turned up.
        return QStringLiteral("? %1").arg(d.kind);
    }
}

// Runs the whole list protocol: ask for the count, get a buffer of that size, fill it, give it
// back. An unknown serial counts -1 and comes out as an empty list, just like a matrix without
// differences.
QStringList differences(const QString &serial)
{
    QStringList out;
    const int n = MatrixManagerDiffGetNum(serial);
    if (n <= 0)
        return out;
    MATRIX_DIFF_INFO *info = MatrixManagerDiffGetInfoMalloc(n);
    // The loop below trusts the number of records filled, not the number asked for, so a short or
    // failed fill leaves no unset record to be described.
    const int filled = MatrixManagerDiffGetInfo(serial, info, n);
    for (int i = 0; i < filled; ++i)
        out << describe(info[i]);
    MatrixManagerDiffGetInfoFree(info, n);
    return out;
}

// Puts a matrix into the registry as if it had reported itself. Calling it again for the same
// serial replaces the address, which summaryCounts() uses to override the one set by init().
void report(const QString &serial, unsigned int hostIp)
{
    MatrixManageraddMatrix(serial);
    MATRIX_BASE_CFG cfg = {};
    // The base configuration holds the address in network byte order, while the project and the
    // callers here use host order. Without the conversion a little-endian machine would see an
    // address difference in every row.
    cfg.ipAddress = htonl(hostIp);
    MatrixManagerReportBaseCfg(serial, &cfg);
    MatrixManagersetBaseInfoGetFlag(serial);
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, so no row sees the rules, keys or
// reports of another.
class TestComparison : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MatrixManagerInitial(); }
    void init();
    void cleanup();

    void differences_data();
    // Hides the free function of the same name inside the class, which is why the tests call that
    // one as ::differences().
    void differences();
    void summaryCounts_data();
    void summaryCounts();
    void unknownSerialAndProtocol();
    void normalForm_data();
    void normalForm();
    void pictureFollowsTheStoreWhenReloaded();

private:
    std::unique_ptr<ProjectFixture> m_project;
};

void TestComparison::init()
{
    m_project.reset(new ProjectFixture);
    QVERIFY(m_project->open());
    MatrixManagerclearMatrix();
    MatrixDbMatrixAdd(1, QStringLiteral("M1"), kSerial, 0x0A000001u);
    report(kSerial, 0x0A000001u);
}

// The registry outlives the fixture, so it has to be emptied separately from closing the project.
void TestComparison::cleanup()
{
    MatrixManagerclearMatrix();
    m_project.reset();
}

// Rules are written "id:sources>destinations". In stored sets and keys, "c" names a node and "t" a
// set; reported keys list bare nodes. The expected list is compared in order, so each row also
// fixes the order of the differences.
void TestComparison::differences_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("sets");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("reportedRules");
    QTest::addColumn<QString>("reportedKeys");
    QTest::addColumn<QStringList>("expected");

    // Numbers and order carry no meaning: project rule 1 matches matrix rule 2 although its
    // sources arrive as 20,10, and key 0 matches with its nodes reversed.
    QTest::newRow("equal") << "1:10,20>30; 2:40>50" << "" << "6/0: c10 c20; 6/1: n7" << "1:40>50; 2:20,10>30"
                           << "6/0: 20 10; 6/1: n7" << QStringList();
    QTest::newRow("rules as the download sent them") << "1:10,20>30; 2:40>50" << "" << "" << "1:10,20>30; 2:40>50" << ""
                                                     << QStringList();
    // The second rules share source 40, so they are paired and only the differing destinations are
    // listed, one item for each side.
    QTest::newRow("rules in order, the last one differing")
        << "1:10,20>30; 2:40>50" << "" << "" << "1:10,20>30; 2:40>51" << ""
        << QStringList { "P r2/m2 dst 50", "M r2/m2 dst 51" };
    QTest::newRow("empty project, empty matrix") << "" << "" << "" << "" << "" << QStringList();
    QTest::newRow("extra rule") << "1:10>20" << "" << "" << "1:10>20; 2:40>50" << "" << QStringList { "M m2" };
    // The identifier and the position differ here: rule 4 is the second rule of the project.
    QTest::newRow("rule only in project") << "1:10>20; 4:60>70" << "" << "" << "1:10>20" << ""
                                          << QStringList { "P r4@2" };
    // Without a common member there is no pair, so both rules are reported whole instead of as
    // four member differences.
    QTest::newRow("rules alike in nothing") << "1:10>20" << "" << "" << "1:30>40" << ""
                                            << QStringList { "P r1@1", "M m1" };
    QTest::newRow("missing source member") << "1:10,20>30" << "" << "" << "1:10>30" << ""
                                           << QStringList { "P r1/m1 src 20" };
    QTest::newRow("destination swapped") << "3:10>30,31" << "" << "" << "1:10>30,32" << ""
                                         << QStringList { "P r3/m1 dst 31", "M r3/m1 dst 32" };
    // Project rule 1 shares only source 10 with matrix rule 1, but 10, 11 and 20 with matrix rule
    // 2. It pairs with the latter, which leaves source 12 missing and matrix rule 1 over.
    QTest::newRow("rule paired with the one most alike")
        << "1:10,11,12>20" << "" << "" << "1:10>29; 2:10,11>20" << ""
        << QStringList { "P r1/m2 src 12", "M m1" };
    // A project with no rules makes no demand on the matrix, so the reported rule is no
    // difference. Compare "extra rule", where one stored rule is enough to make it count.
    QTest::newRow("project without rules accepts any") << "" << "" << "" << "1:10>20" << "" << QStringList();
    QTest::newRow("missing key member") << "" << "" << "6/0: c10 c20" << "" << "6/0: 10" << QStringList { "P s6/k0 20" };
    QTest::newRow("extra key member") << "" << "" << "6/0: c10" << "" << "6/0: 10 11" << QStringList { "M s6/k0 11" };
    // Sets 5 and 6 contain each other, so expansion has to stop at a set already visited. Key 0
    // becomes 10, 30 and 40.
    QTest::newRow("set expansion agrees") << "" << "5: c30 t6; 6: c40 t5" << "6/0: c10 t5" << "" << "6/0: 40 10 30"
                                          << QStringList();
    QTest::newRow("set expansion member missing") << "" << "5: c30 t6; 6: c40 t5" << "6/0: c10 t5" << ""
                                                  << "6/0: 10 30" << QStringList { "P s6/k0 40" };
    // The matrix holds each node of a key once, however many ways the project
    // names it. Members are stored by identifier: set 100 comes after node 10.
    QTest::newRow("node named directly and through a set") << "" << "100: c10 c20" << "6/0: c10 t100" << ""
                                                          << "6/0: 10 20" << QStringList();
    // Here the set's identifier 5 sorts before node 10, so the repeat comes from the direct member
    // and not from the set.
    QTest::newRow("node named through a set and directly") << "" << "5: c10 c20" << "6/0: t5 c10" << ""
                                                           << "6/0: 20 10" << QStringList();
    // Set 100 gives 30 and, through set 6, node 10 again. The key is 10 and 30, which the matrix
    // reports in the other order.
    QTest::newRow("node named directly and through a nested set")
        << "" << "100: c30 t6; 6: c10" << "6/0: c10 t100" << "" << "6/0: 30 10" << QStringList();
    QTest::newRow("node named twice, one member missing") << "" << "100: c10 c20" << "6/0: c10 t100" << ""
                                                          << "6/0: 10" << QStringList { "P s6/k0 20" };
    QTest::newRow("reported in the order the download sent") << "" << "5: c30 t6; 6: c40" << "6/0: c50 t5" << ""
                                                             << "6/0: 50 30 40" << QStringList();
    // Only the replaced node shows, once for each side; the unsorted report must not turn 50 and
    // 30 into differences.
    QTest::newRow("download order, one member replaced") << "" << "5: c30 t6; 6: c40" << "6/0: c50 t5" << ""
                                                         << "6/0: 50 30 41"
                                                         << QStringList { "P s6/k0 40", "M s6/k0 41" };
    QTest::newRow("unknown member kind counts for nothing") << "" << "" << "6/0: c10 x99" << "" << "6/0: 10"
                                                            << QStringList();
    // A super node absent as a whole is one item; its key 1 gets no line of its own.
    QTest::newRow("super node missing") << "" << "" << "6/0: c10; 7/1: c20" << "" << "6/0: 10"
                                        << QStringList { "P s7" };
    QTest::newRow("super node only on matrix") << "" << "" << "6/0: c10" << "" << "6/0: 10; 8/2: 50"
                                               << QStringList { "M s8" };
    // With the super node present on both sides the difference moves down to the key, again
    // without listing the key's members.
    QTest::newRow("key only in project") << "" << "" << "6/0: c10; 6/4: c11" << "" << "6/0: 10"
                                         << QStringList { "P s6/k4" };
    QTest::newRow("key only on matrix") << "" << "" << "6/0: c10" << "" << "6/0: 10; 6/3: 60"
                                        << QStringList { "M s6/k3" };
    // Keys without members, and super nodes left with no filled key, are dropped on both sides.
    // Otherwise 6/5 and 9 would be missing and 6/3 and 7 extra.
    QTest::newRow("empty keys count as absent") << "" << "" << "6/0: c10; 6/5; 9" << "" << "6/0: 10; 6/3:; 7"
                                                << QStringList();
    QTest::newRow("rules before super nodes, in order")
        << "2:10>20; 5:30>40" << "" << "6/0: c10; 7/0: c10" << "2:10>20" << "7/0: 11"
        << QStringList { "P r5@2", "P s6", "P s7/k0 10", "M s7/k0 11" };
}

void TestComparison::differences()
{
    QFETCH(QString, rules);
    QFETCH(QString, sets);
    QFETCH(QString, keys);
    QFETCH(QString, reportedRules);
    QFETCH(QString, reportedKeys);
    QFETCH(QStringList, expected);

    storeRules(rules);
    storeSets(sets);
    storeKeys(keys);
    reportRules(kSerial, reportedRules);
    reportKeys(kSerial, reportedKeys);

    // The comparison works on a picture of the project taken by this call, so it has to follow the
    // store calls above.
    QCOMPARE(MatrixManagerDiffLoadProject(), 0);
    QCOMPARE(::differences(kSerial), expected);

    // The agreement flags the page shows say the same as the list.
    MATRIX_DIFF_SUMMARY summary;
    QCOMPARE(MatrixManagerDiffGetSummary(kSerial, &summary), 0);
    // Works out the expected flags from the row's own texts: after the first letter, " r" or " m"
    // marks a rule item and " s" a super node or key item.
    bool ruleItems = false;
    bool superItems = false;
    for (const QString &item : expected) {
        const QString what = item.mid(1);
        ruleItems = ruleItems || what.startsWith(QStringLiteral(" r")) || what.startsWith(QStringLiteral(" m"));
        superItems = superItems || what.startsWith(QStringLiteral(" s"));
    }
    QCOMPARE(summary.rulesAgree, ruleItems ? 0 : 1);
    QCOMPARE(summary.supersAgree, superItems ? 0 : 1);
    // This total counts list entries, so a swapped destination adds two.
    QCOMPARE(summary.items, expected.isEmpty() ? 0 : expected.size());
    QCOMPARE(summary.online, 1);
    QCOMPARE(summary.registered, 1);
    QCOMPARE(summary.addressAgrees, 1);
}

void TestComparison::summaryCounts_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("reportedRules");
    QTest::addColumn<QString>("reportedKeys");
    // The addresses in the rows need their "u" suffix, because Qt Test checks each value's type
    // against the column's.
    QTest::addColumn<unsigned int>("reportedIp");
    QTest::addColumn<QList<int>>("counts"); // address agrees, rule, super and key differences

    QTest::newRow("all agree") << "1:10>20" << "6/0: c10" << "1:10>20" << "6/0: 10" << 0x0A000001u
                               << QList<int> { 1, 0, 0, 0 };
    QTest::newRow("address differs") << "" << "" << "" << "" << 0x0A000002u << QList<int> { 0, 0, 0, 0 };
    // Rule 1 pairs with matrix rule 1 and lacks source 11, which counts one. Rule 2 equals matrix
    // rule 3, and matrix rule 2 is left over, which makes two.
    QTest::newRow("two rules differ, a pair counted once")
        << "1:10,11>20; 2:30>40" << "" << "1:10>20; 2:50>60; 3:30>40" << "" << 0x0A000001u
        << QList<int> { 1, 2, 0, 0 };
    // Super node 6 differs by its extra key 1 and super node 7 is missing: two super nodes. The
    // keys are 6/1, 7/0 and 7/1: three, although the list would show super node 7 as a single
    // item.
    QTest::newRow("missing super node counts its keys")
        << "" << "6/0: c10; 7/0: c1; 7/1: c2" << "" << "6/0: 10; 6/1: 11" << 0x0A000001u << QList<int> { 1, 0, 2, 3 };
}

void TestComparison::summaryCounts()
{
    QFETCH(QString, rules);
    QFETCH(QString, keys);
    QFETCH(QString, reportedRules);
    QFETCH(QString, reportedKeys);
    QFETCH(unsigned int, reportedIp);
    QFETCH(QList<int>, counts);

    storeRules(rules);
    storeKeys(keys);
    report(kSerial, reportedIp);
    reportRules(kSerial, reportedRules);
    reportKeys(kSerial, reportedKeys);

    MatrixManagerDiffLoadProject();
    MATRIX_DIFF_SUMMARY summary;
    QCOMPARE(MatrixManagerDiffGetSummary(kSerial, &summary), 0);
    QCOMPARE((QList<int> { summary.addressAgrees, summary.ruleDiffs, summary.superDiffs, summary.keyDiffs }), counts);
    // An address difference comes first in the list, the project's address before the reported
    // one.
    if (!summary.addressAgrees)
        QCOMPARE(::differences(kSerial).value(0), QStringLiteral("ip a000001>%1").arg(hex(reportedIp)));
}

void TestComparison::unknownSerialAndProtocol()
{
    const QString unknown = QStringLiteral("sn0001"); // serials are case-sensitive
    MATRIX_DIFF_SUMMARY summary;
    // A value no call would set, to prove that the failing call below clears the summary instead
    // of leaving it untouched.
    summary.online = 7;
    QCOMPARE(MatrixManagerDiffGetSummary(unknown, &summary), -1);
    QCOMPARE(summary.online, 0);
    QCOMPARE(MatrixManagerDiffGetSummary(kSerial, nullptr), -1);
    // -1 means the serial is unknown, 0 that nothing differs; callers have to tell the two apart.
    QCOMPARE(MatrixManagerDiffGetNum(unknown), -1);
    MATRIX_DIFF_INFO one;
    QCOMPARE(MatrixManagerDiffGetInfo(unknown, &one, 1), -1);
    // For a known serial a missing buffer is not an error: nothing is written and the count of
    // records is 0.
    QCOMPARE(MatrixManagerDiffGetInfo(kSerial, nullptr, 4), 0);
    QVERIFY(!MatrixManagerDiffGetInfoMalloc(0));
    QCOMPARE(MatrixManagerDiffGetInfoFree(nullptr, 3), 0);

    // A matrix heard but not registered is compared all the same, without an address.
    report(QStringLiteral("SN0002"), 0x0A000009u);
    QCOMPARE(MatrixManagerDiffGetSummary(QStringLiteral("SN0002"), &summary), 0);
    QCOMPARE(summary.registered, 0);
    // There is no project address to agree with, so the flag is 0, yet the list below stays empty:
    // no address item is made for an unregistered matrix.
    QCOMPARE(summary.addressAgrees, 0);
    QCOMPARE(MatrixManagerDiffGetNum(QStringLiteral("SN0002")), 0);

    // Fewer records than differences: the first ones.
    storeRules(QStringLiteral("1:10>20; 2:30>40; 3:50>60"));
    MatrixManagerDiffLoadProject();
    QCOMPARE(MatrixManagerDiffGetNum(kSerial), 3);
    MATRIX_DIFF_INFO two[2];
    QCOMPARE(MatrixManagerDiffGetInfo(kSerial, two, 2), 2);
    QCOMPARE(describe(two[1]), QStringLiteral("P r2@2"));
}

// The form member lists are compared in: ascending, each node once. A list
// already in order takes a shortcut, which must not keep a repeated node.
void TestComparison::normalForm_data()
{
    QTest::addColumn<QList<unsigned int>>("nodes");
    QTest::addColumn<QList<unsigned int>>("normal");

    QTest::newRow("empty") << QList<unsigned int>() << QList<unsigned int>();
    QTest::newRow("in order") << QList<unsigned int> { 1, 2, 3 } << QList<unsigned int> { 1, 2, 3 };
    QTest::newRow("out of order") << QList<unsigned int> { 3, 1, 2 } << QList<unsigned int> { 1, 2, 3 };
    QTest::newRow("repeat in order") << QList<unsigned int> { 1, 1, 2 } << QList<unsigned int> { 1, 2 };
    // The repeat sits in the last pair, which a check for order that stops one element early would
    // miss.
    QTest::newRow("repeat at the end") << QList<unsigned int> { 1, 2, 2 } << QList<unsigned int> { 1, 2 };
    QTest::newRow("repeat out of order") << QList<unsigned int> { 2, 1, 2 } << QList<unsigned int> { 1, 2 };
    // The largest 32-bit value is an ordinary member, kept once like any other.
    QTest::newRow("highest identifiers") << QList<unsigned int> { 0xFFFFFFFFu, 0xFFFFFE06u, 0xFFFFFFFFu }
                                         << QList<unsigned int> { 0xFFFFFE06u, 0xFFFFFFFFu };
}

void TestComparison::normalForm()
{
    QFETCH(QList<unsigned int>, nodes);
    QFETCH(QList<unsigned int>, normal);
    // Normalising works in place; the result is turned into a list only so that it can be compared
    // with the row.
    transfer::NodeSet set;
    for (const unsigned int node : nodes)
        set.push_back(node);
    transfer::normalise(set);
    QCOMPARE(transfer::toList(set), normal);
    QVERIFY(transfer::isNormal(set));
}

void TestComparison::pictureFollowsTheStoreWhenReloaded()
{
    storeRules(QStringLiteral("1:10>20"));
    MatrixManagerDiffLoadProject();
    QCOMPARE(::differences(kSerial), QStringList { QStringLiteral("P r1@1") });

    // The picture stays until it is taken again...
    storeRules(QStringLiteral("2:30>40"));
    // The store now holds two rules, but the comparison still answers from the picture taken with
    // one.
    QCOMPARE(::differences(kSerial), QStringList { QStringLiteral("P r1@1") });
    MatrixManagerDiffLoadProject();
    QCOMPARE(::differences(kSerial), (QStringList { QStringLiteral("P r1@1"), QStringLiteral("P r2@2") }));

    // ...and another project loaded is never compared with the old one's.
    QCOMPARE(MatrixDbSystemAdd(2, QStringLiteral("other")), 0);
    QCOMPARE(MatrixDbReload(2), 0);
    // No new picture is asked for after the reload. The old one would still report rules 1 and 2,
    // so an empty list shows that it was dropped.
    QCOMPARE(::differences(kSerial), QStringList());
}

QTEST_GUILESS_MAIN(TestComparison)
#include "tst_comparison.moc"
