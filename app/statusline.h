#ifndef STATUSLINE_H
#define STATUSLINE_H

#include <QLabel>
#include <QString>

class QTimer;
class QWidget;

// The message line: one line at the foot of a window that tells, for a few
// seconds, what the last action did (added, refused and why, sent to whom),
// so that no result of a click is silent.
namespace statusline {

enum class Kind { Info, Success, Warning, Error };

// Shows text in the message line of origin's window; where that window has
// none (or origin is null), in the main window's. Each message replaces the
// one before and clears itself after a few seconds (errors stay longer).
// Without any message line the text only goes to the debug output.
void post(QWidget *origin, const QString &text, Kind kind = Kind::Info);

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
    // A line at the foot of a window with a translucent margin (the main
    // window) paints its own white band; in a dialog it lies on the
    // dialog's own background.
    void setOpaque(bool opaque);
    statusline::Kind kind() const { return m_kind; }

private:
    QTimer *m_clear;
    statusline::Kind m_kind = statusline::Kind::Info;
    bool m_opaque = false;
};

#endif // STATUSLINE_H
