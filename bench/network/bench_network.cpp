// The real program on a network of simulated matrices: the Corvane executable
// (a copy in a scratch folder, with the library beside it, so that its data
// stay there) opens an empty project through its project dialog, driven by
// the probe it is started with (networkprobe.cpp), and shows the matrix page
// with its discovery tiles. matrix-sim then runs N matrices on 127.0.2.1 and
// up, each reporting every 2 s as hardware does. Once the registry holds all
// of them, the probe's 5 ms timer on the program's GUI thread is watched for a
// while: the longest gap between its firings, the time lost in gaps over
// 16 ms, and the program's CPU time. An empty network, measured first in the
// same run, is the floor.
//
//   bench_network            10 s per network of 100, 999 and 4,096 matrices
//   bench_network --quick    about 2 s per network, for CI
//   bench_network --registered
//                            the first 999 matrices are registered in the
//                            project, so the page compares them instead of
//                            showing tiles
//   bench_network --keep     keeps the scratch folder with the program's
//                            log (program.log) and prints where it is
//
// Run inside tests/netns-run: the program and the simulator open the link.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kReportEveryMs = 2000;
const int kRegisteredMax = 999;

struct Mark {
    bool ok = false;
    long long longest = 0;
    long long lost = 0;
    long long ticks = 0;
    long long cpu = 0;
    long long wall = 0;
    int matrices = 0;
    int tiles = 0;
};

class Program
{
public:
    bool start(const QString &dir, bool registered)
    {
        const QString exe = dir + QStringLiteral("/Corvane");
        QFile::remove(exe);
        if (!QFile::copy(QStringLiteral(CORVANE_EXE), exe)
            || !QFile::copy(QStringLiteral(HALVEX_LIB), dir + QStringLiteral("/") + QStringLiteral(HALVEX_SONAME))) {
            std::fprintf(stderr, "bench_network: cannot copy the program into %s\n", qPrintable(dir));
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PROBE_LIB));
        // Wherever the program keeps its data, it is inside the scratch folder.
        env.insert(QStringLiteral("HOME"), dir);
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
        QDir(dir).mkpath(QStringLiteral("run"));
        QFile::setPermissions(dir + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir + QStringLiteral("/run"));
        // The probe is loaded before the sanitizer's runtime that the program
        // links; that order is fine here, the probe being built alike.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (registered)
            env.insert(QStringLiteral("BENCH_NETWORK_REGISTER"), QString::number(kRegisteredMax));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(dir + QStringLiteral("/program.log"));
        m_process.start(exe, QStringList());
        return m_process.waitForStarted(10000) && readLine(QByteArrayLiteral("probe ready"), 30000).size() > 0;
    }

    Mark mark()
    {
        Mark m;
        m_process.write("mark\n");
        const QByteArray line = readLine(QByteArrayLiteral("probe mark"), 30000);
        if (line.isEmpty())
            return m;
        m.ok = std::sscanf(line.constData(),
                           "probe mark longest=%lld lost=%lld ticks=%lld cpu=%lld wall=%lld matrices=%d tiles=%d",
                           &m.longest, &m.lost, &m.ticks, &m.cpu, &m.wall, &m.matrices, &m.tiles)
            == 7;
        return m;
    }

    void stop()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QByteArray readLine(const QByteArray &prefix, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            if (m_process.state() != QProcess::Running)
                break;
            m_process.waitForReadyRead(100);
        }
        std::fprintf(stderr, "bench_network: the program did not answer (%s)\n", prefix.constData());
        return QByteArray();
    }

    QProcess m_process;
};

// Waits ms while the program runs; the event loop of this process has
// nothing to do meanwhile.
void pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

struct Result {
    QString label;
    int matrices = 0;
    Mark measured;
    long long warmUpLongest = 0;
    long long warmUpMs = 0;
};

double lostPer10s(const Mark &m)
{
    return m.wall > 0 ? double(m.lost) * 10000.0 / double(m.wall) : 0;
}

double cpuPercent(const Mark &m)
{
    return m.wall > 0 ? 100.0 * double(m.cpu) / double(m.wall) : 0;
}

