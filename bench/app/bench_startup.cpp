// bench_startup [--quick] [--runs N] | --prepare <dir>
//
// Starts the real program, the Corvane executable with its library, from a
// portable copy in a folder of its own (hard links where the file system
// allows, so the bytes run are the build's), as
//     Corvane --open 1 --exit-after-paint
// which is the user's entry path (the library's services, the fonts, the
// project, the main window and its opening snapshot) without the project
// dialog's click, and which quits once the main window has been painted and
// the snapshot written. Beside it, a bare Qt Widgets program with the same
// resources that shows one empty frameless window (bench_startup_bare). All
// run as child processes, in turns, on the offscreen platform; for each the
// time from starting the process to the first paint of its window (which
// each reports on standard output), the time to its exit and its peak
// resident size are taken. It prints the medians and two sets of ratios of
// the first-paint times and the peak sizes: the program on the
// large-site sample project (tools/largesite, as it makes it by default)
// against the program on an empty project, and the program on the empty
// project against the bare program. A third line shows the large site when it
// changed since its newest snapshot, so that the opening takes one.

#include "largesite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Sample {
    double paintedMs = 0;
    double exitMs = 0;
    long peakKb = 0;
    bool ok = false;
};

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

largesite::Shape emptyShape()
{
    largesite::Shape shape;
    shape.zones = shape.superNodes = shape.sets = shape.rules = shape.matrices = 0;
    return shape;
}

bool linkOrCopy(const QString &from, const QString &to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 || QFile::copy(from, to);
}

