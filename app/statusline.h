#ifndef STATUSLINE_H
#define STATUSLINE_H

#include "halvex_events.h"

#include <QLabel>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

// The message line: one line at the foot of a window that tells, for a few
// seconds, what the last action did (added, refused and why, sent to whom),
// so that no result of a click is silent.
namespace statusline {

enum class Kind { Info, Success, Warning, Error };

// What a message records in the project's event log: a plain message unless
// it tells of a download or the like, and the matrix concerned.
struct Event {
    MatrixEventKind kind = MATRIX_EVENT_MESSAGE;
    QString serial;
};

// Shows text in the message line of origin's window; where that window has
// none (or origin is null), in the main window's. Each message replaces the
// one before and clears itself after a few seconds (errors stay longer),
// but stays in the open project's event log.
// Without any message line the text only goes to the debug output.
void post(QWidget *origin, const QString &text, Kind kind = Kind::Info, const Event &event = Event());

// The project whose event log the messages go to; 0 for none (the project
// chooser). opener, when set, opens the log in window at the message posted
// at msSinceEpoch with text (a click on a message line).
using LogOpener = std::function<void(QWidget *window, qint64 msSinceEpoch, const QString &text)>;
void setProject(int projectId, LogOpener opener = LogOpener());
int project();

// The text post(origin, ...) would replace right now: empty once the last
// message has cleared itself or when there is no line to show it in.
QString current(QWidget *origin);

} // namespace statusline

// The line itself. A window that has actions gets one at its foot; it keeps
// its height while empty so that the layout does not jump with each message.
class QStatusLineWidget : public QLabel
{
    Q_OBJECT

public:
    explicit QStatusLineWidget(QWidget *parent = nullptr);

    void display(const QString &text, statusline::Kind kind);
    // When the message on display, or the last one, was posted.
    void setPostedAt(qint64 msSinceEpoch) { m_postedAt = msSinceEpoch; }
    // A line at the foot of a window with a translucent margin (the main
    // window) paints its own white band; in a dialog it lies on the
    // dialog's own background.
    void setOpaque(bool opaque);
    statusline::Kind kind() const { return m_kind; }

protected:
    // A click opens the event log at the last message, also once it has
    // cleared itself from the line.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QTimer *m_clear;
    QString m_lastText;
    qint64 m_postedAt = 0;
    statusline::Kind m_kind = statusline::Kind::Info;
    bool m_opaque = false;
};

#endif // STATUSLINE_H