void print(const Result &r, const Mark &floor)
{
    std::printf("%-14s longest gap %5lld ms (%5.1fx empty)  lost in gaps >16 ms %6.0f ms per 10 s  CPU %5.1f%%  "
                "registry %4d  tiles %3d",
                qPrintable(r.label), r.measured.longest,
                double(r.measured.longest) / double(std::max(1LL, floor.longest)), lostPer10s(r.measured),
                cpuPercent(r.measured), r.measured.matrices, r.measured.tiles);
    if (r.matrices > 0)
        std::printf("  (admitting them: %lld ms, longest gap %lld ms)", r.warmUpMs, r.warmUpLongest);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    const bool registered = args.contains(QStringLiteral("--registered"));
    const int measureMs = quick ? 2200 : 10000;
    const std::vector<int> sizes = { 100, 999, 4096 };

    // Two sockets per simulated matrix.
    rlimit files {};
    long long maxFiles = 0;
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
        maxFiles = files.rlim_cur == RLIM_INFINITY ? (1LL << 40) : static_cast<long long>(files.rlim_cur);
    }

    const QString base
        = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/bench_network-XXXXXX"));
    if (args.contains(QStringLiteral("--keep"))) {
        dir.setAutoRemove(false);
        std::printf("scratch folder: %s\n", qPrintable(dir.path()));
    }
    Program program;
    if (!dir.isValid() || !program.start(dir.path(), registered)) {
        program.stop();
        return 2;
    }

    pause(1000);
    program.mark();
    pause(measureMs);
    Result empty;
    empty.label = QStringLiteral("empty network");
    empty.measured = program.mark();
    print(empty, empty.measured);
    bool ok = empty.measured.ok;

    std::vector<Result> results;
    for (const int n : sizes) {
        if (!ok)
            break;
        if (2LL * n + 64 > maxFiles) {
            std::printf("%d matrices: skipped, the simulator needs %d open files and the limit is %lld\n", n,
                        2 * n + 64, maxFiles);
            continue;
        }
        QProcess sim;
        sim.setStandardOutputFile(QProcess::nullDevice());
        sim.setStandardErrorFile(dir.path() + QStringLiteral("/sim.log"));
        sim.start(QStringLiteral(MATRIX_SIM),
                  { QStringLiteral("-n"), QString::number(n), QStringLiteral("-a"), QStringLiteral("127.0.2.1"),
                    QStringLiteral("-s"), QStringLiteral("SIM0001"), QStringLiteral("-i"),
                    QString::number(kReportEveryMs) });
        if (!sim.waitForStarted(10000)) {
            std::fprintf(stderr, "bench_network: matrix-sim did not start\n");
            ok = false;
            break;
        }
        Result r;
        r.matrices = n;
        r.label = QStringLiteral("%1 matrices").arg(n);
        // Admitted once each has reported; then one more round of reports and
        // checks, so that what is measured is the steady state.
        QElapsedTimer warmUp;
        warmUp.start();
        Mark m;
        do {
            pause(250);
            m = program.mark();
            r.warmUpLongest = std::max(r.warmUpLongest, m.longest);
        } while (m.ok && m.matrices < n && warmUp.elapsed() < 120000);
        r.warmUpMs = warmUp.elapsed();
        pause(kReportEveryMs + 500);
        r.warmUpLongest = std::max(r.warmUpLongest, program.mark().longest);
        pause(measureMs);
        r.measured = program.mark();
        ok = m.ok && r.measured.ok && r.measured.matrices >= n;
        if (!ok)
            std::fprintf(stderr, "bench_network: the registry held %d of %d matrices\n", r.measured.matrices, n);
        print(r, empty.measured);
        results.push_back(r);
        sim.kill();
        sim.waitForFinished(10000);
    }
    program.stop();

    for (const Result &r : results) {
        if (r.matrices == 999)
            std::printf("aim at 999 matrices: longest gap at most 16 ms (or 2x the empty network's %lld ms): %lld ms; "
                        "CPU at most 10%% of one core: %.1f%%\n",
                        empty.measured.longest, r.measured.longest, cpuPercent(r.measured));
    }
    // Only a broken measurement fails the smoke run; the figures are for people.
    return ok ? 0 : 1;
}
