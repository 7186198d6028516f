/*
 * Runs an endless stream of random writes against one project and prints a log from which another
 * process can work out what the store must contain after a kill. runStoreWriter() prepares the
 * project, prints "ready" and then calls Writer::step() without end. A step picks one kind of
 * write and passes it to attempt(), which prints the line with "~ " in front, makes the store
 * call, and prints the plain line if the call returned 0. The writer keeps lists of what it has
 * added, so that later steps can extend, rename or delete it. These lists change only after a
 * successful call and so stay in step with the log.
 */
#include "store_writer.h"

#include "halvex_store.h"
#include "store/datadir.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>
#include <unistd.h>

namespace {

// Written with write(2), not through a stdio buffer: a line must have left the
// process by the time the next write starts, or a kill would lose it.
void report(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    const char *p = out.constData();
    qsizetype left = out.size();
    // write() may take only part of the line, so the rest is sent in further rounds. If nothing
    // can be written the process ends at once, since writes that nobody hears of would make the
    // log useless.
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
        if (n <= 0)
            _exit(3);
        p += n;
        left -= n;
    }
}

QByteArray num(unsigned int v)
{
    return QByteArray::number(v);
}

class Writer
{
public:
    // Round 3 starts at 300001. Rounds stay apart as long as one uses fewer than 100000
    // identifiers.
    Writer(unsigned int round, unsigned int seed) : m_rng(seed), m_next(round * 100000u + 1) {}

    void step()
    {
        // bounded(12) gives 0 to 11, so the default branch stands for 11 alone.
        switch (m_rng.bounded(12)) {
        case 0: addCommDev(); break;
        case 1: renameOrDeleteCommDev(); break;
        case 2: addProxy(); break;
        case 3: addMatrix(); break;
        case 4: addSuper(); break;
        case 5: addKey(); break;
        case 6: addKeyMember(); break;
        case 7: addSet(); break;
        case 8: addSetMember(); break;
        case 9: addRule(); break;
        case 10: addRuleMember(); break;
        default: deleteSomething(); break;
        }
    }

private:
    // Announces the write before it starts, so that a kill during it leaves the
    // announcement without its report: the one write whose outcome is unknown.
    template <typename Write> bool attempt(const QByteArray &line, Write &&write)
    {
        report("~ " + line);
        // A call that the store refuses gets no second line, and false tells the caller to leave
        // its lists as they are.
        if (write() != 0)
            return false;
        report(line);
        return true;
    }

    // One counter serves all kinds of records, so an identifier isn't used twice in a run, not
    // even for a node and a set.
    unsigned int fresh() { return m_next++; }
    // Names carry quotes and non-ASCII text, the kind of input editors pass on.
    QString name(unsigned int id) const { return QStringLiteral("n'%1\"区").arg(id); }
    // Hex keeps the quotes and non-ASCII bytes of a name out of the log, where fields are split by
    // spaces and records by line breaks.
    QByteArray nameBytes(unsigned int id) const { return name(id).toUtf8().toHex(); }

    // Returns false on an empty list and leaves *out unset, so callers must test the result first.
    // Most of them then add a record of the kind they lacked.
    template <typename T> bool pick(const QList<T> &list, T *out)
    {
        if (list.isEmpty())
            return false;
        *out = list.at(int(m_rng.bounded(unsigned(list.size()))));
        return true;
    }

