// bench_startup [--quick] [--runs N] | --prepare <dir>
//
// Runs the program's start-up (bench_startup_shell: library services, fonts,
// project dialog, main window) on two projects, and a bare Qt Widgets
// program with the same resources (bench_startup_bare), as child processes,
// in turns, on the offscreen platform. For each it takes the time from
// starting the process to the first paint of its window, and the process's
// peak resident size. It prints the medians and two sets of ratios: the
// program on an empty project against the bare program, and the program on
// the large-site sample project (tools/largesite: every kind of record in a
// large installation's numbers) against the program on the empty project.

#include "largesite.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One run: the milliseconds from starting the process to each moment the
// child reported ("shown" last), and its peak resident size.
struct Sample {
    std::map<std::string, double> millis;
    long peakKb = 0;
    bool ok = false;
};

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A data directory holding project 1 of the given shape; the quick run's
// large site is smaller, to stay brief.
bool makeProject(const QString &dir, const largesite::Shape &shape)
{
    QString error;
    if (!largesite::writeSite(dir, QStringLiteral("site"), shape, &error)) {
        std::fprintf(stderr, "cannot write the project: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

largesite::Shape emptyShape()
{
    largesite::Shape shape;
    shape.zones = shape.superNodes = shape.sets = shape.rules = shape.matrices = 0;
    return shape;
}

largesite::Shape siteShape(bool quick)
{
    largesite::Shape shape = largesite::overCapacity();
    if (quick) {
        shape.zones = 10;
        shape.sets = 30;
        shape.rules = 100;
        shape.keysPerSuperNode = 8;
    }
    return shape;
}

// Starts program with args, reads its report of the first paint and waits
// for it, taking its resource usage.
Sample runOnce(const std::string &program, const std::vector<std::string> &args)
{
    Sample sample;
    int out[2];
    if (pipe(out) != 0)
        return sample;
    const long long started = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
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
    std::istringstream lines(text);
    std::string label;
    long long at = 0;
    while (lines >> label >> at)
        sample.millis[label] = static_cast<double>(at - started) / 1e6;
    sample.peakKb = usage.ru_maxrss;
    sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && sample.millis.count("shown");
    return sample;
}

template<typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of one program's runs.
struct Figures {
    double shownMs = 0;
    double peakMb = 0;
    double dialogMs = 0;
    double builtMs = 0; // choice to main window constructed
    double paintMs = 0; // constructed to first painted
};

struct Runs {
    std::vector<Sample> samples;
    Figures figures() const
    {
        std::vector<double> shown, peak, dialog, built, paint;
        for (const Sample &s : samples) {
            shown.push_back(s.millis.at("shown"));
            peak.push_back(double(s.peakKb) / 1024.0);
            if (s.millis.count("built")) {
                dialog.push_back(s.millis.at("dialog"));
                built.push_back(s.millis.at("built") - s.millis.at("chosen"));
                paint.push_back(s.millis.at("shown") - s.millis.at("built"));
            }
        }
        Figures f;
        f.shownMs = median(shown);
        f.peakMb = median(peak);
        if (!built.empty()) {
            f.dialogMs = median(dialog);
            f.builtMs = median(built);
            f.paintMs = median(paint);
        }
        return f;
    }
};

void printRatio(const char *what, double value, double baseline, const char *unit, double aim)
{
    const double ratio = value / baseline;
    std::printf("  %-7s %8.1f %s, baseline %8.1f %s, ratio %5.2f (aim <= %.2f: %s)\n", what, value, unit, baseline,
                unit, ratio, aim, ratio <= aim ? "met" : "MISSED");
}

void printPhases(const char *project, const Figures &f)
{
    std::printf("  %s: project dialog painted at %.1f ms; main window built in %.1f ms, first painted %.1f ms later\n",
                project, f.dialogMs, f.builtMs, f.paintMs);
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

    // --prepare <dir> only builds the large site there, for profiling
    // bench_startup_shell by hand.
    const int prepareAt = args.indexOf(QStringLiteral("--prepare"));
    if (prepareAt > 0 && prepareAt + 1 < args.size())
        return QDir().mkpath(args.at(prepareAt + 1)) && makeProject(args.at(prepareAt + 1), siteShape(false)) ? 0 : 1;

    QTemporaryDir empty(QDir::current().filePath(QStringLiteral("bench_startup.XXXXXX")));
    QTemporaryDir site(QDir::current().filePath(QStringLiteral("bench_startup.XXXXXX")));
    if (!empty.isValid() || !site.isValid() || !makeProject(empty.path(), emptyShape())
        || !makeProject(site.path(), siteShape(quick)))
        return 1;
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    const std::string bare = dir + "/bench_startup_bare";
    const std::string shell = dir + "/bench_startup_shell";
    const std::vector<std::string> emptyArgs = { empty.path().toStdString() };
    const std::vector<std::string> siteArgs = { site.path().toStdString() };

    // One unmeasured run each, so all start from a warm file cache.
    runOnce(bare, {});
    runOnce(shell, emptyArgs);
    runOnce(shell, siteArgs);
    Runs bareRuns, emptyRuns, siteRuns;
    for (int i = 0; i < runs; ++i) {
        const struct {
            Runs &runs;
            const std::string &program;
            const std::vector<std::string> &args;
            const char *name;
        } turns[] = { { bareRuns, bare, {}, "bare program" },
                      { emptyRuns, shell, emptyArgs, "empty project" },
                      { siteRuns, shell, siteArgs, "large site" } };
        for (const auto &turn : turns) {
            const Sample sample = runOnce(turn.program, turn.args);
            if (!sample.ok) {
                std::fprintf(stderr, "a start-up run failed (%s)\n", turn.name);
                return 1;
            }
            turn.runs.samples.push_back(sample);
        }
    }
    const Figures b = bareRuns.figures(), e = emptyRuns.figures(), s = siteRuns.figures();
    std::printf("start-up to first paint and peak resident size, median of %d runs each\n", runs);
    std::printf("the large site against the empty project:\n");
    printRatio("time:", s.shownMs, e.shownMs, "ms", 2.0);
    printRatio("memory:", s.peakMb, e.peakMb, "MB", 2.0);
    std::printf("the empty project against a bare Qt window with the same resources:\n");
    printRatio("time:", e.shownMs, b.shownMs, "ms", 1.5);
    printRatio("memory:", e.peakMb, b.peakMb, "MB", 1.3);
    std::printf("program phases:\n");
    printPhases("empty project", e);
    printPhases("large site   ", s);
    return 0;
}
