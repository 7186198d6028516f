// The reads the matrix page makes every two seconds, through the exported
// store functions, against the same reads made with SQLite's own C API on one
// connection with statements kept prepared.
//
//   bench_store [--quick]
//
// Project: 100 static rules of 10 sources and 10 destinations; 27 super nodes
// of 32 keys with 10 members each. Each side is measured twice: the store
// outside an event loop (every read its own autocommit statement) against raw
// autocommit reads, and the store inside the running event loop (where it
// groups reads into one transaction, ended after each pass as the loop would)
// against raw reads between one BEGIN and COMMIT per pass. Prints the time
// per pass of each and the ratios store / raw.

#include "store/datadir.h"
#include "store/storeconnection.h"
#include "store/stores.h"

#include "halvex_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The project comes to 1,093 tables: 2 lists, 200 rule sides, 27 key lists and 864 member lists. A
// list therefore costs a statement of its own, and changing a constant here changes the number of
// statements in a pass as well as the number of rows.
const unsigned int ruleCount = 100;
const unsigned int membersPerList = 10;
const unsigned int superCount = 27;
// Ids run from 0xFFFFFE06 to 0xFFFFFE20 for 27 nodes. They do not fit a signed 32-bit int, so they
// stay unsigned here, in the table names (super_dev_4294966790_key) and in the %u formats and
// casts of Raw.
const unsigned int firstSuper = 0xFFFFFE06u;
const unsigned int keysPerSuper = 32;

// Runs every statement in sql in turn and stops at the first that fails. The message is allocated
// by SQLite, so it goes back through sqlite3_free.
bool exec(sqlite3 *db, const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), error ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Builds the project in one transaction; the store is not what is measured
// while writing.
bool buildProject(const QString &directory)
{
    // Two files are written: the list of projects, then project 1 itself. The row with id 1, the 1
    // in the second file's name and the argument of MatrixDbReload in main belong together.
    sqlite3 *db = nullptr;
    const std::string list = (directory + QStringLiteral("/MatrixMs.db")).toStdString();
    if (sqlite3_open(list.c_str(), &db) != SQLITE_OK)
        return false;
    bool ok = exec(db, "CREATE TABLE matrix_system_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);"
                       "insert into matrix_system_list values (1, 'bench')");
    // Closed before ok is tested, so a failed statement does not leave the connection open.
    sqlite3_close(db);
    const std::string project = (directory + QStringLiteral("/matrix_system_1.db")).toStdString();
    if (!ok || sqlite3_open(project.c_str(), &db) != SQLITE_OK)
        return false;
    // One transaction around some 12,700 statements costs a single commit; in autocommit mode each
    // statement would be committed to disk separately.
    std::string sql = "BEGIN;"
                      "CREATE TABLE static_rule_list (id INTEGER PRIMARY KEY AUTOINCREMENT);"
                      "CREATE TABLE super_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,type TEXT);";
    for (unsigned int rule = 1; rule <= ruleCount; ++rule) {
        const std::string r = std::to_string(rule);
        sql += "insert into static_rule_list values (" + r + ");";
        sql += "CREATE TABLE static_rule_" + r + "_src (id INTEGER PRIMARY KEY AUTOINCREMENT);";
        sql += "CREATE TABLE static_rule_" + r + "_dst (id INTEGER PRIMARY KEY AUTOINCREMENT);";
        for (unsigned int m = 0; m < membersPerList; ++m) {
            // The two sides of a rule get separate id ranges, 128 apart: rule 1 has sources 256 to
            // 265 and destinations 384 to 393, and rule 2 starts at 512. Up to 128 members fit
            // before the ranges meet.
            sql += "insert into static_rule_" + r + "_src values (" + std::to_string(rule * 256 + m) + ");";
            sql += "insert into static_rule_" + r + "_dst values (" + std::to_string(rule * 256 + 128 + m) + ");";
        }
    }
    for (unsigned int s = 0; s < superCount; ++s) {
        const std::string id = std::to_string(firstSuper + s);
        // The type column is declared TEXT, so SQLite stores this 2 as the text '2';
        // sqlite3_column_int64 turns it back into a number when Raw reads it.
        sql += "insert into super_device_list values (" + id + ", 'station " + std::to_string(s) + "', 2);";
        sql += "CREATE TABLE super_dev_" + id + "_key (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);";
        for (unsigned int k = 0; k < keysPerSuper; ++k) {
            const std::string key = std::to_string(k);
            sql += "insert into super_dev_" + id + "_key values (" + key + ", 'key " + key + "');";
            sql += "CREATE TABLE super_dev_" + id + "_key_" + key +
                   " (id INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER);";
            // Every key gets the same ten members: ids 256, 263 and so on up to 319, with types
            // cycling 1, 2, 3. One key's members thus add 2875 + 19 = 2894 to the checksum.
            for (unsigned int m = 0; m < membersPerList; ++m)
                sql += "insert into super_dev_" + id + "_key_" + key + " values (" + std::to_string(0x100 + m * 7) +
                       ", " + std::to_string(m % 3 + 1) + ");";
        }
    }
    sql += "COMMIT;";
    // If a statement fails, COMMIT is not reached and closing the connection rolls the whole
    // project back.
    ok = exec(db, sql);
    sqlite3_close(db);
    return ok;
}

