// bench_capacity [--quick]
//
// Every size the editors' meters and the downloads decide by, for the whole
// large-site project (27 super nodes x 32 keys, 300 sets, 1,000 rules, 100
// registered matrices): the static rule list against the tightest registered
// matrix (MatrixDbCapacityRules) and every super node's record
// (MatrixDbCapacitySupers), together, as a meter asks for them after an edit
// of a key or of a rule; aim at most 5 ms. The floor, measured in the same
// run, is SQLite's C API reading every row the sizes come from, from the same
// file in one transaction, and expanding the sets the same way; the sizes read
// afresh (after another program's commit) are shown against it too. Also
// shown: the answers an editor asks before one edit (one super node with a
// member more, one set with a member more).

#include "benchsupport.h"
#include "largesite.h"
#include "rawproject.h"

#include "halvex.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::timedMs;
using Nodes = std::vector<unsigned int>;

// The rows the sizes come from, read and expanded with SQLite's C API; the
// result is the sum of every size, so that nothing is optimised away.
class RawReader : private benchsupport::RawProject
{
public:
    explicit RawReader(const std::string &file)
        : RawProject(file, "bench_capacity")
    {
    }

    long pass()
    {
        long total = 0;
        startPass();
        run("BEGIN", [](sqlite3_stmt *) {});
        Nodes rules;
        run("select id from static_rule_list", [&rules](sqlite3_stmt *s) { rules.push_back(column(s, 0)); });
        for (const unsigned int rule : rules) {
            const std::string table = "select id from static_rule_" + std::to_string(rule);
            long members = 0;
            run(table + "_src", [&members](sqlite3_stmt *) { ++members; });
            run(table + "_dst", [&members](sqlite3_stmt *) { ++members; });
            total += 9 * members + 11;
        }
        run("select serial from matrix_list", [&total](sqlite3_stmt *s) { total += sqlite3_column_bytes(s, 0); });
        Nodes supers;
        run("select id from super_device_list", [&supers](sqlite3_stmt *s) { supers.push_back(column(s, 0)); });
        for (const unsigned int super : supers) {
            const std::string table = "super_dev_" + std::to_string(super) + "_key";
            Nodes keys;
            run("select id from " + table, [&keys](sqlite3_stmt *s) { keys.push_back(column(s, 0)); });
            long size = 6;
            for (const unsigned int key : keys) {
                Nodes nodes;
                run("select id, type from " + table + "_" + std::to_string(key), [&](sqlite3_stmt *s) {
                    if (memberKindOf(column(s, 1)) == MemberKind::Set) {
                        for (const unsigned int node : expand(column(s, 0)))
                            appendOnce(nodes, node);
                    } else {
                        appendOnce(nodes, column(s, 0));
                    }
                });
                if (!nodes.empty())
                    size += 5 + 4 * long(nodes.size());
            }
            total += size;
        }
        run("COMMIT", [](sqlite3_stmt *) {});
        return total;
    }
};

struct Sizes {
    MATRIX_RULE_CAPACITY rules = {};
    std::vector<MATRIX_SUPER_CAPACITY> supers;
};

Sizes allSizes()
{
    Sizes sizes;
    MatrixDbCapacityRules(QString(), &sizes.rules);
    sizes.supers.resize(size_t(qMax(0, MatrixDbSuperDevGetDeviceNum())));
    const int n = MatrixDbCapacitySupers(sizes.supers.data(), int(sizes.supers.size()));
    sizes.supers.resize(size_t(qMax(0, n)));
    return sizes;
}

