// bench_startup [--quick] [--runs N] | --prepare <dir>
//
// Runs the program's start-up (bench_startup_shell: library services, fonts,
// project dialog, main window) and a bare Qt Widgets program with the same
// resources (bench_startup_bare) as child processes, in turns, on the
// offscreen platform. For each it takes the time from starting the process
// to the first paint of its window, and the process's peak resident size;
// it prints the medians and the ratios of the program to the baseline.
// The sample project holds enough super nodes, keys, sets and rules to give
// the navigation tree real work.

#include "halvex.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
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

// scale 1 is the full sample: 20 super nodes of 8 keys, 30 sets, 30 rules.
// Every store write is a committed transaction of its own, so the quick run
// builds a quarter of it to stay brief.
bool makeProject(const QString &dir, unsigned int scale)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_list"));
        db.setDatabaseName(QDir(dir).filePath(QStringLiteral("MatrixMs.db")));
        const bool made = db.open()
            && QSqlQuery(db).exec(
                QStringLiteral("CREATE TABLE matrix_system_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
        db.close();
        if (!made)
            return false;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_list"));
    halvex::store::setDataDirectoryForTesting(dir);
    MatrixDbInitial();
    for (unsigned int id = 1; id <= 9; ++id)
        MatrixDbSystemAdd(id, QStringLiteral("project %1").arg(id));
    MatrixDbReload(1);
    for (unsigned int n = 6; n < 6 + 20 / scale; ++n) {
        const unsigned int super = n | 0xFFFFFE00u;
        MatrixDbSuperDevAdd(super, QStringLiteral("station %1").arg(n), SUPER_DEVICE_TYPE_WIRED);
        for (unsigned int key = 0; key < 8; ++key)
            MatrixDbSuperDevKeyAdd(super, key, QStringLiteral("key %1").arg(key + 1));
    }
    for (unsigned int set = 1; set <= 30 / scale; ++set) {
        MatrixDbSetAdd(set, QStringLiteral("set %1").arg(set));
        MatrixDbStaticRuleListAdd(set);
    }
    halvex::store::releaseAllStores();
    return true;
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

    // --prepare <dir> only builds the sample project there, for profiling
    // bench_startup_shell by hand.
    const int prepareAt = args.indexOf(QStringLiteral("--prepare"));
    if (prepareAt > 0 && prepareAt + 1 < args.size())
        return QDir().mkpath(args.at(prepareAt + 1)) && makeProject(args.at(prepareAt + 1), 1) ? 0 : 1;

    QTemporaryDir data;
    if (!data.isValid() || !makeProject(data.path(), quick ? 4 : 1)) {
        std::fprintf(stderr, "cannot build the sample project\n");
        return 1;
    }
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    const std::string bare = dir + "/bench_startup_bare";
    const std::string shell = dir + "/bench_startup_shell";
    const std::vector<std::string> shellArgs = { data.path().toStdString() };

    // One unmeasured run each, so both start from a warm file cache.
    runOnce(bare, {});
    runOnce(shell, shellArgs);
    std::vector<double> bareTimes, shellTimes, dialogTimes, choiceToBuilt, builtToShown;
    std::vector<long> bareMemory, shellMemory;
    for (int i = 0; i < runs; ++i) {
        const Sample b = runOnce(bare, {});
        Sample s = runOnce(shell, shellArgs);
        if (!b.ok || !s.ok) {
            std::fprintf(stderr, "a start-up run failed (baseline %s, program %s)\n", b.ok ? "ok" : "failed",
                         s.ok ? "ok" : "failed");
            return 1;
        }
        bareTimes.push_back(b.millis.at("shown"));
        shellTimes.push_back(s.millis.at("shown"));
        dialogTimes.push_back(s.millis["dialog"]);
        choiceToBuilt.push_back(s.millis["built"] - s.millis["chosen"]);
        builtToShown.push_back(s.millis.at("shown") - s.millis["built"]);
        bareMemory.push_back(b.peakKb);
        shellMemory.push_back(s.peakKb);
    }
    const double bt = median(bareTimes), st = median(shellTimes);
    const double bm = median(bareMemory) / 1024.0, sm = median(shellMemory) / 1024.0;
    std::printf("start-up to first paint, median of %d runs each\n", runs);
    std::printf("  time:   program %.1f ms, baseline %.1f ms, ratio %.2f (aim <= 1.50)\n", st, bt, st / bt);
    std::printf("  memory: program %.1f MB, baseline %.1f MB, ratio %.2f (aim <= 1.30)\n", sm, bm, sm / bm);
    std::printf("  program phases: project dialog painted at %.1f ms; main window built in %.1f ms, "
                "first painted %.1f ms later\n",
                median(dialogTimes), median(choiceToBuilt), median(builtToShown));
    return 0;
}
