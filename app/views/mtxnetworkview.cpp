/*
 * Lays matrices out as tiles in one box per subnet and paints them with a legend and a history
 * strip. setMatrices copies the states and histories into tiles, sorts them, cuts the sorted list
 * into groups and has layOut assign the rectangles. Painting, tool tips and tileRect then read
 * those stored rectangles, so they must be laid out again whenever the tiles or the width change.
 * Each group refers to its tiles by first index and count, which holds only while the order of
 * m_tiles stays as it was sorted.
 */
#include "mtxnetworkview.h"

#include "nodetexts.h"
#include "plaintooltip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolTip>

#include <algorithm>

using NetworkState::State;

namespace {

const int kTileWidth = 200;
const int kTileHeight = 86;
const int kLegendHeight = 28;
const int kGap = 8;
const int kGroupTitle = 26;
const int kGroupPadding = 10;
const int kStripHeight = 8;

QString subnetText(unsigned int subnet)
{
    // The subnet arrives with its last byte already cleared, which is what the /24 suffix states.
    return NodeTexts::address(subnet) + QStringLiteral("/24");
}

} // namespace

MtxNetworkView::MtxNetworkView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("m_widgetNetworkView"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height depends on how many columns fit, so layouts have to ask heightForWidth instead of
    // relying on the size hint alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QColor MtxNetworkView::colourOf(State state)
{
    switch (state) {
    case State::Online:
        return QColor(0x2B, 0xA8, 0x4A);
    case State::Offline:
        return QColor(0x9A, 0xA3, 0xAE);
    case State::Conflict:
        return QColor(0xD6, 0x2F, 0x2F);
    case State::AddressMismatch:
        return QColor(0xE8, 0x7A, 0x1E);
    case State::Disagrees:
        return QColor(0xE5, 0xB4, 0x10);
    case State::Unregistered:
        return QColor(0x2F, 0x7C, 0xF6);
    }
    // Reached only by a value outside the listed states; the switch has no default, so compilers
    // can warn when a new state is left out.
    return Qt::gray;
}

void MtxNetworkView::setMatrices(const QVector<NetworkState::Matrix> &matrices, const NetworkState::History &history,
                                 qint64 nowMs)
{
    // The strips are drawn against this time and not the clock at paint, so a repaint between two
    // samples does not shift them.
    m_nowMs = nowMs;
    m_tiles.clear();
    m_tiles.reserve(matrices.size());
    for (const NetworkState::Matrix &matrix : matrices)
        m_tiles.append({ matrix, history.of(matrix.serial), QRect() });
    // Sorting by subnet first puts equal subnets side by side, which the grouping below depends
    // on. Clearing the last byte turns 0x0A000107 and 0x0A000120 both into 0x0A000100, so these
    // two share a group and are ordered by serial.
    std::sort(m_tiles.begin(), m_tiles.end(), [](const Tile &a, const Tile &b) {
        const unsigned int subnetA = a.matrix.ip & 0xFFFFFF00u;
        const unsigned int subnetB = b.matrix.ip & 0xFFFFFF00u;
        return subnetA != subnetB ? subnetA < subnetB : a.matrix.serial < b.matrix.serial;
    });
    m_groups.clear();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const unsigned int subnet = m_tiles.at(i).matrix.ip & 0xFFFFFF00u;
        // A new group starts where the subnet differs from the previous tile's. Its count starts
        // at 0 and is raised below for the same tile, so no group is ever empty.
        if (m_groups.isEmpty() || m_groups.last().subnet != subnet)
            m_groups.append({ subnet, QRect(), i, 0 });
        ++m_groups.last().count;
    }
    // The new tiles still have empty rectangles, and no resize event follows if the widget keeps
    // its size, so they are placed here. updateGeometry then makes the surrounding layout ask for
    // the new height.
    layOut(width(), true);
    updateGeometry();
    update();
}