int benchMain(bool quick)
{
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_capacity.XXXXXX")));
    QString error;
    if (!dir.isValid()
        || !largesite::writeSite(dir.path(), QStringLiteral("site"), largesite::overCapacity(), &error)) {
        std::fprintf(stderr, "bench_capacity: cannot write the project: %s\n", qPrintable(error));
        return 1;
    }
    halvex::store::setDataDirectoryForTesting(dir.path());
    MatrixDbInitial();
    if (MatrixDbReload(1) != 0) {
        std::fprintf(stderr, "bench_capacity: cannot open the project\n");
        return 1;
    }
    const std::string file = QDir(dir.path()).filePath(QStringLiteral("matrix_system_1.db")).toStdString();
    RawReader raw(file);
    // Another program's commit, after which every size is read afresh.
    sqlite3 *other = nullptr;
    sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
    bool committed = true;
    const auto commitElsewhere = [other, &committed] {
        committed = sqlite3_exec(other, "UPDATE proxy_list SET name = name", nullptr, nullptr, nullptr) == SQLITE_OK
            && committed;
    };
    const int runs = quick ? 5 : 41;
    std::vector<double> cold, floor, afterKeyEdit, afterRuleEdit, unchanged, superEdit, setEdit;
    Sizes sizes;
    long rawTotal = 0;
    MATRIX_SUPER_CAPACITY one = {};
    MATRIX_SET_CAPACITY users[32] = {};
    int setUsers = 0;
    // The program's event loop ends each group of reads between two user
    // actions; so does this one, before each measured step.
    const auto idle = [] { QCoreApplication::processEvents(); };
    for (int run = 0; run < runs; ++run) {
        idle();
        commitElsewhere();
        cold.push_back(timedMs([&] { sizes = allSizes(); }));
        idle();
        floor.push_back(timedMs([&] { rawTotal = raw.pass(); }));
        idle();
        unchanged.push_back(timedMs([&] { sizes = allSizes(); }));
        // What a meter does after an edit: the edit, then every size.
        MatrixDbSuperDevKeyContentAdd(0xFFFFFE06, 0, 0x101, KEY_CONTENT_TYPE_COMM_DEVICE);
        idle();
        afterKeyEdit.push_back(timedMs([&] { sizes = allSizes(); }));
        MatrixDbSuperDevKeyContentDelete(0xFFFFFE06, 0, 0x101);
        MatrixDbStaticRuleAddSrc(1, 0x101);
        idle();
        afterRuleEdit.push_back(timedMs([&] { sizes = allSizes(); }));
        MatrixDbStaticRuleDeleteSrc(1, 0x101);
        idle();
        superEdit.push_back(timedMs([&] { MatrixDbCapacitySuperWith(0xFFFFFE06, 0, { 0x101 }, {}, &one); }));
        setEdit.push_back(timedMs([&] { setUsers = MatrixDbCapacitySetWith(1, { 0x101 }, {}, users, 32); }));
    }
    sqlite3_close(other);
    if (!committed)
        std::fprintf(stderr, "bench_capacity: the other connection's commit failed; \"afresh\" is not\n");
    sizes = allSizes();
    int over = 0;
    for (const MATRIX_SUPER_CAPACITY &super : sizes.supers)
        over += super.fits ? 0 : 1;
    const double floorMs = median(floor);
    const double keyEditMs = median(afterKeyEdit);
    const double ruleEditMs = median(afterRuleEdit);
    std::printf("large site, %zu super nodes, %d rules sent (%d members), %d super nodes over, raw sum %ld:\n",
                sizes.supers.size(), sizes.rules.rules, sizes.rules.members, over, rawTotal);
    std::printf("  raw sqlite3 floor, every row             %7.2f ms\n", floorMs);
    std::printf("  all sizes, every row read afresh         %7.2f ms; %5.2f x the floor\n", median(cold),
                median(cold) / floorMs);
    std::printf("  all sizes after a key edit               %7.2f ms (aim <= 5 ms: %s); %5.2f x the floor\n", keyEditMs,
                keyEditMs <= 5 ? "met" : "MISSED", keyEditMs / floorMs);
    std::printf("  all sizes after a rule edit              %7.2f ms (aim <= 5 ms: %s); %5.2f x the floor\n",
                ruleEditMs, ruleEditMs <= 5 ? "met" : "MISSED", ruleEditMs / floorMs);
    std::printf("  all sizes, nothing changed               %7.2f ms\n", median(unchanged));
    std::printf("  a key edit asked before it is made       %7.2f ms (super node 6: %d bytes)\n", median(superEdit),
                one.size);
    std::printf("  a set edit asked before it is made       %7.2f ms (set 1 on %d super nodes)\n", median(setEdit),
                setUsers);
    halvex::store::releaseAllStores();
    halvex::store::setDataDirectoryForTesting(QString());
    return sizes.supers.size() == 27 && sizes.rules.rules > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return benchMain(app.arguments().contains(QStringLiteral("--quick")));
}
