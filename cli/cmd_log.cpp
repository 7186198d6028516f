// The log command: a project's event log, newest first, as lines or as the
// CSV file the program exports.

#include "commands.h"
#include "eventtexts.h"
#include "halvex.h"

#include <QDateTime>
#include <QFile>

namespace cli {

namespace {

// An ISO 8601 date, or date and time, in local time unless it names its
// offset; 0 when the text is neither.
qint64 parseSince(const QString &text)
{
    // The formats are tried from strict to loose, and the first valid one wins. "2027-01-01 08:30"
    // has no seconds and is accepted by the last one at the latest.
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid())
        when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    // Times at or before the epoch become 1, because 0 is kept for text that is not a time.
    return when.isValid() ? qMax<qint64>(1, when.toMSecsSinceEpoch()) : 0;
}

} // namespace

int runLog(const QStringList &arguments)
{
    unsigned int id = 0;
    qint64 since = 0;
    bool csv = false;
    bool haveId = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--csv")) {
            csv = true;
        } else if (argument == QLatin1String("--since")) {
            if (i + 1 >= arguments.size())
                return usageError("log", QStringLiteral("--since needs a time"));
            // Steps over the value, so that the loop does not read it again as a project id.
            since = parseSince(arguments.at(++i));
            if (since == 0)
                return usageError(
                    "log",
                    QStringLiteral("'%1' is not a time (2027-01-01 or 2027-01-01T08:30:00)").arg(arguments.at(i)));
        } else if (!haveId && parseProjectId(argument, &id)) {
            haveId = true;
        } else {
            return usageError("log", QStringLiteral("'%1' is not a project id or an option").arg(argument));
        }
    }
    if (!haveId)
        return usageError("log", QStringLiteral("needs a project id"));
    if (MatrixDbSystemGetName(id).isEmpty())
        return fail(QStringLiteral("no project %1").arg(id));

    QString problem;
    // A log that is not sound is still shown as far as it can be read. The warning goes to stderr,
    // so it never mixes with the lines or the CSV on stdout.
    if (MatrixDbEventLogStatus(int(id), &problem) != MATRIX_EVENT_LOG_SOUND)
        err() << "corvane-cli: " << problem << '\n';
    QList<MATRIX_EVENT_INFO> events;
    // since is still 0 here when --since was not given, and parseSince never lets a given time
    // become 0.
    if (MatrixDbEventGetList(int(id), QString(), 0, since, 0, &events) < 0)
        return fail(QStringLiteral("the event log of project %1 cannot be read").arg(id));
    if (csv) {
        // The CSV goes to stdout through a QFile with its own buffer, so anything waiting in out()
        // has to leave first to keep the order.
        out().flush();
        QFile stdoutFile;
        if (!stdoutFile.open(stdout, QIODevice::WriteOnly) || stdoutFile.write(EventTexts::csv(events)) < 0)
            return fail(QStringLiteral("cannot write the output"));
        stdoutFile.flush();
        return ExitOk;
    }
    // qAsConst keeps the range loop from detaching, and so copying, the shared list.
    for (const MATRIX_EVENT_INFO &event : qAsConst(events))
        out() << EventTexts::timeText(event.time) << '\t' << escapeField(event.serial) << '\t'
              << EventTexts::kindName(event.kind) << '\t' << escapeField(event.text) << '\n';
    out().flush();
    return ExitOk;
}

} // namespace cli
