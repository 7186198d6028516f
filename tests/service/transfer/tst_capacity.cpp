// How full the frames of a download would be, read from a real project store,
// and what an edit not yet made would do to them.

#include "project_fixture.h"

#include <QtTest>

namespace {

// Dropping empty pieces lets callers be careless with separators: " c1000 c1001" gives two words
// and an empty text gives none. A piece holding just a space survives, which is why callers trim
// the part before the colon.
QStringList words(const QString &text, QChar separator)
{
    QStringList pieces = text.split(separator);
    pieces.removeAll(QString());
    return pieces;
}

// c common node, n super node, s set; identifiers in hexadecimal.
unsigned int memberType(QChar kind)
{
    // Letters other than c and n count as a set, so a mistyped letter is not reported here.
    const MemberKind named = kind == QLatin1Char('c') ? MemberKind::CommonNode
        : kind == QLatin1Char('n')                    ? MemberKind::SuperNode
                                                      : MemberKind::Set;
    // The callers cast this one number to SET_TYPE or to SUPER_DEVICE_KEY_CONTENT_TYPE, so both
    // enumerations have to agree with it.
    return memberKindValue(named);
}

// "5: c10 s6; 6: c20 s5": set 5 holds common node 0x10 and set 6, and so on.
void addSets(const QString &sets)
{
    // Definitions are stored from left to right, so set 5 may take s6 before set 6 exists. The
    // cycles in the tests need the store to accept such a member. A failing QCOMPARE leaves this
    // helper, not the test that called it, though the test is still marked as failed.
    for (const QString &definition : words(sets, QLatin1Char(';'))) {
        const QStringList parts = definition.split(QLatin1Char(':'));
        // Set numbers are hexadecimal like member identifiers: "c" is set 12.
        const unsigned int set = parts.at(0).trimmed().toUInt(nullptr, 16);
        QCOMPARE(MatrixDbSetAdd(set, QStringLiteral("set")), 0);
        for (const QString &member : words(parts.value(1), QLatin1Char(' ')))
            QCOMPARE(MatrixDbSetContentAdd(set, member.mid(1).toUInt(nullptr, 16), SET_TYPE(memberType(member.at(0)))),
                     0);
    }
}

// "6/0: c10 s5; 6/1:": super node 6 with key 0 holding 0x10 and set 5, and an
// empty key 1. "7/" alone: super node 7 without keys.
void addKeys(const QString &keys)
{
    // Super node and key numbers are decimal, unlike the members, which are hexadecimal: "6/32:
    // c10" is key 32 holding 0x10.
    for (const QString &definition : words(keys, QLatin1Char(';'))) {
        const QStringList parts = definition.split(QLatin1Char(':'));
        const QStringList place = parts.at(0).trimmed().split(QLatin1Char('/'));
        // 6 becomes 0xFFFFFE06. superOf() builds identifiers the same way.
        const unsigned int super = 0xFFFFFE00u | place.at(0).toUInt();
        // Several definitions may name the same super node, as in "6/0: ...; 6/1: ...". It is
        // added at its first mention, recognised by the name not yet being there; a second add
        // would fail.
        if (MatrixDbSuperDevGetNameByID(super).isEmpty())
            QCOMPARE(MatrixDbSuperDevAdd(super, QStringLiteral("desk"), SUPER_DEVICE_TYPE_WIRED), 0);
        // "7/" splits into "7" and an empty part, so the super node is stored and no key follows.
        if (place.value(1).isEmpty())
            continue;
        const unsigned int key = place.at(1).toUInt();
        QCOMPARE(MatrixDbSuperDevKeyAdd(super, key, QStringLiteral("key")), 0);
        for (const QString &member : words(parts.value(1), QLatin1Char(' ')))
            QCOMPARE(MatrixDbSuperDevKeyContentAdd(super, key, member.mid(1).toUInt(nullptr, 16),
                                                   SUPER_DEVICE_KEY_CONTENT_TYPE(memberType(member.at(0)))),
                     0);
    }
}

// "c100*40": common nodes 0x100 to 0x127.
QString run(unsigned int first, int count, char kind = 'c')
{
    // Each identifier starts with a space, so a run can be put straight after "6/0:" or followed
    // by another member such as " sc".
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" %1%2").arg(QLatin1Char(kind)).arg(first + unsigned(i), 0, 16);
    return text;
}

