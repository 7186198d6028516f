#include "framelesswindow.h"
#include "framelessresizer.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QRect>
#include <QWidget>

void makeFrameless(QWidget *window, Qt::WindowType kind)
{
    window->setWindowFlags(kind | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    new QFramelessResizer(window);
}

void makeFramelessShadowed(QWidget *window, Qt::WindowType kind)
{
    makeFrameless(window, kind);
    auto *shadow = new QGraphicsDropShadowEffect(window);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(8.0);
    window->setGraphicsEffect(shadow);
}

void paintShadow(QPainter *painter, const QRect &content, int margin)
{
    painter->save();
    painter->setBrush(Qt::NoBrush);
    // One ring per pixel of the margin, darkest next to the content, as the
    // blurred edge of an opaque rectangle falls off.
    for (int ring = 1; ring <= margin; ++ring) {
        const double fade = 1.0 - double(ring) / double(margin + 1);
        painter->setPen(QColor(0, 0, 0, int(110 * fade * fade)));
        painter->drawRect(content.adjusted(-ring, -ring, ring - 1, ring - 1));
    }
    painter->restore();
}
