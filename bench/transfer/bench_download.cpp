// bench_download [--quick]
//
// One super node download (MatrixDbDownloadSuperNode) and one static rule
// download (MatrixDbDownloadStaticRule) of a large-site project to one online
// matrix, against sending the very datagrams the download sent (the same
// bytes, the same number, from a QUdpSocket bound to 127.0.0.1 like the
// transport's, to the same loopback address) in the same run. The
// difference is what the download itself costs: building and checking the
// records from the picture of the project the matrix page's check keeps
// (read again only when the project may have changed; the same runs right
// after another program's commit, which makes the download read it, are
// printed beside). Aims: a super node download at most 10x its sends, a
// static rule download at most 3x.
//
// Two projects: the over-capacity large site, whose keys expand (through
// nested sets) to more members than one super node record can carry and
// whose thousand rules make a channel list far longer than one frame, so both
// downloads refuse and send nothing; and the sample tool's default site, cut
// to what the wire carries (27 super nodes x 32 keys expanding to 10 members,
// some through nested sets, records of 1,446 bytes, and a channel list the
// matrix can repeat in its report), which both downloads send whole.
//
// The matrix is made online by the transport itself: a text report sent from
// the matrix's own address (127.0.1.1) to the transport on 127.0.0.1. Run it
// inside a network namespace (tests/netns-run): the transport binds port 23458.

#include "benchsupport.h"
#include "largesite.h"

#include "halvex.h"
#include "halvex_platform.h"
#include "link/qwxap.h"
#include "link/wxap.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const quint16 kPort = 23458;

using benchsupport::median;
using benchsupport::timedMs;

void putLe16(QByteArray &bytes, int at, quint16 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

// A text report frame as a matrix sends it: the 12-byte header (magic, version
// 3, command 0xA2, total length, sequence, reserved) and the text with its NUL.
QByteArray reportFrame(const QString &serial, const QHostAddress &address)
{
    QByteArray text = "DevType:2\nSerial:" + serial.toLatin1() + "\nIPAddress:" + address.toString().toLatin1()
        + "\nNetmask:255.255.255.0\nGateway:0.0.0.0\nManagerIp:127.0.0.1\nBackupMsIp:0.0.0.0\nVersion:1\n"
          "JBDepth:40\nMtxChannelList:0,\n";
    text.append('\0');
    QByteArray frame("\x3B\x61\x7C\x5E\x03\xA2", 6);
    frame.append(6, '\0');
    putLe16(frame, 6, quint16(frame.size() + text.size()));
    return frame + text;
}

// The matrix's side: its own address, where every unicast datagram the host
// sends it arrives.
class Matrix
{
public:
    Matrix(const QString &serial, const QHostAddress &address)
        : m_serial(serial)
        , m_address(address)
    {
        m_socket.bind(address, kPort, QUdpSocket::ShareAddress);
    }
    bool isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }

    // Reports, waits until the transport has taken the report in, and drops
    // the super node queries it may answer with: the matrix stays online
    // (the registry forgets a matrix it has not heard for a while).
    bool report()
    {
        QWxap *wxap = wxapInstance();
        const quint64 before = wxap ? wxap->framesAccepted() : 0;
        m_socket.writeDatagram(reportFrame(m_serial, m_address), QHostAddress(QHostAddress::LocalHost), kPort);
        QElapsedTimer waited;
        waited.start();
        while (wxap && wxap->framesAccepted() == before && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        take();
        return MatrixManagergetBaseInfoGetFlag(m_serial);
    }

    // Everything that has arrived by now, in order.
    std::vector<QByteArray> take()
    {
        QCoreApplication::processEvents();
        std::vector<QByteArray> datagrams;
        while (m_socket.hasPendingDatagrams())
            datagrams.push_back(m_socket.receiveDatagram().data());
        return datagrams;
    }

private:
    QString m_serial;
    QHostAddress m_address;
    QUdpSocket m_socket;
};

struct Figures {
    int result = 0;
    size_t datagrams = 0;
    size_t bytes = 0;
    double downloadMs = 0;
    double sendMs = 0;
};

// The download against sending what it sent, each copy of every datagram
// (copies is 2 for the texts, which go to the group and then to the matrix:
// the baseline sends both to the matrix's address, never off the loopback).
Figures measure(Matrix &matrix, const QHostAddress &address, int runs, int copies, const std::function<int()> &download,
                const std::function<void()> &before = nullptr)
{
    Figures figures;
    // On a port of its own: bound to the transport's port as well, it would
    // take the matrix's reports meant for the transport.
    QUdpSocket sender;
    sender.bind(QHostAddress(QHostAddress::LocalHost), 0);
    std::vector<double> downloads, sends;
    for (int run = 0; run < runs; ++run) {
        if (!matrix.report())
            std::fprintf(stderr, "bench_download: the matrix is no longer online\n");
        if (before)
            before();
        downloads.push_back(timedMs([&] { figures.result = download(); }));
        const std::vector<QByteArray> sent = matrix.take();
        figures.datagrams = sent.size() * size_t(copies);
        figures.bytes = 0;
        for (const QByteArray &datagram : sent)
            figures.bytes += size_t(datagram.size() * copies);
        sends.push_back(timedMs([&] {
            for (const QByteArray &datagram : sent) {
                for (int copy = 0; copy < copies; ++copy)
                    sender.writeDatagram(datagram, address, kPort);
            }
        }));
        if (matrix.take().size() != sent.size() * size_t(copies))
            std::fprintf(stderr, "bench_download: the matrix did not receive every baseline datagram\n");
    }
    figures.downloadMs = median(downloads);
    figures.sendMs = median(sends);
    return figures;
}

// aim 0: no aim, the figure is for comparison.
void report(const char *what, const Figures &f, double aim)
{
    if (f.datagrams == 0) {
        std::printf("  %-26s %8.2f ms, returned %d, sent nothing (no baseline)\n", what, f.downloadMs, f.result);
        return;
    }
    const double ratio = f.downloadMs / f.sendMs;
    std::printf("  %-26s %8.2f ms, returned %d; sending its %zu datagrams (%zu bytes) %6.3f ms; %6.2f x", what,
                f.downloadMs, f.result, f.datagrams, f.bytes, f.sendMs, ratio);
    if (aim > 0)
        std::printf("  (aim <= %.0fx: %s)", aim, ratio <= aim ? "met" : "MISSED");
    std::printf("\n");
}

// One commit to the project file through a connection of its own, as another
// program would make it: the downloads' picture of the project is read again.
void commitElsewhere(const QString &file, int n)
{
    const QString name = QStringLiteral("bench_download_other");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        const QString sql = QStringLiteral("insert or replace into proxy_list values (99999, 'z%1')").arg(n);
        if (!db.open() || !QSqlQuery(db).exec(sql))
            std::fprintf(stderr, "bench_download: the other connection's commit failed\n");
    }
    QSqlDatabase::removeDatabase(name);
}