// Groups flow down the widget; inside a group the tiles fill rows. Returns
// the height the layout needs for width.
int MtxNetworkView::layOut(int width, bool apply)
{
    // At width 600 the inner width is 600 - 16 - 20 = 564, and (564 + 8) / 208 gives 2 columns;
    // the added gap makes up for the last column having none after it. Three tiles then need 2
    // rows and a box of 26 + 2 * 94 - 8 + 10 = 216, and with nothing else the result is 36 + 216 +
    // 8 = 260. A narrower widget still gets one full tile column.
    const int inner = std::max(kTileWidth, width - 2 * kGap - 2 * kGroupPadding);
    const int columns = std::max(1, (inner + kGap) / (kTileWidth + kGap));
    int y = kLegendHeight + kGap;
    for (Group &group : m_groups) {
        const int rows = (group.count + columns - 1) / columns;
        const int height = kGroupTitle + rows * (kTileHeight + kGap) - kGap + kGroupPadding;
        if (apply) {
            group.rect = QRect(kGap, y, std::max(kTileWidth + 2 * kGroupPadding, width - 2 * kGap), height);
            for (int i = 0; i < group.count; ++i) {
                const int x = kGap + kGroupPadding + (i % columns) * (kTileWidth + kGap);
                const int top = y + kGroupTitle + (i / columns) * (kTileHeight + kGap);
                m_tiles[group.first + i].rect = QRect(x, top, kTileWidth, kTileHeight);
            }
        }
        y += height + kGap;
    }
    return y;
}

int MtxNetworkView::heightForWidth(int width) const
{
    // The cast is sound because layOut writes rectangles only when apply is true; with false it
    // just adds up heights.
    return const_cast<MtxNetworkView *>(this)->layOut(width, false);
}

QSize MtxNetworkView::sizeHint() const
{
    return QSize(600, heightForWidth(600));
}

void MtxNetworkView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut(width(), true);
}

QRect MtxNetworkView::tileRect(const QString &serial) const
{
    for (const Tile &tile : m_tiles) {
        if (tile.matrix.serial == serial)
            return tile.rect;
    }
    return QRect();
}

State MtxNetworkView::stateOf(const QString &serial) const
{
    for (const Tile &tile : m_tiles) {
        if (tile.matrix.serial == serial)
            return tile.matrix.state;
    }
    // An unknown serial gives the same answer as an offline matrix; an empty tileRect tells the
    // two apart.
    return State::Offline;
}

void MtxNetworkView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, QColor(0xF7, 0xF8, 0xFA));
    paintLegend(painter);
    for (const Group &group : m_groups) {
        if (!group.rect.intersects(exposed))
            continue;
        painter.setPen(QColor(0xC9, 0xD1, 0xDC));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(group.rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setPen(QColor(0x33, 0x3B, 0x48));
        // The second adjustment cuts the box down to its top kGroupTitle pixels, whatever the
        // group's height, so the title is centred in that band above the tiles.
        painter.drawText(group.rect.adjusted(kGroupPadding, 0, -kGroupPadding, 0)
                             .adjusted(0, 0, 0, kGroupTitle - group.rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         tr("%1 · %2 台").arg(subnetText(group.subnet)).arg(group.count));
        for (int i = group.first; i < group.first + group.count; ++i) {
            if (m_tiles.at(i).rect.intersects(exposed))
                paintTile(painter, m_tiles.at(i));
        }
    }
    if (m_tiles.isEmpty()) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect(), Qt::AlignCenter, tr("网络上没有矩阵，项目中也没有登记矩阵"));
    }
}