QList<unsigned int> ids(const QString &hexList)
{
    QList<unsigned int> list;
    for (const QString &value : words(hexList, QLatin1Char(' ')))
        list << value.toUInt(nullptr, 16);
    return list;
}

MATRIX_SUPER_CAPACITY superOf(unsigned int number)
{
    MATRIX_SUPER_CAPACITY capacity = {};
    // QCOMPARE returns without a value when it fails, which does not compile in a function
    // returning a struct; the lambda gives it a void function to leave. After a failure the caller
    // still gets a structure, so its own comparisons run too.
    [&] { QCOMPARE(MatrixDbCapacitySuper(0xFFFFFE00u | number, &capacity), 0); }();
    return capacity;
}

} // namespace

class TestCapacity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void superNode_data();
    void superNode();
    void allSuperNodesAgreeWithOne();
    void membersThatNoLongerExist();
    void keyEdit_data();
    void keyEdit();
    void setEdit();
    void rules_data();
    void rules();
    void badArguments();

private:
    // Held by pointer so that a data row gets a project of its own and the old one can be
    // destroyed between rows.
    QScopedPointer<ProjectFixture> m_project;
};

void TestCapacity::init()
{
    m_project.reset(new ProjectFixture);
    QVERIFY(m_project->open());
}

void TestCapacity::cleanup()
{
    // The fixture's destructor first clears the data directory override, then its temporary
    // directory is removed, so the override does not outlast the directory.
    m_project.reset();
}

// A record takes 6 bytes, plus 5 for a key that has members, plus 4 for each distinct member once
// sets are expanded. The sums are left written out in the rows so that these parts stay visible.
void TestCapacity::superNode_data()
{
    QTest::addColumn<QString>("sets");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("size"); // of super node 6's record, 0 not sent
    QTest::addColumn<int>("largestKey"); // index
    QTest::addColumn<int>("largestMembers");
    QTest::addColumn<int>("largestSet");
    QTest::addColumn<int>("largestSetMembers");
    QTest::addColumn<QString>("refusal");

    // Without keys there is no record at all, so the size is 0 and not 6.
    QTest::newRow("no keys: nothing sent") << ""
                                           << "6/" << 0 << 0 << 0 << 0 << 0 << "";
    // A key without members costs nothing, not even its 5 bytes, but having keys is enough for the
    // record to be sent.
    QTest::newRow("keys without members: the 6-byte record") << ""
                                                             << "6/0:; 6/1:" << 6 << 0 << 0 << 0 << 0 << "";
    // Key 0 expands to 0x10 from itself and set 5, and 0x20 from set 6, which leads back to set 5.
    // That is two members, 5 + 8 bytes; key 3 adds 5 + 4, for 28 in total.
    QTest::newRow("nested sets, each node once, cycle ends")
        << "5: c10 s6; 6: c20 s5"
        << "6/0: c10 s5; 6/3: c30" << 6 + 5 + 8 + 5 + 4 << 0 << 2 << 5 << 2 << "";
    // Set 9 was not added, so the key counts one member and no largest set is reported.
    QTest::newRow("a set that no longer exists adds nothing") << ""
                                                              << "6/2: s9 c10" << 6 + 5 + 4 << 2 << 1 << 0 << 0 << "";
    QTest::newRow("key numbers past 31 are not sent") << ""
                                                      << "6/32: c10" << 6 << 0 << 0 << 0 << 0 << "";
    // 6 + 5 x (5 + 252) + (5 + 4 x 41) = 1460.
    QTest::newRow("exactly one frame") << ""
                                       << "6/0:" + run(0x1000, 63) + "; 6/1:" + run(0x2000, 63) + "; 6/2:"
            + run(0x3000, 63) + "; 6/3:" + run(0x4000, 63) + "; 6/4:" + run(0x5000, 63) + "; 6/5:" + run(0x6000, 41)
                                       << 1460 << 0 << 63 << 0 << 0 << "";
    // Set c holds 0x6000, which key 5 has already, and 0x6100, which is new: one more member, 1460
    // + 4 = 1464. Keys 0 to 4 tie at 63 members and the first is reported. It holds no set, so the
    // largest set stays 0 although key 5 has one. The text counts keys from 1, so index 0 appears
    // as 1.
    QTest::newRow("one member past the frame, through a set")
        << "c: c6000 c6100"
        << "6/0:" + run(0x1000, 63) + "; 6/1:" + run(0x2000, 63) + "; 6/2:" + run(0x3000, 63)
            + "; 6/3:" + run(0x4000, 63) + "; 6/4:" + run(0x5000, 63) + "; 6/5:" + run(0x6000, 41) + " sc"
        << 1464 << 0 << 63 << 0 << 0 << "超级节点 6 的配置 1,464 字节，超过一帧的 1,460 字节；最大的键 1 有 63 个成员";
    // Set 1 covers 0x100 to 0x127 and set 2 covers 0x120 to 0x13F. They share 8 nodes, so the key
    // has 40 + 32 - 8 = 64 members. At 267 bytes the record is far below a frame; the key limit
    // alone refuses it.
    QTest::newRow("64 members in one key, through two sets")
        << "1:" + run(0x100, 40) + "; 2:" + run(0x120, 32) << "6/7: s1 s2" << 6 + 5 + 256 << 7 << 64 << 1 << 40
        << "超级节点 6 的键 8 有 64 个成员，超过一个键最多的 63 个（集合 1 展开 40 个）";
    // Five full keys take 5 x 257 bytes and key 6 takes 5 + 280, which makes 1576 with the 6 of
    // the record. Both limits are broken, and one text has to name both.
    QTest::newRow("over the frame and a key over 63")
        << "1:" + run(0x100, 70)
        << "6/0:" + run(0x1000, 63) + "; 6/1:" + run(0x2000, 63) + "; 6/2:" + run(0x3000, 63)
            + "; 6/3:" + run(0x4000, 63) + "; 6/4:" + run(0x5000, 63) + "; 6/6: s1"
        << 6 + 5 * 257 + 5 + 280 << 6 << 70 << 1 << 70
        << "超级节点 6 的配置 1,576 字节，超过一帧的 1,460 字节；最大的键 7 有 70 个成员，超过一个键最多的 63 个"
           "（集合 1 展开 70 个）";
}

