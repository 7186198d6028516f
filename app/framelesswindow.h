#ifndef FRAMELESSWINDOW_H
#define FRAMELESSWINDOW_H

#include <Qt>

class QPainter;
class QRect;
class QWidget;

// The frameless, translucent look with a soft black drop shadow that the main
// window and the program's dialogs share, resizable from its edges and
// corners (unless its size is fixed). kind is Qt::Window or Qt::Dialog.
void makeFramelessShadowed(QWidget *window, Qt::WindowType kind = Qt::Window);

// The same look without the drop shadow effect, for a window that paints its
// shadow itself with paintShadow. A graphics effect renders the whole window
// into a picture and blurs it on every repaint; on the large main window that
// was a fifth of the work of starting the program.
void makeFrameless(QWidget *window, Qt::WindowType kind = Qt::Window);

// Paints, in the margin of width margin around content, the shadow that the
// drop shadow effect casts from an opaque rectangle: black, no offset, fading
// out over the margin.
void paintShadow(QPainter *painter, const QRect &content, int margin);

#endif // FRAMELESSWINDOW_H
