// The program's window under a flood of made-up serials: how long the GUI
// thread stalls while the transport takes in 20,000 text reports a second,
// each with a serial never heard before, from 8 addresses, and one honest
// matrix reports every second. The matrix page is shown, with the honest
// matrix registered in the project. A 1 ms timer on the GUI thread measures
// the stalls: its worst lateness is the longest the window could not react.
// The baseline is the same run without the flood (the honest matrix alone).
// Run inside tests/netns-run.
//
//   bench_pageflood                  10 s of flood, after 10 s of baseline
//   bench_pageflood --quick          under 3 s in all, for CI
//   bench_pageflood --list-stalls    also prints every stall over 20 ms, with
//                                    its time since the phase began

#include "halvex.h"
#include "link/wxap.h"
#include "matrixsender.h"
#include "mtxlistmodel.h"
#include "nodetexts.h"
#include "qmtxmanagerdlg.h"
#include "store/datadir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using benchsupport::bindSender;
using benchsupport::frame;

const int kFloodAddresses = 8;
const double kFloodRate = 20000; // distinct serials a second, all addresses together
const quint32 kFloodBase = 0x7F000101u; // 127.0.1.1 and up
const quint32 kHonestAddress = 0x7F000201u; // 127.0.2.1
const char kHonestSerial[] = "HONEST0001";
const int kHonestEveryMs = 1000;

QByteArray dotted(quint32 hostOrder)
{
    return NodeTexts::address(hostOrder).toLatin1();
}

QByteArray report(const QByteArray &serial, quint32 address)
{
    return frame(0xA2, "DevType:2\nSerial:" + serial + "\nIPAddress:" + dotted(address)
                           + "\nNetmask:255.255.255.0\nGateway:127.0.0.254\nManagerIp:127.0.0.1\n"
                           + "BackupMsIp:0.0.0.0\nVersion:3\nJBDepth:40\n"
                           + "MtxChannelList:0000A001,EEEEEEEE,0000B001,0,0,\n" + '\0');
}

void sendTo(int fd, const QByteArray &bytes)
{
    benchsupport::sendTo(fd, benchsupport::libraryAddress(), bytes);
}

// Paces one flood address at its share of the rate, every serial new.
void flood(int index, double seconds, std::atomic<qint64> *sent)
{
    const quint32 address = kFloodBase + quint32(index);
    const int fd = bindSender(address);
    const double rate = kFloodRate / kFloodAddresses;
    const auto start = std::chrono::steady_clock::now();
    qint64 count = 0;
    for (;;) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed >= seconds)
            break;
        const qint64 due = qint64(elapsed * rate);
        if (count >= due) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        while (count < due) {
            sendTo(fd, report("F" + QByteArray::number(index) + "-" + QByteArray::number(count), address));
            ++count;
        }
    }
    *sent += count;
    ::close(fd);
}

void honest(double seconds, const std::atomic<bool> *stop)
{
    const int fd = bindSender(kHonestAddress);
    const QByteArray bytes = report(kHonestSerial, kHonestAddress);
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; !*stop; ++n) {
        const auto due = start + std::chrono::milliseconds(qint64(n) * kHonestEveryMs);
        while (!*stop && std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            break;
        sendTo(fd, bytes);
    }
    ::close(fd);
}

bool openProject(const QString &dir)
{
    const QString name = QStringLiteral("bench_project_list");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir + QStringLiteral("/MatrixMs.db"));
        ok = db.open()
            && QSqlQuery(db).exec(
                QStringLiteral("CREATE TABLE matrix_system_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    halvex::store::setDataDirectoryForTesting(dir);
    return ok && MatrixDbInitial() == 0 && MatrixDbSystemAdd(1, QStringLiteral("bench")) == 0
        && MatrixDbReload(1) == 0;
}

struct Phase {
    qint64 worstLateMs = 0;
    qint64 ticks = 0;
    qint64 sent = 0;
    bool honestSeen = false;      // the online icon turned on
    bool honestDropped = false;   // and went off again afterwards
    int registry = 0;             // matrices in the registry at the end
    int ignored = 0;              // serials not admitted, since start
    int tiles = 0;
};

// Runs the event loop for seconds, with or without the flood, measuring the
// 1 ms timer's lateness and watching the honest matrix's online icon.
Phase run(QMtxManagerDlg &page, double seconds, bool withFlood, bool listStalls)
{
    Phase phase;
    auto *table = page.findChild<QTableView *>(QStringLiteral("m_tableMtxList"));
    const QPersistentModelIndex online = table->model()->index(0, MtxListModel::OnlineColumn);

    std::atomic<qint64> sent{ 0 };
    std::atomic<bool> stop{ false };
    std::vector<std::thread> threads;
    threads.emplace_back(honest, seconds, &stop);
    if (withFlood) {
        for (int i = 0; i < kFloodAddresses; ++i)
            threads.emplace_back(flood, i, seconds, &sent);
    }

    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        phase.worstLateMs = std::max(phase.worstLateMs, now - last - 1);
        if (listStalls && now - last - 1 > 20)
            std::printf("  stall %lld ms ending at %lld ms\n", now - last - 1, now);
        last = now;
        ++phase.ticks;
        if (online.data(MtxListModel::StateRole).toInt() == 2)
            phase.honestSeen = true;
        else if (phase.honestSeen)
            phase.honestDropped = true;
        if (now >= qint64(seconds * 1000))
            loop.quit();
    });
    tick.start();
    loop.exec();
    stop = true;
    for (std::thread &thread : threads)
        thread.join();
    phase.sent = sent;
    phase.registry = MatrixManagergetMatrixNum();
    phase.ignored = MatrixManagerGetIgnoredCount();
    phase.tiles = page.tiles().size();
    return phase;
}

void print(const char *name, const Phase &phase)
{
    std::printf("%-9s worst stall %4lld ms over %lld ticks; honest matrix %s; registry %d matrices, %d serials "
                "ignored, %d tiles; flood sent %lld\n",
                name, phase.worstLateMs, phase.ticks,
                !phase.honestSeen ? "never online" : (phase.honestDropped ? "shown OFFLINE" : "always online"),
                phase.registry, phase.ignored, phase.tiles, phase.sent);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    // The page checks every 2 s; the honest matrix needs one check to show.
    const double baselineSeconds = quick ? 2.2 : 10.0;
    const double floodSeconds = quick ? 0.5 : 10.0;

    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                            : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/bench_pageflood-XXXXXX"));
    if (!dir.isValid() || !openProject(dir.path())) {
        std::fprintf(stderr, "bench_pageflood: no project\n");
        return 2;
    }
    MatrixDbMatrixAdd(1, QStringLiteral("honest"), QString::fromLatin1(kHonestSerial), kHonestAddress);
    MatrixManagerInitial();
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });

    QMtxManagerDlg page;
    page.resize(1700, 900);
    page.show();

    const bool listStalls = app.arguments().contains(QStringLiteral("--list-stalls"));
    const Phase quiet = run(page, baselineSeconds, false, listStalls);
    print("baseline", quiet);
    const Phase flooded = run(page, floodSeconds, true, listStalls);
    print("flood", flooded);
    std::printf("worst stall: flood %lld ms, baseline %lld ms, ratio %.1f (aim: at most 50 ms)\n",
                flooded.worstLateMs, quiet.worstLateMs,
                double(flooded.worstLateMs) / double(std::max<qint64>(1, quiet.worstLateMs)));
    halvex::store::setDataDirectoryForTesting(QString());
    // Only a broken measurement fails the smoke run; the figures are for people.
    return quiet.honestSeen ? 0 : 1;
}
