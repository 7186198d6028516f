// Expansion of the project's sets and key members into flat node lists, read
// from a real project store.

#include "project_fixture.h"

#include "transfer/set_expansion.h"

#include <QtTest>

namespace {

// Split that drops empty pieces, in a form every Qt 5 from 5.12 on accepts.
QStringList words(const QString &text, QChar separator)
{
    QStringList pieces = text.split(separator);
    // A null string equals an empty one in Qt, so this removes what doubled, leading or trailing
    // separators leave. An empty text splits into one empty piece and ends up as an empty list.
    pieces.removeAll(QString());
    return pieces;
}

// Members as written in the tables below: c common node, n super node, s set,
// x a type no member may have; identifiers in hexadecimal.
int memberType(QChar kind)
{
    switch (kind.toLatin1()) {
    case 'c':
        return int(memberKindValue(MemberKind::CommonNode));
    case 'n':
        return int(memberKindValue(MemberKind::SuperNode));
    case 's':
        return int(memberKindValue(MemberKind::Set));
    default:
        // The callers cast this to the store's enumerations, which is how a type outside them gets
        // into the store.
        return 9;
    }
}

// "5: c10 s6; 6: c20 s5" adds set 5 holding common node 0x10 and set 6, and set 6.
void addSets(const QString &sets)
{
    const QStringList definitions = words(sets, QLatin1Char(';'));
    for (const QString &definition : definitions) {
        const QStringList parts = definition.split(QLatin1Char(':'));
        // Set identifiers are hexadecimal like the members: "30:" is set 0x30. Trimming takes off
        // the space that follows a semicolon.
        const unsigned int set = parts.at(0).trimmed().toUInt(nullptr, 16);
        QCOMPARE(MatrixDbSetAdd(set, QStringLiteral("set %1").arg(set)), 0);
        // For "5:" the part after the colon is empty, so the set is added without members.
        const QStringList members = words(parts.value(1), QLatin1Char(' '));
        for (const QString &member : members) {
            const unsigned int id = member.mid(1).toUInt(nullptr, 16);
            // A member may name a set that is added later or not at all; the store is expected to
            // accept it either way, which is what makes rings and dangling sets possible.
            QCOMPARE(MatrixDbSetContentAdd(set, id, SET_TYPE(memberType(member.at(0)))), 0);
        }
    }
}

// Reads the expected column with the same hexadecimal form as the members, so a row can be
// compared by eye.
QList<unsigned int> ids(const QString &hexList)
{
    QList<unsigned int> list;
    const QStringList values = words(hexList, QLatin1Char(' '));
    for (const QString &value : values)
        list << value.toUInt(nullptr, 16);
    return list;
}

} // namespace

// Each row writes its sets as text, addSets puts them into a real store, and the expansion read
// back from there is compared with the expected nodes, order included. Qt Test runs init and
// cleanup around each row, so rows can reuse set numbers without seeing one another's members.
class TestSetExpansion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void expandSet_data();
    void expandSet();
    void expandKey_data();
    void expandKey();
    void nullOutput();

private:
    QScopedPointer<ProjectFixture> m_project;
};

void TestSetExpansion::init()
{
    m_project.reset(new ProjectFixture);
    // The MatrixDb calls of the tests write to the project opened here, so this comes before them.
    QVERIFY(m_project->open());
}

void TestSetExpansion::cleanup()
{
    m_project.reset();
}

