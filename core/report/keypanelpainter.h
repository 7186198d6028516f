#ifndef KEYPANELPAINTER_H
#define KEYPANELPAINTER_H

#include <QRectF>
#include <QString>
#include <QVector>

class QImage;
class QPainter;

// A super node's key panel as the crew sees it: 8 keys on a wireless
// station, 32 on a wired one, each with its name and the number of members
// programmed on it. Drawn the same on the super node page and in the printed
// key sheets, so it needs nothing but a painter.
namespace KeyPanelPainter {

struct Key {
    bool defined = false;          // the key has a row in the super node's key table
    QString name;
    int memberCount = 0;           // members as programmed (a set counts once)
    QVector<unsigned int> reached; // common nodes and super nodes, sets expanded, each once
};

struct Panel {
    unsigned int superId = 0;
    QString title;
    QVector<Key> keys; // 8 or 32; empty when no super node is shown
};

// Reads the super node's type, keys and members from the store; 0 gives an
// empty panel.
Panel read(unsigned int superId);

int columns(const Panel &panel);
QRectF keyRect(const Panel &panel, const QRectF &area, int index);
int heightForWidth(const Panel &panel, int width);
// hover: the key drawn as under the pointer, -1 for none.
void paint(QPainter &painter, const QRectF &area, const Panel &panel, int hover = -1);
// The panel width pixels wide at scale (2 for print), transparent around its frame.
QImage image(const Panel &panel, int width, qreal scale);

} // namespace KeyPanelPainter

#endif // KEYPANELPAINTER_H
