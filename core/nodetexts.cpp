/*
 * Writes identifiers as hexadecimal digits and addresses as dotted numbers, with shifts and masks
 * alone.
 */
#include "nodetexts.h"

namespace NodeTexts {

void appendNodeId(QString &text, unsigned int id)
{
    static const char digits[] = "0123456789ABCDEF";
    QChar hex[8];
    // Filled from the last digit back, so 0x1F comes out as 0000001F, leading zeros kept.
    for (int i = 7; i >= 0; --i, id >>= 4)
        hex[i] = QLatin1Char(digits[id & 0xFu]);
    text.append(hex, 8);
}

QString nodeId(unsigned int id)
{
    QString text;
    appendNodeId(text, id);
    return text;
}

QString address(unsigned int hostOrder)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(hostOrder >> 24)
        .arg((hostOrder >> 16) & 0xFFu)
        .arg((hostOrder >> 8) & 0xFFu)
        .arg(hostOrder & 0xFFu);
}

} // namespace NodeTexts
