#ifndef MTXLISTMODEL_H
#define MTXLISTMODEL_H

#include "mtxdbicontype.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVector>

// What a check found for one registered matrix: a state and a tip for each
// of its four status icons.
struct MtxRowStatus {
    // The values are what the icon role carries (MtxListModel::StateRole).
    enum class State { Fails = 1, Holds = 2 };
    enum Column { Address, Online, Rules, SuperNodes, ColumnCount };

    State states[ColumnCount] = { State::Fails, State::Fails, State::Fails, State::Fails };
    QString tips[ColumnCount];

    static State holdsIf(bool holds) { return holds ? State::Holds : State::Fails; }
    bool operator==(const MtxRowStatus &other) const;
    bool operator!=(const MtxRowStatus &other) const { return !(*this == other); }
};

// The matrix page's table: one row per registered matrix, in the order the
// rows were made, with its serial and name, its four status icons and its
// operation cell (delete, details). A check gives each matrix its outcome;
// only the rows whose outcome changed are announced (dataChanged), so a
// thousand rows cost what the changed ones cost to paint.
class MtxListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        SerialColumn,
        NameColumn,
        AddressColumn,
        OnlineColumn,
        RulesColumn,
        SuperNodesColumn,
        OperationColumn,
        ColumnCount
    };
    // The icon column's state, an MtxRowStatus::State as int (1 fails, 2 holds).
    static const int StateRole = Qt::UserRole + 2;
    // What a sorted view orders by: the texts, the icons by state.
    static const int SortRole = Qt::UserRole + 1;
    // What a search finds a row by: its serial, name and address.
    static const int SearchRole = Qt::UserRole + 3;

    // Why the rules (0) or the super nodes (1) of a row cannot be sent.
    struct Blocked {
        QString rules;
        QString superNodes;
        bool operator==(const Blocked &other) const { return rules == other.rules && superNodes == other.superNodes; }
    };

    explicit MtxListModel(QObject *parent = nullptr);

    // The icon a column shows, MTX_DB_ICON_IP to MTX_DB_ICON_DELETE; 0 for
    // the text columns.
    static int iconType(int column);

    void appendRows(const QVector<QPair<QString, QString>> &serialsAndNames);
    void appendRow(const QString &serial, const QString &name);
    // Removes the first row of serial; false when it has none.
    bool removeFirstRow(const QString &serial);
    bool hasRow(const QString &serial) const { return m_rowsOf.contains(serial); }
    QString serialAt(int row) const;
    // The serials of the rows, top to bottom.
    QStringList serials() const;
    // The name cell of every row of serial.
    void setName(const QString &serial, const QString &name);
    // The registered address of every row of serial, as written out.
    void setAddress(const QString &serial, const QString &address);
    // Gives every row of serial this outcome; returns false, and announces
    // nothing, when those rows showed it already.
    bool setStatus(const QString &serial, const MtxRowStatus &status, const Blocked &blocked);
    // Forgets what the checks gave serial: its rows show the look of a new
    // row until the next check.
    void clearStatus(const QString &serial);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Row {
        QString serial;
        QString name;
        QString address;
        MtxRowStatus status;
        Blocked blocked;
    };
    // Why the download of the part in column cannot be sent; empty if it can.
    static QString blockedFor(const Row &row, int column);
    void indexRows();

    QVector<Row> m_rows;
    // The rows of each serial, top to bottom.
    QHash<QString, QVector<int>> m_rowsOf;
};

#endif // MTXLISTMODEL_H