void MtxNetworkView::paintTile(QPainter &painter, const Tile &tile) const
{
    const QRectF box = QRectF(tile.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor colour = colourOf(tile.matrix.state);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(QColor(colour.red(), colour.green(), colour.blue(), 28));
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(box.left() + 8, box.top() + 9, 10, 10));

    painter.setPen(QColor(0x22, 0x28, 0x31));
    // Leaves room for the state dot on the left and the history strip below; the name is elided to
    // this width.
    const QRect text = tile.rect.adjusted(24, 4, -6, -kStripHeight - 6);
    const QFontMetrics metrics = painter.fontMetrics();
    const QString first = tile.matrix.name.isEmpty() ? tile.matrix.serial : tile.matrix.name;
    painter.drawText(QRect(text.left(), text.top(), text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(first, Qt::ElideRight, text.width()));
    painter.setPen(QColor(0x5A, 0x64, 0x72));
    const int lineWidth = tile.rect.width() - 16;
    // A detail takes the place of the state text here, since the tile has room for two lines under
    // the name; the tool tip shows both.
    const QString lines[]
        = { NodeTexts::address(tile.matrix.ip),
            tile.matrix.detail.isEmpty() ? NetworkState::stateText(tile.matrix.state) : tile.matrix.detail };
    for (int i = 0; i < 2; ++i) {
        painter.drawText(QRect(tile.rect.left() + 8, text.top() + (i + 1) * (metrics.height() + 1), lineWidth,
                               metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(lines[i], Qt::ElideRight, lineWidth));
    }

    // The strip: ten minutes, oldest on the left; green where it was online,
    // grey where it was not, empty where nothing was sampled.
    const QRectF strip(box.left() + 8, box.bottom() - kStripHeight - 6, box.width() - 16, kStripHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xEC, 0xEE, 0xF1));
    painter.drawRect(strip);
    const qint64 start = m_nowMs - NetworkState::History::WindowMs;
    for (int i = 0; i < tile.history.size(); ++i) {
        // A sample holds until the next one, and the last holds until m_nowMs. One that began
        // before the window is cut at its left edge, so a state that started earlier still fills
        // the strip from there.
        const qint64 from = std::max(start, tile.history.at(i).atMs);
        const qint64 to = i + 1 < tile.history.size() ? tile.history.at(i + 1).atMs : m_nowMs;
        // Drops samples that ended before the window began: their start was moved up to the
        // window's edge and now lies at or after their end.
        if (to <= from)
            continue;
        // Time maps linearly to the strip: a sample from half a window ago starts at its middle.
        const qreal left = strip.left() + strip.width() * (from - start) / NetworkState::History::WindowMs;
        const qreal right = strip.left() + strip.width() * (to - start) / NetworkState::History::WindowMs;
        painter.setBrush(tile.history.at(i).online ? colourOf(State::Online) : colourOf(State::Offline));
        // At least one pixel wide, so a short outage does not vanish between longer stretches.
        painter.drawRect(QRectF(left, strip.top(), std::max<qreal>(1.0, right - left), strip.height()));
    }
}

void MtxNetworkView::paintLegend(QPainter &painter) const
{
    const State states[] = { State::Online,          State::Disagrees, State::AddressMismatch,
                             State::Conflict,        State::Offline,   State::Unregistered };
    int x = kGap + 2;
    const QFontMetrics metrics = painter.fontMetrics();
    for (const State state : states) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(state));
        painter.drawEllipse(QRectF(x, kLegendHeight / 2.0 - 5, 10, 10));
        x += 14;
        const QString text = NetworkState::stateText(state);
        painter.setPen(QColor(0x33, 0x3B, 0x48));
        painter.drawText(QRect(x, 0, metrics.horizontalAdvance(text) + 4, kLegendHeight), Qt::AlignVCenter, text);
        x += metrics.horizontalAdvance(text) + 18;
    }
    painter.setPen(QColor(0x5A, 0x64, 0x72));
    // The note gets what the states left over; the width is held at 0 so a narrow widget does not
    // yield a negative rectangle.
    painter.drawText(QRect(x, 0, std::max(0, width() - x - kGap), kLegendHeight), Qt::AlignVCenter | Qt::AlignRight,
                     tr("色条：最近十分钟的在线记录"));
}

QString MtxNetworkView::toolTipAt(const QPoint &pos) const
{
    for (const Tile &tile : m_tiles) {
        if (!tile.rect.contains(pos))
            continue;
        QStringList lines { tile.matrix.serial };
        if (!tile.matrix.name.isEmpty())
            lines << tile.matrix.name;
        lines << NodeTexts::address(tile.matrix.ip) << NetworkState::stateText(tile.matrix.state);
        if (!tile.matrix.detail.isEmpty())
            lines << tile.matrix.detail;
        return lines.join(QLatin1Char('\n'));
    }
    return QString();
}

bool MtxNetworkView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        showPlainToolTip(help, toolTipAt(help->pos()), this);
        // Handled here even without a tile under the mouse: the empty text hides a tip left from
        // the tile before.
        return true;
    }
    return QWidget::event(event);
}
