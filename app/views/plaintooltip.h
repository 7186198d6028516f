#ifndef PLAINTOOLTIP_H
#define PLAINTOOLTIP_H

#include <QHelpEvent>
#include <QString>
#include <QToolTip>

// Names in the pictures are typed by users or heard from the network and may
// look like markup; a tool tip would render such text as rich text, so it is
// escaped and shown line by line.
inline QString plainToolTip(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(escaped);
}

// Shows text for a tool-tip event on widget, or hides the tip where there is
// nothing to say.
inline void showPlainToolTip(const QHelpEvent *help, const QString &text, QWidget *widget)
{
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), plainToolTip(text), widget);
}

#endif // PLAINTOOLTIP_H
