#ifndef FIRSTPAINT_H
#define FIRSTPAINT_H

// What the two start-up programs share: the moment a window has been painted
// for the first time, reported on standard output as "<label> <ns>" with
// CLOCK_MONOTONIC nanoseconds, after which a follow-up runs from the event
// loop (by default: quit).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>

inline void reportMoment(const char *label)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%s %lld\n", label, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *window, const char *label, std::function<void()> then = &QCoreApplication::quit)
        : QObject(window)
        , m_label(label)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            reportMoment(m_label);
            // The follow-up waits until this paint has gone through.
            QTimer::singleShot(0, QCoreApplication::instance(), m_then);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const char *m_label;
    std::function<void()> m_then;
    bool m_seen = false;
};

#endif // FIRSTPAINT_H
