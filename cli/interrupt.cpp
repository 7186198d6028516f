/*
 * Carries each Ctrl-C through a pipe from the signal handler to a callback on the event loop. The
 * constructor publishes the pipe's write end in g_writeEnd, onSigint() writes one byte to it, and
 * the notifier on the read end wakes takeIn(), which calls back once per byte. g_writeEnd also
 * marks that an Interrupt is installed, so a second one made meanwhile does nothing. The callback
 * waits until the event loop runs.
 */
#include "interrupt.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace cli {

namespace {

// The write end of the pipe of the one Interrupt that is installed.
volatile sig_atomic_t g_writeEnd = -1;

extern "C" void onSigint(int)
{
    // The signal can land between a failed call and the code that reads its errno, and write() may
    // change errno.
    const int saved = errno;
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already holds an interrupt that is yet to be taken in.
        const ssize_t written = write(fd, &byte, 1);
        (void)written;
    }
    errno = saved;
}

} // namespace

Interrupt::Interrupt(std::function<void()> onInterrupt)
    : m_onInterrupt(std::move(onInterrupt))
{
    // O_NONBLOCK serves both ends: the handler cannot hang on a full pipe, and the read loop in
    // takeIn() ends once the pipe is empty. O_CLOEXEC keeps the descriptors out of programs
    // started by exec.
    if (g_writeEnd >= 0 || pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Set before sigaction(), so that the first signal to reach the handler already finds the
    // pipe.
    g_writeEnd = m_pipe[1];
    struct sigaction action = {};
    action.sa_handler = onSigint;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted carry on after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGINT, &action, &m_previous) != 0) {
        g_writeEnd = -1;
        return;
    }
    m_installed = true;
    // A byte written before this point is not lost: it stays in the pipe and activates the
    // notifier once the loop runs.
    m_notifier.reset(new QSocketNotifier(m_pipe[0], QSocketNotifier::Read));
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { takeIn(); });
}

Interrupt::~Interrupt()
{
    // The order matters: the old action comes back first, then g_writeEnd is cleared, and the
    // descriptors are closed last, so the handler does not write to a closed or reused one. An
    // Interrupt that was not installed holds -1 here and leaves the other's g_writeEnd alone.
    if (m_installed)
        sigaction(SIGINT, &m_previous, nullptr);
    if (m_pipe[1] >= 0 && g_writeEnd == m_pipe[1])
        g_writeEnd = -1;
    m_notifier.reset();
    for (int fd : m_pipe) {
        if (fd >= 0)
            close(fd);
    }
}

// Empties the pipe before calling back. Three presses before the loop turns leave three bytes, so
// taken is 3 and the callback runs three times. m_happened is set here and not in the handler, so
// the callback already sees it true. The callback must not destroy this object, whose members the
// loop still uses.
void Interrupt::takeIn()
{
    char bytes[64];
    int taken = 0;
    ssize_t n;
    while ((n = read(m_pipe[0], bytes, sizeof bytes)) > 0)
        taken += int(n);
    for (int i = 0; i < taken; ++i) {
        m_happened = true;
        if (m_onInterrupt)
            m_onInterrupt();
    }
}

} // namespace cli