    void addCommDev()
    {
        const unsigned int id = fresh();
        if (attempt("C " + num(id) + ' ' + nameBytes(id), [&] { return MatrixDbCommDevAdd(id, name(id)); }))
            m_commDevs.append(id);
    }
    void renameOrDeleteCommDev()
    {
        unsigned int id;
        if (!pick(m_commDevs, &id))
            return addCommDev();
        if (m_rng.bounded(2) == 0) {
            // A rename prints the same kind of line as an addition, with the old id and a new
            // name, so for a given id the latest "C" line counts. The fresh number makes the new
            // name differ from earlier ones.
            const unsigned int label = fresh();
            attempt("C " + num(id) + ' ' + nameBytes(label), [&] { return MatrixDbCommDevChangeName(id, name(label)); });
        } else if (attempt("c " + num(id), [&] { return MatrixDbCommDevDelete(id); })) {
            m_commDevs.removeAll(id);
        }
    }
    void addProxy()
    {
        const unsigned int id = fresh();
        attempt("Z " + num(id) + ' ' + nameBytes(id), [&] { return MatrixDbProxyAdd(int(id), name(id)); });
    }
    void addMatrix()
    {
        const unsigned int id = fresh();
        // Puts the low 16 bits of the id under 192.168. Id 300001 is 0x493E1, which leaves 0x93E1
        // and gives 192.168.147.225.
        const unsigned int ip = 0xC0A80000u | (id & 0xFFFF);
        attempt("M " + num(id) + ' ' + num(ip),
                [&] { return MatrixDbMatrixAdd(id, name(id), QStringLiteral("SN%1").arg(id), ip); });
    }
    void addSuper()
    {
        const unsigned int id = fresh();
        const unsigned int type = 1 + m_rng.bounded(2);
        if (attempt("S " + num(id) + ' ' + num(type),
                    [&] { return MatrixDbSuperDevAdd(id, name(id), SUPER_DEVICE_TYPE(type)); }))
            m_supers.append(id);
    }
    void addKey()
    {
        unsigned int super;
        if (!pick(m_supers, &super))
            return addSuper();
        const unsigned int key = m_rng.bounded(32);
        // A key number can come up twice for the same super node. Such a step ends without a write
        // or a log line.
        for (const auto &k : m_keys)
            if (k.first == super && k.second == key)
                return;
        if (attempt("K " + num(super) + ' ' + num(key) + ' ' + nameBytes(key),
                    [&] { return MatrixDbSuperDevKeyAdd(super, key, name(key)); }))
            m_keys.append(qMakePair(super, key));
    }
    void addKeyMember()
    {
        QPair<unsigned int, unsigned int> key;
        if (!pick(m_keys, &key))
            return addKey();
        // The member is a new number rather than a known node, so the same member can't be added
        // to a key twice.
        const unsigned int member = fresh();
        const unsigned int type = 1 + m_rng.bounded(3);
        attempt("k " + num(key.first) + ' ' + num(key.second) + ' ' + num(member) + ' ' + num(type), [&] {
            return MatrixDbSuperDevKeyContentAdd(key.first, key.second, member, SUPER_DEVICE_KEY_CONTENT_TYPE(type));
        });
    }
    void addSet()
    {
        const unsigned int id = fresh();
        if (attempt("T " + num(id) + ' ' + nameBytes(id), [&] { return MatrixDbSetAdd(id, name(id)); }))
            m_sets.append(id);
    }
    void addSetMember()
    {
        unsigned int set;
        if (!pick(m_sets, &set))
            return addSet();
        const unsigned int member = fresh();
        const unsigned int type = 1 + m_rng.bounded(3);
        attempt("t " + num(set) + ' ' + num(member) + ' ' + num(type),
                [&] { return MatrixDbSetContentAdd(set, member, SET_TYPE(type)); });
    }
    void addRule()
    {
        const unsigned int id = fresh();
        if (attempt("R " + num(id), [&] { return MatrixDbStaticRuleListAdd(id); }))
            m_rules.append(id);
    }
    void addRuleMember()
    {
        unsigned int rule;
        if (!pick(m_rules, &rule))
            return addRule();
        const unsigned int node = fresh();
        // Sources and destinations share one kind of line and are told apart by the word after the
        // rule's id.
        if (m_rng.bounded(2) == 0)
            attempt("r " + num(rule) + " src " + num(node), [&] { return MatrixDbStaticRuleAddSrc(rule, node); });
        else
            attempt("r " + num(rule) + " dst " + num(node), [&] { return MatrixDbStaticRuleAddDst(rule, node); });
    }
    // The deletions that drop tables as well as rows.
    void deleteSomething()
    {
        unsigned int id;
        switch (m_rng.bounded(3)) {
        case 0:
            // pick() must come first, as it sets the id that both the log line and the deletion
            // use. With an empty list the step does nothing.
            if (pick(m_supers, &id) && attempt("s " + num(id), [&] { return MatrixDbSuperDevDelete(id); })) {
                m_supers.removeAll(id);
                // The keys go with their super node; otherwise addKeyMember() could later choose a
                // key that no longer exists. Going backwards keeps the remaining indexes valid
                // while entries are removed.
                for (int i = m_keys.size() - 1; i >= 0; --i)
                    if (m_keys.at(i).first == id)
                        m_keys.removeAt(i);
            }
            break;
        case 1:
            if (pick(m_sets, &id) && attempt("x " + num(id), [&] { return MatrixDbSetDelete(id); }))
                m_sets.removeAll(id);
            break;
        default:
            if (pick(m_rules, &id) && attempt("q " + num(id), [&] { return MatrixDbStaticRuleListDelete(id); }))
                m_rules.removeAll(id);
            break;
        }
    }

    // Seeded by the caller, so the same seed and the same results from the store give the same
    // series of writes.
    QRandomGenerator m_rng;
    unsigned int m_next;
    QList<unsigned int> m_commDevs;
    QList<unsigned int> m_supers;
    // Pairs of super node id and key number, since a key number is unique only within its super
    // node.
    QList<QPair<unsigned int, unsigned int>> m_keys;
    QList<unsigned int> m_sets;
    QList<unsigned int> m_rules;
};

} // namespace

int runStoreWriter(const QString &directory, unsigned int project, bool create, unsigned int round, unsigned int seed)
{
    // The directory has to be set before MatrixDbInitial(), so that the store starts up on the
    // test's files.
    halvex::store::setDataDirectoryForTesting(directory);
    MatrixDbInitial();
    if (create) {
        // A project whose creation was cut short may have its row without its
        // tables: start it afresh.
        MatrixDbSystemDelete(project);
        const int rc = MatrixDbSystemAdd(project, QStringLiteral("project %1").arg(project));
        if (rc != 0) {
            std::fprintf(stderr, "adding project %u failed: %d\n", project, rc);
            return 2;
        }
        report("P " + num(project));
    }
    // The calls in Writer name no project, so the one to write to must be loaded before the first
    // step.
    MatrixDbReload(project);
    report("ready");
    Writer writer(round, seed);
    // The loop has no exit of its own: the process ends by a kill, or through report() when its
    // output can't be written.
    for (;;)
        writer.step();
}