void TestSetExpansion::expandSet_data()
{
    QTest::addColumn<QString>("sets");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("nodes");

    // Members come from the store in ascending identifier order, which fixes the
    // order of first appearance.
    QTest::newRow("sets listing each other") << "5: c10 s6; 6: c20 s5" << 5 << "20 10";
    // Set 7 comes before node 30 and yields 30 40; the 30 that set 1 holds itself is then a repeat
    // and is dropped.
    QTest::newRow("repeated node in a member set") << "1: c30 s7; 7: c30 c40" << 1 << "30 40";
    QTest::newRow("set listing itself") << "5: s5 c10" << 5 << "10";
    QTest::newRow("empty set") << "5:" << 5 << "";
    QTest::newRow("set that does not exist") << "5: c10" << 8 << "";
    // Common and super nodes are treated alike, and the order is that of unsigned numbers: 10
    // comes before FFFFFE06.
    QTest::newRow("super nodes are nodes") << "5: cFFFFFE06 c10 nFFFFFE07" << 5 << "10 FFFFFE06 FFFFFE07";
    // Set 2 yields 300 from set 4 and then 100; set 3 meets set 4 a second time, adds nothing for
    // it, and yields 200.
    QTest::newRow("diamond expands the shared set once")
        << "1: s2 s3; 2: s4 c100; 3: s4 c200; 4: c300" << 1 << "300 100 200";
    // From set 2 the way goes to 3 and then 1, where set 2 is already open. Each set's own node
    // follows its member set, so 100, 300 and 200 come out on the way back.
    QTest::newRow("ring of three") << "1: s2 c100; 2: s3 c200; 3: s1 c300" << 2 << "100 300 200";
    QTest::newRow("member deleted from the set list stays a dangling set") << "1: s9 c100" << 1 << "100";
    // Differs from a key, where expandKey skips a member of such a type.
    QTest::newRow("unknown member types are nodes") << "1: x50 c60" << 1 << "50 60";
    QString chain;
    QString expected;
    for (int set = 1; set <= 40; ++set) {
        // Each set names the next one, and set 40 names set 41, which is not added. The set
        // numbers are below the node numbers, so the deeper set is read first.
        chain += QStringLiteral("%1: s%2 c%3;").arg(set, 0, 16).arg(set + 1, 0, 16).arg(0x1000 + set, 0, 16);
        // The deepest node comes out first, so the expected list is built from the back: 1028 down
        // to 1001.
        expected.prepend(QStringLiteral("%1 ").arg(0x1000 + set, 0, 16));
    }
    QTest::newRow("deep chain, depth first") << chain << 1 << expected;
}

void TestSetExpansion::expandSet()
{
    QFETCH(QString, sets);
    QFETCH(int, set);
    QFETCH(QString, nodes);
    addSets(sets);
    // The call has to replace what the list held, not append to it.
    QList<unsigned int> out { 0xDEAD, 0xBEEF };
    CommunicationSetExpanseToNode(set, &out);
    QCOMPARE(out, ids(nodes));
}

void TestSetExpansion::expandKey_data()
{
    QTest::addColumn<QString>("sets");
    QTest::addColumn<QString>("members");
    QTest::addColumn<QString>("nodes");

    QTest::newRow("common nodes") << ""
                                  << "c10 c20"
                                  << "10 20";
    QTest::newRow("set expanded in place") << "2: c30"
                                           << "s2 c10"
                                           << "30 10";
    QTest::newRow("node in a set and in the key is kept once") << "5: c10 c20"
                                                               << "s5 c10"
                                                               << "10 20";
    // Members are read in identifier order: node 10 before set 30.
    QTest::newRow("node in the key and then in a set is kept once") << "30: c20 c10"
                                                                   << "c10 s30"
                                                                   << "10 20";
    // The super node stands for itself: its own keys are not followed.
    QTest::newRow("super node member adds its own identifier") << ""
                                                               << "nFFFFFE07 c10"
                                                               << "10 FFFFFE07";
    QTest::newRow("unknown member type is skipped") << ""
                                                    << "x40 c50"
                                                    << "50";
    // Set 5 already brings in 20 through set 6 and then its own 10, so set 6 as a second member
    // adds nothing.
    QTest::newRow("sets sharing members") << "5: c10 s6; 6: c20 s5"
                                          << "s5 s6"
                                          << "20 10";
    QTest::newRow("no members") << ""
                                << ""
                                << "";
}

void TestSetExpansion::expandKey()
{
    QFETCH(QString, sets);
    QFETCH(QString, members);
    QFETCH(QString, nodes);
    addSets(sets);
    const unsigned int super = 0xFFFFFE06;
    // The super node and the key are added before the members that hang on them.
    QCOMPARE(MatrixDbSuperDevAdd(super, QStringLiteral("desk"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(super, 3, QStringLiteral("key")), 0);
    const QStringList list = words(members, QLatin1Char(' '));
    for (const QString &member : list) {
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(super, 3, member.mid(1).toUInt(nullptr, 16),
                                               SUPER_DEVICE_KEY_CONTENT_TYPE(memberType(member.at(0)))),
                 0);
    }
    QCOMPARE(transfer::expandKey(super, 3), ids(nodes));
}

void TestSetExpansion::nullOutput()
{
    addSets(QStringLiteral("5: c10"));
    // A null list has to be tolerated. If the call left set 5 marked as visited, the next
    // expansion would come back without its node.
    CommunicationSetExpanseToNode(5, nullptr);
    // Nothing of the call stays behind: the set still expands, in full.
    QList<unsigned int> out { 99 };
    CommunicationSetExpanseToNode(5, &out);
    QCOMPARE(out, QList<unsigned int> { 0x10 });
}

QTEST_GUILESS_MAIN(TestSetExpansion)
#include "tst_set_expansion.moc"
