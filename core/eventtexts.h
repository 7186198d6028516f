#ifndef EVENTTEXTS_H
#define EVENTTEXTS_H

// The event log in words, for the viewer and the command line alike: the
// names of the kinds, times, and the CSV file the log is exported to.

#include "halvex_events.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

class EventTexts
{
    Q_DECLARE_TR_FUNCTIONS(EventTexts)

public:
    // Every kind the log knows, in the order the viewer's filter lists them.
    static QList<int> kinds();
    // "上线", "下线", ...; an unknown kind gives its number.
    static QString kindName(int kind);
    // The local time of an event, "yyyy-MM-dd hh:mm:ss".
    static QString timeText(qint64 msSinceEpoch);

    // The events as a CSV file in the form the program reads CSV files in:
    // UTF-8 with a byte-order mark (so that spreadsheets of Chinese Windows
    // read it right), a heading line, fields quoted where they hold a comma,
    // a quote or a line break, lines ended by CR LF. A field that a
    // spreadsheet would take for a formula (it begins with =, +, -, @, a tab
    // or a CR: serials and texts come from the network) starts with a quote
    // mark ' so that it stays text.
    static QByteArray csv(const QList<MATRIX_EVENT_INFO> &events);
    // Writes csv(events) to path as a whole or not at all. False with *error
    // saying why.
    static bool writeCsv(const QString &path, const QList<MATRIX_EVENT_INFO> &events, QString *error);
};

#endif // EVENTTEXTS_H
