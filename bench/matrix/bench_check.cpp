// bench_check [--quick]
//
// The matrix page's two-second check on the large-site sample project
// (tools/largesite), with every registered matrix online, inside the event
// loop as the page's timer runs it:
//   - unchanged: nothing touched the project since the last check;
//   - changed: one write to the project before every check, so each one reads
//     the whole project again;
// against the floor: the same rows read with SQLite's own C API on one
// connection to the same file on disk, in one transaction, statements kept
// prepared, each set expanded once. Prints each median with its baseline and
// the ratios. --quick is a short smoke run on a smaller project.

#include "largesite.h"

#include "halvex.h"
#include "halvex_platform.h"
#include "qmtxmanagerdlg.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Takes the samples by value, so sorting leaves the caller's order alone. For the odd run counts
// used here the middle is exact: 21 samples give index 10. An even count would give the upper of
// the two middle samples, and no samples give 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The rows the check reads, with SQLite's C API.
class RawReader
{
public:
    explicit RawReader(const std::string &file) { sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr); }
    ~RawReader()
    {
        // Statements must be finalized before the connection closes: sqlite3_close refuses with
        // SQLITE_BUSY while prepared statements remain.
        for (auto &statement : m_statements)
            sqlite3_finalize(statement.second);
        sqlite3_close(m_db);
    }

    // One pass; returns a checksum so that nothing is optimised away.
    unsigned long pass()
    {
        unsigned long sum = 0;
        // Lives for one pass only, so each pass reads the sets afresh, while a set named by
        // several keys within a pass is read once.
        std::map<unsigned int, std::vector<unsigned int>> expanded;
        // One transaction gives the selects a single snapshot and spares SQLite taking and
        // releasing its read lock for each of them.
        run("BEGIN", [](sqlite3_stmt *) {});
        std::vector<unsigned int> rules;
        run("select id from static_rule_list", [&](sqlite3_stmt *s) { rules.push_back(column(s, 0)); });
        for (unsigned int rule : rules) {
            for (const char *side : {"src", "dst"})
                run("select id from static_rule_" + std::to_string(rule) + "_" + side,
                    [&](sqlite3_stmt *s) { sum += column(s, 0); });
        }
        std::vector<unsigned int> supers;
        run("select id from super_device_list", [&](sqlite3_stmt *s) { supers.push_back(column(s, 0)); });
        for (unsigned int super : supers) {
            std::vector<unsigned int> keys;
            run("select id from super_dev_" + std::to_string(super) + "_key",
                [&](sqlite3_stmt *s) { keys.push_back(column(s, 0)); });
            for (unsigned int key : keys) {
                run("select id, type from super_dev_" + std::to_string(super) + "_key_" + std::to_string(key),
                    [&](sqlite3_stmt *s) {
                        // Type 3 marks a member that is itself a set: a row with id 5 and type 3
                        // adds the nodes of set_5, while other types add the id itself.
                        if (column(s, 1) == 3) {
                            for (unsigned int node : expand(column(s, 0), expanded))
                                sum += node;
                        } else {
                            sum += column(s, 0);
                        }
                    });
            }
        }
        run("select serial, ip from matrix_list", [&](sqlite3_stmt *s) { sum += column(s, 1); });
        run("COMMIT", [](sqlite3_stmt *) {});
        return sum;
    }

private:
    // Reading 64 bits and cutting to 32 keeps ids above 2147483647 intact, such as 4294967041.
    // NULL reads as 0.
    static unsigned int column(sqlite3_stmt *s, int i) { return unsigned(sqlite3_column_int64(s, i)); }

    // Flattens a set depth first and remembers the result in done. Duplicates stay: if set 1 holds
    // node 10 and set 2, and set 2 holds nodes 10 and 11, the result for set 1 is 10, 10, 11.
    const std::vector<unsigned int> &expand(unsigned int set, std::map<unsigned int, std::vector<unsigned int>> &done)
    {
        auto found = done.find(set);
        if (found != done.end())
            return found->second;
        // The entry exists before the recursion starts, so a set that contains itself, directly or
        // through others, finds it and the recursion ends. The reference stays valid while nested
        // calls add entries, because std::map does not move its elements.
        std::vector<unsigned int> &nodes = done[set];
        std::vector<unsigned int> inner;
        run("select type, id from set_" + std::to_string(set), [&](sqlite3_stmt *s) {
            if (column(s, 0) == 3)
                inner.push_back(column(s, 1));
            else
                nodes.push_back(column(s, 1));
        });
        for (unsigned int member : inner) {
            // This must be a copy: in a loop of sets the returned vector can be nodes itself, and
            // inserting a vector's own range into it is undefined.
            const std::vector<unsigned int> more = expand(member, done);
            nodes.insert(nodes.end(), more.begin(), more.end());
        }
        return done[set];
    }

    void run(const std::string &sql, const std::function<void(sqlite3_stmt *)> &row)
    {
        // The SQL text is the key and a new entry starts as null, so the prepare below writes its
        // handle straight into the cache. Nested calls from a row callback work because different
        // texts have separate statements.
        sqlite3_stmt *&statement = m_statements[sql];
        if (!statement)
            sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
        // A statement that cannot be prepared, for instance because its table does not exist,
        // counts as having no rows and is tried again on the next call.
        if (!statement)
            return;
        while (sqlite3_step(statement) == SQLITE_ROW)
            row(statement);
        // Rewinds the statement so that the next pass can step it from the first row without
        // preparing it again.
        sqlite3_reset(statement);
    }

    sqlite3 *m_db = nullptr;
    std::map<std::string, sqlite3_stmt *> m_statements;
};

