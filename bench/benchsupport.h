#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

// What every benchmark measures with: the wall time of one piece of work and
// the median of several runs.

#include <QElapsedTimer>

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

} // namespace benchsupport

#endif // BENCHSUPPORT_H
