// What one read of everything a matrix reported costs through the registry's
// exported functions: a count and a fill for the rule list, every rule's
// sources and destinations, the super nodes, their keys and every key's
// members (the matrix page's check does exactly this for every online matrix
// every two seconds). The baseline copies the same identifiers, in the same
// order, out of plain arrays into the same buffer: the floor of any read.
//
// Read in list order (the page's order), and with every list walked from its
// end, which asks for a different element than the one before on each call.
//
//   bench_registryread           10, 100 and 999 matrices
//   bench_registryread --quick   10 and 100 matrices, fewer rounds (CTest smoke run)

#include "halvex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const int kRules = 100;
const int kRuleSide = 5;
const int kFirstSuper = 6;
const int kSupers = 27;
const int kKeys = 32;
const int kMembers = 10;

int superId(int n)
{
    return int(0xFFFFFE00u | unsigned(n));
}

unsigned int keyNode(int super, int key, int i)
{
    return (unsigned(super) << 12) | (unsigned(key) << 4) | unsigned(i);
}

unsigned int ruleNode(int rule, bool source, int i)
{
    return (source ? 0x10000u : 0x20000u) + unsigned(rule) * 16u + unsigned(i);
}

QString serialOf(int i)
{
    return QStringLiteral("SIM%1").arg(i, 4, 10, QLatin1Char('0'));
}

void addMatrix(const QString &serial)
{
    MatrixManageraddMatrix(serial);
    for (int rule = 1; rule <= kRules; ++rule) {
        MatrixManageraddRule(serial, rule);
        for (int i = 0; i < kRuleSide; ++i) {
            MatrixManageraddSrcNode(serial, rule, ruleNode(rule, true, i));
            MatrixManageraddDstNode(serial, rule, ruleNode(rule, false, i));
        }
    }
    for (int n = kFirstSuper; n < kFirstSuper + kSupers; ++n) {
        MatrixManageraddSuper(serial, superId(n));
        for (int key = 0; key < kKeys; ++key) {
            MatrixManageraddKey(serial, superId(n), key);
            for (int i = 0; i < kMembers; ++i)
                MatrixManageraddNode(serial, superId(n), key, int(keyNode(n, key, i)));
        }
    }
}

// The same content as plain arrays, one per list, in read order.
struct PlainMatrix {
    std::vector<std::vector<unsigned int>> lists;
};

PlainMatrix plainMatrix()
{
    PlainMatrix m;
    std::vector<unsigned int> ids;
    for (int rule = 1; rule <= kRules; ++rule)
        ids.push_back(unsigned(rule));
    m.lists.push_back(ids);
    for (int rule = 1; rule <= kRules; ++rule) {
        for (bool source : { true, false }) {
            std::vector<unsigned int> side;
            for (int i = 0; i < kRuleSide; ++i)
                side.push_back(ruleNode(rule, source, i));
            m.lists.push_back(side);
        }
    }
    ids.clear();
    for (int n = kFirstSuper; n < kFirstSuper + kSupers; ++n)
        ids.push_back(unsigned(superId(n)));
    m.lists.push_back(ids);
    for (int n = kFirstSuper; n < kFirstSuper + kSupers; ++n) {
        ids.clear();
        for (int key = 0; key < kKeys; ++key)
            ids.push_back(unsigned(key));
        m.lists.push_back(ids);
        for (int key = 0; key < kKeys; ++key) {
            std::vector<unsigned int> members;
            for (int i = 0; i < kMembers; ++i)
                members.push_back(keyNode(n, key, i));
            m.lists.push_back(members);
        }
    }
    return m;
}

unsigned int g_buffer[4096];
unsigned long g_sum = 0;

// One count and one fill, as every reader of the registry does them.
template<typename Count, typename Fill> int read(Count count, Fill fill)
{
    const int n = count();
    if (n > 0) {
        fill(g_buffer, n);
        g_sum += g_buffer[n - 1];
    }
    return std::max(n, 0);
}

