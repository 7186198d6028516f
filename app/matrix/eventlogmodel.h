#ifndef EVENTLOGMODEL_H
#define EVENTLOGMODEL_H

#include "halvex_events.h"

#include <QAbstractTableModel>
#include <QList>

// A project's event log as a table, newest first: time, serial, kind, text.
// Holds the rows the library gave; filtering is the library's.
class EventLogModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { TimeColumn, SerialColumn, KindColumn, TextColumn, ColumnCount };

    explicit EventLogModel(QObject *parent = nullptr);

    void setEvents(const QList<MATRIX_EVENT_INFO> &events);
    const QList<MATRIX_EVENT_INFO> &events() const { return m_events; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row of the newest event with text posted within two seconds of
    // msSinceEpoch (a status line message, whose time the line took itself);
    // -1 when there is none.
    int rowOf(qint64 msSinceEpoch, const QString &text) const;

private:
    QList<MATRIX_EVENT_INFO> m_events;
};

#endif // EVENTLOGMODEL_H
