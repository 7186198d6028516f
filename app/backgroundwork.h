#ifndef BACKGROUNDWORK_H
#define BACKGROUNDWORK_H

#include <QString>

#include <functional>

class QWidget;

// Long file work (a project read in, written out or restored) runs on a
// thread of its own so that the window keeps painting and answering, while a
// progress dialog tells that it runs and offers to cancel it.
namespace backgroundwork {

// Polled by the work between its steps; true once the user cancelled.
using Cancelled = std::function<bool()>;

// Runs work(cancelled) on a worker thread and shows a progress dialog over
// parent's window labelled label until it returns; the event loop keeps
// turning meanwhile. The work must touch neither widgets nor the store's own
// connections. Returns false when the user cancelled; the work has returned
// in either case.
bool run(QWidget *parent, const QString &label, const std::function<void(const Cancelled &)> &work);

} // namespace backgroundwork

#endif // BACKGROUNDWORK_H
