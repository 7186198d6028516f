/*
 * Paints a scrollable matrix of source rows against destination columns and turns clicks on it
 * into signals. Loading a project builds a hash from node pairs to rule numbers, and the filter
 * then picks which nodes become rows and columns, as indexes into the node list. Cell size and
 * scroll bar values together fix the origin, from which both painting and hit testing work out
 * their positions, so the two agree. Whatever changes the row or column counts, the cell size or
 * the viewport size has to refresh the scroll ranges.
 */
#include "crosspointgrid.h"

#include "nodetexts.h"
#include "plaintooltip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {

const int kZoneBand = 22;         // the zone names' strip along both headers
const int kRowLabelWidth = 190;   // node texts left of the rows
const int kColumnLabelHeight = 120; // node names, turned upright, above the columns
const int kRowHeaderWidth = kZoneBand + kRowLabelWidth;
const int kColumnHeaderHeight = kZoneBand + kColumnLabelHeight;
const int kMinCell = 4;
const int kMaxCell = 48;
// Only the node texts depend on this; zone names and marks are painted at smaller cell sizes too.
const int kMinLabelledCell = 11; // below this the node texts would overlap

const QColor kHeaderBackground(0xF2, 0xF4, 0xF7);
const QColor kZoneBackground(0xDD, 0xE3, 0xEC);
const QColor kGridLine(0xE3, 0xE6, 0xEA);
const QColor kZoneLine(0x8A, 0x96, 0xA8);
// Translucent, with an alpha of 40, so the crossing of the row and column bands comes out darker
// at the hovered cell.
const QColor kHoverBand(0x2F, 0x7C, 0xF6, 40);

// Distinct enough hues for neighbouring rules; rules beyond the table repeat them.
const QRgb kRulePalette[] = { 0x2F7CF6, 0xE5533D, 0x2BA84A, 0xF2A516, 0x8E5CD9, 0x14A3B8,
                              0xD94C9A, 0x7A8C1E, 0x5C6BC0, 0xC0761F, 0x3D8F7A, 0xA63D40 };

} // namespace

CrosspointGrid::CrosspointGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("m_gridCrosspoints"));
    // Without tracking, move events arrive only while a button is held, and the hover bands would
    // not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(m_cell);
    verticalScrollBar()->setSingleStep(m_cell);
}

// Rebuilds the marks from nothing. A rule with 3 sources and 4 destinations adds 12 entries, so
// the cost grows with the product of the two lists, while looking up one crosspoint later is a
// single hash access.
void CrosspointGrid::setProject(const RoutingData::Project &project)
{
    m_nodes = project.nodes;
    m_zoneNames = project.zoneNames;
    m_marks.clear();
    m_ruleIndex.clear();
    for (int i = 0; i < project.rules.size(); ++i) {
        const RoutingData::Rule &rule = project.rules.at(i);
        // The position in the project, not the rule's number, picks its colour, so consecutive
        // rules differ even if their numbers lie far apart.
        m_ruleIndex.insert(rule.number, i);
        for (const unsigned int source : rule.sources) {
            for (const unsigned int destination : rule.destinations)
                m_marks[key(source, destination)].append(rule.number);
        }
    }
    // Reapplies the current filter, because m_rows and m_columns still hold indexes into the
    // previous node list and could point past the end of the new one.
    setFilter(m_sourceZone, m_destinationZone, m_filterText);
}

void CrosspointGrid::setFilter(int sourceZone, int destinationZone, const QString &text)
{
    m_sourceZone = sourceZone;
    m_destinationZone = destinationZone;
    m_filterText = text.trimmed();
    // Reads the trimmed text from the member, so that has to be stored first. Empty text lets
    // every node of the zone through.
    const auto matches = [this](const RoutingData::Node &node, int zone) {
        if (zone != AllZones && node.zone != zone)
            return false;
        return m_filterText.isEmpty() || node.name.contains(m_filterText, Qt::CaseInsensitive)
            || NodeTexts::nodeId(node.id).contains(m_filterText, Qt::CaseInsensitive);
    };
    m_rows.clear();
    m_columns.clear();
    // One pass serves both lists, and each keeps the project's node order. The zone bands depend
    // on that order: nothing here sorts by zone, so a zone whose nodes are scattered shows as
    // several runs.
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (matches(m_nodes.at(i), m_sourceZone))
            m_rows.append(i);
        if (matches(m_nodes.at(i), m_destinationZone))
            m_columns.append(i);
    }
    // The old hover position may lie beyond the new rows or columns, and paintCells() uses it
    // without checking it against them.
    m_hover = Cell();
    updateScrollBars();
    viewport()->update();
}