void TestCapacity::superNode()
{
    QFETCH(QString, sets);
    QFETCH(QString, keys);
    QFETCH(int, size);
    QFETCH(int, largestKey);
    QFETCH(int, largestMembers);
    QFETCH(int, largestSet);
    QFETCH(int, largestSetMembers);
    QFETCH(QString, refusal);
    addSets(sets);
    addKeys(keys);

    const MATRIX_SUPER_CAPACITY capacity = superOf(6);
    QCOMPARE(capacity.super, 0xFFFFFE06u);
    QCOMPARE(capacity.sent, size > 0 ? 1 : 0);
    QCOMPARE(capacity.size, size);
    QCOMPARE(capacity.limit, 1460);
    QCOMPARE(capacity.keyLimit, 63);
    QCOMPARE(int(capacity.largestKey), largestKey);
    QCOMPARE(capacity.largestKeyMembers, largestMembers);
    QCOMPARE(int(capacity.largestSet), largestSet);
    QCOMPARE(capacity.largestSetMembers, largestSetMembers);
    // No row has more than one key over 63, so the largest key alone decides the expected 0 or 1.
    QCOMPARE(capacity.keysOver, largestMembers > 63 ? 1 : 0);
    // The text is empty exactly when the configuration fits.
    QCOMPARE(capacity.fits, refusal.isEmpty() ? 1 : 0);
    QCOMPARE(MatrixDbCapacitySuperText(&capacity), refusal);
}

