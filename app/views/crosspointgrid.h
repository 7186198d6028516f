#ifndef CROSSPOINTGRID_H
#define CROSSPOINTGRID_H

#include "routingdata.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QVector>

#include <climits>

// Every common node as a row (a source) and as a column (a destination), with
// a mark wherever some static rule routes the row's node to the column's. The
// headers stay in view while the cells scroll under them, and only the cells
// inside the viewport are painted, so a site of thousands of nodes scrolls and
// zooms as fast as a small one.
class CrosspointGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static const int AllZones = INT_MIN;

    explicit CrosspointGrid(QWidget *parent = nullptr);

    void setProject(const RoutingData::Project &project);
    // Rows show the nodes of sourceZone, columns those of destinationZone
    // (AllZones for every zone); both keep only the nodes whose name or "%08X"
    // identifier contains text.
    void setFilter(int sourceZone, int destinationZone, const QString &text);

    int cellSize() const { return m_cell; }
    void setCellSize(int pixels);
    void zoomIn();
    void zoomOut();

    int rowCount() const { return m_rows.size(); }
    int columnCount() const { return m_columns.size(); }
    unsigned int rowNode(int row) const;
    unsigned int columnNode(int column) const;
    // The rules that route source to destination, in rule order; empty when none.
    QVector<unsigned int> rulesAt(unsigned int source, unsigned int destination) const;
    // Where the crosspoint's centre is in viewport coordinates, scrolling it
    // into view first; (-1, -1) when either node is filtered out.
    QPoint revealCrosspoint(unsigned int source, unsigned int destination);
    QString toolTipAt(const QPoint &viewportPos) const;

signals:
    void ruleClicked(unsigned int rule);
    void emptyCrosspointClicked(unsigned int source, unsigned int destination, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Cell {
        int row = -1;
        int column = -1;
        bool isValid() const { return row >= 0 && column >= 0; }
    };

    static quint64 key(unsigned int source, unsigned int destination)
    {
        return (quint64(source) << 32) | destination;
    }

    Cell cellAt(const QPoint &viewportPos) const;
    QPoint origin() const;
    void updateScrollBars();
    void applyCellSize(int pixels, const QPoint &anchor);
    QString nodeLabel(int nodeIndex) const;
    QString columnLabel(int nodeIndex) const;
    QColor ruleColour(unsigned int rule) const;

    void paintCells(QPainter &painter, int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    void paintRowHeader(QPainter &painter, int firstRow, int lastRow) const;
    void paintColumnHeader(QPainter &painter, int firstColumn, int lastColumn) const;

    QVector<RoutingData::Node> m_nodes;
    QHash<int, QString> m_zoneNames;
    QVector<int> m_rows;    // indexes into m_nodes
    QVector<int> m_columns; // indexes into m_nodes
    QHash<quint64, QVector<unsigned int>> m_marks;
    QHash<unsigned int, int> m_ruleIndex;
    int m_sourceZone = AllZones;
    int m_destinationZone = AllZones;
    QString m_filterText;
    int m_cell = 20;
    Cell m_hover;
};

#endif // CROSSPOINTGRID_H
