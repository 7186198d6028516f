// The registry's operations and their result codes.

#include "halvex_platform.h"
#include "halvex_registry.h"
#include "registrytestsupport.h"

#include <QtTest>

#include <cstring>
#include <functional>

using Call = std::function<int()>;
// QtTest keeps column values by meta-type, so addColumn<Call> and QFETCH(Call, ...) need
// std::function<int()> declared as one.
Q_DECLARE_METATYPE(Call)

using registrytest::keys;
using registrytest::nodes;
using registrytest::sources;
using registrytest::supers;

namespace {

const QString Known = QStringLiteral("M1");
const QString Unknown = QStringLiteral("NOPE");
// The super node calls take an int, so the value is cast and becomes negative (-506). The readers
// give it back unsigned as 0xFFFFFE06, which is the form the list comparisons use.
const int Super = int(0xFFFFFE06u);
const int OtherSuper = int(0xFFFFFE07u);
// Where the table's readers write; the rows run after the table is built.
unsigned int scratch[4];
// Passed only in calls on an unknown serial, where the result code is all that is checked.
MATRIX_BASE_CFG scratchCfg;

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so the library is initialised before any test touches
    // the registry.
    void initTestCase() { QCOMPARE(MatrixManagerInitial(), 0); }

    // Every test starts from a registry holding one matrix with one super node
    // (one key with one member) and one rule (one source, one destination).
    void init()
    {
        // The registry is shared by all tests in the process. Without this, the second test's
        // addMatrix would find M1 already there and answer -1.
        MatrixManagerclearMatrix();
        registrytest::addSampleMatrix(Known, Super);
        // A failed QCOMPARE inside the helper returns from the helper alone, so the failure has to
        // be looked up here to stop init() as well.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(MatrixManageraddSrcNode(Known, 1, 0xA001), 0);
        QCOMPARE(MatrixManageraddDstNode(Known, 1, 0xB001), 0);
    }

    // The rows store calls, not results, because this function runs before init() has built the
    // sample matrix. As init() runs again for each row, a row that removes the matrix or a list
    // cannot affect the rows after it.
    void resultCodes_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("expected");
        auto row = [](const char *name, Call call, int expected) { QTest::newRow(name) << call << expected; };

        row("addMatrix twice", [] { return MatrixManageraddMatrix(Known); }, -1);
        row("removeMatrix unknown", [] { return MatrixManagerremoveMatrix(Unknown); }, -1);
        row("removeMatrix known", [] { return MatrixManagerremoveMatrix(Known); }, 0);
        row("getBaseCfg unknown", [] { return MatrixManagerGetBaseCfg(Unknown, &scratchCfg); }, -1);
        row("setBaseCfg unknown", [] { return MatrixManagerSetBaseCfg(Unknown, &scratchCfg); }, -1);
        row("reportBaseCfg unknown", [] { return MatrixManagerReportBaseCfg(Unknown, &scratchCfg); }, -1);
        // The address is unsigned and is cast to fit Call. An unknown serial gives 0 here rather
        // than -1, the same value a matrix without a report has.
        row("getSrcIP unknown", [] { return int(MatrixManagerGetSrcIP(Unknown)); }, 0);

        row("addSuper unknown serial", [] { return MatrixManageraddSuper(Unknown, Super); }, -1);
        // Adding an existing super node succeeds, whereas adding an existing matrix or rule
        // answers -1.
        row("addSuper existing", [] { return MatrixManageraddSuper(Known, Super); }, 0);
        row("removeSuper missing", [] { return MatrixManagerremoveSuper(Known, OtherSuper); }, 0);
        row("removeSuper unknown serial", [] { return MatrixManagerremoveSuper(Unknown, Super); }, -1);
        row("clearSuper unknown serial", [] { return MatrixManagerclearSuper(Unknown); }, -1);
        row("getSuperNum", [] { return MatrixManagergetSuperNum(Known); }, 1);
        row("getSuperNum unknown serial", [] { return MatrixManagergetSuperNum(Unknown); }, -1);
        row("getSupers unknown serial", [] { return MatrixManagergetSupers(Unknown, scratch, 4); }, -1);
        row("getSupers", [] { return MatrixManagergetSupers(Known, scratch, 4); }, 0);

