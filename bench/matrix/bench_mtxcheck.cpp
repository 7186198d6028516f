// How long one run of the matrix page's periodic check takes with many
// registered online matrices that all agree with a realistic project, and how
// that grows with the number of matrices. The project is read and compared on
// the library's check thread; a run is timed from its start until the page
// shows its outcome, with the project unchanged, after a rule change made
// here, after another connection's commit, and, with the page on screen,
// when every matrix goes offline or online (every row shows something new,
// and is painted again), and the longest the GUI thread's event loop was held
// up during the runs is printed beside. The
// baseline is one plain read of the same store rows through the same exported
// functions.
//
//   bench_mtxcheck           10, 100 and 999 matrices, many runs each
//   bench_mtxcheck --quick   10 and 100 matrices, a few runs (CTest smoke run)

#include "benchsupport.h"
#include "halvex.h"
#include "halvex_platform.h"
#include "mtxlistmodel.h"
#include "qmtxmanagerdlg.h"
#include "store/datadir.h"
#include "store/storeconnection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int kRules = 100;
const int kRuleSide = 5; // sources and destinations each: 10 members a rule
const int kFirstSuper = 6;
const int kSupers = 27;
const int kKeys = 32;

unsigned int superId(int n)
{
    return 0xFFFFFE00u | unsigned(n);
}

// Every fourth key holds four common nodes and an outer set; the outer set
// holds three nodes and an inner set of three more, so each key expands to
// ten nodes, some of them only through two levels of sets.
bool keyUsesSet(int key)
{
    return key % 4 == 0;
}
unsigned int outerSet(int key)
{
    return 100u + unsigned(key / 4);
}
unsigned int innerSet(int key)
{
    return 200u + unsigned(key / 4);
}
unsigned int commonNode(int super, int key, int i)
{
    return (unsigned(super) << 12) | (unsigned(key) << 4) | unsigned(i);
}
unsigned int setNode(unsigned int set, int i)
{
    return 0x200000u + set * 16u + unsigned(i);
}
unsigned int ruleNode(int rule, bool source, int i)
{
    return (source ? 0x10000u : 0x20000u) + unsigned(rule) * 16u + unsigned(i);
}

std::vector<unsigned int> expandedKey(int super, int key)
{
    std::vector<unsigned int> nodes;
    const int common = keyUsesSet(key) ? 4 : 10;
    for (int i = 0; i < common; ++i)
        nodes.push_back(commonNode(super, key, i));
    if (keyUsesSet(key)) {
        for (int i = 0; i < 3; ++i)
            nodes.push_back(setNode(outerSet(key), i));
        for (int i = 0; i < 3; ++i)
            nodes.push_back(setNode(innerSet(key), i));
    }
    return nodes;
}

bool exec(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    return query.exec(statement);
}