// The anchor is the corner where the two headers meet, so the top left visible crosspoint stays in
// place; zoomIn() and zoomOut() do the same.
void CrosspointGrid::setCellSize(int pixels)
{
    applyCellSize(pixels, QPoint(kRowHeaderWidth, kColumnHeaderHeight));
}

void CrosspointGrid::zoomIn()
{
    // Grows by a quarter and shrinks by a fifth, which undo each other where the division is even:
    // 20 goes to 25 and back to 20. The minimum step of 1 keeps small cells moving, as 4 / 4 and 5
    // / 5 both give 1.
    applyCellSize(m_cell + std::max(1, m_cell / 4), QPoint(kRowHeaderWidth, kColumnHeaderHeight));
}

void CrosspointGrid::zoomOut()
{
    applyCellSize(m_cell - std::max(1, m_cell / 5), QPoint(kRowHeaderWidth, kColumnHeaderHeight));
}

// Keeps the crosspoint under anchor (viewport coordinates) where it is.
void CrosspointGrid::applyCellSize(int pixels, const QPoint &anchor)
{
    pixels = std::max(kMinCell, std::min(kMaxCell, pixels));
    if (pixels == m_cell)
        return;
    // The anchor's position in cells, with its fraction, taken while the old cell size still
    // holds. At 20 px, scrolled by 200 and 100 px right of the header, it is 300 / 20 = 15.
    const double contentX = (horizontalScrollBar()->value() + anchor.x() - kRowHeaderWidth) / double(m_cell);
    const double contentY = (verticalScrollBar()->value() + anchor.y() - kColumnHeaderHeight) / double(m_cell);
    m_cell = pixels;
    // The ranges must grow before the values are set, or setValue() would clamp to the limits of
    // the old size.
    updateScrollBars();
    // Continuing the example, a new size of 25 gives 15 * 25 - 100 = 275. Near the edges of the
    // table the bar clamps the value, and the anchor then shifts.
    horizontalScrollBar()->setValue(int(contentX * m_cell) - (anchor.x() - kRowHeaderWidth));
    verticalScrollBar()->setValue(int(contentY * m_cell) - (anchor.y() - kColumnHeaderHeight));
    horizontalScrollBar()->setSingleStep(m_cell);
    verticalScrollBar()->setSingleStep(m_cell);
    viewport()->update();
}

// Takes a position among the filtered rows, not an index into m_nodes, and does not check it: row
// must be from 0 to rowCount() - 1. columnNode() works the same way.
unsigned int CrosspointGrid::rowNode(int row) const
{
    return m_nodes.at(m_rows.at(row)).id;
}

unsigned int CrosspointGrid::columnNode(int column) const
{
    return m_nodes.at(m_columns.at(column)).id;
}

QVector<unsigned int> CrosspointGrid::rulesAt(unsigned int source, unsigned int destination) const
{
    return m_marks.value(key(source, destination));
}

QPoint CrosspointGrid::revealCrosspoint(unsigned int source, unsigned int destination)
{
    const auto rowIt = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](int i) { return m_nodes.at(i).id == source; });
    const auto columnIt
        = std::find_if(m_columns.cbegin(), m_columns.cend(), [&](int i) { return m_nodes.at(i).id == destination; });
    if (rowIt == m_rows.cend() || columnIt == m_columns.cend())
        return QPoint(-1, -1);
    const int row = int(rowIt - m_rows.cbegin());
    const int column = int(columnIt - m_columns.cbegin());
    // Aims to put the crosspoint at the top left of the cell area; near the end of the table the
    // bar stops earlier.
    horizontalScrollBar()->setValue(column * m_cell);
    verticalScrollBar()->setValue(row * m_cell);
    // Read after scrolling, so a clamped value is allowed for. Column 5 at 20 px wants 100; if the
    // bar stops at 60, the origin is 212 - 60 = 152 and the centre 152 + 100 + 10 = 262.
    const QPoint o = origin();
    return QPoint(o.x() + column * m_cell + m_cell / 2, o.y() + row * m_cell + m_cell / 2);
}

