#ifndef PLAINTOOLTIP_H
#define PLAINTOOLTIP_H

#include <QString>

// Names in the pictures are typed by users or heard from the network and may
// look like markup; a tool tip would render such text as rich text, so it is
// escaped and shown line by line.
inline QString plainToolTip(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(escaped);
}

#endif // PLAINTOOLTIP_H
