#ifndef MTXAPPLYMODEL_H
#define MTXAPPLYMODEL_H

#include "mtxapplycheck.h"
#include "mtxapplyrun.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>

// The rows of the whole-network send: one per registered matrix with its
// pre-flight, a tick for the matrices to send to (blocked ones take none),
// and what became of each during the run.
class MtxApplyModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        SerialColumn,
        NameColumn,
        OnlineColumn,
        DiffersColumn,
        FitsColumn,
        SendersColumn,
        VerdictColumn,
        ResultColumn,
        ColumnCount
    };

    explicit MtxApplyModel(QObject *parent = nullptr);

    // New pre-flight rows. A tick the user set or cleared on a serial is
    // kept while its verdict stays selectable; every other matrix is ticked
    // exactly when it is ready. Results of a run are forgotten.
    void setRows(const QList<MtxApplyCheck::Row> &rows);
    const QList<MtxApplyCheck::Row> &rows() const { return m_rows; }
    // The ticked rows, in table order.
    QList<MtxApplyCheck::Row> selectedRows() const;
    // What the run says of a matrix.
    void setResult(const QString &serial, MtxApplyRun::Result result, const QString &text);
    // While a run goes on, no tick changes.
    void setLocked(bool locked) { m_locked = locked; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QVariant display(const MtxApplyCheck::Row &row, int column) const;
    QVariant verdictColour(const MtxApplyCheck::Row &row) const;
    QVariant resultColour(const QString &serial) const;

    struct Outcome {
        MtxApplyRun::Result result = MtxApplyRun::Result::Waiting;
        QString text;
    };

    QList<MtxApplyCheck::Row> m_rows;
    QSet<QString> m_ticked;
    QSet<QString> m_touched; // serials the user ticked or cleared
    QHash<QString, Outcome> m_outcomes;
    bool m_locked = false;
};

#endif // MTXAPPLYMODEL_H
