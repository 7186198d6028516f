/*
 * Shows a list of events as table cells: the row picks the event, the column picks the field.
 * setEvents replaces the whole list, and the other methods read from that one copy. Rows keep the
 * order of the list given, which rowOf relies on to meet the newest match first.
 */
#include "eventlogmodel.h"

#include "eventtexts.h"

#include <QColor>

namespace {

const qint64 MessageSlackMs = 2000;

} // namespace

EventLogModel::EventLogModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void EventLogModel::setEvents(const QList<MATRIX_EVENT_INFO> &events)
{
    // The list may change only between these two calls, so that attached views drop their old
    // indexes and read the row count again.
    beginResetModel();
    m_events = events;
    endResetModel();
}

int EventLogModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_events.size();
}

int EventLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EventLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_events.size())
        return QVariant();
    const MATRIX_EVENT_INFO &event = m_events.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case TimeColumn:
            return EventTexts::timeText(event.time);
        case SerialColumn:
            return event.serial;
        case KindColumn:
            return EventTexts::kindName(event.kind);
        case TextColumn:
            return event.text;
        default:
            break;
        }
    }
    // Other kinds fall through to an empty value, which leaves the view its default text colour.
    if (role == Qt::ForegroundRole && index.column() == KindColumn) {
        switch (event.kind) {
        case MATRIX_EVENT_OFFLINE:
        case MATRIX_EVENT_CONFLICT:
        case MATRIX_EVENT_DOWNLOAD_NOT_CONFIRMED:
        case MATRIX_EVENT_DOWNLOAD_REFUSED:
            return QColor(200, 0, 0);
        case MATRIX_EVENT_ONLINE:
        case MATRIX_EVENT_DOWNLOAD_CONFIRMED:
            return QColor(0, 128, 0);
        default:
            break;
        }
    }
    return QVariant();
}

QVariant EventLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case TimeColumn:
        return tr("时间");
    case SerialColumn:
        return tr("序列号");
    case KindColumn:
        return tr("类型");
    case TextColumn:
        return tr("内容");
    default:
        break;
    }
    return QVariant();
}

int EventLogModel::rowOf(qint64 msSinceEpoch, const QString &text) const
{
    for (int row = 0; row < m_events.size(); ++row) {
        const MATRIX_EVENT_INFO &event = m_events.at(row);
        // The difference counts both ways, limit included: for 10000, times 8000 to 12000 match
        // and 12001 does not. The first hit wins, even if a later row is closer in time.
        if (event.text == text && qAbs(event.time - msSinceEpoch) <= MessageSlackMs)
            return row;
    }
    return -1;
}
