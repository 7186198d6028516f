// The registry remembers the entry, super node, key and rule it found last;
// these tests make sure a remembered one is never answered for after it went
// away, moved or came back.

#include "halvex_registry.h"
#include "registrytestsupport.h"

#include <QtTest>

#include <functional>

// Lets a function travel through a test data column. It has to stand at global scope, ahead of the
// addColumn and QFETCH calls that use the type.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

const QString Known = QStringLiteral("M1");
const QString Other = QStringLiteral("M2");
// As an int this is -506. The registry takes identifiers as int and returns them unsigned with the
// same bits, hence the casts wherever the two are compared.
const int Super = int(0xFFFFFE06u);

// A count of 0 or -1 gives an empty list without calling fill, so a read that has nothing to
// return needs no buffer.
QList<unsigned int> readList(int n, const std::function<int(unsigned int *, int)> &fill)
{
    QVector<unsigned int> out(qMax(n, 0));
    if (n > 0)
        fill(out.data(), n);
    return out.toList();
}

// What the registry should hold, kept with plain lists.
struct ModelKey {
    int id;
    // Order matters as well as content: new values go to the end and removals close the gap, and
    // the registry is expected to list its values in the same order.
    QList<unsigned int> nodes;
};
struct ModelSuper {
    int id;
    QList<ModelKey> keys;
};
struct ModelRule {
    int id;
    // Only sources are modelled, as the random run below does not touch destinations.
    QList<unsigned int> src;
};
struct ModelMatrix {
    QList<ModelSuper> supers;
    QList<ModelRule> rules;
};

// Gives a position, not an element, so the result is good only until the list is next changed.
template<typename List> int indexOf(const List &list, int id)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).id == id)
            return i;
    }
    return -1;
}

// Mirrors the registry, where adding a member that is already present succeeds but stores nothing
// new.
void addOnce(QList<unsigned int> &list, unsigned int value)
{
    if (!list.contains(value))
        list.append(value);
}

} // namespace