void TestCapacity::allSuperNodesAgreeWithOne()
{
    addSets(QStringLiteral("5: c10 s6; 6: c20 s5"));
    // Given out of order on purpose: 9, 6, 7 must come back as 6, 7, 9.
    addKeys(QStringLiteral("9/0: s5; 6/1: c30 s6; 7/"));
    // A null array with room for 0 asks for the number of entries.
    QCOMPARE(MatrixDbCapacitySupers(nullptr, 0), 3);
    MATRIX_SUPER_CAPACITY all[3] = {};
    QCOMPARE(MatrixDbCapacitySupers(all, 3), 3);
    // Store order: ascending identifier.
    for (const MATRIX_SUPER_CAPACITY &one : all) {
        // Masking turns 0xFFFFFE06 back into 6, the short number superOf() takes.
        const MATRIX_SUPER_CAPACITY alone = superOf(one.super & 0xFF);
        QCOMPARE(one.size, alone.size);
        QCOMPARE(one.largestKeyMembers, alone.largestKeyMembers);
    }
    // Key 1 has 0x30 and, through set 6 and then set 5, 0x20 and 0x10: three members.
    QCOMPARE(all[0].size, 6 + 5 + 12);
    // Super node 7 has no keys, so it is not sent but still takes its place in the array.
    QCOMPARE(all[1].sent, 0);
    QCOMPARE(all[2].size, 6 + 5 + 8);
}

void TestCapacity::membersThatNoLongerExist()
{
    // Key 0: common nodes 0x101 (there) and 0x102 (deleted), set 5 (deleted:
    // adds nothing) and set 6 holding 0x101 and super node 7 (there).
    QCOMPARE(MatrixDbProxyAdd(1, QStringLiteral("zone")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x101, QStringLiteral("a")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x102, QStringLiteral("b")), 0);
    addSets(QStringLiteral("5: c103; 6: c101 nFFFFFE07"));
    addKeys(QStringLiteral("6/0: c101 c102 s5 s6; 7/"));
    // Deleted after the key was filled, so the key still names 0x102 and set 5 although neither
    // exists any more.
    QCOMPARE(MatrixDbCommDevDelete(0x102), 0);
    QCOMPARE(MatrixDbSetDelete(5), 0);

    const MATRIX_SUPER_CAPACITY capacity = superOf(6);
    // Sent as the download sends it: 0x101, 0x102, super node 7.
    QCOMPARE(capacity.largestKeyMembers, 3);
    QCOMPARE(capacity.size, 6 + 5 + 12);
    // 0x102 and set 5. The deleted node is counted here and still takes its 4 bytes; the deleted
    // set is counted here and adds no bytes.
    QCOMPARE(capacity.missing, 2);
    MATRIX_SUPER_CAPACITY all[2] = {};
    QCOMPARE(MatrixDbCapacitySupers(all, 2), 2);
    QCOMPARE(all[0].missing, 2);
}

void TestCapacity::keyEdit_data()
{
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<QString>("sets");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("keyMembers");
    QTest::addColumn<int>("size");

    // Super node 6: key 0 holds 0x10 and set 5 (0x10, 0x20).
    QTest::newRow("nothing added") << ""
                                   << "" << 0 << 2 << 6 + 5 + 8;
    // 0x10 is on the key directly and 0x20 comes through set 5, so neither adds anything.
    QTest::newRow("a node already there counts once") << "10 20"
                                                      << "" << 0 << 2 << 6 + 5 + 8;
    QTest::newRow("a new node") << "30"
                                << "" << 0 << 3 << 6 + 5 + 12;
    // Set 7 brings 0x40 and, through set 8, 0x50. Set 8 points back to set 7, which must not count
    // twice or loop: 2 + 2 = 4 members.
    QTest::newRow("a set, expanded, nested") << ""
                                             << "7" << 0 << 4 << 6 + 5 + 16;
    // Key 4 would be new, so it costs its own 5 bytes plus 12 for super node 7, 0x10 and 0x20.
    // Members on key 0 do not make those on key 4 duplicates.
    QTest::newRow("a key not there yet") << "FFFFFE07"
                                         << "5" << 4 << 3 << 6 + 5 + 8 + 5 + 12;
}