// A portable install of the program in dir, holding project 1 of shape.
bool installProgram(const QString &dir, const largesite::Shape &shape)
{
    QFile marker(dir + QStringLiteral("/Corvane.portable"));
    if (!linkOrCopy(QStringLiteral(CORVANE_PROGRAM), dir + QStringLiteral("/Corvane"))
        || !linkOrCopy(QStringLiteral(HALVEX_LIBRARY), dir + QStringLiteral("/" HALVEX_SONAME))
        || !marker.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot install the program in %s\n", qPrintable(dir));
        return false;
    }
    QString error;
    if (!largesite::writeSite(dir, QStringLiteral("site"), shape, &error)) {
        std::fprintf(stderr, "cannot write the project: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Starts program with args, reads its report of the first paint ("<label>
// <monotonic ns>") and waits for it, taking its resource usage. Its other
// output goes nowhere.
Sample runOnce(const std::string &program, const std::vector<std::string> &args)
{
    Sample sample;
    int out[2];
    if (pipe(out) != 0)
        return sample;
    const long long started = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(out[1], STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return sample;
    sample.exitMs = static_cast<double>(monotonicNs() - started) / 1e6;
    std::istringstream lines(text);
    std::string label;
    long long at = 0;
    bool painted = false;
    while (lines >> label >> at) {
        if (label == "painted" || label == "shown") {
            sample.paintedMs = static_cast<double>(at - started) / 1e6;
            painted = true;
        }
    }
    sample.peakKb = usage.ru_maxrss;
    sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && painted;
    return sample;
}

template<typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double paintedMs = 0;
    double exitMs = 0;
    double peakMb = 0;
};

struct Runs {
    std::vector<Sample> samples;
    Figures figures() const
    {
        std::vector<double> painted, exit, peak;
        for (const Sample &s : samples) {
            painted.push_back(s.paintedMs);
            exit.push_back(s.exitMs);
            peak.push_back(double(s.peakKb) / 1024.0);
        }
        return { median(painted), median(exit), median(peak) };
    }
};

void printRatio(const char *what, double value, double baseline, const char *unit, double aim)
{
    const double ratio = value / baseline;
    std::printf("  %-7s %8.1f %s, baseline %8.1f %s, ratio %5.2f (aim <= %.2f: %s)\n", what, value, unit, baseline,
                unit, ratio, aim, ratio <= aim ? "met" : "MISSED");
}

// Marks the project as written just now, as an edit would, so that the next
// opening takes a snapshot.
void touch(const QString &file)
{
    utimes(QFile::encodeName(file).constData(), nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    int runs = quick ? 3 : 21;
    const int runsAt = args.indexOf(QStringLiteral("--runs"));
    if (runsAt > 0 && runsAt + 1 < args.size())
        runs = std::max(1, args.at(runsAt + 1).toInt());

    // --prepare <dir> only makes the portable program with the large site
    // there, for profiling it by hand.
    const int prepareAt = args.indexOf(QStringLiteral("--prepare"));
    if (prepareAt > 0 && prepareAt + 1 < args.size())
        return QDir().mkpath(args.at(prepareAt + 1)) && installProgram(args.at(prepareAt + 1), largesite::Shape()) ? 0
                                                                                                                   : 1;

    QTemporaryDir empty(QDir::current().filePath(QStringLiteral("bench_startup.XXXXXX")));
    QTemporaryDir site(QDir::current().filePath(QStringLiteral("bench_startup.XXXXXX")));
    if (!empty.isValid() || !site.isValid() || !installProgram(empty.path(), emptyShape())
        || !installProgram(site.path(), largesite::Shape()))
        return 1;
    const std::string bare = QCoreApplication::applicationDirPath().toStdString() + "/bench_startup_bare";
    const std::string emptyProgram = empty.path().toStdString() + "/Corvane";
    const std::string siteProgram = site.path().toStdString() + "/Corvane";
    const std::vector<std::string> programArgs = { "--open", "1", "--exit-after-paint" };
    const QString siteProject = site.filePath(QStringLiteral("matrix_system_1.db"));

    // One unmeasured run each, so all start from a warm file cache and each
    // project has its opening snapshot.
    runOnce(bare, {});
    runOnce(emptyProgram, programArgs);
    runOnce(siteProgram, programArgs);
    Runs bareRuns, emptyRuns, siteRuns, changedRuns;
    for (int i = 0; i < runs; ++i) {
        const struct {
            Runs &runs;
            const std::string &program;
            std::vector<std::string> args;
            const char *name;
            bool changed;
        } turns[] = { { bareRuns, bare, {}, "bare program", false },
                      { emptyRuns, emptyProgram, programArgs, "empty project", false },
                      { siteRuns, siteProgram, programArgs, "large site", false },
                      { changedRuns, siteProgram, programArgs, "large site, changed", true } };
        for (const auto &turn : turns) {
            if (turn.changed)
                touch(siteProject);
            const Sample sample = runOnce(turn.program, turn.args);
            if (!sample.ok) {
                std::fprintf(stderr, "a start-up run failed (%s)\n", turn.name);
                return 1;
            }
            turn.runs.samples.push_back(sample);
        }
    }
    const Figures b = bareRuns.figures(), e = emptyRuns.figures(), s = siteRuns.figures(), c = changedRuns.figures();
    std::printf("start-up of the real program to its first painted main window, and peak resident size,\n"
                "median of %d runs each\n",
                runs);
    std::printf("the large site against the empty project:\n");
    printRatio("time:", s.paintedMs, e.paintedMs, "ms", 1.3);
    printRatio("memory:", s.peakMb, e.peakMb, "MB", 1.5);
    std::printf("the empty project against a bare Qt window with the same resources:\n");
    printRatio("time:", e.paintedMs, b.paintedMs, "ms", 2.0);
    printRatio("memory:", e.peakMb, b.peakMb, "MB", 1.5);
    std::printf("to the end of the process (after the paint: the opening snapshot, then closing):\n");
    std::printf("  bare %.1f ms, empty project %.1f ms, large site %.1f ms\n", b.exitMs, e.exitMs, s.exitMs);
    std::printf("the large site changed since its snapshot, so that the opening takes one:\n");
    std::printf("  first paint %.1f ms (%.2fx the empty project), end %.1f ms, memory %.1f MB (%.2fx)\n", c.paintedMs,
                c.paintedMs / e.paintedMs, c.exitMs, c.peakMb, c.peakMb / e.peakMb);
    return 0;
}
