// Intake benchmark: how many datagrams per second the transport and the report
// handlers take in without loss, against a plain recvmmsg loop reading the same
// traffic in the same run. Senders fire the text reports of 999 matrices (from
// 128 addresses) and their super node records at 127.0.0.1:23458. Run inside
// tests/netns-run.
//
// Then a flood: made-up serials from 8 addresses while one honest matrix
// reports every second, against the steady intake's cost a datagram.
//
//   bench_intake            full run: rate search, 20,000/s for 10 s, a flood of
//                           20,000 new serials a second for 10 s
//   bench_intake --quick    a few seconds, for CI

#include "domain/constants.h"
#include "halvex_registry.h"
#include "link/qwxap.h"
#include "link/wxap.h"
#include "matrixsender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace benchsupport;

const int Matrices = 999;
const int SenderThreads = 4;
// Enough addresses that none holds more than the 8 serials one sender may.
const int AddressesPerThread = 32;
const int ReceiveBuffer = 4 * 1024 * 1024;

quint32 senderAddress(int index)
{
    return 0x7F000101u + quint32(index); // 127.0.1.1 and up
}

struct Datagram {
    int socket; // index among the thread's sockets
    QByteArray bytes;
};

// The traffic of one sender thread: the reports of the matrices that state one
// of its addresses, each sent from that address, and after every fourth report
// a super node record from the same matrix.
std::vector<Datagram> trafficOf(int thread)
{
    std::vector<Datagram> traffic;
    for (int i = 0; i < Matrices; ++i) {
        const int address = i % (SenderThreads * AddressesPerThread);
        if (address / AddressesPerThread != thread)
            continue;
        const QByteArray report = "DevType:2\nSerial:BENCH" + QByteArray::number(i).rightJustified(4, '0')
            + "\nIPAddress:" + halvex::domain::dottedQuad(senderAddress(address))
            + "\nNetmask:255.255.255.0\nGateway:127.0.1.254\n"
            + "ManagerIp:127.0.0.1\nBackupMsIp:0.0.0.0\nVersion:3\nJBDepth:40\n"
            + "MtxChannelList:0000A001,0000A002,EEEEEEEE,0000B001,0,0,\n";
        const int socket = address % AddressesPerThread;
        traffic.push_back({socket, frame(0xA2, report + '\0')});
        if (i % 4 == 0) {
            QByteArray record = QByteArray::fromHex("0104");
            const quint32 super = 0xFFFFFE01u + quint32(i % 32);
            for (int b = 0; b < 4; ++b)
                record.append(char((super >> (8 * b)) & 0xFF));
            record += QByteArray::fromHex("0201 00 0308 10000000 20000000 0201 01 0304 30000000");
            traffic.push_back({socket, frame(0x52, record)});
        }
    }
    return traffic;
}

struct SendResult {
    qint64 sent = 0;
    double seconds = 0;
};