// Two approaches work together here. The small tests prime a lookup by asking about a matrix,
// change the matrix or the string, and ask again; the order ask, change, ask is what gives them
// their meaning. The long random run applies each operation to the registry and to plain lists,
// then compares the return value and the entire content.
class TestRegistryLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(MatrixManagerInitial(), 0); }

    void init()
    {
        MatrixManagerclearMatrix();
        registrytest::addSampleMatrix(Known, Super);
        // A failed check inside a helper leaves only the helper, so the failure has to be looked
        // up here to stop the setup.
        if (QTest::currentTestFailed())
            return;
        // A blank entry reports false for this flag, so setting it lets a test tell the original
        // matrix from one added again under the same serial.
        MatrixManagersetBaseInfoGetFlag(Known);
        QCOMPARE(MatrixManageraddMatrix(Other), 0);
    }

    void cleanup() { MatrixManagerclearMatrix(); }

    // The matrix asked about last is removed in some way; it must be answered
    // as missing (or as a fresh blank entry) through the very string that was
    // asked with and through an equal one built anew.
    void lastMatrixGoesAway_data()
    {
        // The change is run in the middle of the test, between two rounds of questions. superNum
        // serves as the expected count of super nodes, keys and rules alike: 1 for the sample
        // matrix, 0 for a blank one and -1 for a missing one.
        QTest::addColumn<std::function<void()>>("change");
        QTest::addColumn<int>("superNum");
        QTest::addColumn<bool>("flag");
        QTest::newRow("removed") << std::function<void()>([] { MatrixManagerremoveMatrix(Known); }) << -1 << false;
        QTest::newRow("cleared") << std::function<void()>([] { MatrixManagerclearMatrix(); }) << -1 << false;
        // The serial exists again, so the right answer is 0. An answer from the remembered entry
        // would still be 1, with the flag set.
        QTest::newRow("removed and added again") << std::function<void()>([] {
            MatrixManagerremoveMatrix(Known);
            MatrixManageraddMatrix(Known);
        }) << 0 << false;
        QTest::newRow("cleared and added again") << std::function<void()>([] {
            MatrixManagerclearMatrix();
            MatrixManageraddMatrix(Known);
        }) << 0 << false;
        // A lookup that trusted a remembered position alone could take the new M3 entry for M1;
        // the answer has to be -1.
        QTest::newRow("removed, another added") << std::function<void()>([] {
            MatrixManagerremoveMatrix(Known);
            MatrixManageraddMatrix(QStringLiteral("M3"));
        }) << -1 << false;
        // The opposite case: Known stays, so its content and flag must still be found after its
        // neighbour has gone.
        QTest::newRow("another removed") << std::function<void()>([] { MatrixManagerremoveMatrix(Other); }) << 1
                                         << true;
    }

    void lastMatrixGoesAway()
    {
        QFETCH(std::function<void()>, change);
        QFETCH(int, superNum);
        QFETCH(bool, flag);
        // Built at run time, so its characters are stored apart from those of Known, which init()
        // used.
        const QString asked = QString::fromLatin1("M1");
        // These two reads make M1 the matrix asked about last. Without them, change() would have
        // no remembered entry to invalidate.
        QCOMPARE(MatrixManagergetSuperNum(asked), 1);
        QVERIFY(MatrixManagergetBaseInfoGetFlag(asked));
        change();
        QCOMPARE(MatrixManagergetSuperNum(asked), superNum);
        QCOMPARE(MatrixManagergetBaseInfoGetFlag(asked), flag);
        QCOMPARE(MatrixManagergetKeyNum(asked, Super), superNum < 0 ? -1 : superNum);
        const QString anew = QString::fromLatin1("M1");
        QCOMPARE(MatrixManagergetSuperNum(anew), superNum);
        QCOMPARE(MatrixManagergetRuleNum(anew), superNum);
    }

    // A string asked with and then changed by its owner names another matrix.
    void changedStringNamesAnotherMatrix()
    {
        QString asked = QString::fromLatin1("M1");
        QCOMPARE(MatrixManagergetSuperNum(asked), 1);
        // The text changes while the length stays 2, so comparing only the length, or the string
        // object's address, would wrongly still give M1. M2 is blank and answers 0, where M1
        // answers 1.
        asked[1] = QLatin1Char('2');
        QCOMPARE(MatrixManagergetSuperNum(asked), 0);
        asked.data()[1] = QLatin1Char('1');
        QCOMPARE(MatrixManagergetSuperNum(asked), 1);
        // M1x was never added, so the answer is -1, and chop(1) below brings back M1 and its 1.
        asked.append(QLatin1Char('x'));
        QCOMPARE(MatrixManagergetSuperNum(asked), -1);
        asked.chop(1);
        QCOMPARE(MatrixManagergetSuperNum(asked), 1);
        // Same text, other case: another serial.
        QCOMPARE(MatrixManagergetSuperNum(QStringLiteral("m1")), -1);
    }

    // A long seeded run of adds, removals and reads on super nodes, keys,
    // members and rules of two matrices (and one never added), in an order
    // that keeps moving elements around; after each step every answer and the
    // whole content must be what plain lists say.
    void agreesWithPlainLists_data()
    {
        QTest::addColumn<quint32>("seed");
        // A fixed seed repeats the same sequence on each run, so a step number in a failure
        // message can be reached again.
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 77") << 77u;
        QTest::newRow("seed 4242") << 4242u;
    }

    void agreesWithPlainLists()
    {
        QFETCH(quint32, seed);
        MatrixManagerclearMatrix();
        const QStringList serials = { Known, Other, QStringLiteral("M3") };
        QMap<QString, ModelMatrix> model;
        // Only the first two serials are added. M3 stays out of the model, so operations on it
        // exercise the missing-matrix answers.
        for (int m = 0; m < 2; ++m) {
            QCOMPARE(MatrixManageraddMatrix(serials.at(m)), 0);
            model.insert(serials.at(m), ModelMatrix());
        }
        QRandomGenerator random(seed);
        // Gives a value from 0 to n - 1.
        auto pick = [&random](int n) { return int(random.bounded(n)); };

        for (int step = 0; step < 3000; ++step) {
            const QString serial = serials.at(pick(3));
            // Each step asks through a string of its own sometimes, through
            // the shared one otherwise.
            const QString asked = pick(2) ? serial : QString(serial.constData(), serial.size());
            const bool known = model.contains(serial);
            // The pointer stays valid for the whole step because no serial is inserted into or
            // removed from the map while it is in use.
            ModelMatrix *m = known ? &model[serial] : nullptr;
            // The ranges are kept small on purpose of the test: five super nodes, six keys, four
            // members and five rules make repeated adds and removals of existing elements
            // frequent.
            const int super = int(0xFFFFFE00u) + pick(5);
            const int key = pick(6);
            const unsigned int node = unsigned(pick(4));
            const int rule = 1 + pick(5);
            // Positions are taken before the operation and describe the model as it was. ki is
            // looked up only under a found super node, so ki >= 0 also guarantees that si is
            // valid.
            const int si = m ? indexOf(m->supers, super) : -1;
            const int ki = si >= 0 ? indexOf(m->supers[si].keys, key) : -1;
            const int ri = m ? indexOf(m->rules, rule) : -1;
            const int missing = known ? 0 : -1;
            const int op = pick(18);
            int got = 0;
            // For super nodes, keys and members a known matrix answers 0 even when the element is
            // already there or absent, so most cases leave this value alone. Rules and counts set
            // their own.
            int expected = missing;
            switch (op) {
            case 0:
                got = MatrixManageraddSuper(asked, super);
                if (m && si < 0)
                    m->supers.append({ super, {} });
                break;
            case 1:
                got = MatrixManagerremoveSuper(asked, super);
                if (si >= 0)
                    m->supers.removeAt(si);
                break;
            // Adding keys, members and sources takes two case numbers each, which makes these adds
            // twice as likely as the matching removals.
            case 2:
            case 3:
                got = MatrixManageraddKey(asked, super, key);
                if (si >= 0 && ki < 0)
                    m->supers[si].keys.append({ key, {} });
                break;
            case 4:
                got = MatrixManagerremoveKey(asked, super, key);
                if (ki >= 0)
                    m->supers[si].keys.removeAt(ki);
                break;
            case 5:
            case 6:
                got = MatrixManageraddNode(asked, super, key, int(node));
                if (ki >= 0)
                    addOnce(m->supers[si].keys[ki].nodes, node);
                break;
            case 7:
                got = MatrixManagerremoveNode(asked, super, key, int(node));
                if (ki >= 0)
                    m->supers[si].keys[ki].nodes.removeOne(node);
                break;
            case 8:
                got = MatrixManagergetNodeNum(asked, super, key);
                // A missing super node or key counts as 0 members; -1 is kept for an unknown
                // matrix.
                expected = !known ? -1 : ki < 0 ? 0 : m->supers[si].keys[ki].nodes.size();
                break;
            case 9:
                got = MatrixManagergetKeyNum(asked, super);
                expected = !known ? -1 : si < 0 ? 0 : m->supers[si].keys.size();
                break;
            case 10:
                got = MatrixManageraddRule(asked, rule);
                // Rules are stricter than super nodes: adding an existing rule fails with -1, as
                // does removing an absent one below.
                expected = known && ri < 0 ? 0 : -1;
                if (expected == 0)
                    m->rules.append({ rule, {} });
                break;
            case 11:
                got = MatrixManagerremoveRule(asked, rule);
                expected = ri >= 0 ? 0 : -1;
                if (ri >= 0)
                    m->rules.removeAt(ri);
                break;
            case 12:
            case 13:
                got = MatrixManageraddSrcNode(asked, rule, node);
                expected = ri >= 0 ? 0 : -1;
                if (ri >= 0)
                    addOnce(m->rules[ri].src, node);
                break;
            case 14:
                got = MatrixManagerGetSrcNodeNum(asked, rule);
                // The other way round from the member count above: an unknown matrix gives 0 and a
                // missing rule gives -1.
                expected = !known ? 0 : ri < 0 ? -1 : m->rules[ri].src.size();
                break;
            case 15:
                got = MatrixManagerclearKey(asked, super);
                if (si >= 0)
                    m->supers[si].keys.clear();
                // The super node itself stays, with no keys, so a later key count for it is 0.
                break;
            case 16:
                got = MatrixManagergetSuperNum(asked);
                expected = known ? m->supers.size() : -1;
                break;
            case 17:
                // Now and then a matrix leaves and comes back blank.
                if (pick(10) == 0 && serial != serials.at(2)) {
                    got = MatrixManagerremoveMatrix(asked);
                    QCOMPARE(MatrixManageraddMatrix(serial), 0);
                    // Assigned in place under the existing serial, so the model is blank again
                    // just as the registry's new entry is. M3 is kept out of this branch,
                    // otherwise it would stop being the unknown serial.
                    model[serial] = ModelMatrix();
                    expected = 0;
                } else {
                    got = MatrixManagergetRuleNum(asked);
                    expected = known ? m->rules.size() : -1;
                }
                break;
            }
            QVERIFY2(got == expected,
                     qPrintable(QStringLiteral("step %1, operation %2: %3 instead of %4")
                                    .arg(step)
                                    .arg(op)
                                    .arg(got)
                                    .arg(expected)));
            // Run after reads too, so an operation that returns the right value but disturbs
            // something else is caught at that very step. A failed check leaves only
            // compareWhole(), hence the test of the failure state that follows.
            compareWhole(model);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("content differs after step %1, operation %2").arg(step).arg(op)));
        }
    }