// The viewport position of the top left corner of row 0, column 0. It moves left and up under the
// headers as the bars advance.
QPoint CrosspointGrid::origin() const
{
    return QPoint(kRowHeaderWidth - horizontalScrollBar()->value(), kColumnHeaderHeight - verticalScrollBar()->value());
}

CrosspointGrid::Cell CrosspointGrid::cellAt(const QPoint &pos) const
{
    Cell cell;
    // Cells scrolled under a header must not react there. The test also keeps the divisions below
    // from getting a negative number, which would round towards zero and hit cell 0.
    if (pos.x() < kRowHeaderWidth || pos.y() < kColumnHeaderHeight)
        return cell;
    const QPoint o = origin();
    // Scrolled by 30 with 20 px cells, the origin is at 182, so x = 227 gives 45 / 20 = column 2.
    const int column = (pos.x() - o.x()) / m_cell;
    const int row = (pos.y() - o.y()) / m_cell;
    if (row < m_rows.size() && column < m_columns.size()) {
        cell.row = row;
        cell.column = column;
    }
    return cell;
}

// The page is the viewport less the fixed header. With 50 columns of 20 px and 600 px beside the
// header, the range ends at 1000 - 600 = 400, where the last column touches the right edge; a
// table that fits gets the range 0 to 0.
void CrosspointGrid::updateScrollBars()
{
    const QSize area = viewport()->size();
    const int pageWidth = std::max(0, area.width() - kRowHeaderWidth);
    const int pageHeight = std::max(0, area.height() - kColumnHeaderHeight);
    horizontalScrollBar()->setPageStep(pageWidth);
    verticalScrollBar()->setPageStep(pageHeight);
    horizontalScrollBar()->setRange(0, std::max(0, m_columns.size() * m_cell - pageWidth));
    verticalScrollBar()->setRange(0, std::max(0, m_rows.size() * m_cell - pageHeight));
}

QString CrosspointGrid::nodeLabel(int nodeIndex) const
{
    const RoutingData::Node &node = m_nodes.at(nodeIndex);
    return NodeTexts::nodeId(node.id) + QLatin1Char(' ') + node.name;
}

// Columns are narrow: the name alone, the identifier where there is none
// (the tool tip names both).
QString CrosspointGrid::columnLabel(int nodeIndex) const
{
    const RoutingData::Node &node = m_nodes.at(nodeIndex);
    return node.name.isEmpty() ? NodeTexts::nodeId(node.id) : node.name;
}

QColor CrosspointGrid::ruleColour(unsigned int rule) const
{
    // A number that is not in the project falls back to the first colour. With 12 colours, the
    // rule at index 13 takes the one at index 1.
    const int index = m_ruleIndex.value(rule, 0);
    return QColor(kRulePalette[index % int(sizeof kRulePalette / sizeof kRulePalette[0])]);
}

void CrosspointGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().base());
    const QPoint o = origin();
    const QSize area = viewport()->size();
    // Scrolled by 50 with 20 px cells, this gives 50 / 20 = 2: row 2 is half under the header and
    // still has to be painted. With no rows, lastRow is -1 and the loops below do not run.
    const int firstRow = std::max(0, (kColumnHeaderHeight - o.y()) / m_cell);
    const int lastRow = std::min(m_rows.size() - 1, (area.height() - o.y()) / m_cell);
    const int firstColumn = std::max(0, (kRowHeaderWidth - o.x()) / m_cell);
    const int lastColumn = std::min(m_columns.size() - 1, (area.width() - o.x()) / m_cell);

    painter.save();
    // Partly scrolled cells begin above or left of the cell area, and the clip keeps them off the
    // headers.
    painter.setClipRect(QRect(kRowHeaderWidth, kColumnHeaderHeight, area.width(), area.height()));
    paintCells(painter, firstRow, lastRow, firstColumn, lastColumn);
    painter.restore();

    paintRowHeader(painter, firstRow, lastRow);
    paintColumnHeader(painter, firstColumn, lastColumn);
    const QRect corner(0, 0, kRowHeaderWidth, kColumnHeaderHeight);
    painter.fillRect(corner, kZoneBackground);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(corner.adjusted(8, 6, -8, -6), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                     tr("源 ↓  目标 →\n%1 × %2").arg(m_rows.size()).arg(m_columns.size()));
}

