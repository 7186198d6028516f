#ifndef NAMEORDER_H
#define NAMEORDER_H

// The order every list sorts its rows in when a column header is clicked:
// names as the interface language orders them (Chinese by pinyin), ignoring
// case, the numbers inside them by value ("节点2" before "节点10");
// identifiers, which the lists hand over as numbers, by number; codes (hex
// identifiers written out, rule texts) by their characters, since a hex
// digit is no part of a number to the collation.

#include "language.h"

#include <QString>
#include <QVariant>

namespace nameorder {

// Below zero when a sorts before b, zero when they are the same to the user,
// above zero otherwise, in language.
int compareNames(const QString &a, const QString &b, language::Language language = language::current());

// Whether a sorts before b: numbers (integers, floating or unsigned) by
// value, anything else as a name. A number sorts before a text, an empty
// value before both.
bool lessThan(const QVariant &a, const QVariant &b, language::Language language = language::current());

} // namespace nameorder

#endif // NAMEORDER_H
