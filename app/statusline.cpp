/*
 * Routes messages to the line of the window they come from, or else to the main window's, and
 * records them in the open project's event log. post() finds the line and hands it text, kind and
 * time; the line shows them and clears itself by timer. The project and the log opener are shared
 * by all lines and set together through setProject().
 */
#include "statusline.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTimer>

namespace {

const int InfoMs = 5000;
const int ErrorMs = 8000;

int g_project = 0;
statusline::LogOpener g_opener;

// The line that belongs to window itself, not one of a dialog parented to it:
// a dialog is a window of its own and keeps its own line.
QStatusLineWidget *lineOf(QWidget *window)
{
    if (!window)
        return nullptr;
    const QList<QStatusLineWidget *> lines = window->findChildren<QStatusLineWidget *>();
    for (QStatusLineWidget *line : lines) {
        if (line->window() == window)
            return line;
    }
    return nullptr;
}

QStatusLineWidget *mainLine()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<QMainWindow *>(window)) {
            if (QStatusLineWidget *line = lineOf(window))
                return line;
        }
    }
    return nullptr;
}

QStatusLineWidget *lineFor(QWidget *origin)
{
    QStatusLineWidget *line = origin ? lineOf(origin->window()) : nullptr;
    return line ? line : mainLine();
}

const char *colourOf(statusline::Kind kind)
{
    switch (kind) {
    case statusline::Kind::Success:
        return "rgb(0, 128, 0)";
    case statusline::Kind::Warning:
        return "rgb(176, 112, 0)";
    case statusline::Kind::Error:
        return "rgb(200, 0, 0)";
    // Leaves the switch for the grey below; without a default label a compiler can point out a
    // kind that has no case.
    case statusline::Kind::Info:
        break;
    }
    return "rgb(60, 60, 60)";
}

} // namespace

namespace statusline {

void post(QWidget *origin, const QString &text, Kind kind, const Event &event)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The log does not depend on a line being found. An empty text is not logged, but still
    // empties the line.
    if (g_project > 0 && !text.isEmpty())
        MatrixDbEventAppend(g_project, event.serial, event.kind, text);
    if (QStatusLineWidget *line = lineFor(origin)) {
        line->display(text, kind);
        line->setPostedAt(now);
    } else {
        qInfo().noquote() << text;
    }
}

void setProject(int projectId, LogOpener opener)
{
    g_project = projectId;
    g_opener = std::move(opener);
}

int project()
{
    return g_project;
}

QString current(QWidget *origin)
{
    QStatusLineWidget *line = lineFor(origin);
    return line ? line->text() : QString();
}

} // namespace statusline

QStatusLineWidget::QStatusLineWidget(QWidget *parent)
    : QLabel(parent)
    , m_clear(new QTimer(this))
{
    setObjectName(QStringLiteral("m_labStatusLine"));
    setMinimumHeight(24);
    setIndent(10);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Messages quote serials and names, some of them heard on the network.
    setTextFormat(Qt::PlainText);
    setToolTip(tr("单击查看事件日志"));
    display(QString(), statusline::Kind::Info);
    // display() starts the timer even for an empty text, and there is nothing to clear yet.
    m_clear->stop();
    m_clear->setSingleShot(true);
    // Only the visible text goes; m_lastText stays, so a later click can still ask for the
    // message.
    connect(m_clear, &QTimer::timeout, this, &QLabel::clear);
}

void QStatusLineWidget::setOpaque(bool opaque)
{
    m_opaque = opaque;
    // display() is called just to rebuild the style, but it also restarts the timer. An idle timer
    // is stopped again; a running one starts its full time anew.
    const bool running = m_clear->isActive();
    display(text(), m_kind);
    if (!running)
        m_clear->stop();
}

void QStatusLineWidget::display(const QString &text, statusline::Kind kind)
{
    m_kind = kind;
    const QString band = m_opaque
        ? QStringLiteral("background: rgb(255, 255, 255); border-top: 1px solid rgb(225, 225, 225);")
        : QStringLiteral("background: transparent;");
    setStyleSheet(QStringLiteral("QLabel#m_labStatusLine { color: %1; %2 }").arg(QLatin1String(colourOf(kind)), band));
    setText(text);
    if (!text.isEmpty())
        m_lastText = text;
    // Starting a running timer resets it: a message posted 4 s after another still gets its full 5
    // s, or 8 s for an error.
    m_clear->start(kind == statusline::Kind::Error ? ErrorMs : InfoMs);
}

void QStatusLineWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing the button after dragging over text to copy it must not open the log, hence the
    // check for a selection.
    if (event->button() == Qt::LeftButton && g_opener && !hasSelectedText())
        g_opener(window(), m_postedAt, m_lastText);
}
