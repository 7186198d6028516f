#ifndef FRAMELESSWINDOW_H
#define FRAMELESSWINDOW_H

#include <Qt>

class QWidget;

// The frameless, translucent look with a soft black drop shadow that the main
// window and the program's dialogs share, resizable from its edges and
// corners (unless its size is fixed). kind is Qt::Window or Qt::Dialog.
void makeFramelessShadowed(QWidget *window, Qt::WindowType kind = Qt::Window);

#endif // FRAMELESSWINDOW_H