// False when the site did not open, or when a site that fits its frames
// (fits) was not sent whole.
bool runSite(const char *title, const largesite::Shape &shape, bool fits, int runs)
{
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_download.XXXXXX")));
    QString error;
    if (!dir.isValid() || !largesite::writeSite(dir.path(), QStringLiteral("site"), shape, &error)) {
        std::fprintf(stderr, "bench_download: cannot write the project: %s\n", qPrintable(error));
        return false;
    }
    halvex::store::setDataDirectoryForTesting(dir.path());
    MatrixDbInitial();
    MatrixDbReload(1);
    const QString serial = largesite::matrixSerial(1);
    const QHostAddress address(largesite::matrixAddress(1));
    bool ok = false;
    {
        Matrix matrix(serial, address);
        ok = matrix.isBound() && matrix.report();
        if (!ok) {
            std::fprintf(stderr, "bench_download: the matrix at %s is not online\n", qPrintable(address.toString()));
        } else {
            std::printf("%s:\n", title);
            const auto superNodes = [&serial] { return MatrixDbDownloadSuperNode(serial); };
            const auto staticRules = [&serial] { return MatrixDbDownloadStaticRule(serial); };
            const Figures supers = measure(matrix, address, runs, 1, superNodes);
            report("super node download", supers, 10);
            const Figures rules = measure(matrix, address, runs, 2, staticRules);
            report("static rule download", rules, 3);
            // Right after another program's commit, before the page's check
            // has taken the project's picture again: the download reads it.
            const QString file = halvex::store::projectFilePath(1);
            int n = 0;
            const auto commit = [&file, &n] { commitElsewhere(file, ++n); };
            report("  after a commit elsewhere", measure(matrix, address, runs, 1, superNodes, commit), 0);
            report("  after a commit elsewhere", measure(matrix, address, runs, 2, staticRules, commit), 0);
            if (fits && (supers.result != 0 || rules.result != 0 || supers.datagrams == 0 || rules.datagrams == 0)) {
                std::fprintf(stderr, "bench_download: the site that fits its frames was not sent\n");
                ok = false;
            }
        }
    }
    MatrixManagerclearMatrix();
    halvex::store::releaseAllStores();
    halvex::store::setDataDirectoryForTesting(QString());
    return ok;
}

int benchMain(bool quick)
{
    const int runs = quick ? 3 : 21;
    std::printf("one download to one online matrix, median of %d runs; baseline: sending the same datagrams from a "
                "QUdpSocket on 127.0.0.1 to the same loopback address\n",
                runs);
    largesite::Shape site = largesite::overCapacity();
    largesite::Shape fits;
    if (quick) {
        site.zones = fits.zones = 10;
        site.sets = 30;
        site.rules = 100;
        site.keysPerSuperNode = fits.keysPerSuperNode = 8;
    }
    bool ok = runSite("the over-capacity large site", site, false, runs);
    ok = runSite("the receivable large site (the sample tool's default)", fits, true, runs) && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    MatrixManagerInitial();
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });
    int result = 1;
    QTimer::singleShot(0, [&] {
        result = benchMain(quick);
        QCoreApplication::quit();
    });
    app.exec();
    return result;
}
