#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

// What every benchmark measures with: the wall time of one piece of work and
// the median of several runs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace benchsupport {

inline double timedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The middle value (the upper one of an even count); 0 for no values.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The longest the event loop of the thread it lives on went without running
// a 1 ms timer, from start() on: how long that thread was held up at a time.
class GapWatch
{
public:
    GapWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longestNs = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The longest gap so far, the time since the last firing included.
    double longestMs()
    {
        tick();
        return double(m_longestNs) / 1e6;
    }
    void stop() { m_timer.stop(); }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
};

// One check as the matrix page's timer runs it, from inside the event loop:
// the time until the page shows the outcome (the project read and the
// comparison run on the library's check thread), and the longest the event
// loop was held up meanwhile (kept as the largest in *longestGapMs).
template<class Page> double checkInEventLoop(Page &page, double *longestGapMs = nullptr)
{
    QEventLoop loop;
    const QMetaObject::Connection done = QObject::connect(&page, &Page::checked, &loop, &QEventLoop::quit);
    GapWatch gaps;
    QElapsedTimer timer;
    QTimer::singleShot(0, &page, [&] {
        gaps.start();
        timer.start();
        page.runCheck();
    });
    loop.exec();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The grouped reads end when control is back in the event loop.
    QCoreApplication::processEvents();
    QObject::disconnect(done);
    if (longestGapMs)
        *longestGapMs = std::max(*longestGapMs, gaps.longestMs());
    return ms;
}

} // namespace benchsupport

#endif // BENCHSUPPORT_H
