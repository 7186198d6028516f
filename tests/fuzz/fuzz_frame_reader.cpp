// Sends each input as one datagram to the transport, opened on 127.0.0.1 (or to
// the group 224.0.0.100, which the transport's group receiver hears), and
// checks how the frame reader classified it. Runs inside a network namespace of
// its own (scripts/fuzz). Super node reports from 127.0.0.2 reach the intake of
// a matrix registered under that address.

#include "fuzz_support.h"

#include "halvex_platform.h"
#include "halvex_registry.h"
#include "link/qwxap.h"
#include "link/wxap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kSerial = QStringLiteral("FRAMES");

int g_sender = -1;

bool wellFormed(const uint8_t *data, size_t size)
{
    if (size < size_t(QWxap::HeaderSize) || size > size_t(QWxap::MaxFrame))
        return false;
    const size_t length = qFromLittleEndian<quint16>(data + 6);
    return length >= size_t(QWxap::HeaderSize) && length <= size;
}

bool expectedMagic(const uint8_t *data)
{
    return qFromLittleEndian<quint32>(data) == QWxap::Magic && data[4] == QWxap::Version;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    MatrixManagerInitial();
    WxapInitialOn({QHostAddress(QHostAddress::LocalHost)});
    FUZZ_CHECK(wxapInstance() && wxapInstance()->socketCount() == 1);

    // A matrix that stated 127.0.0.2, with every part taken in, so that no
    // report makes the library send anything.
    MatrixManageraddMatrix(kSerial);
    MATRIX_BASE_CFG base{};
    base.ipAddress = inet_addr("127.0.0.2");
    MatrixManagerReportBaseCfg(kSerial, &base);
    MatrixManagersetBaseInfoGetFlag(kSerial);
    MatrixManagersetRuleGetFlag(kSerial);
    MatrixManagersetSuperGetFlag(kSerial);
    // Asked for its super nodes once, so that its records reach the intake.
    MatrixManagerGetMatrixSuperNode(kSerial);

    g_sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = inet_addr("127.0.0.2");
    FUZZ_CHECK(::bind(g_sender, reinterpret_cast<sockaddr *>(&from), sizeof from) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    auto datagram = fuzz::exactCopy(data, size);
    // A text report of device type 2 would register a new matrix and have the
    // library query whatever address it states; the text report target covers
    // that path without a transport. Here the reports stay of another type.
    for (size_t i = 0; i + 8 <= size; ++i)
        if (std::memcmp(datagram.get() + i, "DevType:", 8) == 0)
            datagram[i] = 'd';

    QWxap *wxap = wxapInstance();
    const quint64 before = wxap->framesAccepted() + wxap->framesDropped();
    const quint64 droppedBefore = wxap->framesDropped();
    // Odd-sized inputs go to the group, so that the group receiver's path is
    // fuzzed as well as the unicast socket's.
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(QWxap::Port);
    to.sin_addr.s_addr = htonl(size % 2 ? QWxap::GroupA : INADDR_LOOPBACK);
    FUZZ_CHECK(::sendto(g_sender, datagram.get(), size, 0, reinterpret_cast<sockaddr *>(&to), sizeof to)
               == ssize_t(size));

    QElapsedTimer waited;
    waited.start();
    while (wxap->framesAccepted() + wxap->framesDropped() == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Loopback delivers at once; a datagram not read within seconds was lost.
        FUZZ_CHECK(waited.elapsed() < 5000);
    }
    FUZZ_CHECK(wxap->framesAccepted() + wxap->framesDropped() == before + 1);
    const bool dropped = wxap->framesDropped() == droppedBefore + 1;
    if (!wellFormed(data, size))
        FUZZ_CHECK(dropped);
    else if (expectedMagic(data))
        FUZZ_CHECK(!dropped);

    // What the intake added stays bounded: start each input from no super nodes.
    MatrixManagerclearSuper(kSerial);
    FUZZ_CHECK(MatrixManagergetMatrixNum() == 1);
    return 0;
}
