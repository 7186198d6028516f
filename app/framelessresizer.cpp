/*
 * Turns left-button drags that start near a window's border into geometry changes. One event
 * filter serves the window and, for a main window, its central widget: a press stores the edges,
 * pointer position and geometry, moves compute a new geometry from that record, and the release
 * clears the edges. Moves with no button down only update the cursor, using the same edge test as
 * a press.
 */
#include "framelessresizer.h"

#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QWidget>

QFramelessResizer::QFramelessResizer(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // Mouse events in the border band reach the window itself, or its
    // central widget's margin, which passes them on unhandled; hovering there
    // is only seen with mouse tracking on.
    watch(window);
    // A central widget set after this point is not watched.
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        if (main->centralWidget())
            watch(main->centralWidget());
    }
}

void QFramelessResizer::watch(QWidget *widget)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool QFramelessResizer::resizable() const
{
    // Both dimensions must match; a window fixed only in width still resizes in height.
    const bool fixed = m_window->minimumSize() == m_window->maximumSize();
    return !fixed && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

Qt::Edges QFramelessResizer::edgesAt(const QPoint &pos) const
{
    Qt::Edges edges;
    if (!resizable() || !m_window->rect().contains(pos))
        return edges;
    // With Band 6 and width 400, x 0 to 5 is left and 394 to 399 is right. One edge from each axis
    // makes a corner.
    if (pos.x() < Band)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= m_window->width() - Band)
        edges |= Qt::RightEdge;
    if (pos.y() < Band)
        edges |= Qt::TopEdge;
    else if (pos.y() >= m_window->height() - Band)
        edges |= Qt::BottomEdge;
    return edges;
}

QRect QFramelessResizer::draggedGeometry(const QRect &start, Qt::Edges edges, const QPoint &delta) const
{
    const QSize low = m_window->minimumSize();
    const QSize high = m_window->maximumSize();
    QRect rect = start;
    // The size is clamped before the edge is placed, so the opposite edge stays put at the limits.
    // Start x 100, width 400, delta 50: width 350, left 499 + 1 - 350 = 150.
    if (edges & Qt::LeftEdge)
        rect.setLeft(start.right() + 1 - qBound(low.width(), start.width() - delta.x(), high.width()));
    if (edges & Qt::RightEdge)
        rect.setWidth(qBound(low.width(), start.width() + delta.x(), high.width()));
    if (edges & Qt::TopEdge)
        rect.setTop(start.bottom() + 1 - qBound(low.height(), start.height() - delta.y(), high.height()));
    if (edges & Qt::BottomEdge)
        rect.setHeight(qBound(low.height(), start.height() + delta.y(), high.height()));
    return rect;
}

void QFramelessResizer::showCursorFor(Qt::Edges edges)
{
    if (!edges) {
        // Only a cursor set here is removed, not one the window got elsewhere.
        if (m_cursorSet)
            m_window->unsetCursor();
        m_cursorSet = false;
        return;
    }
    Qt::CursorShape shape = Qt::SizeHorCursor;
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool topLeftOrBottomRight = ((edges & Qt::LeftEdge) && (edges & Qt::TopEdge))
            || ((edges & Qt::RightEdge) && (edges & Qt::BottomEdge));
        shape = topLeftOrBottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    } else if (vertical) {
        shape = Qt::SizeVerCursor;
    }
    m_window->setCursor(shape);
    m_cursorSet = true;
}

bool QFramelessResizer::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The event may come from the central widget, whose local coordinates can differ from the
    // window's.
    const QPoint pos = m_window->mapFromGlobal(mouse->globalPos());
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragging = edgesAt(pos);
        if (!m_dragging)
            break;
        m_pressScreenPos = mouse->globalPos();
        m_pressGeometry = m_window->geometry();
        return true;
    case QEvent::MouseMove:
        // The offset is taken from the press in screen coordinates, because the window's own
        // origin moves during a left or top drag.
        if (m_dragging && (mouse->buttons() & Qt::LeftButton)) {
            m_window->setGeometry(draggedGeometry(m_pressGeometry, m_dragging, mouse->globalPos() - m_pressScreenPos));
            return true;
        }
        if (!mouse->buttons())
            showCursorFor(edgesAt(pos));
        break;
    default:
        if (m_dragging && mouse->button() == Qt::LeftButton) {
            m_dragging = Qt::Edges();
            return true;
        }
        break;
    }
    return QObject::eventFilter(watched, event);
}