        // Below the matrix level, a missing super node or key is not an error: the calls answer 0,
        // and -1 is kept for an unknown serial. The row checks the code alone, so a caller cannot
        // take 0 as proof that the key was stored.
        row("addKey missing super", [] { return MatrixManageraddKey(Known, OtherSuper, 1); }, 0);
        row("addKey unknown serial", [] { return MatrixManageraddKey(Unknown, Super, 1); }, -1);
        row("removeKey missing key", [] { return MatrixManagerremoveKey(Known, Super, 9); }, 0);
        row("removeKey missing super", [] { return MatrixManagerremoveKey(Known, OtherSuper, 3); }, 0);
        row("removeKey unknown serial", [] { return MatrixManagerremoveKey(Unknown, Super, 3); }, -1);
        row("clearKey missing super", [] { return MatrixManagerclearKey(Known, OtherSuper); }, 0);
        row("clearKey unknown serial", [] { return MatrixManagerclearKey(Unknown, Super); }, -1);
        row("getKeyNum", [] { return MatrixManagergetKeyNum(Known, Super); }, 1);
        // A count of 0 can mean an empty super node or none at all; callers that need to tell them
        // apart must look at the super node list.
        row("getKeyNum missing super", [] { return MatrixManagergetKeyNum(Known, OtherSuper); }, 0);
        row("getKeyNum unknown serial", [] { return MatrixManagergetKeyNum(Unknown, Super); }, -1);
        row("getKeys missing super", [] { return MatrixManagergetKeys(Known, OtherSuper, scratch, 4); }, 0);
        row("getKeys unknown serial", [] { return MatrixManagergetKeys(Unknown, Super, scratch, 4); }, -1);

        row("addNode missing key", [] { return MatrixManageraddNode(Known, Super, 9, 0x20); }, 0);
        row("addNode unknown serial", [] { return MatrixManageraddNode(Unknown, Super, 3, 0x20); }, -1);
        row("removeNode absent", [] { return MatrixManagerremoveNode(Known, Super, 3, 0x99); }, 0);
        row("removeNode unknown serial", [] { return MatrixManagerremoveNode(Unknown, Super, 3, 0x10); }, -1);
        row("clearNode missing key", [] { return MatrixManagerclearNode(Known, Super, 9); }, 0);
        row("clearNode unknown serial", [] { return MatrixManagerclearNode(Unknown, Super, 3); }, -1);
        row("getNodeNum", [] { return MatrixManagergetNodeNum(Known, Super, 3); }, 1);
        row("getNodeNum missing key", [] { return MatrixManagergetNodeNum(Known, Super, 9); }, 0);
        row("getNodeNum missing super", [] { return MatrixManagergetNodeNum(Known, OtherSuper, 3); }, 0);
        row("getNodeNum unknown serial", [] { return MatrixManagergetNodeNum(Unknown, Super, 3); }, -1);
        row("getNodes missing key", [] { return MatrixManagergetNodes(Known, Super, 9, scratch, 4); }, 0);
        row("getNodes unknown serial", [] { return MatrixManagergetNodes(Unknown, Super, 3, scratch, 4); }, -1);

        // Rules are stricter than super nodes and keys: a duplicate, a missing rule and an unknown
        // serial all answer -1.
        row("addRule twice", [] { return MatrixManageraddRule(Known, 1); }, -1);
        row("addRule unknown serial", [] { return MatrixManageraddRule(Unknown, 2); }, -1);
        row("removeRule missing", [] { return MatrixManagerremoveRule(Known, 2); }, -1);
        row("removeRule unknown serial", [] { return MatrixManagerremoveRule(Unknown, 1); }, -1);
        row("clearRule unknown serial", [] { return MatrixManagerclearRule(Unknown); }, -1);
        row("getRuleNum", [] { return MatrixManagergetRuleNum(Known); }, 1);
        row("getRuleNum unknown serial", [] { return MatrixManagergetRuleNum(Unknown); }, -1);
        row("getRules unknown serial", [] { return MatrixManagergetRules(Unknown, scratch, 4); }, -1);

