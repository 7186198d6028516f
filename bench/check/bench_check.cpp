// bench_check [--quick]
//
// The matrix page's two-second check on the large-site sample project
// (tools/largesite), with every registered matrix online and agreeing with
// the project, run inside the event loop as the page's timer runs it:
//   - unchanged: nothing touched the project since the last check;
//   - changed here: one write through the library before every check, once
//     to a table the check does not read (a zone's name) and once to one it
//     reads (a rule's source taken out and put back: same project, new read);
//   - changed elsewhere: one commit through another connection to the file
//     before every check, as another program would make it;
// against the floor: the same rows read with SQLite's own C API on one
// connection to the same file on disk, in one transaction, statements kept
// prepared, each set expanded once; and the same floor after a commit through
// another connection, which makes SQLite drop every connection's page cache
// (the fair floor for "changed elsewhere"). The matrices are made online through the
// registry's intake (what each reported: its base settings, its channel list
// and one record per super node), holding exactly what the project says.
// Prints each median with its baseline and the ratios against the aims.
// --quick is a short smoke run on a smaller project; --matrices N measures the
// full project with N matrices only and --runs N sets the number of runs (for
// profiling one case).

#include "benchsupport.h"
#include "largesite.h"
#include "rawproject.h"

#include "halvex.h"
#include "halvex_platform.h"
#include "mtxlistmodel.h"
#include "qmtxmanagerdlg.h"
#include "store/datadir.h"
#include "store/storeconnection.h"
#include "store/stores.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Nodes = std::vector<unsigned int>;

using benchsupport::median;
using benchsupport::timedMs;

// What one read of the project gives: the rules' members and every key's
// members with sets expanded.
struct RawPicture {
    struct Rule {
        Nodes src, dst;
    };
    struct Key {
        unsigned int key;
        Nodes nodes;
    };
    std::vector<Rule> rules;
    std::map<unsigned int, std::vector<Key>> supers;
    std::vector<std::pair<std::string, unsigned int>> matrices; // serial, address
    size_t rows = 0;
};

// The rows the check reads, with SQLite's C API.
class RawReader : private benchsupport::RawProject
{
public:
    explicit RawReader(const std::string &file)
        : RawProject(file, "bench_check")
    {
    }

    RawPicture pass()
    {
        RawPicture picture;
        startPass();
        run("BEGIN", [](sqlite3_stmt *) {});
        readRules(picture);
        readSupers(picture);
        run("select serial, ip from matrix_list", [&picture](sqlite3_stmt *s) {
            picture.matrices.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), column(s, 1));
        });
        run("COMMIT", [](sqlite3_stmt *) {});
        picture.rows = rows();
        return picture;
    }

private:
    void readRules(RawPicture &picture)
    {
        Nodes ids;
        run("select id from static_rule_list", [&ids](sqlite3_stmt *s) { ids.push_back(column(s, 0)); });
        for (unsigned int rule : ids) {
            RawPicture::Rule members;
            const std::string table = "select id from static_rule_" + std::to_string(rule);
            run(table + "_src", [&members](sqlite3_stmt *s) { members.src.push_back(column(s, 0)); });
            run(table + "_dst", [&members](sqlite3_stmt *s) { members.dst.push_back(column(s, 0)); });
            picture.rules.push_back(std::move(members));
        }
    }

    void readSupers(RawPicture &picture)
    {
        Nodes supers;
        run("select id from super_device_list", [&supers](sqlite3_stmt *s) { supers.push_back(column(s, 0)); });
        for (unsigned int super : supers) {
            const std::string table = "super_dev_" + std::to_string(super) + "_key";
            Nodes keys;
            run("select id from " + table, [&keys](sqlite3_stmt *s) { keys.push_back(column(s, 0)); });
            std::vector<RawPicture::Key> &out = picture.supers[super];
            for (unsigned int key : keys) {
                RawPicture::Key entry { key, {} };
                run("select id, type from " + table + "_" + std::to_string(key), [&](sqlite3_stmt *s) {
                    const std::optional<MemberKind> kind = memberKindOf(column(s, 1));
                    if (kind == MemberKind::Set) {
                        for (unsigned int node : expand(column(s, 0)))
                            appendOnce(entry.nodes, node);
                    } else if (kind) {
                        appendOnce(entry.nodes, column(s, 0));
                    }
                });
                out.push_back(std::move(entry));
            }
        }
    }
};

// The channel list a matrix holding the project's rules reports.
QByteArray channelList(const RawPicture &picture)
{
    QByteArray text;
    const auto add
        = [&text](unsigned int node) { text += QByteArray::number(node, 16).toUpper().rightJustified(8, '0') + ','; };
    for (const RawPicture::Rule &rule : picture.rules) {
        for (unsigned int node : rule.src)
            add(node);
        text += "EEEEEEEE,";
        for (unsigned int node : rule.dst)
            add(node);
        text += "0,";
    }
    return text + "0,0,";
}

void putLe32(QByteArray &bytes, unsigned int value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((value >> shift) & 0xFF);
}