// Medians in milliseconds; they stay 0 if the project could not be written.
struct Figures {
    double unchanged = 0;
    double changed = 0;
    double raw = 0;
};

Figures measure(const largesite::Shape &shape, int runs)
{
    Figures figures;
    // Created under the current directory, since the system's temporary directory may be held in
    // memory and the baseline is meant to read a file on disk.
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_check.XXXXXX")));
    QString error;
    if (!dir.isValid() || !largesite::writeSite(dir.path(), QStringLiteral("site"), shape, &error)) {
        std::fprintf(stderr, "cannot write the project: %s\n", qPrintable(error));
        return figures;
    }
    halvex::store::setDataDirectoryForTesting(dir.path());
    MatrixDbInitial();
    MatrixDbReload(1);
    MatrixManagerclearMatrix();
    for (unsigned int id = 1; id <= shape.matrices; ++id) {
        const QString serial = largesite::matrixSerial(id);
        MatrixManageraddMatrix(serial);
        MATRIX_BASE_CFG cfg = {};
        // The address is stored in network byte order, hence the conversion from the host order of
        // matrixAddress.
        cfg.ipAddress = htonl(largesite::matrixAddress(id));
        MatrixManagerReportBaseCfg(serial, &cfg);
        MatrixManagersetBaseInfoGetFlag(serial);
    }
    {
        // The inner scope destroys the page and closes the raw connection before the matrices are
        // cleared and the stores released.
        QMtxManagerDlg page;
        // Otherwise the page's own timer could run extra checks inside processEvents, between the
        // timed ones.
        page.findChild<QTimer *>()->stop();
        const auto timed = [&page] {
            QElapsedTimer timer;
            timer.start();
            page.runCheck();
            // Read before the events are processed, so their cost stays out of the figure.
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            // The page's timer returns to the event loop after each check,
            // which ends the store's read transaction.
            QCoreApplication::processEvents();
            return ms;
        };
        std::vector<double> unchanged, changed, raw;
        // The first check's time is dropped, as it has no earlier check to be unchanged against.
        timed();
        for (int run = 0; run < runs; ++run)
            unchanged.push_back(timed());
        for (int run = 0; run < runs; ++run) {
            // The name differs in each run (zone 0, zone 1), so no write repeats the one before.
            // Pending events are then handled before the timing starts.
            MatrixDbProxyChangeName(1, QStringLiteral("zone %1").arg(run));
            QCoreApplication::processEvents();
            changed.push_back(timed());
        }
        RawReader reader(halvex::store::projectFilePath(1).toStdString());
        // This untimed pass prepares the statements, so the timed ones measure only the reads.
        unsigned long sum = reader.pass();
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            sum += reader.pass();
            raw.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (sum == 0)
            std::fprintf(stderr, "the raw reads found nothing\n");
        figures.unchanged = median(unchanged);
        figures.changed = median(changed);
        figures.raw = median(raw);
    }
    MatrixManagerclearMatrix();
    halvex::store::releaseAllStores();
    return figures;
}

int benchMain(bool quick)
{
    bool missed = false;
    largesite::Shape shape;
    if (quick) {
        shape.zones = 10;
        shape.sets = 30;
        shape.rules = 100;
        shape.keysPerSuperNode = 8;
    }
    const int runs = quick ? 3 : 21;
    std::printf("the 2 s check, every matrix online, median of %d runs; baseline: raw sqlite3 reads of the same "
                "rows from the same file on disk\n",
                runs);
    for (unsigned int matrices : {100u, 999u}) {
        if (quick && matrices > 100)
            break;
        shape.matrices = matrices;
        const Figures f = measure(shape, runs);
        const double aim = matrices > 100 ? 100 : 20;
        std::printf("  %3u matrices: unchanged %7.2f ms, changed %7.2f ms; raw read %7.2f ms; ratios %5.2f, %5.2f "
                    "(aim <= %.0f ms%s)\n",
                    matrices, f.unchanged, f.changed, f.raw, f.unchanged / f.raw, f.changed / f.raw, aim,
                    matrices > 100 ? "" : ", <= 2x raw");
        // One miss on either size is kept. The comparison with the raw read applies only up to 100
        // matrices: with a raw read of 3 ms, an unchanged check of 6.5 ms misses.
        missed = missed || f.changed > aim || (matrices <= 100 && f.unchanged > 2 * f.raw);
    }
    // A quick run returns 0 whatever the timings were.
    return quick ? 0 : (missed ? 1 : 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    MatrixManagerInitial();
    int result = 0;
    // Queued so that the benchmark starts inside the running event loop, where quit can end exec;
    // a quit before exec would have no effect.
    QTimer::singleShot(0, [&] {
        result = benchMain(quick);
        QCoreApplication::quit();
    });
    app.exec();
    return result;
}
