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
    Writer(unsigned int round, unsigned int seed) : m_rng(seed), m_next(round * 100000u + 1) {}

    void step()
    {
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
    unsigned int fresh() { return m_next++; }
    // Names carry quotes and non-ASCII text, the kind of input editors pass on.
    QString name(unsigned int id) const { return QStringLiteral("n'%1\"区").arg(id); }
    QByteArray nameBytes(unsigned int id) const { return name(id).toUtf8().toHex(); }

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
        if (MatrixDbCommDevAdd(id, name(id)) == 0) {
            m_commDevs.append(id);
            report("C " + num(id) + ' ' + nameBytes(id));
        }
    }
    void renameOrDeleteCommDev()
    {
        unsigned int id;
        if (!pick(m_commDevs, &id))
            return addCommDev();
        if (m_rng.bounded(2) == 0) {
            const unsigned int label = fresh();
            if (MatrixDbCommDevChangeName(id, name(label)) == 0)
                report("C " + num(id) + ' ' + nameBytes(label));
        } else if (MatrixDbCommDevDelete(id) == 0) {
            m_commDevs.removeAll(id);
            report("c " + num(id));
        }
    }
    void addProxy()
    {
        const unsigned int id = fresh();
        if (MatrixDbProxyAdd(int(id), name(id)) == 0)
            report("Z " + num(id) + ' ' + nameBytes(id));
    }
    void addMatrix()
    {
        const unsigned int id = fresh();
        const unsigned int ip = 0xC0A80000u | (id & 0xFFFF);
        if (MatrixDbMatrixAdd(id, name(id), QStringLiteral("SN%1").arg(id), ip) == 0)
            report("M " + num(id) + ' ' + num(ip));
    }
    void addSuper()
    {
        const unsigned int id = fresh();
        const unsigned int type = 1 + m_rng.bounded(2);
        if (MatrixDbSuperDevAdd(id, name(id), SUPER_DEVICE_TYPE(type)) == 0) {
            m_supers.append(id);
            report("S " + num(id) + ' ' + num(type));
        }
    }
    void addKey()
    {
        unsigned int super;
        if (!pick(m_supers, &super))
            return addSuper();
        const unsigned int key = m_rng.bounded(32);
        for (const auto &k : m_keys)
            if (k.first == super && k.second == key)
                return;
        if (MatrixDbSuperDevKeyAdd(super, key, name(key)) == 0) {
            m_keys.append(qMakePair(super, key));
            report("K " + num(super) + ' ' + num(key) + ' ' + nameBytes(key));
        }
    }
    void addKeyMember()
    {
        QPair<unsigned int, unsigned int> key;
        if (!pick(m_keys, &key))
            return addKey();
        const unsigned int member = fresh();
        const unsigned int type = 1 + m_rng.bounded(3);
        if (MatrixDbSuperDevKeyContentAdd(key.first, key.second, member, SUPER_DEVICE_KEY_CONTENT_TYPE(type)) == 0)
            report("k " + num(key.first) + ' ' + num(key.second) + ' ' + num(member) + ' ' + num(type));
    }
    void addSet()
    {
        const unsigned int id = fresh();
        if (MatrixDbSetAdd(id, name(id)) == 0) {
            m_sets.append(id);
            report("T " + num(id) + ' ' + nameBytes(id));
        }
    }
    void addSetMember()
    {
        unsigned int set;
        if (!pick(m_sets, &set))
            return addSet();
        const unsigned int member = fresh();
        const unsigned int type = 1 + m_rng.bounded(3);
        if (MatrixDbSetContentAdd(set, member, SET_TYPE(type)) == 0)
            report("t " + num(set) + ' ' + num(member) + ' ' + num(type));
    }
    void addRule()
    {
        const unsigned int id = fresh();
        if (MatrixDbStaticRuleListAdd(id) == 0) {
            m_rules.append(id);
            report("R " + num(id));
        }
    }
    void addRuleMember()
    {
        unsigned int rule;
        if (!pick(m_rules, &rule))
            return addRule();
        const unsigned int node = fresh();
        if (m_rng.bounded(2) == 0) {
            if (MatrixDbStaticRuleAddSrc(rule, node) == 0)
                report("r " + num(rule) + " src " + num(node));
        } else if (MatrixDbStaticRuleAddDst(rule, node) == 0) {
            report("r " + num(rule) + " dst " + num(node));
        }
    }
    // The deletions that drop tables as well as rows.
    void deleteSomething()
    {
        unsigned int id;
        switch (m_rng.bounded(3)) {
        case 0:
            if (pick(m_supers, &id) && MatrixDbSuperDevDelete(id) == 0) {
                m_supers.removeAll(id);
                for (int i = m_keys.size() - 1; i >= 0; --i)
                    if (m_keys.at(i).first == id)
                        m_keys.removeAt(i);
                report("s " + num(id));
            }
            break;
        case 1:
            if (pick(m_sets, &id) && MatrixDbSetDelete(id) == 0) {
                m_sets.removeAll(id);
                report("x " + num(id));
            }
            break;
        default:
            if (pick(m_rules, &id) && MatrixDbStaticRuleListDelete(id) == 0) {
                m_rules.removeAll(id);
                report("q " + num(id));
            }
            break;
        }
    }

    QRandomGenerator m_rng;
    unsigned int m_next;
    QList<unsigned int> m_commDevs;
    QList<unsigned int> m_supers;
    QList<QPair<unsigned int, unsigned int>> m_keys;
    QList<unsigned int> m_sets;
    QList<unsigned int> m_rules;
};

} // namespace

int runStoreWriter(const QString &directory, unsigned int project, bool create, unsigned int round, unsigned int seed)
{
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
    MatrixDbReload(project);
    report("ready");
    Writer writer(round, seed);
    for (;;)
        writer.step();
}