// The record a matrix answers a super node query with: tag 1, length 4, the
// identifier, then per key tag 2, length 1, the key, tag 3, 4 x count, the
// members. Not cut to one frame: the registry is given all of it.
QByteArray superRecord(unsigned int super, const std::vector<RawPicture::Key> &keys)
{
    QByteArray record("\x01\x04", 2);
    putLe32(record, super);
    for (const RawPicture::Key &key : keys) {
        if (key.nodes.empty())
            continue;
        record += char(2);
        record += char(1);
        record += char(key.key);
        record += char(3);
        record += char(4 * key.nodes.size());
        for (unsigned int node : key.nodes)
            putLe32(record, node);
    }
    return record;
}

void bringOnline(const RawPicture &picture)
{
    const QByteArray rules = channelList(picture);
    std::vector<QByteArray> records;
    for (const auto &super : picture.supers)
        records.push_back(superRecord(super.first, super.second));
    for (const auto &matrix : picture.matrices) {
        const QString serial = QString::fromStdString(matrix.first);
        MatrixManageraddMatrix(serial);
        MATRIX_BASE_CFG cfg = {};
        cfg.ipAddress = htonl(matrix.second);
        MatrixManagerReportBaseCfg(serial, &cfg);
        MatrixManagersetBaseInfoGetFlag(serial);
        // The intake cuts the text it reads into tokens in place.
        QByteArray text = rules;
        MatrixManagerReportRulesString(serial, text.data());
        MatrixManagersetRuleGetFlag(serial);
        for (QByteArray &record : records)
            MatrixManagerreportMatrixSuperNode(serial, record.data(), record.size());
        MatrixManagersetSuperGetFlag(serial);
    }
}

// Every row's address, online, rule and super node icons show agreement.
bool allAgree(QMtxManagerDlg &page, int matrices)
{
    const QAbstractItemModel *table = page.findChild<QTableView *>(QStringLiteral("m_tableMtxList"))->model();
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 2; column <= 5; ++column) {
            if (table->index(row, column).data(MtxListModel::StateRole).toInt() != 2)
                return false;
        }
    }
    return table->rowCount() == matrices;
}