private:
    // Walks the model and asks the registry for each part of it. Lists are compared whole, so an
    // extra, missing or reordered value fails, and each level is confirmed before the one below it
    // is read.
    static void compareWhole(const QMap<QString, ModelMatrix> &model)
    {
        for (auto it = model.cbegin(); it != model.cend(); ++it) {
            const QString &s = it.key();
            QList<unsigned int> supers;
            for (const ModelSuper &super : it->supers)
                supers.append(unsigned(super.id));
            QCOMPARE(readList(MatrixManagergetSuperNum(s),
                              [&](unsigned int *out, int n) { return MatrixManagergetSupers(s, out, n); }),
                     supers);
            for (const ModelSuper &super : it->supers) {
                QList<unsigned int> keys;
                for (const ModelKey &key : super.keys)
                    keys.append(unsigned(key.id));
                QCOMPARE(readList(MatrixManagergetKeyNum(s, super.id),
                                  [&](unsigned int *out, int n) { return MatrixManagergetKeys(s, super.id, out, n); }),
                         keys);
                for (const ModelKey &key : super.keys) {
                    QCOMPARE(readList(MatrixManagergetNodeNum(s, super.id, key.id),
                                      [&](unsigned int *out, int n) {
                                          return MatrixManagergetNodes(s, super.id, key.id, out, n);
                                      }),
                             key.nodes);
                }
            }
            QList<unsigned int> rules;
            for (const ModelRule &rule : it->rules)
                rules.append(unsigned(rule.id));
            QCOMPARE(readList(MatrixManagergetRuleNum(s),
                              [&](unsigned int *out, int n) { return MatrixManagergetRules(s, out, n); }),
                     rules);
            for (const ModelRule &rule : it->rules) {
                // Sources are read per rule, so one that ended up under the wrong rule after a
                // removal shows here even when the rule numbers agree.
                QCOMPARE(
                    readList(MatrixManagerGetSrcNodeNum(s, rule.id),
                             [&](unsigned int *out, int n) { return MatrixManagerGetSrcNodes(s, rule.id, out, n); }),
                    rule.src);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRegistryLookup)
#include "tst_registrylookup.moc"
