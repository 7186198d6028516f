#include "inputcheck.h"

#include "mtxaddress.h"
#include "statusline.h"

#include "halvex_store.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace {

const char *const MarkedProperty = "inputInvalid";
const char *const SavedSheetProperty = "inputSavedStyleSheet";

bool isDecimalNumber(const QString &part, int maxDigits)
{
    if (part.isEmpty() || part.size() > maxDigits)
        return false;
    for (const QChar ch : part) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The rule that frames the field and nothing inside it: a table refusing a
// member must not pass the frame on to the widgets in its cells.
QString selectorOf(const QWidget *field)
{
    if (qobject_cast<const QComboBox *>(field))
        return QStringLiteral("QComboBox");
    if (qobject_cast<const QLineEdit *>(field) || field->objectName().isEmpty())
        return QStringLiteral("QLineEdit");
    return QStringLiteral("%1#%2").arg(QLatin1String(field->metaObject()->className()), field->objectName());
}

void connectUnmark(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        QObject::connect(line, &QLineEdit::textEdited, line, [line]() { inputcheck::unmark(line); },
                         Qt::UniqueConnection);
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

void mark(QWidget *field)
{
    if (!field || isMarked(field))
        return;
    field->setProperty(SavedSheetProperty, field->styleSheet());
    field->setProperty(MarkedProperty, true);
    field->setStyleSheet(field->styleSheet()
                         + QStringLiteral("\n%1 { border: 2px solid rgb(200, 0, 0); }").arg(selectorOf(field)));
    connectUnmark(field);
}

void unmark(QWidget *field)
{
    if (!field || !isMarked(field))
        return;
    field->setProperty(MarkedProperty, false);
    field->setStyleSheet(field->property(SavedSheetProperty).toString());
}

bool isMarked(const QWidget *field)
{
    return field && field->property(MarkedProperty).toBool();
}

bool refuse(QWidget *field, const QString &why)
{
    mark(field);
    statusline::post(field, why, statusline::Kind::Error);
    return false;
}

} // namespace inputcheck