// ---- Through the store ------------------------------------------------------------

std::uint64_t storeRules()
{
    // The sum keeps the reads from being wasted work and is compared with the sum of Raw::rules(),
    // so both must add the same values with the same weights.
    std::uint64_t sum = 0;
    const int n = MatrixDbStaticRuleListGetNum();
    if (n <= 0)
        return 0;
    unsigned int *rules = MatrixDbStaticRuleListMalloc(n);
    // The loop below runs to the number of rows filled, not to the count asked for, so entries
    // that were not written are not read.
    const int filled = MatrixDbStaticRuleListGetInfo(rules, n);
    for (int i = 0; i < filled; ++i) {
        const int sources = MatrixDbStaticRuleGetSrcNum(rules[i]);
        if (sources > 0) {
            unsigned int *ids = MatrixDbStaticRuleMalloc(sources);
            const int got = MatrixDbStaticRuleGetSrcInfo(rules[i], ids, sources);
            for (int j = 0; j < got; ++j)
                sum += ids[j];
            MatrixDbStaticRuleFree(ids);
        }
        const int destinations = MatrixDbStaticRuleGetDstNum(rules[i]);
        if (destinations > 0) {
            unsigned int *ids = MatrixDbStaticRuleMalloc(destinations);
            const int got = MatrixDbStaticRuleGetDstInfo(rules[i], ids, destinations);
            // Destinations weigh three times as much as sources, so swapping the two sides changes
            // the sum: rule 1 gives 2605 + 3 * 3885 = 14260, but 11700 when swapped.
            for (int j = 0; j < got; ++j)
                sum += ids[j] * 3;
            MatrixDbStaticRuleFree(ids);
        }
    }
    MatrixDbStaticRuleListFree(rules);
    return sum;
}