        row("addSrcNode missing rule", [] { return MatrixManageraddSrcNode(Known, 2, 1); }, -1);
        row("addSrcNode unknown serial", [] { return MatrixManageraddSrcNode(Unknown, 1, 1); }, -1);
        // The rule exists and just lacks this member, so there is nothing to remove and the call
        // still succeeds. The next row names a missing rule and fails.
        row("removeSrcNode absent", [] { return MatrixManagerremoveSrcNode(Known, 1, 0x99); }, 0);
        row("removeSrcNode missing rule", [] { return MatrixManagerremoveSrcNode(Known, 2, 0xA001); }, -1);
        row("clearSrcNode missing rule", [] { return MatrixManagerclearSrcNode(Known, 2); }, -1);
        row("clearSrcNode unknown serial", [] { return MatrixManagerclearSrcNode(Unknown, 1); }, -1);
        row("GetSrcNodeNum", [] { return MatrixManagerGetSrcNodeNum(Known, 1); }, 1);
        // These readers turn the usual codes round: an unknown serial answers 0 and a missing rule
        // answers -1. Code that tests for a negative count will therefore not notice an unknown
        // serial.
        row("GetSrcNodeNum unknown serial", [] { return MatrixManagerGetSrcNodeNum(Unknown, 1); }, 0);
        row("GetSrcNodeNum missing rule", [] { return MatrixManagerGetSrcNodeNum(Known, 2); }, -1);
        row("GetSrcNodes unknown serial", [] { return MatrixManagerGetSrcNodes(Unknown, 1, scratch, 4); }, 0);
        row("GetSrcNodes missing rule", [] { return MatrixManagerGetSrcNodes(Known, 2, scratch, 4); }, -1);

