#ifndef WINDOWMEMORY_H
#define WINDOWMEMORY_H

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class MainWindow;
class QSettings;
class QWidget;

// What the program remembers of its main window from one run to the next:
// its place and size and whether it was maximised, the page it showed in
// each project, and for every list its column widths and its sort order.
// It lives in the settings file of the data directory, so that a portable
// copy keeps it in its own folder.
namespace WindowMemory {

// Corvane.ini in the data directory.
QString settingsFile();

// Where a window that was last at saved goes now: onto the area (a screen's
// free area) it overlaps most, moved in until it lies wholly inside; centred
// on the first area (the primary screen's) when it overlaps none, as when its
// monitor is gone. Never larger than the area, never below minimum; where
// the minimum is larger than the area, at the area's top left edge.
QRect placeInside(const QRect &saved, const QSize &minimum, const QList<QRect> &areas);

// The free areas of the screens there are now, the primary screen's first.
QList<QRect> screenAreas();

// Gives window what settings remember, before it is shown: its place inside
// areas, its maximised state, the page it showed in project projectId, and,
// as each page is first shown, its lists' columns and sort orders. False when
// no place is remembered; the caller places the window itself then.
bool restore(MainWindow *window, QSettings &settings, unsigned int projectId, const QList<QRect> &areas);

// Keeps the window's state in settings; lists of pages never made in this
// run keep what was remembered of them.
void save(const MainWindow *window, QSettings &settings, unsigned int projectId);

} // namespace WindowMemory

#endif // WINDOWMEMORY_H
