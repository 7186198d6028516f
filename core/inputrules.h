#ifndef INPUTRULES_H
#define INPUTRULES_H

#include <QString>

// Checks for what the user types before it is stored or sent. A refused
// value never reaches the store or the network; the program marks the field
// and says why (inputcheck.h).
namespace inputcheck {

// A strict dotted quad: four decimal numbers 0 to 255 joined by dots, nothing
// else (no blanks, signs, hexadecimal or octal forms, no leading zeros, which
// inet_addr would read as octal). On success networkOrder receives what
// inet_addr returns for the text, so valid addresses convert as before.
bool parseDottedQuad(const QString &text, unsigned int *networkOrder);

// Plain decimal digits, optionally with a leading minus, within low..high.
bool parseDecimal(const QString &text, qint64 low, qint64 high, qint64 *value);

enum class NameRule {
    Plain, // no control characters, line or paragraph separators, direction
           // controls or lone surrogates; not blanks only; 32,767 characters at most
    KeyName // Plain, and no "=": key names travel as "index=name" lines
};

// Empty when the name may be stored; otherwise why not (MatrixDbNameProblem,
// the rule the project import applies too). An empty name is not judged
// here: adds refuse it themselves, renames may store it.
QString nameProblem(const QString &name, NameRule rule = NameRule::Plain);

} // namespace inputcheck

#endif // INPUTRULES_H