// Walks nodes, keys and members, with a count and a fill at each level. Types, name lengths and
// members go into the sum, which must match that of Raw::superNodes().
std::uint64_t storeSuperNodes()
{
    std::uint64_t sum = 0;
    const int n = MatrixDbSuperDevGetDeviceNum();
    if (n <= 0)
        return 0;
    SUPER_DEVICE_DB_INFO *supers = MatrixDbSuperDevGetDeviceInfoMalloc(n);
    const int filled = MatrixDbSuperDevGetDeviceInfo(supers, n);
    for (int i = 0; i < filled; ++i) {
        sum += supers[i].type + std::uint64_t(supers[i].name->size());
        const int keyCount = MatrixDbSuperDevKeyGetKeyNum(supers[i].id);
        // Nothing has been allocated for this node's keys yet, so skipping a node without keys
        // leaves nothing to free. The same holds for a key without members below.
        if (keyCount <= 0)
            continue;
        SUPER_DEVICE_KEY_INFO *keys = MatrixDbSuperDevKeyGetKeyInfoMalloc(keyCount);
        const int keysFilled = MatrixDbSuperDevKeyGetKeyInfo(supers[i].id, keys, keyCount);
        for (int k = 0; k < keysFilled; ++k) {
            sum += std::uint64_t(keys[k].name->size());
            const int m = MatrixDbSuperDevKeyContentGetNum(supers[i].id, keys[k].id);
            if (m <= 0)
                continue;
            SUPER_DEVICE_KEY_CONTENT_INFO *members = MatrixDbSuperDevKeyContentGetInfoMalloc(m);
            const int got = MatrixDbSuperDevKeyContentGetInfo(supers[i].id, keys[k].id, members, m);
            for (int j = 0; j < got; ++j)
                sum += members[j].id + members[j].type;
            MatrixDbSuperDevKeyContentGetInfoFree(members, m);
        }
        MatrixDbSuperDevKeyGetKeyInfoFree(keys, keyCount);
    }
    // The free functions are given the count the array was allocated with, not the count filled.
    MatrixDbSuperDevGetDeviceInfoFree(supers, n);
    return sum;
}

// ---- Raw C API ------------------------------------------------------------------------

