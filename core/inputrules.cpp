/*
 * Judges typed addresses, numbers and names. Both parsers share one digit check and write their
 * result only on success, so refused text leaves the caller's variable unchanged; names go to the
 * library's rule.
 */
#include "inputrules.h"

#include "mtxaddress.h"

#include "halvex_store.h"

#include <QStringList>

namespace {

bool isDecimalNumber(const QString &part, int maxDigits)
{
    if (part.isEmpty() || part.size() > maxDigits)
        return false;
    for (const QChar ch : part) {
        // Only ASCII digits pass; QChar::isDigit would also accept those of other scripts.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

namespace inputcheck {

bool parseDottedQuad(const QString &text, unsigned int *networkOrder)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (!isDecimalNumber(part, 3) || part.toInt() > 255)
            return false;
        // A single 0 passes, 010 does not.
        if (part.size() > 1 && part.startsWith(QLatin1Char('0')))
            return false;
    }
    if (networkOrder)
        *networkOrder = MtxAddress::textToNetwork(text);
    return true;
}

bool parseDecimal(const QString &text, qint64 low, qint64 high, qint64 *value)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    // A lone minus leaves no digits and is refused below.
    const QString digits = negative ? text.mid(1) : text;
    // Eighteen digits always fit in 64 bits, and no range here needs more.
    if (!isDecimalNumber(digits, 18))
        return false;
    const qint64 number = negative ? -digits.toLongLong() : digits.toLongLong();
    if (number < low || number > high)
        return false;
    if (value)
        *value = number;
    return true;
}

QString nameProblem(const QString &name, NameRule rule)
{
    // The library's rule, which the project import applies too.
    return MatrixDbNameProblem(name, rule == NameRule::KeyName ? 1 : 0);
}
} // namespace inputcheck
