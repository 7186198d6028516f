// bench_apply [--quick]
//
// The whole-network send, through the routines the dialog and corvane-cli
// run (MtxApplyCheck, MtxApplyRun):
//   - its pre-flight of the large-site receivable sample (tools/largesite),
//     100 registered matrices all online and all differing from the project,
//     against the matrix page's own two-second check of the same project in
//     the same run (both after a check, as the dialog takes it); aim 50 ms;
//   - a run to three simulated matrices holding nothing yet, each sent the
//     sample's static rules and its 27 super nodes, against the bound of the
//     time their turns took before waiting (the fresh pre-flight and the
//     sends) plus one 10 s confirmation window, and against 10 s a matrix.
// Runs inside its own network namespace (tests/netns-run); the simulators
// sit on the sample's registered addresses in 127.0.1.0/24.
// --quick is a short smoke run with fewer repetitions.

#include "benchsupport.h"
#include "largesite.h"

#include "halvex.h"
#include "halvex_platform.h"
#include "link/wxap.h"
#include "mtxapplycheck.h"
#include "mtxapplyrun.h"
#include "qmatrixsim.h"
#include "qmtxmanagerdlg.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::timedMs;

// Every registered matrix as its first report leaves it: base settings in,
// no rules and no super nodes, so each differs from the project.
void bringOnline(unsigned int matrices)
{
    MatrixManagerclearMatrix();
    for (unsigned int id = 1; id <= matrices; ++id) {
        const QString serial = largesite::matrixSerial(id);
        MatrixManageraddMatrix(serial);
        MATRIX_BASE_CFG cfg = {};
        cfg.ipAddress = htonl(largesite::matrixAddress(id));
        MatrixManagerReportBaseCfg(serial, &cfg);
        MatrixManagersetBaseInfoGetFlag(serial);
        MatrixManagersetRuleGetFlag(serial);
        MatrixManagersetSuperGetFlag(serial);
    }
}

// Runs the event loop until done() or ms pass.
void waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

bool measurePreflight(unsigned int matrices, int runs)
{
    bringOnline(matrices);
    QMtxManagerDlg page;
    for (QTimer *timer : page.findChildren<QTimer *>())
        timer->stop();
    std::vector<double> checks;
    std::vector<double> preflights;
    int ready = 0;
    benchsupport::checkInEventLoop(page);
    for (int run = 0; run < runs; ++run) {
        checks.push_back(benchsupport::checkInEventLoop(page));
        QList<MtxApplyCheck::Row> rows;
        preflights.push_back(timedMs([&rows] { rows = MtxApplyCheck::check(MtxApplyCheck::Options()); }));
        ready = 0;
        for (const MtxApplyCheck::Row &row : rows)
            ready += row.verdict == MtxApplyCheck::Verdict::Ready;
    }
    const double check = median(checks);
    const double preflight = median(preflights);
    std::printf("pre-flight of %u matrices, all online and differing (%d ready), median of %d runs:\n", matrices, ready,
                runs);
    std::printf("  the page's check (floor)  %8.2f ms\n", check);
    std::printf("  pre-flight                %8.2f ms  %5.2f x the check  (aim <= 50 ms: %s)\n", preflight,
                preflight / check, preflight <= 50 ? "met" : "MISSED");
    return ready == int(matrices);
}

bool measureRun(int interval)
{
    MatrixManagerclearMatrix();
    std::vector<std::unique_ptr<QMatrixSim>> sims;
    QList<MtxApplyCheck::Row> chosen;
    for (unsigned int id = 1; id <= 3; ++id) {
        sims.emplace_back(new QMatrixSim(largesite::matrixSerial(id), QHostAddress(largesite::matrixAddress(id))));
        sims.back()->setReportInterval(interval);
        if (!sims.back()->start()) {
            std::fprintf(stderr, "bench_apply: cannot start a simulator (run inside tests/netns-run): %s\n",
                         qPrintable(sims.back()->errorString()));
            return false;
        }
    }
    const auto heardTwice = [] {
        for (unsigned int id = 1; id <= 3; ++id) {
            MATRIX_HEALTH_INFO health = {};
            if (MatrixManagerGetHealth(largesite::matrixSerial(id), &health) != 0 || health.reportIntervalMs == 0)
                return false;
        }
        return true;
    };
    waitUntil(heardTwice, 10 * interval);
    for (const MtxApplyCheck::Row &row : MtxApplyCheck::check(MtxApplyCheck::Options())) {
        if (row.verdict == MtxApplyCheck::Verdict::Ready)
            chosen << row;
    }
    if (chosen.size() != 3) {
        std::fprintf(stderr, "bench_apply: %d of the 3 simulated matrices are ready\n", int(chosen.size()));
        return false;
    }
    MtxApplyRun run;
    QEventLoop loop;
    QObject::connect(&run, &MtxApplyRun::finished, &loop, &QEventLoop::quit);
    QString problem;
    QElapsedTimer elapsed;
    elapsed.start();
    if (!run.start(1, chosen, MtxApplyCheck::Options(), &problem)) {
        std::fprintf(stderr, "bench_apply: %s\n", qPrintable(problem));
        return false;
    }
    loop.exec();
    const double total = double(elapsed.nsecsElapsed()) / 1e6;
    double sends = 0;
    int confirmed = 0;
    for (const MtxApplyRun::Step &step : run.steps()) {
        sends += step.sendMs;
        confirmed += step.result == MtxApplyRun::Result::Confirmed;
    }
    const double bound = sends + MtxApplyRun::ConfirmWithinMs;
    std::printf("apply to 3 simulated matrices (reports every %d ms; rules and 27 super nodes each), %d confirmed:\n",
                interval, confirmed);
    std::printf("  their turns before waiting %8.2f ms (sum; the floor)\n", sends);
    std::printf("  the whole run              %8.2f ms  %5.3f x (sends + one 10 s window)  %5.3f x 10 s a "
                "matrix  (aim <= 1: %s)\n",
                total, total / bound, total / (3.0 * MtxApplyRun::ConfirmWithinMs), total <= bound ? "met" : "MISSED");
    return confirmed == 3;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_apply.XXXXXX")));
    const largesite::Shape shape;
    QString error;
    if (!dir.isValid() || !largesite::writeSite(dir.path(), QStringLiteral("site"), shape, &error)) {
        std::fprintf(stderr, "bench_apply: cannot write the project: %s\n", qPrintable(error));
        return 1;
    }
    halvex::store::setDataDirectoryForTesting(dir.path());
    MatrixDbInitial();
    MatrixManagerInitial();
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });
    MatrixDbReload(1);
    bool ok = measurePreflight(shape.matrices, quick ? 3 : 21);
    ok = measureRun(quick ? 500 : 1000) && ok;
    MatrixManagerclearMatrix();
    halvex::store::releaseAllStores();
    halvex::store::setDataDirectoryForTesting(QString());
    // A miss is for the note to explain; only a broken set-up fails the run.
    return ok ? 0 : 1;
}