class Raw
{
public:
    // Opens a connection of its own on the project file, separate from the store's. The negative
    // cache size below is in KiB, so it allows 16 MiB of pages.
    explicit Raw(const QString &file)
    {
        sqlite3_open(file.toStdString().c_str(), &m_db);
        // The page cache the store's connections get, so that neither side
        // reads pages from the file again that the other keeps.
        sqlite3_exec(m_db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    }
    ~Raw()
    {
        // Statements go first: sqlite3_close refuses with SQLITE_BUSY while a prepared statement
        // is still open, and the connection would stay behind.
        for (auto &entry : m_statements)
            sqlite3_finalize(entry.second);
        sqlite3_close(m_db);
    }

    // The statement for sql, prepared on first use; reset after each use.
    sqlite3_stmt *statement(const char *sql)
    {
        auto it = m_statements.find(sql);
        if (it != m_statements.end())
            return it->second;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        // The map keeps its own copy of the text. Callers format one query after another into the
        // same buffer, so a key that only pointed at it would change under the map.
        m_statements.emplace(sql, stmt);
        return stmt;
    }

    // Gives -2 when no row comes back; callers treat that like an empty table, since they test for
    // <= 0.
    int count(const char *sql)
    {
        sqlite3_stmt *stmt = statement(sql);
        int n = -2;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int(stmt, 0);
        // The step stopped on a row, which leaves the statement active. The reset ends its read,
        // so in autocommit mode the file lock is released, and the next use starts from the
        // beginning.
        sqlite3_reset(stmt);
        return n;
    }

    std::uint64_t rules();
    std::uint64_t superNodes();

    // A pass between one BEGIN and its COMMIT.
    template <typename Pass>
    std::uint64_t inTransaction(Pass pass)
    {
        // A plain BEGIN is deferred: the first read in the pass takes the shared lock, and COMMIT
        // releases it. The reads between them share that lock instead of each taking and dropping
        // one.
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        const std::uint64_t sum = pass();
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return sum;
    }

private:
    sqlite3 *m_db = nullptr;
    // After one pass of each workload this holds 2,186 statements: 402 for the rules and 1,784 for
    // the super nodes.
    std::unordered_map<std::string, sqlite3_stmt *> m_statements;
};

// Mirrors storeRules() step by step, with the same count, allocation, fill and weights, so that
// the difference in time comes from the store's layer and not from a different set of queries.
std::uint64_t Raw::rules()
{
    std::uint64_t sum = 0;
    char sql[128];
    const int n = count("select count(*) from static_rule_list");
    if (n <= 0)
        return 0;
    auto *rules = static_cast<unsigned int *>(std::malloc(sizeof(unsigned int) * std::size_t(n)));
    int filled = 0;
    sqlite3_stmt *all = statement("select * from static_rule_list");
    while (filled < n && sqlite3_step(all) == SQLITE_ROW)
        rules[filled++] = static_cast<unsigned int>(sqlite3_column_int64(all, 0));
    // The loop ends on filled == n, before SQLite has reported the end of the rows, so the
    // statement is still active here and needs the reset.
    sqlite3_reset(all);
    for (int i = 0; i < filled; ++i) {
        for (int side = 0; side < 2; ++side) {
            const char *suffix = side == 0 ? "src" : "dst";
            std::snprintf(sql, sizeof sql, "select count(*) from static_rule_%u_%s", rules[i], suffix);
            const int m = count(sql);
            if (m <= 0)
                continue;
            auto *ids = static_cast<unsigned int *>(std::malloc(sizeof(unsigned int) * std::size_t(m)));
            // The count query is finished with by now, so its buffer can be used again for the
            // fill.
            std::snprintf(sql, sizeof sql, "select * from static_rule_%u_%s", rules[i], suffix);
            sqlite3_stmt *stmt = statement(sql);
            int got = 0;
            while (got < m && sqlite3_step(stmt) == SQLITE_ROW)
                ids[got++] = static_cast<unsigned int>(sqlite3_column_int64(stmt, 0));
            sqlite3_reset(stmt);
            for (int j = 0; j < got; ++j)
                sum += side == 0 ? ids[j] : ids[j] * 3;
            std::free(ids);
        }
    }
    std::free(rules);
    return sum;
}

std::uint64_t Raw::superNodes()
{
    // Names are copied into strings because the pointer from sqlite3_column_text is valid only
    // until the statement is stepped or reset, while the rows are used after both.
    struct Super {
        unsigned int id;
        std::string name;
        unsigned int type;
    };
    struct Key {
        unsigned int id;
        std::string name;
    };
    std::uint64_t sum = 0;
    // The longest query, a count on a member table, takes 48 characters with these ids and at most
    // 56 with two ten-digit numbers.
    char sql[128];
    const int n = count("select count(*) from super_device_list");
    if (n <= 0)
        return 0;
    std::vector<Super> supers;
    sqlite3_stmt *all = statement("select * from super_device_list");
    while (int(supers.size()) < n && sqlite3_step(all) == SQLITE_ROW)
        supers.push_back({static_cast<unsigned int>(sqlite3_column_int64(all, 0)),
                          reinterpret_cast<const char *>(sqlite3_column_text(all, 1)),
                          static_cast<unsigned int>(sqlite3_column_int64(all, 2))});
    sqlite3_reset(all);
    for (const Super &s : supers) {
        // Converting to QString counts UTF-16 units rather than bytes and gives the raw side the
        // cost of building the string. For a plain name such as "station 12" the length is 10
        // either way.
        sum += s.type + QString::fromUtf8(s.name.c_str()).size();
        std::snprintf(sql, sizeof sql, "select count(*) from super_dev_%u_key", s.id);
        const int keyCount = count(sql);
        if (keyCount <= 0)
            continue;
        std::vector<Key> keys;
        std::snprintf(sql, sizeof sql, "select * from super_dev_%u_key", s.id);
        sqlite3_stmt *keyRows = statement(sql);
        while (int(keys.size()) < keyCount && sqlite3_step(keyRows) == SQLITE_ROW)
            keys.push_back({static_cast<unsigned int>(sqlite3_column_int64(keyRows, 0)),
                            reinterpret_cast<const char *>(sqlite3_column_text(keyRows, 1))});
        sqlite3_reset(keyRows);
        for (const Key &k : keys) {
            sum += QString::fromUtf8(k.name.c_str()).size();
            std::snprintf(sql, sizeof sql, "select count(*) from super_dev_%u_key_%u", s.id, k.id);
            const int m = count(sql);
            if (m <= 0)
                continue;
            std::snprintf(sql, sizeof sql, "select * from super_dev_%u_key_%u", s.id, k.id);
            sqlite3_stmt *stmt = statement(sql);
            // Members are added up as they are stepped, without an array in between; the count
            // still limits the loop as in the other fills.
            int got = 0;
            while (got < m && sqlite3_step(stmt) == SQLITE_ROW) {
                sum += static_cast<unsigned int>(sqlite3_column_int64(stmt, 0)) +
                       static_cast<unsigned int>(sqlite3_column_int64(stmt, 1));
                ++got;
            }
            sqlite3_reset(stmt);
        }
    }
    return sum;
}

// ---- Measuring ----------------------------------------------------------------------

// The best of rounds of passes, in microseconds per pass: the least disturbed
// figure of each side, measured in alternation so that both see the same machine.
template <typename Pass>
double microsecondsPerPass(Pass pass, int passes, std::uint64_t *checksum)
{
    // Averages over the passes of one round; measure() keeps the smallest average over the rounds.
    // The checksum left behind is that of the last pass.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < passes; ++i)
        *checksum = pass();
    // Nanoseconds to microseconds, then per pass: 20 passes in 50,000,000 ns give 2,500 us.
    return double(timer.nsecsElapsed()) / 1000.0 / passes;
}

// One workload measured four ways; the best of every round kept.
struct Result {
    // The huge start values lose to the first real measurement in std::min, so no first-round case
    // is needed.
    double store = 1e300;
    double raw = 1e300;
    double grouped = 1e300;
    double rawTransaction = 1e300;
};

using Pass = std::uint64_t (*)();

// Store and raw in alternation; false when their sums disagree.
template <typename RawPass>
bool measure(Pass store, RawPass raw, int passes, double *storeUs, double *rawUs)
{
    std::uint64_t storeSum = 0;
    std::uint64_t rawSum = 0;
    *storeUs = std::min(*storeUs, microsecondsPerPass(store, passes, &storeSum));
    *rawUs = std::min(*rawUs, microsecondsPerPass(raw, passes, &rawSum));
    // A mismatch means that the two sides did not read the same content, which would make their
    // times incomparable.
    return storeSum == rawSum;
}

// A store pass as the event loop sees it: its reads, then the end of the
// transaction they were grouped into.
template <Pass pass>
std::uint64_t groupedPass()
{
    // The pass is a template argument, so groupedPass<storeRules> is an ordinary function that
    // fits the Pass pointer measure() takes.
    const std::uint64_t sum = pass();
    // All grouped passes run inside one timer callback, so control does not return to the event
    // loop between them and the transaction has to be ended by hand. It falls within the timed
    // part, as COMMIT does in inTransaction().
    halvex::store::endReadTransactions();
    return sum;
}

bool measureAutocommit(Raw &raw, int rounds, int passes, Result *rules, Result *supers)
{
    for (int round = 0; round < rounds; ++round) {
        if (!measure(storeRules, [&raw] { return raw.rules(); }, passes, &rules->store, &rules->raw)
            || !measure(storeSuperNodes, [&raw] { return raw.superNodes(); }, passes, &supers->store, &supers->raw))
            return false;
    }
    return true;
}

bool measureGrouped(Raw &raw, int rounds, int passes, Result *rules, Result *supers)
{
    // The outer lambda is the timed pass, so BEGIN and COMMIT count towards the raw figure.
    auto rawRules = [&raw] { return raw.inTransaction([&raw] { return raw.rules(); }); };
    auto rawSupers = [&raw] { return raw.inTransaction([&raw] { return raw.superNodes(); }); };
    for (int round = 0; round < rounds; ++round) {
        if (!measure(groupedPass<storeRules>, rawRules, passes, &rules->grouped, &rules->rawTransaction)
            || !measure(groupedPass<storeSuperNodes>, rawSupers, passes, &supers->grouped,
                        &supers->rawTransaction))
            return false;
    }
    return true;
}

// A ratio above 1 means the store is slower than raw reads; a last line below 1 means that
// grouping the reads made the store faster.
void print(QTextStream &out, const char *what, const Result &r)
{
    out << what << ":\n"
        << "  autocommit: store " << r.store << " us/pass, raw " << r.raw << " us/pass, ratio " << r.store / r.raw
        << '\n'
        << "  in the event loop: store " << r.grouped << " us/pass, raw in one transaction " << r.rawTransaction
        << " us/pass, ratio " << r.grouped / r.rawTransaction << '\n'
        << "  store in the event loop / store autocommit: " << r.grouped / r.store << '\n';
}

int run(QCoreApplication &app, Raw &raw, int rounds, int passes, Result *rules, Result *supers)
{
    // Outside the event loop first: every read is its own statement.
    if (!measureAutocommit(raw, rounds, passes, rules, supers)) {
        std::fprintf(stderr, "store and raw reads disagree\n");
        return 1;
    }
    // Stays 1 unless the grouped measurement finishes with matching sums.
    int result = 1;
    // Fires once exec() below is running. Capturing locals by reference works because exec() does
    // not return before this callback has called exit().
    QTimer::singleShot(0, &app, [&] {
        // A read has to come first, as the check below looks for the transaction it opened. That
        // transaction is still open when the first grouped pass starts, and the end of that pass
        // closes it.
        storeRules();
        if (halvex::store::openReadTransactions() == 0) {
            std::fprintf(stderr, "the store did not group its reads inside the event loop\n");
        } else if (!measureGrouped(raw, rounds, passes, rules, supers)) {
            std::fprintf(stderr, "store and raw reads disagree\n");
        } else {
            result = 0;
        }
        // Called on the failure paths too; without it exec() would keep waiting.
        app.exit(result);
    });
    app.exec();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    // A full run takes the best of 15 rounds of 20 passes for each figure, the quick run the best
    // of 3 rounds of 3.
    const int rounds = quick ? 3 : 15;
    const int passes = quick ? 3 : 20;

    // Declared before raw, so it is destroyed after it: the raw connection is closed before the
    // directory is deleted.
    QTemporaryDir dir;
    if (!dir.isValid() || !buildProject(dir.path())) {
        std::fprintf(stderr, "cannot build the project\n");
        return 1;
    }
    halvex::store::setDataDirectoryForTesting(dir.path());
    MatrixDbInitial();
    MatrixDbReload(1);
    Raw raw(dir.path() + QStringLiteral("/matrix_system_1.db"));

    // Warm both caches of prepared statements.
    storeRules();
    storeSuperNodes();
    // Without these two calls the first timed raw round would also pay for preparing the
    // statements.
    raw.rules();
    raw.superNodes();

    Result rules;
    Result supers;
    if (run(app, raw, rounds, passes, &rules, &supers) != 0)
        return 1;

    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(2);
    // The counts in these titles are typed in by hand and must be changed together with the
    // constants at the top.
    print(out, "static rules (100 rules, 10 sources and destinations each)", rules);
    print(out, "super nodes (27 nodes, 32 keys, 10 members each)", supers);
    // Adding the times first weighs each workload by its length. With 1000 against 500 us and 6000
    // against 5000 us the combined ratio is 7000 / 5500 = 1.27, not the mean of 2 and 1.2.
    Result both;
    both.store = rules.store + supers.store;
    both.raw = rules.raw + supers.raw;
    both.grouped = rules.grouped + supers.grouped;
    both.rawTransaction = rules.rawTransaction + supers.rawTransaction;
    print(out, "both", both);
    // Done while the temporary directory still exists, before its destructor removes the files.
    halvex::store::releaseAllStores();
    return 0;
}
