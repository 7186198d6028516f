/*
 * Holds the rows of the matrix table and answers views by role: serial and name as text, the
 * status columns as a state with a tip and no display text. m_rows holds the data, while m_rowsOf
 * maps each serial to its row numbers, so that the setters reach every row of a serial without a
 * search; inserting and removing must keep the two in step. The setters signal only real changes.
 * A blocked reason replaces a cell's tip, colours it and disables it.
 */
#include "mtxlistmodel.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFont>

#include <algorithm>

namespace {

const QColor kBlockedBackground(253, 228, 228);

} // namespace

// setStatus uses this to decide whether anything changed, so a field added to the status must be
// compared here, or a change to it alone would not reach the views.
bool MtxRowStatus::operator==(const MtxRowStatus &other) const
{
    return std::equal(states, states + ColumnCount, other.states) && std::equal(tips, tips + ColumnCount, other.tips);
}

MtxListModel::MtxListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Counts up from MTX_DB_ICON_IP: AddressColumn gives 1 + 0 = 1, the column after it 1 + 1 = 2. The
// columns must therefore keep the order of MTX_DB_ICON_TYPE. Columns outside the range give 0,
// which is no icon type.
int MtxListModel::iconType(int column)
{
    return column >= AddressColumn && column <= OperationColumn ? MTX_DB_ICON_IP + column - AddressColumn : 0;
}

void MtxListModel::appendRows(const QVector<QPair<QString, QString>> &serialsAndNames)
{
    // Without this return an empty list would announce a range whose last row lies before its
    // first.
    if (serialsAndNames.isEmpty())
        return;
    // Both ends are inclusive: with 3 rows present and 2 to add, the range is 3 to 4.
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + serialsAndNames.size() - 1);
    m_rows.reserve(m_rows.size() + serialsAndNames.size());
    for (const auto &matrix : serialsAndNames) {
        // The size before the append is the new row's number, so this line has to come before the
        // next one.
        m_rowsOf[matrix.first].append(m_rows.size());
        m_rows.append({ matrix.first, matrix.second, QString(), MtxRowStatus(), Blocked() });
    }
    endInsertRows();
}

void MtxListModel::appendRow(const QString &serial, const QString &name)
{
    appendRows({ qMakePair(serial, name) });
}

// Takes away only the topmost row of a serial; further rows with the same serial stay. Returns
// false when there is none.
bool MtxListModel::removeFirstRow(const QString &serial)
{
    const auto rows = m_rowsOf.constFind(serial);
    if (rows == m_rowsOf.constEnd())
        return false;
    // The list found is not empty, since an entry is only created together with a row number. The
    // number is copied because indexRows clears the map behind the iterator.
    const int row = rows.value().first();
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.remove(row);
    // Every row below the removed one has moved up, so the map is rebuilt. It must be done before
    // endRemoveRows, whose signal may bring callers back into the setters.
    indexRows();
    endRemoveRows();
    return true;
}

void MtxListModel::indexRows()
{
    m_rowsOf.clear();
    for (int row = 0; row < m_rows.size(); ++row)
        m_rowsOf[m_rows.at(row).serial].append(row);
}

QString MtxListModel::serialAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).serial : QString();
}

QStringList MtxListModel::serials() const
{
    QStringList serials;
    serials.reserve(m_rows.size());
    for (const Row &row : m_rows)
        serials.append(row.serial);
    return serials;
}

void MtxListModel::setName(const QString &serial, const QString &name)
{
    // value() returns a copy of the row numbers, and an empty one for an unknown serial, which
    // makes the call do nothing.
    for (const int row : m_rowsOf.value(serial)) {
        if (m_rows.at(row).name == name)
            continue;
        m_rows[row].name = name;
        emit dataChanged(index(row, NameColumn), index(row, NameColumn));
    }
}

void MtxListModel::setAddress(const QString &serial, const QString &address)
{
    for (const int row : m_rowsOf.value(serial)) {
        if (m_rows.at(row).address == address)
            continue;
        m_rows[row].address = address;
        // Only SearchRole is named because the address is served through that role alone; the
        // icon's state and tip do not depend on it.
        emit dataChanged(index(row, AddressColumn), index(row, AddressColumn), { SearchRole });
    }
}

// Sets status and blocked reasons in one step, so that one signal per row covers all the status
// columns. Returns true if at least one row changed, and false for an unknown serial.
bool MtxListModel::setStatus(const QString &serial, const MtxRowStatus &status, const Blocked &blocked)
{
    bool changed = false;
    for (const int row : m_rowsOf.value(serial)) {
        Row &shown = m_rows[row];
        if (shown.status == status && shown.blocked == blocked)
            continue;
        shown.status = status;
        shown.blocked = blocked;
        changed = true;
        emit dataChanged(index(row, AddressColumn), index(row, SuperNodesColumn));
    }
    return changed;
}

