// matrix-sim: starts one or more simulated matrices on consecutive loopback
// addresses and prints one JSON line per event. Run it inside the same network
// namespace as the program it talks to (tests/netns-run).

#include "qmatrixsim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// "SIM0009" advanced by 3 is "SIM0012"; a serial without trailing digits gets
// "-<n>" appended.
QString nthSerial(const QString &base, int n)
{
    // The first matrix keeps the serial exactly as given, with or without digits.
    if (n == 0)
        return base;
    int digits = 0;
    while (digits < base.size() && base.at(base.size() - 1 - digits).isDigit())
        ++digits;
    // The bare serial counts as the first, so "SIM" is followed by "SIM-2" for n = 1.
    if (digits == 0)
        return base + QLatin1Char('-') + QString::number(n + 1);
    const qulonglong value = base.rightRef(digits).toULongLong() + qulonglong(n);
    // The old digit count is the minimum width, which keeps leading zeros. A carry past it makes
    // the serial longer: "SIM9" advanced by 1 is "SIM10".
    return base.left(base.size() - digits) + QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

// Lines "<super hex> <key index> <member hex>...", '#' starts a comment.
bool readProgramming(const QString &path, simframe::Programming *programming, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    // Blank and comment lines are counted too, so the number in the error message matches what an
    // editor shows.
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        // Cuts the comment off and reduces all white space to single spaces, so the split below
        // yields no empty fields.
        const QString line = QString::fromLatin1(file.readLine()).section(QLatin1Char('#'), 0, 0).simplified();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        // One flag runs through the whole line: once a field is missing or fails to parse, the
        // later ones are not read and the line is refused.
        bool ok = fields.size() >= 2;
        const quint32 super = ok ? fields.at(0).toUInt(&ok, 16) : 0;
        const int key = ok ? fields.at(1).toInt(&ok) : 0;
        // May stay empty: a line with only a super node and a key stores that key without members.
        // A later line for the same pair replaces the earlier one.
        QList<quint32> members;
        for (int i = 2; ok && i < fields.size(); ++i)
            members.append(fields.at(i).toUInt(&ok, 16));
        // Lines before the bad one are already in *programming, so the result is usable only when
        // true is returned.
        if (!ok || key < 0 || key > 31) {
            *error = QStringLiteral("%1:%2: expected <super hex> <key 0-31> <member hex>...").arg(path).arg(lineNumber);
            return false;
        }
        (*programming)[super][key] = members;
    }
    return true;
}

// Compact JSON contains no line breaks, which keeps one event to a line. The flush lets a reader
// at the other end of a pipe see each event at once.
void printLine(const QJsonObject &event)
{
    std::fputs(QJsonDocument(event).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

// Options are checked before the simulators are built. Exit code 2 stands for unusable arguments
// and 1 for a matrix that could not start.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated matrices on loopback addresses, port 23458."));
    parser.addHelpOption();
    const QCommandLineOption address({QStringLiteral("a"), QStringLiteral("address")},
                                     QStringLiteral("Address of the first matrix (127.0.0.0/8)."),
                                     QStringLiteral("ip"), QStringLiteral("127.0.0.2"));
    const QCommandLineOption serial({QStringLiteral("s"), QStringLiteral("serial")},
                                    QStringLiteral("Serial of the first matrix; trailing digits count up."),
                                    QStringLiteral("serial"), QStringLiteral("SIM0001"));
    const QCommandLineOption interval({QStringLiteral("i"), QStringLiteral("interval")},
                                      QStringLiteral("Milliseconds between reports (0: only after changes)."),
                                      QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption count({QStringLiteral("n"), QStringLiteral("count")},
                                   QStringLiteral("Number of matrices on consecutive addresses."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Report target, loopback or group; repeatable (default 127.0.0.1)."),
                                  QStringLiteral("ip"));
    const QCommandLineOption group(QStringLiteral("group"), QStringLiteral("Also report to 224.0.0.100."));
    const QCommandLineOption channels(QStringLiteral("channel-list"), QStringLiteral("Initial channel list text."),
                                      QStringLiteral("text"), QStringLiteral("0,"));
    const QCommandLineOption programming(QStringLiteral("programming"),
                                         QStringLiteral("File with the initial super node programming."),
                                         QStringLiteral("file"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Also log every report sent."));
    parser.addOptions({address, serial, interval, count, host, group, channels, programming, verbose});
    parser.process(app);

    QTextStream err(stderr);
    const QHostAddress first(parser.value(address));
    const int matrices = parser.value(count).toInt();
    if (first.protocol() != QAbstractSocket::IPv4Protocol || (first.toIPv4Address() >> 24) != 127 || matrices < 1
        || (first.toIPv4Address() & 0xFFFFFFu) + quint32(matrices) > 0xFFFFFFu) {
        err << "matrix-sim: the matrices need loopback addresses (127.0.0.0/8)\n";
        return 2;
    }
    // Not checked here: text that is no address becomes a null address, which setReportTargets
    // refuses below.
    QList<QHostAddress> targets;
    for (const QString &target : parser.values(host))
        targets.append(QHostAddress(target));
    if (targets.isEmpty())
        targets.append(QHostAddress(QStringLiteral("127.0.0.1")));
    if (parser.isSet(group))
        targets.append(QHostAddress(QStringLiteral("224.0.0.100")));
    simframe::Programming initial;
    QString error;
    if (parser.isSet(programming) && !readProgramming(parser.value(programming), &initial, &error)) {
        err << "matrix-sim: " << error << '\n';
        return 2;
    }

    // Simulators are held by pointer because a QObject cannot be moved. The vector is declared
    // after app, so they are destroyed while the application object still exists.
    std::vector<std::unique_ptr<QMatrixSim>> sims;
    for (int i = 0; i < matrices; ++i) {
        auto sim = std::make_unique<QMatrixSim>(nthSerial(parser.value(serial), i),
                                                QHostAddress(first.toIPv4Address() + quint32(i)));
        // Connected before start, or the "started" event would be lost.
        QObject::connect(sim.get(), &QMatrixSim::logEvent, printLine);
        if (parser.isSet(verbose)) {
            // The lambda needs a plain pointer, since sim is moved into the vector below. The
            // connection ends with its sender, so the pointer is not used after the simulator is
            // gone.
            QMatrixSim *raw = sim.get();
            QObject::connect(raw, &QMatrixSim::reportSent, [raw] {
                printLine({{QStringLiteral("event"), QStringLiteral("report")}, {QStringLiteral("serial"), raw->serial()}});
            });
        }
        if (!sim->setReportTargets(targets)) {
            err << "matrix-sim: report targets must be loopback addresses or the groups\n";
            return 2;
        }
        if (!sim->setChannelList(parser.value(channels).toLatin1())) {
            err << "matrix-sim: the channel list does not fit a report\n";
            return 2;
        }
        sim->setProgramming(initial);
        // Set before start, which arms the timer only for an interval above 0.
        sim->setReportInterval(parser.value(interval).toInt());
        if (!sim->start()) {
            err << "matrix-sim: " << sim->errorString() << '\n';
            return 1;
        }
        // Announces the matrix at once instead of after the first interval. With interval 0 this
        // is the only report until a setting changes.
        sim->reportNow();
        sims.push_back(std::move(sim));
    }
    return app.exec();
}
