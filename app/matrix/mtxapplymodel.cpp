/*
 * Backs a table in which each row can be ticked and later receives an outcome. Ticks, the user's
 * own choices and outcomes are stored by serial beside the row list, so replacing the rows does
 * not lose the ticks. setRows works out the default ticks, setData records the user's changes,
 * selectedRows combines both into the selection, and setResult fills the last column. Outcomes
 * must be set after setRows, which empties them.
 */
#include "mtxapplymodel.h"

#include "nodetexts.h"

#include <QColor>

namespace {

using Verdict = MtxApplyCheck::Verdict;

// The one test for whether a row may carry a tick. The check box, its editability and the
// selection all use it and so agree; a Warning row passes.
bool selectable(const MtxApplyCheck::Row &row)
{
    return row.verdict != Verdict::Blocked;
}

} // namespace

MtxApplyModel::MtxApplyModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void MtxApplyModel::setRows(const QList<MtxApplyCheck::Row> &rows)
{
    // The reset also covers the changes to ticks and outcomes, so views read everything anew at
    // endResetModel and keep no index into the old rows.
    beginResetModel();
    m_rows = rows;
    m_outcomes.clear();
    for (const MtxApplyCheck::Row &row : rows) {
        // Blocking also forgets that the user touched the serial: one cleared by hand, then
        // blocked, then Ready again comes back ticked.
        if (!selectable(row)) {
            m_ticked.remove(row.serial);
            m_touched.remove(row.serial);
        } else if (!m_touched.contains(row.serial)) {
            // An untouched serial follows its latest verdict: one that goes from Ready to Warning
            // loses its tick. A touched one reaches no branch and stays as it is.
            if (row.verdict == Verdict::Ready)
                m_ticked.insert(row.serial);
            else
                m_ticked.remove(row.serial);
        }
    }
    endResetModel();
}

QList<MtxApplyCheck::Row> MtxApplyModel::selectedRows() const
{
    QList<MtxApplyCheck::Row> out;
    // Walking the rows rather than m_ticked gives the table order and passes over serials ticked
    // earlier that are no longer listed, which setRows does not purge.
    for (const MtxApplyCheck::Row &row : m_rows) {
        if (selectable(row) && m_ticked.contains(row.serial))
            out << row;
    }
    return out;
}

void MtxApplyModel::setResult(const QString &serial, MtxApplyRun::Result result, const QString &text)
{
    // A later outcome for the same serial replaces the earlier one. It is stored even when no row
    // carries the serial.
    m_outcomes.insert(serial, Outcome { result, text });
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).serial == serial)
            emit dataChanged(index(i, 0), index(i, ColumnCount - 1));
    }
}

int MtxApplyModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int MtxApplyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MtxApplyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case SerialColumn:
        return tr("序列号");
    case NameColumn:
        return tr("名称");
    case OnlineColumn:
        return tr("在线");
    case DiffersColumn:
        return tr("与项目比较");
    case FitsColumn:
        return tr("容量");
    case SendersColumn:
        return tr("冲突的发送方");
    case VerdictColumn:
        return tr("结论");
    case ResultColumn:
        return tr("结果");
    default:
        return QVariant();
    }
}

Qt::ItemFlags MtxApplyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    const MtxApplyCheck::Row &row = m_rows.at(index.row());
    // Locking takes away only the checkable flag; data() still returns the check state, so the
    // boxes stay visible during a run.
    if (index.column() == SerialColumn && selectable(row) && !m_locked)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool MtxApplyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Asking flags() applies the column, verdict and lock rules here without repeating them.
    if (!index.isValid() || role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const QString serial = m_rows.at(index.row()).serial;
    // Recorded even if the tick ends up as it was, since from here on setRows must leave this
    // serial's tick alone.
    m_touched.insert(serial);
    if (value.toInt() == Qt::Checked)
        m_ticked.insert(serial);
    else
        m_ticked.remove(serial);
    emit dataChanged(index, index, { Qt::CheckStateRole });
    return true;
}

QVariant MtxApplyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const MtxApplyCheck::Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return display(row, index.column());
    case Qt::ToolTipRole:
        // The result cell repeats its full text, which a narrow column may cut short; the other
        // cells explain the verdict.
        return index.column() == ResultColumn ? display(row, index.column()) : QVariant(row.reason);
    case Qt::CheckStateRole:
        // An invalid value means no check box is drawn at all, unlike Unchecked, which draws an
        // empty one.
        if (index.column() == SerialColumn && selectable(row))
            return m_ticked.contains(row.serial) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::BackgroundRole:
        if (index.column() == VerdictColumn)
            return verdictColour(row);
        if (index.column() == ResultColumn)
            return resultColour(row.serial);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant MtxApplyModel::display(const MtxApplyCheck::Row &row, int column) const
{
    switch (column) {
    case SerialColumn:
        return row.serial;
    case NameColumn:
        return row.name;
    case OnlineColumn:
        return row.online ? tr("在线（%1）").arg(NodeTexts::address(row.heardIp)) : tr("不在线");
    case DiffersColumn:
        return row.differsText;
    case FitsColumn:
        return row.fitsText.isEmpty() ? tr("—") : row.fitsText;
    case SendersColumn:
        return row.sendersText.isEmpty() ? tr("—") : row.sendersText;
    case VerdictColumn:
        return tr("%1：%2").arg(MtxApplyCheck::verdictText(row.verdict), row.reason);
    case ResultColumn: {
        const auto outcome = m_outcomes.constFind(row.serial);
        if (outcome == m_outcomes.constEnd())
            return QString();
        // A confirmation says so itself.
        if (outcome->text.isEmpty() || outcome->result == MtxApplyRun::Result::Confirmed)
            return outcome->text.isEmpty() ? MtxApplyRun::resultText(outcome->result) : outcome->text;
        // Reached only with a non-empty text and a result other than Confirmed, so both halves
        // have something to show.
        return tr("%1：%2").arg(MtxApplyRun::resultText(outcome->result), outcome->text);
    }
    default:
        return QVariant();
    }
}

QVariant MtxApplyModel::verdictColour(const MtxApplyCheck::Row &row) const
{
    switch (row.verdict) {
    case Verdict::Ready:
        return QColor(200, 235, 200);
    case Verdict::Warning:
        return QColor(250, 225, 160);
    case Verdict::Blocked:
        // Leaves the switch for the shared return below, which also covers a value outside the
        // enum.
        break;
    }
    return QColor(245, 190, 190);
}

QVariant MtxApplyModel::resultColour(const QString &serial) const
{
    const auto outcome = m_outcomes.constFind(serial);
    if (outcome == m_outcomes.constEnd())
        return QVariant();
    switch (outcome->result) {
    case MtxApplyRun::Result::Confirmed:
        return QColor(200, 235, 200);
    case MtxApplyRun::Result::NotConfirmed:
        return QColor(245, 190, 190);
    case MtxApplyRun::Result::Skipped:
        return QColor(230, 230, 230);
    // Takes in the results not listed above, Waiting among them.
    default:
        return QColor(210, 225, 245);
    }
}