void TestCapacity::keyEdit()
{
    QFETCH(QString, nodes);
    QFETCH(QString, sets);
    QFETCH(int, key);
    QFETCH(int, keyMembers);
    QFETCH(int, size);
    addSets(QStringLiteral("5: c10 c20; 7: c40 s8; 8: c50 s7"));
    addKeys(QStringLiteral("6/0: c10 s5"));

    MATRIX_SUPER_CAPACITY capacity = {};
    QCOMPARE(MatrixDbCapacitySuperWith(0xFFFFFE06, unsigned(key), ids(nodes), ids(sets), &capacity), 0);
    QCOMPARE(int(capacity.key), key);
    QCOMPARE(capacity.keyMembers, keyMembers);
    QCOMPARE(capacity.size, size);
    // Nothing was written.
    QCOMPARE(superOf(6).size, 6 + 5 + 8);
    // Still one key, even after the row that tried out key 4.
    QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(0xFFFFFE06), 1);
}

void TestCapacity::setEdit()
{
    // Set 5 is on super node 6 directly and on super node 8 through set 7;
    // super node 9 does not use it.
    addSets(QStringLiteral("5: c10 c20; 7: c30 s5"));
    addKeys(QStringLiteral("6/0: c10 s5; 6/1: s5; 8/3: s7; 9/0: c10"));
    MATRIX_SET_CAPACITY info[4] = {};
    // With nothing added, the result describes the store as it is. The return value is the number
    // of super nodes that reach set 5, directly or through another set.
    QCOMPARE(MatrixDbCapacitySetWith(5, {}, {}, info, 4), 2);
    QCOMPARE(info[0].super, 0xFFFFFE06u);
    // Without set 5 key 0 keeps 0x10 and key 1 is empty: 6 + 5 + 4.
    QCOMPARE(info[0].capacity.size, 6 + 5 + 8 + 5 + 8);
    // The share of set 5 is the size with it minus the size without it: 32 - 15 = 17. The 0x10 on
    // key 0 is not part of it, but the 5 bytes of key 1 are, since that key would be empty without
    // the set.
    QCOMPARE(info[0].adds, 6 + 5 + 8 + 5 + 8 - (6 + 5 + 4));
    QCOMPARE(info[1].super, 0xFFFFFE08u);
    // Key 3 keeps 0x30 without set 5, so its 5 bytes are spent either way and just 0x10 and 0x20
    // count.
    QCOMPARE(info[1].adds, 8);

    // Adding 0x10 (there already on key 0 of super node 6) and set 9 (0x40, 0x50).
    addSets(QStringLiteral("9: c40 c50"));
    // There is room for one entry, but the return value is still the full number, 2. Both keys of
    // super node 6 now expand to 0x10, 0x20, 0x40 and 0x50.
    QCOMPARE(MatrixDbCapacitySetWith(5, ids(QStringLiteral("10")), ids(QStringLiteral("9")), info, 1), 2);
    QCOMPARE(info[0].capacity.size, 6 + 5 + 16 + 5 + 16);
    QCOMPARE(info[0].capacity.largestKeyMembers, 4);
    QCOMPARE(info[0].adds, 6 + 5 + 16 + 5 + 16 - (6 + 5 + 4));
    QCOMPARE(MatrixDbSetContentGetNum(5), 2);
    // Set 9 is stored but on no super node, and the trial above did not put it into set 5.
    QCOMPARE(MatrixDbCapacitySetWith(9, {}, {}, nullptr, 0), 0);
}

void TestCapacity::rules_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("destinations");
    QTest::addColumn<int>("textSize");
    QTest::addColumn<int>("reportSize");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("largestPosition");

    // Rules: 1 (10, 20 > 30), 2 (40 >), not sent. A never-heard matrix's report
    // holds 104 characters of keys, five addresses of 15 and two numbers of 11.
    const int list = 9 * 3 + 11 + 4;
    // A sent rule takes 11 characters plus 9 per member, so rule 1 takes 38 and the list 42. The
    // download adds 24 and the serial, 70 here; the report adds 201 and the serial, 247. The
    // report is 177 longer, so it reaches 1459 when the download is at 1459 - 177 = 1282, and that
    // becomes the limit.
    QTest::newRow("as stored") << "AB12" << 0 << ""
                               << "" << 24 + 4 + list << 201 + 4 + list << 1459 - 177 << 1;
    // Rule 2 has a source but no destination and is left out until 0x50 is added; then it costs 2
    // x 9 + 11 = 29 in both texts.
    QTest::newRow("a destination makes rule 2 sent")
        << "AB12" << 2 << ""
        << "50" << 24 + 4 + list + 9 * 2 + 11 << 201 + 4 + list + 29 << 1282 << 1;
    QTest::newRow("members already there count once") << "AB12" << 1 << "10"
                                                      << "30" << 24 + 4 + list << 201 + 4 + list << 1282 << 1;
    // Rule number 0 together with members stands for a rule still to be made. It has four members
    // against three in rule 1, so it becomes the largest, at position 3: rule 2 keeps its position
    // although it is not sent.
    QTest::newRow("a new rule") << "AB12" << 0 << "1 2 3"
                                << "4" << 24 + 4 + list + 9 * 4 + 11 << 201 + 4 + list + 47 << 1282 << 3;
    // Registered matrices: M1 (serial ABCDEFGH) and M2 (AB): the longer serial
    // takes more of the download, the same of the report.
    QTest::newRow("the tightest registered matrix") << "" << 0 << ""
                                                    << "" << 24 + 8 + list << 201 + 8 + list << 1282 << 1;
}