void MtxListModel::clearStatus(const QString &serial)
{
    setStatus(serial, MtxRowStatus(), Blocked());
}

// An empty string means the cell is not blocked. Only the rules and super node columns can be; the
// tip, the background and flags() all depend on this answer.
QString MtxListModel::blockedFor(const Row &row, int column)
{
    if (column == RulesColumn)
        return row.blocked.rules;
    if (column == SuperNodesColumn)
        return row.blocked.superNodes;
    return QString();
}

int MtxListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int MtxListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MtxListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    const int column = index.column();
    // Guards the lookups below: states and tips are indexed by column - AddressColumn, so
    // AddressColumn reads entry 0 and a column outside this range must not be used.
    const bool statusColumn = column >= AddressColumn && column <= SuperNodesColumn;
    switch (role) {
    case Qt::DisplayRole:
        if (column == SerialColumn)
            return row.serial;
        if (column == NameColumn)
            return row.name;
        if (column == OperationColumn)
            return QCoreApplication::translate("QMtxManagerDlg", "详情");
        return QVariant();
    case Qt::UserRole:
        // Every cell names its matrix, as the serial and name cells always did.
        return row.serial;
    case Qt::TextAlignmentRole:
        return column <= NameColumn ? QVariant(int(Qt::AlignHCenter | Qt::AlignVCenter)) : QVariant();
    case StateRole:
        if (statusColumn)
            return int(row.status.states[column - AddressColumn]);
        // The operation cell has no entry in states, so it reports a fixed value.
        return column == OperationColumn ? QVariant(int(MtxRowStatus::State::Fails)) : QVariant();
    // Status columns sort by the number of their state, which brings rows in the same state
    // together.
    case SortRole:
        if (column == SerialColumn)
            return row.serial;
        if (column == NameColumn)
            return row.name;
        return statusColumn ? QVariant(int(row.status.states[column - AddressColumn])) : QVariant();
    case SearchRole:
        if (column == SerialColumn)
            return row.serial;
        if (column == NameColumn)
            return row.name;
        // Lets a search find a matrix by its address, although the cell gives no display text.
        return column == AddressColumn ? QVariant(row.address) : QVariant();
    case Qt::ToolTipRole: {
        if (!statusColumn)
            return QVariant();
        // A part that no frame can carry gets no download button: it says
        // why instead of offering a download that must fail.
        const QString blocked = blockedFor(row, column);
        const QString tip = blocked.isEmpty() ? row.status.tips[column - AddressColumn]
                                              : QCoreApplication::translate("QMtxManagerDlg", "不能下载：") + blocked;
        // An empty tip becomes an invalid value, so that no tool tip appears.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::BackgroundRole:
        // The cell behind the icon turns red, so that a button that is off
        // does not pass for one that merely disagrees.
        return blockedFor(row, column).isEmpty() ? QVariant() : QVariant(QBrush(kBlockedBackground));
    default:
        return QVariant();
    }
}

QVariant MtxListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, and sections out of range, are left to the base class, which numbers the
    // rows.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    // The page's words keep the page's translations.
    case Qt::DisplayRole:
        switch (section) {
        case SerialColumn:
            return QCoreApplication::translate("QMtxManagerDlg", "序列号");
        case NameColumn:
            return QCoreApplication::translate("QMtxManagerDlg", "名称");
        case AddressColumn:
            return QStringLiteral("IP");
        case OnlineColumn:
            return QCoreApplication::translate("QMtxManagerDlg", "是否在线");
        case RulesColumn:
            return QCoreApplication::translate("QMtxManagerDlg", "静态规则状态");
        case SuperNodesColumn:
            return QCoreApplication::translate("QMtxManagerDlg", "超级节点状态");
        // The range test above leaves only OperationColumn for this case.
        default:
            return QCoreApplication::translate("QMtxManagerDlg", "操作");
        }
    case Qt::FontRole:
        return QFont(QStringLiteral("HarmonyOS Sans SC"), 9, 75);
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    default:
        return QVariant();
    }
}

// A blocked cell loses ItemIsEnabled but can still be selected, so it stays part of a row
// selection.
Qt::ItemFlags MtxListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    // A download that cannot be sent is an icon that is off.
    if (!blockedFor(m_rows.at(index.row()), index.column()).isEmpty())
        return Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