// The project list file the program ships with, then project 1 loaded.
bool openProject(const QString &dir)
{
    const QString name = QStringLiteral("bench_project_list");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir + QStringLiteral("/MatrixMs.db"));
        ok = db.open()
            && exec(
                 db,
                 QStringLiteral("CREATE TABLE matrix_system_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    halvex::store::setDataDirectoryForTesting(dir);
    return ok && MatrixDbInitial() == 0 && MatrixDbSystemAdd(1, QStringLiteral("bench")) == 0 && MatrixDbReload(1) == 0;
}

void fillProject()
{
    for (int rule = 1; rule <= kRules; ++rule) {
        MatrixDbStaticRuleListAdd(unsigned(rule));
        for (int i = 0; i < kRuleSide; ++i) {
            MatrixDbStaticRuleAddSrc(unsigned(rule), ruleNode(rule, true, i));
            MatrixDbStaticRuleAddDst(unsigned(rule), ruleNode(rule, false, i));
        }
    }
    for (int key = 0; key < kKeys; key += 4) {
        MatrixDbSetAdd(innerSet(key), QStringLiteral("inner"));
        MatrixDbSetAdd(outerSet(key), QStringLiteral("outer"));
        for (int i = 0; i < 3; ++i) {
            MatrixDbSetContentAdd(innerSet(key), setNode(innerSet(key), i), SET_TYPE_COMM_DEVICE);
            MatrixDbSetContentAdd(outerSet(key), setNode(outerSet(key), i), SET_TYPE_COMM_DEVICE);
        }
        MatrixDbSetContentAdd(outerSet(key), innerSet(key), SET_TYPE_SET);
    }
    for (int n = kFirstSuper; n < kFirstSuper + kSupers; ++n) {
        MatrixDbSuperDevAdd(superId(n), QStringLiteral("S%1").arg(n), SUPER_DEVICE_TYPE_WIRED);
        for (int key = 0; key < kKeys; ++key) {
            MatrixDbSuperDevKeyAdd(superId(n), unsigned(key), QStringLiteral("K%1").arg(key + 1));
            const int common = keyUsesSet(key) ? 4 : 10;
            for (int i = 0; i < common; ++i)
                MatrixDbSuperDevKeyContentAdd(superId(n), unsigned(key), commonNode(n, key, i),
                                              KEY_CONTENT_TYPE_COMM_DEVICE);
            if (keyUsesSet(key))
                MatrixDbSuperDevKeyContentAdd(superId(n), unsigned(key), outerSet(key), KEY_CONTENT_TYPE_SET);
        }
    }
}

// One commit to the project file through a connection of its own, as
// another program would make it (a zone renamed).
void otherCommit(const QString &dir, int n)
{
    const QString name = QStringLiteral("bench_other_writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir + QStringLiteral("/matrix_system_1.db"));
        if (db.open())
            exec(db, QStringLiteral("insert or replace into proxy_list values (999, 'zone %1')").arg(n));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString serialOf(int i)
{
    return QStringLiteral("SIM%1").arg(i, 4, 10, QLatin1Char('0'));
}

// What an agreeing matrix would have reported, written into the registry
// directly, and its registration in the project.
void addAgreeingMatrix(int i)
{
    const QString serial = serialOf(i);
    const unsigned int hostIp = 0x0A000000u + unsigned(i);
    MatrixDbMatrixAdd(unsigned(i), QStringLiteral("M%1").arg(i), serial, hostIp);
    MatrixManageraddMatrix(serial);
    MATRIX_BASE_CFG cfg = {};
    cfg.ipAddress = htonl(hostIp);
    MatrixManagerReportBaseCfg(serial, &cfg);
    MatrixManagersetBaseInfoGetFlag(serial);
    for (int rule = 1; rule <= kRules; ++rule) {
        MatrixManageraddRule(serial, rule);
        for (int k = 0; k < kRuleSide; ++k) {
            MatrixManageraddSrcNode(serial, rule, ruleNode(rule, true, k));
            MatrixManageraddDstNode(serial, rule, ruleNode(rule, false, k));
        }
    }
    for (int n = kFirstSuper; n < kFirstSuper + kSupers; ++n) {
        const int super = int(superId(n));
        MatrixManageraddSuper(serial, super);
        for (int key = 0; key < kKeys; ++key) {
            MatrixManageraddKey(serial, super, key);
            for (unsigned int node : expandedKey(n, key))
                MatrixManageraddNode(serial, super, key, int(node));
        }
    }
}

// One plain read of the rows the check reads: counts and fills of the rule
// list, every rule's members, the super nodes, their keys, the key members
// and the members of the sets the keys name. Returns the identifiers read.
long plainRead()
{
    long total = 0;
    auto ids = [&total](int n, const std::function<int(unsigned int *, int)> &fill) {
        if (n <= 0)
            return std::vector<unsigned int>();
        std::vector<unsigned int> out(static_cast<size_t>(n));
        fill(out.data(), n);
        total += n;
        return out;
    };
    const int matrices = MatrixDbMatrixGetNum();
    if (matrices > 0) {
        MATRIX_DB_INFO *info = MatrixDbMatrixGetInfoMalloc(matrices);
        MatrixDbMatrixGetInfo(info, matrices);
        MatrixDbMatrixGetInfoFree(info, matrices);
    }
    for (unsigned int rule : ids(MatrixDbStaticRuleListGetNum(), MatrixDbStaticRuleListGetInfo)) {
        ids(MatrixDbStaticRuleGetSrcNum(rule),
            [rule](unsigned int *o, int n) { return MatrixDbStaticRuleGetSrcInfo(rule, o, n); });
        ids(MatrixDbStaticRuleGetDstNum(rule),
            [rule](unsigned int *o, int n) { return MatrixDbStaticRuleGetDstInfo(rule, o, n); });
    }
    const int supers = MatrixDbSuperDevGetDeviceNum();
    SUPER_DEVICE_DB_INFO *superInfo = MatrixDbSuperDevGetDeviceInfoMalloc(supers);
    const int superFilled = MatrixDbSuperDevGetDeviceInfo(superInfo, supers);
    for (int s = 0; s < superFilled; ++s) {
        const unsigned int super = superInfo[s].id;
        const int keys = MatrixDbSuperDevKeyGetKeyNum(super);
        SUPER_DEVICE_KEY_INFO *keyInfo = MatrixDbSuperDevKeyGetKeyInfoMalloc(keys);
        const int keyFilled = MatrixDbSuperDevKeyGetKeyInfo(super, keyInfo, keys);
        for (int k = 0; k < keyFilled; ++k) {
            const int members = MatrixDbSuperDevKeyContentGetNum(super, keyInfo[k].id);
            SUPER_DEVICE_KEY_CONTENT_INFO *content = MatrixDbSuperDevKeyContentGetInfoMalloc(members);
            total += MatrixDbSuperDevKeyContentGetInfo(super, keyInfo[k].id, content, members);
            MatrixDbSuperDevKeyContentGetInfoFree(content, members);
        }
        MatrixDbSuperDevKeyGetKeyInfoFree(keyInfo, keys);
    }
    MatrixDbSuperDevGetDeviceInfoFree(superInfo, supers);
    for (int key = 0; key < kKeys; key += 4) {
        for (unsigned int set : { outerSet(key), innerSet(key) }) {
            const int members = MatrixDbSetContentGetNum(set);
            SET_INFO *content = MatrixDbSetContentGetInfoMalloc(members);
            total += MatrixDbSetContentGetInfo(set, content, members);
            MatrixDbSetContentGetInfoFree(content, members);
        }
    }
    return total;
}

// One plain read of everything a matrix reported, through the same registry
// functions the check calls, into one reused buffer: the floor of the
// per-matrix part of a run.
long plainRegistryRead(const QString &serial)
{
    static std::vector<unsigned int> buffer(4096);
    long total = 0;
    auto fill = [&total](int n, const std::function<int(unsigned int *, int)> &get) {
        if (n <= 0)
            return 0;
        get(buffer.data(), n);
        total += n;
        return n;
    };
    const int rules = fill(MatrixManagergetRuleNum(serial),
                           [&serial](unsigned int *o, int n) { return MatrixManagergetRules(serial, o, n); });
    const std::vector<unsigned int> ruleIds(buffer.begin(), buffer.begin() + rules);
    for (unsigned int id : ruleIds) {
        const int rule = int(id);
        fill(MatrixManagerGetSrcNodeNum(serial, rule),
             [&](unsigned int *o, int n) { return MatrixManagerGetSrcNodes(serial, rule, o, n); });
        fill(MatrixManagerGetDstNodeNum(serial, rule),
             [&](unsigned int *o, int n) { return MatrixManagerGetDstNodes(serial, rule, o, n); });
    }
    const int supers = fill(MatrixManagergetSuperNum(serial),
                            [&serial](unsigned int *o, int n) { return MatrixManagergetSupers(serial, o, n); });
    const std::vector<unsigned int> superIds(buffer.begin(), buffer.begin() + supers);
    for (unsigned int id : superIds) {
        const int super = int(id);
        const int keys = fill(MatrixManagergetKeyNum(serial, super),
                              [&](unsigned int *o, int n) { return MatrixManagergetKeys(serial, super, o, n); });
        const std::vector<unsigned int> keyIds(buffer.begin(), buffer.begin() + keys);
        for (unsigned int k : keyIds) {
            const int key = int(k);
            fill(MatrixManagergetNodeNum(serial, super, key),
                 [&](unsigned int *o, int n) { return MatrixManagergetNodes(serial, super, key, o, n); });
        }
    }
    return total;
}

// The median of runs of work, each followed by the end of the read
// transaction the store may have grouped its reads into.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        halvex::store::endReadTransactions();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool allAgree(QMtxManagerDlg &page)
{
    const QAbstractItemModel *table = page.findChild<QTableView *>(QStringLiteral("m_tableMtxList"))->model();
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 2; column <= 5; ++column) {
            if (table->index(row, column).data(MtxListModel::StateRole).toInt() != 2)
                return false;
        }
    }
    return table->rowCount() > 0;
}

struct Result {
    int matrices;
    double checkMs;
};

// Runs work from inside the application's event loop and returns its result.
template <typename Work>
auto inEventLoop(Work work) -> decltype(work())
{
    decltype(work()) result {};
    QTimer::singleShot(0, qApp, [&] {
        result = work();
        qApp->quit();
    });
    qApp->exec();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));

    // The project's thousand-odd tables are written once; memory-backed
    // storage keeps that from dominating a smoke run.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/bench_mtxcheck-XXXXXX"));
    if (!dir.isValid() || !openProject(dir.path())) {
        std::fprintf(stderr, "bench_mtxcheck: cannot create the project in %s\n", qPrintable(base));
        return 1;
    }
    MatrixManagerInitial();
    fillProject();

    const int runs = quick ? 3 : 25;
    const double autocommitReadMs = medianMs(runs, [] { plainRead(); });
    bool grouped = false;
    const double readMs = inEventLoop([&grouped, runs] {
        plainRead();
        grouped = halvex::store::openReadTransactions() > 0;
        return medianMs(runs, [] { plainRead(); });
    });
    if (!grouped) {
        std::fprintf(stderr, "bench_mtxcheck: the store did not group its reads inside the event loop\n");
        return 1;
    }
    std::printf("project: %d static rules of %d members, %d super nodes x %d keys of 10 members\n", kRules,
                2 * kRuleSide, kSupers, kKeys);
    std::printf("plain read of the same store rows: %.3f ms in the event loop, %.3f ms outside it (%ld identifiers)\n",
                readMs, autocommitReadMs, plainRead());
    const double projectMs = inEventLoop([runs] { return medianMs(runs, [] { MatrixManagerDiffLoadProject(); }); });
    std::printf("the check's own read of the project: %.3f ms, %.2f x the plain read\n", projectMs, projectMs / readMs);

    std::vector<Result> results;
    int added = 0;
    for (int matrices : quick ? std::vector<int> { 10, 100 } : std::vector<int> { 10, 100, 999 }) {
        while (added < matrices)
            addAgreeingMatrix(++added);
        QMtxManagerDlg page;
        page.findChild<QTimer *>()->stop();
        inEventLoop([&page] { return benchsupport::checkInEventLoop(page); });
        if (!allAgree(page)) {
            std::fprintf(stderr, "bench_mtxcheck: not every matrix agrees with the project\n");
            return 1;
        }
        const int checkRuns = matrices > 100 ? std::max(3, runs / 5) : runs;
        double longestGap = 0;
        const double ms = inEventLoop([&page, &longestGap, checkRuns] {
            return medianMs(checkRuns, [&] { benchsupport::checkInEventLoop(page, &longestGap); });
        });
        // After a rule's source is taken out and put back (the same project,
        // two writes to a table the check reads), and after another
        // connection's commit (everything is read again).
        const double ruleMs = inEventLoop([&page, &longestGap, checkRuns] {
            return medianMs(checkRuns, [&] {
                MatrixDbStaticRuleDeleteSrc(1, ruleNode(1, true, 0));
                MatrixDbStaticRuleAddSrc(1, ruleNode(1, true, 0));
                benchsupport::checkInEventLoop(page, &longestGap);
            });
        });
        const double elsewhereMs = inEventLoop([&page, &longestGap, &dir, checkRuns] {
            int n = 0;
            return medianMs(checkRuns, [&] {
                otherCommit(dir.path(), ++n);
                benchsupport::checkInEventLoop(page, &longestGap);
            });
        });
        results.push_back({ matrices, ruleMs });
        MatrixManagerDiffLoadProject();
        const double compareMs = medianMs(runs, [matrices] {
            MATRIX_DIFF_SUMMARY summary;
            for (int i = 1; i <= matrices; ++i)
                MatrixManagerDiffGetSummary(serialOf(i), &summary);
        });
        const double registryMs = medianMs(runs, [matrices] {
            for (int i = 1; i <= matrices; ++i)
                plainRegistryRead(serialOf(i));
        });
        // Every matrix goes offline, then online again, with the page on
        // screen: each check changes what every row shows, and the rows are
        // painted again before the next one.
        page.resize(1000, 700);
        page.show();
        double flipGap = 0;
        const double flipMs = inEventLoop([&page, &flipGap, checkRuns, matrices] {
            int n = 0;
            return medianMs(checkRuns, [&] {
                const bool online = ++n % 2 == 0;
                for (int i = 1; i <= matrices; ++i) {
                    if (online)
                        MatrixManagersetBaseInfoGetFlag(serialOf(i));
                    else
                        MatrixManagerclearBaseInfoGetFlag(serialOf(i));
                }
                benchsupport::checkInEventLoop(page, &flipGap);
                QCoreApplication::processEvents();
            });
        });
        page.hide();
        for (int i = 1; i <= matrices; ++i)
            MatrixManagersetBaseInfoGetFlag(serialOf(i));
        std::printf("%4d matrices: comparing them all %.3f ms, %.1f us a matrix (a plain registry read: %.1f us)\n",
                    matrices, compareMs, 1000.0 * compareMs / matrices, 1000.0 * registryMs / matrices);
        std::printf("%4d matrices: one check, project unchanged %.3f ms; after a rule change %.3f ms, %.2f x the "
                    "plain read; after another connection's commit %.3f ms; longest event-loop gap %.2f ms\n",
                    matrices, ms, ruleMs, ruleMs / readMs, elsewhereMs, longestGap);
        std::printf("%4d matrices: every row's outcome changed, check and repaint %.3f ms, %.2f x the unchanged "
                    "check; longest event-loop gap %.2f ms\n",
                    matrices, flipMs, flipMs / ms, flipGap);
    }
    for (size_t i = 1; i < results.size(); ++i) {
        const Result &a = results[i - 1];
        const Result &b = results[i];
        std::printf("%d -> %d matrices (x%.1f): time x%.2f; %.1f us for each added matrix\n", a.matrices, b.matrices,
                    double(b.matrices) / a.matrices, b.checkMs / a.checkMs,
                    1000.0 * (b.checkMs - a.checkMs) / (b.matrices - a.matrices));
    }
    const auto hundred
        = std::find_if(results.begin(), results.end(), [](const Result &r) { return r.matrices == 100; });
    if (hundred != results.end())
        std::printf("100-matrix check after a rule change: %.3f ms (aim: at most 10 ms)\n", hundred->checkMs);
    halvex::store::setDataDirectoryForTesting(QString());
    return 0;
}