void CrosspointGrid::paintCells(QPainter &painter, int firstRow, int lastRow, int firstColumn, int lastColumn) const
{
    if (firstRow > lastRow || firstColumn > lastColumn)
        return;
    const QPoint o = origin();
    const int left = o.x() + firstColumn * m_cell;
    const int right = o.x() + (lastColumn + 1) * m_cell;
    const int top = o.y() + firstRow * m_cell;
    const int bottom = o.y() + (lastRow + 1) * m_cell;

    // Painted before lines and marks, so the bands tint only the background. The hovered row or
    // column may have been scrolled out of view; the caller's clip then cuts it off.
    if (m_hover.isValid()) {
        painter.fillRect(QRect(left, o.y() + m_hover.row * m_cell, right - left, m_cell), kHoverBand);
        painter.fillRect(QRect(o.x() + m_hover.column * m_cell, top, m_cell, bottom - top), kHoverBand);
    }

    // Thin lines between cells, darker ones where the zone changes.
    for (int row = firstRow; row <= lastRow + 1; ++row) {
        // The order of the tests matters: row 0 has no row before it, and lastRow + 1 may be past
        // the end, so both must be settled before the nodes are compared. The line after lastRow
        // is either the end of the table or below the viewport.
        const bool zoneEdge = row == 0 || row > lastRow || row >= m_rows.size()
            || m_nodes.at(m_rows.at(row)).zone != m_nodes.at(m_rows.at(row - 1)).zone;
        // Below 8 px the thin lines would crowd out the marks, so only the zone borders stay.
        if (m_cell < 8 && !zoneEdge)
            continue;
        painter.setPen(zoneEdge ? kZoneLine : kGridLine);
        painter.drawLine(left, o.y() + row * m_cell, right, o.y() + row * m_cell);
    }
    for (int column = firstColumn; column <= lastColumn + 1; ++column) {
        const bool zoneEdge = column == 0 || column > lastColumn || column >= m_columns.size()
            || m_nodes.at(m_columns.at(column)).zone != m_nodes.at(m_columns.at(column - 1)).zone;
        if (m_cell < 8 && !zoneEdge)
            continue;
        painter.setPen(zoneEdge ? kZoneLine : kGridLine);
        painter.drawLine(o.x() + column * m_cell, top, o.x() + column * m_cell, bottom);
    }

    if (m_marks.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The gap around a mark shrinks with the cell: 20 px leaves a 14 px box, 8 px leaves 6, and 5
    // px is filled whole.
    const int inset = m_cell >= 10 ? 3 : (m_cell >= 6 ? 1 : 0);
    for (int row = firstRow; row <= lastRow; ++row) {
        const unsigned int source = m_nodes.at(m_rows.at(row)).id;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // A find on the const hash neither adds empty entries for unmarked cells nor copies
            // the rule list, which counts in a loop over each visible cell.
            const auto it = m_marks.constFind(key(source, m_nodes.at(m_columns.at(column)).id));
            if (it == m_marks.constEnd())
                continue;
            const QRectF box(o.x() + column * m_cell + inset, o.y() + row * m_cell + inset, m_cell - 2 * inset,
                             m_cell - 2 * inset);
            painter.setBrush(ruleColour(it->first()));
            painter.drawRoundedRect(box, m_cell / 6.0, m_cell / 6.0);
            // Further rules leave no mark of their own; the tool tip lists them all.
            if (it->size() > 1) {
                // A second rule on the same crosspoint takes the lower right half.
                QPolygonF half;
                half << box.topRight() << box.bottomRight() << box.bottomLeft();
                painter.setBrush(ruleColour(it->at(1)));
                painter.drawPolygon(half);
            }
        }
    }
}

