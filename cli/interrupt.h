#ifndef CORVANE_CLI_INTERRUPT_H
#define CORVANE_CLI_INTERRUPT_H

// Ctrl-C (SIGINT) as an event of the main thread's event loop. The handler
// only writes a byte to a pipe; the pipe's read end is watched by a
// QSocketNotifier, which calls back on the event loop, where anything may be
// done. While an Interrupt lives, SIGINT no longer ends the process; the
// action before it comes back when it is destroyed.

#include <QSocketNotifier>

#include <functional>
#include <memory>

#include <signal.h>

namespace cli {

class Interrupt
{
public:
    // onInterrupt runs on the event loop once for each Ctrl-C taken in.
    explicit Interrupt(std::function<void()> onInterrupt);
    ~Interrupt();
    Interrupt(const Interrupt &) = delete;
    Interrupt &operator=(const Interrupt &) = delete;

    // Whether Ctrl-C was pressed since this was made; false when no handler
    // could be installed (then Ctrl-C ends the process as before).
    bool happened() const { return m_happened; }

private:
    void takeIn();

    std::function<void()> m_onInterrupt;
    int m_pipe[2] = { -1, -1 };
    bool m_installed = false;
    bool m_happened = false;
    struct sigaction m_previous = {};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace cli

#endif // CORVANE_CLI_INTERRUPT_H
