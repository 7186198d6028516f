// The simulated matrix's own handling of what the host sends it: its frame and
// super node record readers directly, then each input as a datagram to a
// running simulator on 127.0.0.2, followed by a query whose answer shows that
// the simulator is still there and has read everything before it. Runs inside a
// network namespace of its own (scripts/fuzz).

#include "fuzz_support.h"

#include "qmatrixsim.h"
#include "simframe.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QHostAddress kSimAddress(QStringLiteral("127.0.0.2"));

int g_sender = -1;
QMatrixSim *g_sim = nullptr;
quint16 g_sequence = 0;

void checkReaders(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    simframe::Frame frame;
    if (simframe::parse(bytes, qint64(size), &frame)) {
        FUZZ_CHECK(frame.payload.size() + simframe::HeaderSize <= int(size));
        // What parses is a frame the builder writes the same way.
        const QByteArray rebuilt = simframe::build(frame.command, frame.sequence, frame.payload);
        simframe::Frame again;
        FUZZ_CHECK(simframe::parse(rebuilt.constData(), rebuilt.size(), &again));
        FUZZ_CHECK(again.command == frame.command && again.sequence == frame.sequence && again.payload == frame.payload);
    }
    quint32 super = 0;
    simframe::Keys keys;
    if (!simframe::readSuperNodeRecord(QByteArray(bytes, int(size)), &super, &keys))
        return;
    // A record the simulator wrote from what it read reads back the same, as long
    // as nothing had to be cut to fit.
    int members = 0;
    bool fits = true;
    simframe::Keys kept;
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        fits = fits && it.value().size() <= 63;
        members += it.value().size();
        if (!it.value().isEmpty())
            kept.insert(it.key(), it.value());
    }
    if (!fits || 6 + 5 * kept.size() + 4 * members > simframe::MaxPayload)
        return;
    quint32 super2 = 0;
    simframe::Keys keys2;
    FUZZ_CHECK(simframe::readSuperNodeRecord(simframe::superNodeRecord(super, keys), &super2, &keys2));
    FUZZ_CHECK(super2 == super && keys2 == kept);
}

void sendTo(const QHostAddress &address, const char *data, size_t size)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(simframe::Port);
    to.sin_addr.s_addr = htonl(address.toIPv4Address());
    FUZZ_CHECK(::sendto(g_sender, data, size, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) == ssize_t(size));
}

// A simulator back at its first address and state. One that a settings text
// moved elsewhere is replaced.
void resetSimulator()
{
    if (!g_sim || g_sim->address() != kSimAddress) {
        delete g_sim;
        g_sim = new QMatrixSim(QStringLiteral("SIM-FUZZ"), kSimAddress);
        g_sim->setReportInterval(0);
        FUZZ_CHECK(g_sim->start());
    }
    g_sim->setSettings(QMatrixSim::Settings());
    g_sim->setChannelList("0,");
    g_sim->setProgramming(simframe::Programming());
    g_sim->clearDataMessages();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    g_sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = inet_addr("127.0.0.3");
    FUZZ_CHECK(::bind(g_sender, reinterpret_cast<sockaddr *>(&from), sizeof from) == 0);
    resetSimulator();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    auto input = fuzz::exactCopy(data, size);
    checkReaders(data, size);

    resetSimulator();
    const int answered = g_sim->queriesAnswered();
    sendTo(kSimAddress, input.get(), size);
    // Datagrams from one sender arrive in order: once the query is answered, the
    // input before it has been handled. A new sequence number each time keeps
    // the query from looking like a repeat.
    const char query[6] = {1, 4, 1, char(0xFE), char(0xFF), char(0xFF)};
    const QByteArray probe = simframe::build(simframe::SuperNodeQuery, ++g_sequence, QByteArray(query, 6));
    QHostAddress target = g_sim->address();
    sendTo(target, probe.constData(), size_t(probe.size()));
    QElapsedTimer waited;
    waited.start();
    while (g_sim->queriesAnswered() == answered) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // A settings text moved the simulator, and the query went to the old
        // address: ask again where it is now.
        if (g_sim->address() != target) {
            target = g_sim->address();
            sendTo(target, probe.constData(), size_t(probe.size()));
        }
        FUZZ_CHECK(waited.elapsed() < 5000);
    }
    // Drain the answers so the sender's queue stays empty.
    char sink[2048];
    while (::recv(g_sender, sink, sizeof sink, MSG_DONTWAIT) >= 0) {
    }
    return 0;
}