void CrosspointGrid::paintRowHeader(QPainter &painter, int firstRow, int lastRow) const
{
    const QPoint o = origin();
    const int height = viewport()->height();
    painter.save();
    painter.setClipRect(QRect(0, kColumnHeaderHeight, kRowHeaderWidth, height));
    painter.fillRect(QRect(0, kColumnHeaderHeight, kRowHeaderWidth, height), kHeaderBackground);
    painter.fillRect(QRect(0, kColumnHeaderHeight, kZoneBand, height), kZoneBackground);
    const QColor text = palette().color(QPalette::Text);
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = o.y() + row * m_cell;
        const RoutingData::Node &node = m_nodes.at(m_rows.at(row));
        const bool zoneStart = row == 0 || m_nodes.at(m_rows.at(row - 1)).zone != node.zone;
        if (zoneStart) {
            painter.setPen(kZoneLine);
            painter.drawLine(0, y, kRowHeaderWidth, y);
        }
        // The first visible row needs a name even if its zone began above, or the name would
        // vanish once the zone's start scrolled away.
        if (zoneStart || row == firstRow) {
            // The zone name runs down its band from its first visible row.
            int end = row;
            // Stops at lastRow, so the name is centred on the visible part of the zone and a long
            // zone costs no more than the rows on screen.
            while (end + 1 < m_rows.size() && m_nodes.at(m_rows.at(end + 1)).zone == node.zone && end < lastRow)
                ++end;
            const QRect band(0, std::max(y, kColumnHeaderHeight), kZoneBand, o.y() + (end + 1) * m_cell - std::max(y, kColumnHeaderHeight));
            painter.save();
            painter.setPen(text);
            // Moving to the band's lower left corner and turning by -90 degrees makes the text run
            // upwards, so the band's height serves as the width of the text. The inner save and
            // restore keep this from the row labels.
            painter.translate(band.left(), band.bottom());
            painter.rotate(-90);
            painter.drawText(QRect(0, 0, band.height(), kZoneBand), Qt::AlignCenter,
                             painter.fontMetrics().elidedText(m_zoneNames.value(node.zone, QString::number(node.zone)),
                                                              Qt::ElideRight, band.height() - 4));
            painter.restore();
        }
        if (m_cell >= kMinLabelledCell) {
            painter.setPen(row == m_hover.row ? palette().color(QPalette::Highlight) : text);
            const QRect label(kZoneBand + 6, y, kRowLabelWidth - 10, m_cell);
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(nodeLabel(m_rows.at(row)), Qt::ElideRight, label.width()));
        }
    }
    painter.setPen(kZoneLine);
    painter.drawLine(kRowHeaderWidth - 1, kColumnHeaderHeight, kRowHeaderWidth - 1, height);
    painter.restore();
}

void CrosspointGrid::paintColumnHeader(QPainter &painter, int firstColumn, int lastColumn) const
{
    const QPoint o = origin();
    const int width = viewport()->width();
    painter.save();
    painter.setClipRect(QRect(kRowHeaderWidth, 0, width, kColumnHeaderHeight));
    painter.fillRect(QRect(kRowHeaderWidth, 0, width, kColumnHeaderHeight), kHeaderBackground);
    painter.fillRect(QRect(kRowHeaderWidth, 0, width, kZoneBand), kZoneBackground);
    const QColor text = palette().color(QPalette::Text);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const int x = o.x() + column * m_cell;
        const RoutingData::Node &node = m_nodes.at(m_columns.at(column));
        const bool zoneStart = column == 0 || m_nodes.at(m_columns.at(column - 1)).zone != node.zone;
        if (zoneStart) {
            painter.setPen(kZoneLine);
            painter.drawLine(x, 0, x, kColumnHeaderHeight);
        }
        if (zoneStart || column == firstColumn) {
            int end = column;
            while (end + 1 < m_columns.size() && m_nodes.at(m_columns.at(end + 1)).zone == node.zone
                   && end < lastColumn)
                ++end;
            // For a zone that began further left, the name starts at the header's edge and so
            // stays readable while its columns scroll past.
            const int left = std::max(x, kRowHeaderWidth);
            const QRect band(left + 4, 0, o.x() + (end + 1) * m_cell - left - 8, kZoneBand);
            painter.setPen(text);
            painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(m_zoneNames.value(node.zone, QString::number(node.zone)),
                                                              Qt::ElideRight, band.width()));
        }
        if (m_cell >= kMinLabelledCell) {
            painter.save();
            painter.setPen(column == m_hover.column ? palette().color(QPalette::Highlight) : text);
            // The turned label starts 4 px above the cells and reads upwards; its rectangle is as
            // high as a cell is wide, which centres the name on its column.
            painter.translate(x, kColumnHeaderHeight - 4);
            painter.rotate(-90);
            const QRect label(0, 0, kColumnLabelHeight - 8, m_cell);
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(columnLabel(m_columns.at(column)), Qt::ElideRight,
                                                              label.width()));
            painter.restore();
        }
    }
    painter.setPen(kZoneLine);
    painter.drawLine(kRowHeaderWidth, kColumnHeaderHeight - 1, width, kColumnHeaderHeight - 1);
    painter.restore();
}

void CrosspointGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void CrosspointGrid::mousePressEvent(QMouseEvent *event)
{
    // Clicks on the headers or beyond the last row or column give an invalid cell and emit
    // nothing.
    const Cell cell = cellAt(event->pos());
    if (event->button() != Qt::LeftButton || !cell.isValid())
        return;
    const unsigned int source = rowNode(cell.row);
    const unsigned int destination = columnNode(cell.column);
    const QVector<unsigned int> rules = rulesAt(source, destination);
    if (rules.isEmpty())
        emit emptyCrosspointClicked(source, destination, viewport()->mapToGlobal(event->pos()));
    else
        emit ruleClicked(rules.first());
}

void CrosspointGrid::mouseMoveEvent(QMouseEvent *event)
{
    const Cell cell = cellAt(event->pos());
    // Repaints only on entering another cell, not for each pixel moved. Moving onto a header gives
    // an invalid cell, which clears the bands.
    if (cell.row != m_hover.row || cell.column != m_hover.column) {
        m_hover = cell;
        viewport()->update();
    }
}

void CrosspointGrid::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    m_hover = Cell();
    viewport()->update();
}

// Ctrl and the wheel zoom around the pointer; the wheel alone scrolls.
void CrosspointGrid::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One notch of a usual wheel is 120 units, so a delta of 240 makes two steps.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    int size = m_cell;
    // Each notch starts from the size the last one gave, so two notches up from 20 go through 25
    // to 31. The result may leave the allowed range here; applyCellSize() clamps it.
    for (int i = 0; i < std::abs(steps); ++i)
        size = steps > 0 ? size + std::max(1, size / 4) : size - std::max(1, size / 5);
#if QT_VERSION >= QT_VERSION_CHECK(5, 14, 0)
    const QPoint anchor = event->position().toPoint();
#else
    const QPoint anchor = event->pos();
#endif
    applyCellSize(size, anchor);
    event->accept();
}

// Shares cellAt() with the mouse handlers, so the tip names the crosspoint a click would act on.
// Off the cells the text is empty.
QString CrosspointGrid::toolTipAt(const QPoint &pos) const
{
    const Cell cell = cellAt(pos);
    if (!cell.isValid())
        return QString();
    const unsigned int source = rowNode(cell.row);
    const unsigned int destination = columnNode(cell.column);
    const QVector<unsigned int> rules = rulesAt(source, destination);
    QStringList lines;
    if (rules.isEmpty()) {
        lines << tr("无规则（点击加入规则）");
    } else {
        QStringList numbers;
        for (const unsigned int rule : rules)
            numbers << QString::number(rule);
        lines << tr("规则 %1").arg(numbers.join(tr("、")));
    }
    lines << tr("源：%1").arg(nodeLabel(m_rows.at(cell.row)))
          << tr("目标：%1").arg(nodeLabel(m_columns.at(cell.column)));
    return lines.join(QLatin1Char('\n'));
}

bool CrosspointGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // Events sent to the viewport come through here, so the position is already in the
        // coordinates cellAt() expects.
        const auto *help = static_cast<QHelpEvent *>(event);
        showPlainToolTip(help, toolTipAt(help->pos()), viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Shifting the painted pixels would drag the headers along, so the whole viewport is repainted
// from the new bar values and the offsets are not needed.
void CrosspointGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}