// Sends at rate datagrams per second in all (shared by the threads) for the
// given time, or only each thread's traffic once when once is set.
SendResult sendTraffic(double rate, double seconds, bool once)
{
    std::atomic<qint64> total{0};
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < SenderThreads; ++t) {
        threads.emplace_back([t, rate, seconds, once, start, &total] {
            const std::vector<Datagram> traffic = trafficOf(t);
            int fds[AddressesPerThread];
            for (int a = 0; a < AddressesPerThread; ++a)
                fds[a] = bindSender(senderAddress(t * AddressesPerThread + a));
            const sockaddr_in to = libraryAddress();
            const double perThread = rate / SenderThreads;
            const qint64 limit = once ? qint64(traffic.size()) : (qint64(1) << 62);
            qint64 sent = 0;
            for (;;) {
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (elapsed >= seconds || sent >= limit)
                    break;
                const qint64 due = qMin(limit, qint64(elapsed * perThread));
                if (sent >= due) {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    continue;
                }
                while (sent < due) {
                    const Datagram &d = traffic[size_t(sent % qint64(traffic.size()))];
                    sendTo(fds[d.socket], to, d.bytes);
                    ++sent;
                }
            }
            total += sent;
            for (int fd : fds)
                ::close(fd);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    SendResult result;
    result.sent = total;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

double threadCpuSeconds()
{
    timespec t;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Run {
    qint64 sent = 0;
    qint64 received = 0;
    double sendRate = 0;
    double cpuSeconds = 0; // of the receiving thread
    double cpuPerDatagram() const { return received > 0 ? cpuSeconds / double(received) : 0; }
    qint64 lost() const { return sent - received; }
};

// The transport on 127.0.0.1, driven by this thread's event loop.
Run throughTransport(double rate, double seconds, bool once = false)
{
    QWxap *wxap = wxapInstance();
    const quint64 before = wxap->framesAccepted() + wxap->framesDropped();
    std::atomic<bool> done{false};
    SendResult sent;
    const double cpuBefore = threadCpuSeconds();
    std::thread sender([&] {
        sent = sendTraffic(rate, seconds, once);
        done = true;
    });
    QEventLoop loop;
    QTimer idle;
    quint64 last = 0;
    QElapsedTimer quiet;
    quiet.start();
    QObject::connect(&idle, &QTimer::timeout, [&] {
        const quint64 now = wxap->framesAccepted() + wxap->framesDropped();
        if (now != last) {
            last = now;
            quiet.restart();
        } else if (done && quiet.elapsed() > 200) {
            loop.quit();
        }
    });
    idle.start(10);
    loop.exec();
    const double cpu = threadCpuSeconds() - cpuBefore;
    sender.join();
    Run run;
    run.cpuSeconds = cpu;
    run.sent = sent.sent;
    run.received = qint64(wxap->framesAccepted() + wxap->framesDropped() - before);
    run.sendRate = sent.sent / sent.seconds;
    return run;
}

// The machine's limit: a plain socket on the same address, read with recvmmsg
// in batches of 64, nothing parsed.
Run throughRecvmmsg(double rate, double seconds)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int size = ReceiveBuffer;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(LinkPort);
    local.sin_addr.s_addr = htonl(0x7F000001u);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        std::perror("bind baseline");
        std::exit(2);
    }
    std::atomic<bool> done{false};
    SendResult sent;
    const double cpuBefore = threadCpuSeconds();
    std::thread sender([&] {
        sent = sendTraffic(rate, seconds, false);
        done = true;
    });
    const int batch = 64;
    static char buffers[batch][1473];
    mmsghdr messages[batch];
    iovec vectors[batch];
    qint64 received = 0;
    int quietRounds = 0;
    while (!done || quietRounds < 2) {
        pollfd p = {fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            quietRounds += done ? 1 : 0;
            continue;
        }
        quietRounds = 0;
        std::memset(messages, 0, sizeof messages);
        for (int i = 0; i < batch; ++i) {
            vectors[i] = {buffers[i], sizeof buffers[i]};
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = ::recvmmsg(fd, messages, batch, MSG_DONTWAIT, nullptr);
        if (n > 0)
            received += n;
    }
    const double cpu = threadCpuSeconds() - cpuBefore;
    sender.join();
    ::close(fd);
    Run run;
    run.cpuSeconds = cpu;
    run.sent = sent.sent;
    run.received = received;
    run.sendRate = sent.sent / sent.seconds;
    return run;
}

const int FloodAddresses = 8;
const quint32 FloodBase = 0x7F000201u;  // 127.0.2.1 and up
const quint32 HonestAddress = 0x7F000301u; // 127.0.3.1

QByteArray reportFrom(const QByteArray &serial, quint32 address)
{
    return frame(0xA2,
                 "DevType:2\nSerial:" + serial + "\nIPAddress:" + halvex::domain::dottedQuad(address)
                     + "\nJBDepth:40\nMtxChannelList:0000A001,EEEEEEEE,0000B001,0,0,\n" + '\0');
}

struct FloodRun {
    qint64 sent = 0;
    qint64 received = 0;
    double cpuSeconds = 0;
    int honestChecks = 0;
    int honestMissing = 0;    // checks that found the honest matrix absent, once it was heard
    qint64 honestQueriedMs = -1; // from its first report to its 32 queries being sent
    qint64 worstLatenessMs = 0; // of a 1 ms timer on the receiving thread
};

// rate new serials a second, spread over the flood addresses, for seconds,
// and one honest matrix's report every second.
FloodRun throughFlood(double rate, double seconds)
{
    QWxap *wxap = wxapInstance();
    const quint64 before = wxap->framesAccepted() + wxap->framesDropped();
    std::atomic<bool> done{false};
    std::atomic<qint64> sentCount{0};
    std::atomic<qint64> honestFirstNs{-1};
    const double cpuBefore = threadCpuSeconds();
    std::thread sender([&] {
        int fds[FloodAddresses];
        for (int a = 0; a < FloodAddresses; ++a)
            fds[a] = bindSender(FloodBase + quint32(a));
        const int honest = bindSender(HonestAddress);
        const sockaddr_in to = libraryAddress();
        const auto start = std::chrono::steady_clock::now();
        qint64 sent = 0;
        int honestSent = 0;
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            const double elapsed = std::chrono::duration<double>(now - start).count();
            if (elapsed >= seconds)
                break;
            if (elapsed >= honestSent) {
                const QByteArray r = reportFrom("HONEST", HonestAddress);
                if (honestSent == 0)
                    honestFirstNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
                sendTo(honest, to, r);
                ++honestSent;
                ++sent;
            }
            const qint64 due = qint64(elapsed * rate) + honestSent;
            if (sent >= due) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                continue;
            }
            while (sent < due) {
                const int a = int(sent % FloodAddresses);
                const QByteArray r = reportFrom("FLOOD-" + QByteArray::number(sent), FloodBase + quint32(a));
                sendTo(fds[a], to, r);
                ++sent;
            }
        }
        for (int fd : fds)
            ::close(fd);
        ::close(honest);
        sentCount = sent;
        done = true;
    });

    FloodRun run;
    QEventLoop loop;
    QElapsedTimer lateness;
    lateness.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        run.worstLatenessMs = qMax(run.worstLatenessMs, lateness.restart() - 1);
    });
    tick.start(1);
    QTimer check;
    bool honestSeen = false;
    quint64 last = 0;
    QElapsedTimer quiet;
    quiet.start();
    QObject::connect(&check, &QTimer::timeout, [&] {
        const bool present = MatrixManagerGetSrcIP(QStringLiteral("HONEST")) != 0;
        if (present && !honestSeen) {
            honestSeen = true;
            const qint64 first = honestFirstNs;
            const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
            if (MatrixManagergetSuperGetFlag(QStringLiteral("HONEST")) && first > 0)
                run.honestQueriedMs = (now - first) / 1000000;
        }
        if (honestSeen) {
            ++run.honestChecks;
            run.honestMissing += present ? 0 : 1;
        }
        const quint64 now = wxap->framesAccepted() + wxap->framesDropped();
        if (now != last) {
            last = now;
            quiet.restart();
        } else if (done && quiet.elapsed() > 200) {
            loop.quit();
        }
    });
    check.start(10);
    loop.exec();
    sender.join();
    run.cpuSeconds = threadCpuSeconds() - cpuBefore;
    run.sent = sentCount;
    run.received = qint64(wxap->framesAccepted() + wxap->framesDropped() - before);
    return run;
}

