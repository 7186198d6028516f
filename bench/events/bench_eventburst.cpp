// A burst of 5,000 online and offline changes, as the registry sees them: 500
// registered matrices heard and then falling silent, five times over. What it
// costs the thread that takes the reports in (the GUI thread) to note them in
// the event log, against the same registry work with no project open (the
// floor: nothing is noted), and how long the log's writer takes until all
// 5,000 are on disk. A second pair times the appends alone against putting
// the same events in a plain vector.
//
//   bench_eventburst           seven rounds of each
//   bench_eventburst --quick   two rounds (CTest smoke run)

#include "benchsupport.h"

#include "halvex.h"
#include "registry/qmatrixmanager.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>

namespace {

const int kMatrices = 500;
const int kCycles = 5;
const int kEvents = 2 * kMatrices * kCycles;

QString serialOf(int i)
{
    return QStringLiteral("EV%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Every matrix heard, then every one silent past its window: one online and
// one offline change each per cycle.
void burst(QMatrixManager &registry, qint64 *clock)
{
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        for (int i = 0; i < kMatrices; ++i) {
            Witness witness;
            witness.sender = 0x7F000100u + unsigned(i);
            witness.stated = witness.sender;
            witness.nowMs = *clock;
            registry.hear(serialOf(i), witness);
        }
        *clock += 60000;
        registry.expireSilent(*clock);
        *clock += 1;
    }
}

int eventsIn(int project)
{
    QList<MATRIX_EVENT_INFO> events;
    return MatrixDbEventGetList(project, QString(), 0, 0, 0, &events);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const int rounds = quick ? 2 : 7;
    QTemporaryDir dir;
    halvex::store::provideProjectList(dir.path());
    halvex::store::setDataDirectoryForTesting(dir.path());
    MatrixDbInitial();
    MatrixDbSystemAdd(1, QStringLiteral("bench"));
    MatrixDbSystemAdd(2, QStringLiteral("bench appends"));
    MatrixDbReload(1);
    for (int i = 0; i < kMatrices; ++i)
        MatrixDbMatrixAdd(unsigned(i + 1), serialOf(i), serialOf(i), 0x7F000100u + unsigned(i));

    std::vector<double> floorMs, notedMs, writtenMs, appendMs, vectorMs;
    qint64 clock = 0;
    bool complete = true;
    for (int round = 0; round < rounds; ++round) {
        // The floor: the same registry work while no project is open.
        halvex::store::stores().projectId = 0;
        QMatrixManager quiet;
        floorMs.push_back(benchsupport::timedMs([&] { burst(quiet, &clock); }));

        halvex::store::stores().projectId = 1;
        QMatrixManager registry;
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        notedMs.push_back(benchsupport::timedMs([&] { burst(registry, &clock); }));
        MatrixDbEventFlush(-1);
        writtenMs.push_back(double(sinceFirst.nsecsElapsed()) / 1e6);
        // The log keeps the newest 10,000: after two rounds it is full.
        complete = complete && eventsIn(1) == qMin(10000, (round + 1) * kEvents);

        QVector<MATRIX_EVENT_INFO> plain;
        plain.reserve(kEvents);
        vectorMs.push_back(benchsupport::timedMs([&] {
            for (int i = 0; i < kEvents; ++i)
                plain.append(MATRIX_EVENT_INFO {
                    0, QDateTime::currentMSecsSinceEpoch(), serialOf(i % kMatrices),
                    i % 2 ? MATRIX_EVENT_OFFLINE : MATRIX_EVENT_ONLINE,
                    QStringLiteral("矩阵 %1 上线（127.0.1.%2）").arg(serialOf(i % kMatrices)).arg(i % 250) });
        }));
        appendMs.push_back(benchsupport::timedMs([&] {
            for (int i = 0; i < kEvents; ++i)
                MatrixDbEventAppend(
                    2, serialOf(i % kMatrices), i % 2 ? MATRIX_EVENT_OFFLINE : MATRIX_EVENT_ONLINE,
                    QStringLiteral("矩阵 %1 上线（127.0.1.%2）").arg(serialOf(i % kMatrices)).arg(i % 250));
        }));
        MatrixDbEventFlush(-1);
    }

    const double floor = benchsupport::median(floorMs);
    const double noted = benchsupport::median(notedMs);
    std::printf("event burst: %d online/offline changes of %d registered matrices, %d rounds (medians)\n", kEvents,
                kMatrices, rounds);
    std::printf("  registry work, nothing noted (floor)  %8.2f ms\n", floor);
    std::printf("  registry work, changes noted          %8.2f ms  (%.2fx the floor)\n", noted,
                floor > 0 ? noted / floor : 0.0);
    std::printf("  all %d on disk after                %8.2f ms from the first change\n", kEvents,
                benchsupport::median(writtenMs));
    const double plain = benchsupport::median(vectorMs);
    const double appends = benchsupport::median(appendMs);
    std::printf("  %d events into a plain vector (floor) %8.2f ms\n", kEvents, plain);
    std::printf("  %d MatrixDbEventAppend calls        %8.2f ms  (%.2fx the floor)\n", kEvents, appends,
                plain > 0 ? appends / plain : 0.0);
    std::printf("  every event written, log bounded: %s\n", complete ? "yes" : "NO");
    return complete ? 0 : 1;
}
