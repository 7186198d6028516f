#include "nameorder.h"

#include <QCollator>
#include <QLocale>

namespace nameorder {

namespace {

QCollator makeCollator(language::Language language)
{
    QCollator collator(language == language::Language::Chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                                               : QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

// A collator is costly to make and sorting a list compares thousands of
// times; one per language and thread (a collator is not to be shared across
// threads).
const QCollator &collatorFor(language::Language language)
{
    thread_local const QCollator chinese = makeCollator(language::Language::Chinese);
    thread_local const QCollator english = makeCollator(language::Language::English);
    return language == language::Language::Chinese ? chinese : english;
}

bool isNumber(const QVariant &value)
{
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

int compareNames(const QString &a, const QString &b, language::Language language)
{
    const int order = collatorFor(language).compare(a, b);
    // Names the user reads as the same still get one order, so that a sort
    // comes out the same every time.
    return order != 0 ? order : QString::compare(a, b);
}

bool lessThan(const QVariant &a, const QVariant &b, language::Language language)
{
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && b.isValid();
    const bool numberA = isNumber(a);
    const bool numberB = isNumber(b);
    if (numberA != numberB)
        return numberA;
    if (numberA) {
        if (a.type() == QVariant::Double || a.type() == QVariant::Type(QMetaType::Float) || b.type() == QVariant::Double
            || b.type() == QVariant::Type(QMetaType::Float))
            return a.toDouble() < b.toDouble();
        return a.toLongLong() < b.toLongLong();
    }
    return compareNames(a.toString(), b.toString(), language) < 0;
}

} // namespace nameorder