int floodSerialsHeld()
{
    int n = 0;
    for (const QString &serial : MatrixManagergetMatrixs())
        n += serial.startsWith(QLatin1String("FLOOD-")) ? 1 : 0;
    return n;
}

void openTransport()
{
    WxapInitialOn({QHostAddress(QStringLiteral("127.0.0.1"))});
}

struct Capacity {
    double lossless = 0;     // highest rate taken in without loss, datagrams/s
    double cpuPerDatagram = 0; // receiving thread's CPU time at that rate, s
};

// The highest rate taken in without loss, stepping up by half each time until
// datagrams are lost or the senders cannot go faster. On a loaded machine the
// first loss comes early; the CPU time a datagram costs the receiving thread
// is the steadier figure.
Capacity lossless(const char *name, const std::function<Run(double, double)> &measure, double seconds, int maxSteps)
{
    Capacity best;
    double rate = 20000;
    for (int step = 0; step < maxSteps; ++step, rate *= 1.5) {
        const Run run = measure(rate, seconds);
        std::printf("  %-9s target %9.0f/s  sent %9.0f/s  lost %lld of %lld  (%.2f us CPU a datagram)\n", name, rate,
                    run.sendRate, run.lost(), run.sent, run.cpuPerDatagram() * 1e6);
        std::fflush(stdout);
        if (run.lost() > 0)
            break;
        best.lossless = run.sendRate;
        best.cpuPerDatagram = run.cpuPerDatagram();
        if (run.sendRate < 0.9 * rate) {
            std::printf("  %-9s senders saturated at %.0f/s: the limit lies above\n", name, run.sendRate);
            break;
        }
    }
    return best;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unknown\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const double stepSeconds = quick ? 0.25 : 2.0;
    const int maxSteps = quick ? 3 : 14;
    const double sustainSeconds = quick ? 0.5 : 10.0;

    MatrixManagerInitial();
    openTransport();
    // Every matrix is heard once first, so the measured traffic is the steady
    // state: reports of known matrices, which change nothing, and records.
    const Run warm = throughTransport(20000, 60, true);
    std::printf("warm-up: %d matrices registered from %lld datagrams (lost %lld)\n", MatrixManagergetMatrixNum(),
                warm.sent, warm.lost());

    // --rate R: the transport alone at R datagrams/s, for profiling.
    const int rateAt = app.arguments().indexOf(QStringLiteral("--rate"));
    if (rateAt > 0 && rateAt + 1 < app.arguments().size()) {
        const Run run = throughTransport(app.arguments().at(rateAt + 1).toDouble(), 3.0);
        std::printf("transport: sent %.0f/s, lost %lld of %lld, %.2f us CPU a datagram\n", run.sendRate, run.lost(),
                    run.sent, run.cpuPerDatagram() * 1e6);
        return 0;
    }

    std::printf("plain recvmmsg loop:\n");
    openTransport();
    WxapInitialOn({});
    const Capacity baseline = lossless("recvmmsg", throughRecvmmsg, stepSeconds, maxSteps);
    std::printf("transport and handlers:\n");
    openTransport();
    const Capacity transport = lossless("transport", [](double r, double s) { return throughTransport(r, s); },
                                      stepSeconds, maxSteps);

    const Run sustained = throughTransport(20000, sustainSeconds);
    std::printf("sustained 20000/s for %.1f s: sent %lld, lost %lld\n", sustainSeconds, sustained.sent,
                sustained.lost());
    std::printf("lossless intake: transport %.0f/s, recvmmsg %.0f/s, ratio %.2f\n", transport.lossless,
                baseline.lossless, baseline.lossless > 0 ? transport.lossless / baseline.lossless : 0.0);
    if (transport.cpuPerDatagram > 0 && baseline.cpuPerDatagram > 0)
        std::printf("CPU a datagram: transport %.2f us (%.0f/s a core), recvmmsg %.2f us (%.0f/s a core), ratio %.2f\n",
                    transport.cpuPerDatagram * 1e6, 1 / transport.cpuPerDatagram, baseline.cpuPerDatagram * 1e6,
                    1 / baseline.cpuPerDatagram, baseline.cpuPerDatagram / transport.cpuPerDatagram);
    const bool allRegistered = MatrixManagergetMatrixNum() == Matrices;

    const double floodSeconds = quick ? 1.0 : 10.0;
    const int ignoredBefore = MatrixManagerGetIgnoredCount();
    const FloodRun flood = throughFlood(20000, floodSeconds);
    const double floodCpu = flood.received > 0 ? flood.cpuSeconds / double(flood.received) : 0;
    std::printf("flood of new serials from %d addresses, 20000/s for %.1f s: sent %lld, lost %lld\n", FloodAddresses,
                floodSeconds, flood.sent, flood.sent - flood.received);
    std::printf("  registry afterwards: %d matrices, %d of them from the flood (cap %d an address); %d serials "
                "ignored\n",
                MatrixManagergetMatrixNum(), floodSerialsHeld(), 8, MatrixManagerGetIgnoredCount() - ignoredBefore);
    std::printf("  honest matrix: queried %lld ms after its first report, missing in %d of %d checks\n",
                flood.honestQueriedMs, flood.honestMissing, flood.honestChecks);
    std::printf("  receiving thread's longest stall (1 ms timer, no window): %lld ms\n", flood.worstLatenessMs);
    // Against the known matrices' reports at the same rate: a datagram's cost
    // falls with the rate, as more of them share each wake of the event loop.
    if (floodCpu > 0 && sustained.cpuPerDatagram() > 0)
        std::printf("  CPU a datagram: flood %.2f us, known matrices at the same rate %.2f us, ratio %.2f\n",
                    floodCpu * 1e6, sustained.cpuPerDatagram() * 1e6, floodCpu / sustained.cpuPerDatagram());
    std::printf("load average while measuring: %s", loadAverage().constData());
    const bool floodHeld = floodSerialsHeld() <= 8 * FloodAddresses && flood.honestMissing == 0
        && MatrixManagerGetSrcIP(QStringLiteral("HONEST")) == HonestAddress;
    return allRegistered && floodHeld ? 0 : 1;
}
