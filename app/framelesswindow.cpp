/*
 * Replaces the window's flags, then adds translucency, shadow and resizing.
 */
#include "framelesswindow.h"
#include "framelessresizer.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

void makeFramelessShadowed(QWidget *window, Qt::WindowType kind)
{
    // Changing flags hides a window already shown, so call this before show().
    window->setWindowFlags(kind | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    auto *shadow = new QGraphicsDropShadowEffect(window);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(8.0);
    window->setGraphicsEffect(shadow);
    new QFramelessResizer(window);
}