// Every list of one matrix; backwards walks each list from its end.
long registryRead(const QString &serial, bool backwards)
{
    long calls = 0;
    auto ids = [backwards](int n) {
        std::vector<unsigned int> v(g_buffer, g_buffer + n);
        if (backwards)
            std::reverse(v.begin(), v.end());
        return v;
    };
    const int rules = read([&] { return MatrixManagergetRuleNum(serial); },
                           [&](unsigned int *o, int n) { return MatrixManagergetRules(serial, o, n); });
    calls += 2;
    for (unsigned int id : ids(rules)) {
        const int rule = int(id);
        read([&] { return MatrixManagerGetSrcNodeNum(serial, rule); },
             [&](unsigned int *o, int n) { return MatrixManagerGetSrcNodes(serial, rule, o, n); });
        read([&] { return MatrixManagerGetDstNodeNum(serial, rule); },
             [&](unsigned int *o, int n) { return MatrixManagerGetDstNodes(serial, rule, o, n); });
        calls += 4;
    }
    const int supers = read([&] { return MatrixManagergetSuperNum(serial); },
                            [&](unsigned int *o, int n) { return MatrixManagergetSupers(serial, o, n); });
    calls += 2;
    for (unsigned int s : ids(supers)) {
        const int super = int(s);
        const int keys = read([&] { return MatrixManagergetKeyNum(serial, super); },
                              [&](unsigned int *o, int n) { return MatrixManagergetKeys(serial, super, o, n); });
        calls += 2;
        for (unsigned int k : ids(keys)) {
            const int key = int(k);
            read([&] { return MatrixManagergetNodeNum(serial, super, key); },
                 [&](unsigned int *o, int n) { return MatrixManagergetNodes(serial, super, key, o, n); });
            calls += 2;
        }
    }
    return calls;
}

void plainRead(const PlainMatrix &m)
{
    for (const std::vector<unsigned int> &list : m.lists) {
        const int n = int(list.size());
        std::memcpy(g_buffer, list.data(), sizeof(unsigned int) * size_t(n));
        g_sum += g_buffer[n - 1];
    }
}

double medianUs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const int runs = quick ? 5 : 31;
    MatrixManagerInitial();

    QStringList serials;
    std::vector<PlainMatrix> plain;
    const long calls = [] {
        MatrixManageraddMatrix(QStringLiteral("COUNT"));
        addMatrix(QStringLiteral("COUNT"));
        const long n = registryRead(QStringLiteral("COUNT"), false);
        MatrixManagerremoveMatrix(QStringLiteral("COUNT"));
        return n;
    }();
    std::printf("one matrix: %d rules of %d members, %d super nodes x %d keys of %d members; %ld calls a read\n",
                kRules, 2 * kRuleSide, kSupers, kKeys, kMembers, calls);
    for (int matrices : quick ? std::vector<int> { 10, 100 } : std::vector<int> { 10, 100, 999 }) {
        while (serials.size() < matrices) {
            serials.append(serialOf(serials.size() + 1));
            addMatrix(serials.last());
            plain.push_back(plainMatrix());
        }
        const double plainUs = medianUs(runs,
                                        [&plain] {
                                            for (const PlainMatrix &m : plain)
                                                plainRead(m);
                                        })
            / matrices;
        for (bool backwards : { false, true }) {
            const double us = medianUs(runs,
                                       [&serials, backwards] {
                                           for (const QString &serial : serials)
                                               registryRead(serial, backwards);
                                       })
                / matrices;
            std::printf("%4d matrices, %s: %.1f us a matrix, %.1f ns a call; plain copy %.1f us, %.1f x\n", matrices,
                        backwards ? "lists walked backwards" : "lists in order", us, 1000.0 * us / calls, plainUs,
                        us / plainUs);
        }
    }
    return g_sum == 0 ? 1 : 0;
}