        row("addDstNode missing rule", [] { return MatrixManageraddDstNode(Known, 2, 1); }, -1);
        row("removeDstNode missing rule", [] { return MatrixManagerremoveDstNode(Known, 2, 0xB001); }, -1);
        row("clearDstNode missing rule", [] { return MatrixManagerclearDstNode(Known, 2); }, -1);
        row("GetDstNodeNum", [] { return MatrixManagerGetDstNodeNum(Known, 1); }, 1);
        row("GetDstNodeNum unknown serial", [] { return MatrixManagerGetDstNodeNum(Unknown, 1); }, 0);
        row("GetDstNodeNum missing rule", [] { return MatrixManagerGetDstNodeNum(Known, 2); }, -1);
        // The destination side follows the source side, 0 for an unknown serial and -1 for a
        // missing rule, so the two must be changed together.
        row("GetDstNodes unknown serial", [] { return MatrixManagerGetDstNodes(Unknown, 1, scratch, 4); }, 0);
        row("GetDstNodes missing rule", [] { return MatrixManagerGetDstNodes(Known, 2, scratch, 4); }, -1);
    }

    void resultCodes()
    {
        QFETCH(Call, call);
        QFETCH(int, expected);
        // The stored call runs only now, against the sample matrix that init() has just built for
        // this row.
        QCOMPARE(call(), expected);
    }

    // A call that answers -1 leaves the registry as it was.
    void failuresChangeNothing()
    {
        QCOMPARE(MatrixManageraddRule(Known, 1), -1);
        QCOMPARE(MatrixManageraddSrcNode(Known, 7, 0x1), -1);
        QCOMPARE(MatrixManagerremoveRule(Known, 7), -1);
        QCOMPARE(MatrixManageraddMatrix(Known), -1);
        // The four refused calls would show up in these reads: a second M1 in the matrix count, a
        // lost or doubled rule in the rule count, and a stray member in the source list.
        QCOMPARE(MatrixManagergetMatrixNum(), 1);
        QCOMPARE(MatrixManagergetRuleNum(Known), 1);
        QCOMPARE(sources(Known, 1), QList<unsigned int>{0xA001});
        QCOMPARE(supers(Known), QList<unsigned int>{0xFFFFFE06u});
    }

    void matricesKeepOrderAndCase()
    {
        QCOMPARE(MatrixManageraddMatrix(QStringLiteral("AB12")), 0);
        // Serials are compared with case, so ab12 is accepted beside AB12, and removing AB12 below
        // leaves ab12 in its place.
        QCOMPARE(MatrixManageraddMatrix(QStringLiteral("ab12")), 0);
        QCOMPARE(MatrixManageraddMatrix(QStringLiteral("C")), 0);
        QCOMPARE(MatrixManagergetMatrixs(),
                 (QStringList{Known, QStringLiteral("AB12"), QStringLiteral("ab12"), QStringLiteral("C")}));
        QCOMPARE(MatrixManagerremoveMatrix(QStringLiteral("AB12")), 0);
        QCOMPARE(MatrixManagergetMatrixs(), (QStringList{Known, QStringLiteral("ab12"), QStringLiteral("C")}));
        // A removed serial may come back; it joins at the end.
        QCOMPARE(MatrixManageraddMatrix(QStringLiteral("AB12")), 0);
        QCOMPARE(MatrixManagergetMatrixs().last(), QStringLiteral("AB12"));
        QCOMPARE(MatrixManagerclearMatrix(), 0);
        QCOMPARE(MatrixManagergetMatrixNum(), 0);
        // Clearing an already empty registry succeeds too.
        QCOMPARE(MatrixManagerclearMatrix(), 0);
    }

    void newEntryIsBlank()
    {
        const QString serial = QStringLiteral("NEW");
        QCOMPARE(MatrixManageraddMatrix(serial), 0);
        MATRIX_BASE_CFG cfg;
        // Filling the struct with a non-zero pattern first means that zeros found afterwards were
        // written by the call and were not there by chance.
        std::memset(&cfg, 0x5A, sizeof cfg);
        QCOMPARE(MatrixManagerGetBaseCfg(serial, &cfg), 0);
        const MATRIX_BASE_CFG zero = {};
        QVERIFY(std::memcmp(&cfg, &zero, sizeof cfg) == 0);
        QCOMPARE(MatrixManagerGetSrcIP(serial), 0u);
        QVERIFY(!MatrixManagergetBaseInfoGetFlag(serial));
        QVERIFY(!MatrixManagergetRuleGetFlag(serial));
        QVERIFY(!MatrixManagergetSuperGetFlag(serial));
        QCOMPARE(MatrixManagergetRuleNum(serial), 0);
        QCOMPARE(MatrixManagergetSuperNum(serial), 0);
    }

    void getBaseCfgLeavesOutputAloneWhenNotFound()
    {
        MATRIX_BASE_CFG cfg;
        std::memset(&cfg, 0x5A, sizeof cfg);
        // The copy taken before the call lets the whole struct be compared, so a partial write on
        // the failing path would be seen as well.
        MATRIX_BASE_CFG before = cfg;
        QCOMPARE(MatrixManagerGetBaseCfg(Unknown, &cfg), -1);
        QVERIFY(std::memcmp(&cfg, &before, sizeof cfg) == 0);
    }

    void srcIpComesOnlyFromReports()
    {
        MATRIX_BASE_CFG cfg = {7, inet_addr("10.0.0.5"), inet_addr("255.0.0.0"), 0, 0, 0, 40};
        QCOMPARE(MatrixManagerReportBaseCfg(Known, &cfg), 0);
        QCOMPARE(MatrixManagerGetSrcIP(Known), 0x0A000005u);
        MATRIX_BASE_CFG chosen = cfg;
        chosen.ipAddress = inet_addr("10.0.0.9");
        chosen.jbDepth = 60;
        QCOMPARE(MatrixManagerSetBaseCfg(Known, &chosen), 0);
        QCOMPARE(MatrixManagerGetSrcIP(Known), 0x0A000005u);
        MATRIX_BASE_CFG read = {};
        QCOMPARE(MatrixManagerGetBaseCfg(Known, &read), 0);
        QCOMPARE(read.ipAddress, inet_addr("10.0.0.9"));
        QCOMPARE(read.jbDepth, 60);
        QCOMPARE(read.version, 7);
        cfg.ipAddress = inet_addr("192.168.1.10");
        QCOMPARE(MatrixManagerReportBaseCfg(Known, &cfg), 0);
        QCOMPARE(MatrixManagerGetSrcIP(Known), 0xC0A8010Au);
    }

    void flags_data()
    {
        using Getter = bool (*)(QString);
        using Setter = void (*)(QString);
        QTest::addColumn<void *>("get");
        QTest::addColumn<void *>("set");
        QTest::addColumn<void *>("clear");
        // The typed parameters let the compiler check each function's signature before the cast to
        // void * drops it. flags() casts back to the same signatures, so a change to one must be
        // made in both places.
        auto row = [](const char *name, Getter get, Setter set, Setter clear) {
            QTest::newRow(name) << reinterpret_cast<void *>(get) << reinterpret_cast<void *>(set)
                                << reinterpret_cast<void *>(clear);
        };
        row("baseInfo", MatrixManagergetBaseInfoGetFlag, MatrixManagersetBaseInfoGetFlag,
            MatrixManagerclearBaseInfoGetFlag);
        row("rule", MatrixManagergetRuleGetFlag, MatrixManagersetRuleGetFlag, MatrixManagerclearRuleGetFlag);
        row("super", MatrixManagergetSuperGetFlag, MatrixManagersetSuperGetFlag, MatrixManagerclearSuperGetFlag);
    }

    // Each flag moves alone; the other two stay as they were.
    void flags()
    {
        QFETCH(void *, get);
        QFETCH(void *, set);
        QFETCH(void *, clear);
        auto getter = reinterpret_cast<bool (*)(QString)>(get);
        auto setter = reinterpret_cast<void (*)(QString)>(set);
        auto clearer = reinterpret_cast<void (*)(QString)>(clear);
        // Adds the three flags as 0 or 1. With the tested flag known to be set, a sum of 1 proves
        // that the other two are clear.
        auto flagCount = [] {
            return int(MatrixManagergetBaseInfoGetFlag(Known)) + int(MatrixManagergetRuleGetFlag(Known))
                + int(MatrixManagergetSuperGetFlag(Known));
        };
        setter(Known);
        QVERIFY(getter(Known));
        QCOMPARE(flagCount(), 1);
        // The setters and clearers return nothing, so an unknown serial can only be checked by its
        // effects: it must not gain a flag, and clearing it must not touch M1's.
        setter(Unknown);
        QVERIFY(!getter(Unknown));
        clearer(Unknown);
        QVERIFY(getter(Known));
        clearer(Known);
        QVERIFY(!getter(Known));
        QCOMPARE(flagCount(), 0);
    }

    void listsAreOrderedSets()
    {
        // The key already holds 0x10. Adding 0x5, 0x10 and 0x5 again stores one new value, and the
        // repeated 0x10 keeps its place at the front.
        QCOMPARE(MatrixManageraddNode(Known, Super, 3, 0x5), 0);
        QCOMPARE(MatrixManageraddNode(Known, Super, 3, 0x10), 0);
        QCOMPARE(MatrixManageraddNode(Known, Super, 3, 0x5), 0);
        QCOMPARE(nodes(Known, Super, 3), (QList<unsigned int>{0x10, 0x5}));
        QCOMPARE(MatrixManagerremoveNode(Known, Super, 3, 0x10), 0);
        QCOMPARE(MatrixManagerremoveNode(Known, Super, 3, 0x5), 0);
        QCOMPARE(MatrixManagergetNodeNum(Known, Super, 3), 0);

        QCOMPARE(MatrixManageraddSrcNode(Known, 1, 0xA002), 0);
        QCOMPARE(MatrixManageraddSrcNode(Known, 1, 0xA001), 0);
        QCOMPARE(sources(Known, 1), (QList<unsigned int>{0xA001, 0xA002}));
        QCOMPARE(MatrixManagerremoveSrcNode(Known, 1, 0xA001), 0);
        QCOMPARE(sources(Known, 1), QList<unsigned int>{0xA002});
        QCOMPARE(MatrixManagerclearSrcNode(Known, 1), 0);
        QCOMPARE(MatrixManagerGetSrcNodeNum(Known, 1), 0);
        // Clearing the sources of a rule leaves its destinations alone, so 0xB001 from init() is
        // still counted.
        QCOMPARE(MatrixManagerGetDstNodeNum(Known, 1), 1);

        QCOMPARE(MatrixManageraddSuper(Known, OtherSuper), 0);
        QCOMPARE(MatrixManageraddSuper(Known, Super), 0);
        QCOMPARE(supers(Known), (QList<unsigned int>{0xFFFFFE06u, 0xFFFFFE07u}));
        QCOMPARE(MatrixManageraddKey(Known, Super, 1), 0);
        QCOMPARE(MatrixManageraddKey(Known, Super, 3), 0);
        // Order is that of insertion, not of value: key 3 came with the sample matrix and key 1
        // was added later.
        QCOMPARE(keys(Known, Super), (QList<unsigned int>{3, 1}));
    }

    void readersCopyAtMostMax()
    {
        MatrixManageraddSuper(Known, OtherSuper);
        MatrixManageraddSuper(Known, int(0xFFFFFE08u));
        // Three super nodes exist but only two are asked for. The marker in the third slot shows
        // whether the reader wrote past the limit.
        unsigned int out[3] = {0, 0, 0xDEAD};
        QCOMPARE(MatrixManagergetSupers(Known, out, 2), 0);
        QCOMPARE(out[0], 0xFFFFFE06u);
        QCOMPARE(out[1], 0xFFFFFE07u);
        QCOMPARE(out[2], 0xDEADu);
        // A limit of 0 and a null buffer are both accepted with result 0, so a caller may pass the
        // data pointer of an empty array.
        QCOMPARE(MatrixManagergetSupers(Known, out, 0), 0);
        QCOMPARE(MatrixManagergetSupers(Known, nullptr, 5), 0);
        MatrixManageraddRule(Known, 2);
        MatrixManageraddRule(Known, 3);
        // Same check for rules: of the three, only rule 1 fits the limit, and the marker behind it
        // must survive.
        unsigned int rules[2] = {0, 0xBEEF};
        QCOMPARE(MatrixManagergetRules(Known, rules, 1), 0);
        QCOMPARE(rules[0], 1u);
        QCOMPARE(rules[1], 0xBEEFu);
    }

    void removalsFreeWhatTheyOwn()
    {
        QCOMPARE(MatrixManagerremoveKey(Known, Super, 3), 0);
        QCOMPARE(MatrixManagergetKeyNum(Known, Super), 0);
        // Adding the key again shows whether its old member went with it: a count of 1 would mean
        // that 0x10 had survived the removal.
        QCOMPARE(MatrixManageraddKey(Known, Super, 3), 0);
        QCOMPARE(MatrixManagergetNodeNum(Known, Super, 3), 0);
        QCOMPARE(MatrixManagerclearKey(Known, Super), 0);
        QCOMPARE(MatrixManagerremoveSuper(Known, Super), 0);
        QCOMPARE(MatrixManagergetSuperNum(Known), 0);
        QCOMPARE(MatrixManagerremoveRule(Known, 1), 0);
        QCOMPARE(MatrixManagergetRuleNum(Known), 0);
        QCOMPARE(MatrixManagerGetSrcNodeNum(Known, 1), -1);
        QCOMPARE(MatrixManagerremoveMatrix(Known), 0);
        // The same question now answers 0, not -1, because the whole matrix is gone and not just
        // the rule. The super node count below answers -1 for that same state.
        QCOMPARE(MatrixManagerGetSrcNodeNum(Known, 1), 0);
        QCOMPARE(MatrixManagergetSuperNum(Known), -1);
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
