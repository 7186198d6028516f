// Loaded into the real Corvane executable with LD_PRELOAD by bench_network:
// it opens project 1 from the project dialog as a user would (making the
// project first when the data folder has none), and once the main window is
// shown it keeps a 5 ms precise timer on the GUI thread. Each line "mark" on
// standard input is answered on standard output with what the timer saw since
// the previous mark:
//
//   probe mark longest=<ms> lost=<ms> ticks=<n> cpu=<ms> wall=<ms> matrices=<n> tiles=<n>
//
// longest is the longest gap between two firings, lost the time lost in gaps
// over 16 ms (beyond the timer's own 5 ms), cpu the process's user and system
// time, matrices the registry's size and tiles the discovery tiles shown.
// "probe ready" is printed once the main window has been shown. With
// BENCH_NETWORK_REGISTER=n in its environment, the simulator's first n
// matrices are registered in the project before it is opened.

#include "halvex_registry.h"
#include "halvex_store.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const int kTickMs = 5;
const qint64 kFrameMs = 16;
const unsigned int kProjectId = 1;
const unsigned int kFirstAddress = 0x7F000201u; // 127.0.2.1, where bench_network's simulator starts

qint64 cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

bool isA(const QObject *object, const char *className)
{
    return std::strcmp(object->metaObject()->className(), className) == 0;
}

class Probe : public QObject
{
public:
    Probe()
        : QObject(qApp)
    {
        qApp->installEventFilter(this);
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(kTickMs);
        connect(&m_tick, &QTimer::timeout, this, &Probe::tick);
        m_commands = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_commands, &QSocketNotifier::activated, this, &Probe::readCommand);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (isA(watched, "QMatrixSystemDlg") && !m_chosen) {
                m_chosen = true;
                QTimer::singleShot(0, watched, [watched] { openProject(watched); });
            } else if (isA(watched, "MainWindow") && !m_tick.isActive()) {
                m_window = static_cast<QWidget *>(watched);
                startMeasuring();
                std::printf("probe ready\n");
                std::fflush(stdout);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void openProject(QObject *dialog)
    {
        if (MatrixDbSystemGetName(kProjectId).isEmpty())
            MatrixDbSystemAdd(kProjectId, QStringLiteral("bench"));
        // The simulator's first matrices, registered as an installer would.
        const int registered = qEnvironmentVariableIntValue("BENCH_NETWORK_REGISTER");
        if (registered > 0 && MatrixDbReload(kProjectId) == 0) {
            for (int i = 0; i < registered; ++i)
                MatrixDbMatrixAdd(unsigned(i + 1), QStringLiteral("m%1").arg(i + 1),
                                  QStringLiteral("SIM%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                                  kFirstAddress + unsigned(i));
        }
        QMetaObject::invokeMethod(dialog, "on_openItemSignal", Q_ARG(int, int(kProjectId)),
                                  Q_ARG(QString, MatrixDbSystemGetName(kProjectId)));
    }

    void startMeasuring()
    {
        m_clock.start();
        m_last = 0;
        m_longest = m_lost = m_ticks = 0;
        m_cpuStart = cpuMs();
        m_tick.start();
    }

    void tick()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 gap = now - m_last;
        m_last = now;
        ++m_ticks;
        m_longest = std::max(m_longest, gap);
        if (gap > kFrameMs)
            m_lost += gap - kTickMs;
    }

    void readCommand()
    {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (got <= 0) {
            m_commands->setEnabled(false);
            return;
        }
        buffer[got] = '\0';
        for (const char *at = buffer; (at = std::strstr(at, "mark")); at += 4)
            mark();
    }

    void mark()
    {
        // The gap up to this moment counts too.
        tick();
        const int tiles = m_window ? m_window->findChildren<QWidget *>(QStringLiteral("QMtxNewWidget")).size() : 0;
        std::printf("probe mark longest=%lld lost=%lld ticks=%lld cpu=%lld wall=%lld matrices=%d tiles=%d\n",
                    static_cast<long long>(m_longest), static_cast<long long>(m_lost), static_cast<long long>(m_ticks),
                    static_cast<long long>(cpuMs() - m_cpuStart), static_cast<long long>(m_clock.elapsed()),
                    MatrixManagergetMatrixNum(), tiles);
        std::fflush(stdout);
        m_tick.stop();
        startMeasuring();
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    QSocketNotifier *m_commands = nullptr;
    QWidget *m_window = nullptr;
    bool m_chosen = false;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lost = 0;
    qint64 m_ticks = 0;
    qint64 m_cpuStart = 0;
};

void startProbe()
{
    // Only the program's GUI application is probed, not a --version run.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        new Probe;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
