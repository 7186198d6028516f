#ifndef FRAMELESSRESIZER_H
#define FRAMELESSRESIZER_H

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

// Lets a frameless window be resized from its edges and corners, as a framed
// one would: the band of a few pixels along the border (the room left for
// the drop shadow) shows the resize cursor and drags that edge. Windows of
// a fixed size, maximised and full-screen ones are left alone.
class QFramelessResizer : public QObject
{
public:
    // Installs itself on window, which owns it.
    explicit QFramelessResizer(QWidget *window);

    // Width of the band that grabs an edge, in pixels.
    static const int Band = 6;

    // The edges (Qt::Edges) a point in window coordinates would drag.
    Qt::Edges edgesAt(const QPoint &pos) const;
    // The geometry after dragging edges of start by delta, within the
    // window's minimum and maximum size.
    QRect draggedGeometry(const QRect &start, Qt::Edges edges, const QPoint &delta) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool resizable() const;
    void showCursorFor(Qt::Edges edges);
    void watch(QWidget *widget);

    QWidget *m_window;
    Qt::Edges m_dragging;
    QPoint m_pressScreenPos;
    QRect m_pressGeometry;
    bool m_cursorSet = false;
};

#endif // FRAMELESSRESIZER_H