// One commit to the project file through a connection of its own.
class OtherWriter
{
public:
    explicit OtherWriter(const std::string &file)
    {
        sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherWriter() { sqlite3_close(m_db); }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;
    bool renameZone(int run)
    {
        const std::string sql = "update proxy_list set name = 'zone " + std::to_string(run) + "' where id = 1";
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3 *m_db = nullptr;
};

struct Figures {
    double unchanged = 0;
    double changedHere = 0;
    double changedRules = 0; // this program wrote to a table the check reads
    double changedElsewhere = 0;
    double comparing = 0; // of a check: comparing every matrix with the held picture
    double raw = 0;
    double rawAfterCommit = 0; // the raw read after another connection's commit
    double longestGap = 0; // the event loop's longest gap during the checks
    size_t rows = 0;
    bool ok = false;
};

void measureChecks(QMtxManagerDlg &page, const std::string &file, int runs, Figures &figures)
{
    const auto check = [&page, &figures] { return benchsupport::checkInEventLoop(page, &figures.longestGap); };
    std::vector<double> unchanged, here, elsewhere;
    for (int run = 0; run < runs; ++run)
        unchanged.push_back(check());
    for (int run = 0; run < runs; ++run) {
        MatrixDbProxyChangeName(1, QStringLiteral("zone %1").arg(run));
        QCoreApplication::processEvents();
        here.push_back(check());
    }
    // A rule's first source out and back in: two writes to a table the check
    // reads, the project the same afterwards (every matrix still agrees).
    unsigned int rule = 0, source = 0;
    if (MatrixDbStaticRuleListGetNum() > 0 && MatrixDbStaticRuleListGetInfo(&rule, 1) > 0
        && MatrixDbStaticRuleGetSrcNum(rule) > 0)
        MatrixDbStaticRuleGetSrcInfo(rule, &source, 1);
    std::vector<double> rules;
    for (int run = 0; run < runs && source != 0; ++run) {
        MatrixDbStaticRuleDeleteSrc(rule, source);
        MatrixDbStaticRuleAddSrc(rule, source);
        QCoreApplication::processEvents();
        rules.push_back(check());
    }
    OtherWriter other(file);
    for (int run = 0; run < runs; ++run) {
        if (!other.renameZone(run))
            std::fprintf(stderr, "bench_check: the other connection's write failed\n");
        elsewhere.push_back(check());
    }
    figures.unchanged = median(unchanged);
    figures.changedHere = median(here);
    figures.changedRules = rules.empty() ? 0 : median(rules);
    figures.changedElsewhere = median(elsewhere);
    // The part of an unchanged check that grows with the matrices.
    const QStringList serials = MatrixManagergetMatrixs();
    std::vector<double> comparing;
    for (int run = 0; run < runs; ++run) {
        comparing.push_back(timedMs([&serials] {
            MATRIX_DIFF_SUMMARY summary;
            for (const QString &serial : serials)
                MatrixManagerDiffGetSummary(serial, &summary);
        }));
    }
    figures.comparing = median(comparing);
}

Figures measure(const largesite::Shape &shape, int runs)
{
    Figures figures;
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_check.XXXXXX")));
    QString error;
    if (!dir.isValid() || !largesite::writeSite(dir.path(), QStringLiteral("site"), shape, &error)) {
        std::fprintf(stderr, "bench_check: cannot write the project: %s\n", qPrintable(error));
        return figures;
    }
    halvex::store::setDataDirectoryForTesting(dir.path());
    MatrixDbInitial();
    MatrixDbReload(1);
    const std::string file = halvex::store::projectFilePath(1).toStdString();
    {
        RawReader reader(file);
        const RawPicture picture = reader.pass();
        figures.rows = picture.rows;
        MatrixManagerclearMatrix();
        bringOnline(picture);
        std::vector<double> raw;
        for (int run = 0; run < runs; ++run)
            raw.push_back(timedMs([&reader] { reader.pass(); }));
        figures.raw = median(raw);
        OtherWriter other(file);
        std::vector<double> afterCommit;
        for (int run = 0; run < runs; ++run) {
            other.renameZone(1000 + run);
            afterCommit.push_back(timedMs([&reader] { reader.pass(); }));
        }
        figures.rawAfterCommit = median(afterCommit);
    }
    {
        QMtxManagerDlg page;
        for (QTimer *timer : page.findChildren<QTimer *>())
            timer->stop();
        benchsupport::checkInEventLoop(page, nullptr);
        figures.ok = allAgree(page, int(shape.matrices));
        if (!figures.ok)
            std::fprintf(stderr, "bench_check: not every matrix agrees with the project\n");
        measureChecks(page, file, runs, figures);
    }
    MatrixManagerclearMatrix();
    halvex::store::releaseAllStores();
    halvex::store::setDataDirectoryForTesting(QString());
    return figures;
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

bool report(unsigned int matrices, const Figures &f)
{
    const double aim = matrices > 100 ? 100 : 20;
    std::printf("%u matrices (%zu rows read a pass; comparing them all with the held picture %.2f ms):\n", matrices,
                f.rows, f.comparing);
    std::printf("  raw sqlite3 read                   %8.2f ms (floor)\n", f.raw);
    std::printf("  raw, after a commit elsewhere      %8.2f ms (floor of \"changed elsewhere\")\n", f.rawAfterCommit);
    const struct {
        const char *what;
        double ms;
        double floor;
    } lines[] = { { "check, unchanged project         ", f.unchanged, f.raw },
                  { "check, changed here (zone name)  ", f.changedHere, f.raw },
                  { "check, changed here (rule)       ", f.changedRules, f.raw },
                  { "check, changed elsewhere         ", f.changedElsewhere, f.rawAfterCommit } };
    bool met = f.ok;
    const bool smooth = f.longestGap <= 16;
    std::printf("  longest event-loop gap during the checks %6.2f ms  (aim <= 16 ms: %s)\n", f.longestGap,
                verdict(smooth));
    for (const auto &line : lines) {
        const double ratio = line.ms / line.floor;
        const bool ok = line.ms <= aim && (matrices > 100 || ratio <= 2);
        met = met && ok;
        std::printf("  %s%8.2f ms  %5.2f x floor  (aim <= %.0f ms%s: %s)\n", line.what, line.ms, ratio, aim,
                    matrices > 100 ? "" : ", <= 2x raw", verdict(ok));
    }
    return met;
}

int benchMain(bool quick, unsigned int only, int runsWanted)
{
    largesite::Shape shape = largesite::overCapacity();
    if (quick) {
        shape.zones = 10;
        shape.sets = 30;
        shape.rules = 100;
        shape.keysPerSuperNode = 8;
    }
    const int runs = runsWanted > 0 ? runsWanted : quick ? 3 : 21;
    std::printf("the matrix page's check, every matrix online and agreeing, median of %d runs, from the start of "
                "a check until the page shows its outcome (read and compared on the library's check thread); "
                "baseline: raw sqlite3 reads of the same rows from the same file on disk in one transaction\n",
                runs);
    bool ok = true;
    std::vector<unsigned int> counts
        = quick ? std::vector<unsigned int> { 100 } : std::vector<unsigned int> { 100, 999 };
    if (only > 0)
        counts = { only };
    for (unsigned int matrices : counts) {
        shape.matrices = matrices;
        const Figures figures = measure(shape, runs);
        report(matrices, figures);
        ok = ok && figures.ok;
    }
    // A miss is for the note to explain; only a broken set-up fails the run.
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    const int at = args.indexOf(QStringLiteral("--matrices"));
    const unsigned int only = at > 0 && at + 1 < args.size() ? args.at(at + 1).toUInt() : 0;
    const int runsAt = args.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt > 0 && runsAt + 1 < args.size() ? args.at(runsAt + 1).toInt() : 0;
    MatrixManagerInitial();
    int result = 1;
    // The page runs its check from its timer, inside the event loop, where the
    // store groups its reads into one transaction.
    QTimer::singleShot(0, [&] {
        result = benchMain(quick, only, runs);
        QCoreApplication::quit();
    });
    app.exec();
    return result;
}
