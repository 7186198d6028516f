#ifndef MTXNETWORKVIEW_H
#define MTXNETWORKVIEW_H

#include "networkstate.h"

#include <QCoreApplication>
#include <QVector>
#include <QWidget>

// Every registered and every heard matrix as a tile, grouped by subnet
// (/24), coloured by its state, with a strip of its online history over the
// last ten minutes. Tiles outside the exposed area are not painted, so a
// network of thousands of heard matrices stays cheap to scroll.
class MtxNetworkView : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(MtxNetworkView)

public:
    explicit MtxNetworkView(QWidget *parent = nullptr);

    void setMatrices(const QVector<NetworkState::Matrix> &matrices, const NetworkState::History &history,
                     qint64 nowMs);

    static QColor colourOf(NetworkState::State state);
    int matrixCount() const { return m_tiles.size(); }
    int groupCount() const { return m_groups.size(); }
    // Where the serial's tile lies, empty when it is not shown.
    QRect tileRect(const QString &serial) const;
    NetworkState::State stateOf(const QString &serial) const;
    QString toolTipAt(const QPoint &pos) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Tile {
        NetworkState::Matrix matrix;
        QVector<NetworkState::History::Sample> history;
        QRect rect;
    };
    struct Group {
        unsigned int subnet;
        QRect rect;
        int first; // index of its first tile
        int count;
    };

    int layOut(int width, bool apply);
    void paintTile(QPainter &painter, const Tile &tile) const;
    void paintLegend(QPainter &painter) const;

    QVector<Tile> m_tiles; // grouped by subnet, then by serial
    QVector<Group> m_groups;
    qint64 m_nowMs = 0;
};

#endif // MTXNETWORKVIEW_H