void TestCapacity::rules()
{
    QFETCH(QString, serial);
    QFETCH(int, rule);
    QFETCH(QString, sources);
    QFETCH(QString, destinations);
    QFETCH(int, textSize);
    QFETCH(int, reportSize);
    QFETCH(int, limit);
    QFETCH(int, largestPosition);
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x10), 0);
    QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x20), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x30), 0);
    QCOMPARE(MatrixDbStaticRuleListAdd(2), 0);
    QCOMPARE(MatrixDbStaticRuleAddSrc(2, 0x40), 0);
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("M1"), QStringLiteral("ABCDEFGH"), 0x7F000002), 0);
    QCOMPARE(MatrixDbMatrixAdd(2, QStringLiteral("M2"), QStringLiteral("AB"), 0x7F000003), 0);

    MATRIX_RULE_CAPACITY capacity = {};
    QCOMPARE(MatrixDbCapacityRulesWith(serial, unsigned(rule), ids(sources), ids(destinations), &capacity), 0);
    QCOMPARE(capacity.textSize, textSize);
    QCOMPARE(capacity.reportSize, reportSize);
    // No matrix has reported in this test, so the report is reckoned with the full lengths given
    // in rules_data().
    QCOMPARE(capacity.reportHeard, 0);
    QCOMPARE(capacity.limit, limit);
    QCOMPARE(capacity.limitedByReport, 1);
    QCOMPARE(capacity.textLimit, 1459);
    QCOMPARE(capacity.reportLimit, 1459);
    QCOMPARE(int(capacity.largestPosition), largestPosition);
    QCOMPARE(capacity.fits, 1);
    QCOMPARE(MatrixDbCapacityRuleText(&capacity), QString());
    // Rule 2 still has its one source and no destination, also after the row that tried a
    // destination on it.
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(2), 1);
    QCOMPARE(MatrixDbStaticRuleGetDstNum(2), 0);
}

void TestCapacity::badArguments()
{
    QCOMPARE(MatrixDbCapacityRules(QString(), nullptr), -1);
    QCOMPARE(MatrixDbCapacitySuper(0xFFFFFE06, nullptr), -1);
    MATRIX_SUPER_CAPACITY capacity = {};
    // Key numbers for an edit run from 0 to 31. A stored key 32 is merely left out of the record,
    // but an edit to it is refused.
    QCOMPARE(MatrixDbCapacitySuperWith(0xFFFFFE06, 32, {}, {}, &capacity), -1);
    // Null is accepted with room for 0, as in allSuperNodesAgreeWithOne(), but not once entries
    // are asked for.
    QCOMPARE(MatrixDbCapacitySupers(nullptr, 1), -1);
    QCOMPARE(MatrixDbCapacitySetWith(5, {}, {}, nullptr, -1), -1);
    // A null structure gives the same empty text as one that fits, so the text alone does not show
    // that there was a result to describe.
    QCOMPARE(MatrixDbCapacitySuperText(nullptr), QString());
    QCOMPARE(MatrixDbCapacityRuleText(nullptr), QString());
}

QTEST_GUILESS_MAIN(TestCapacity)
#include "tst_capacity.moc"
