#ifndef INPUTCHECK_H
#define INPUTCHECK_H

#include <QString>

class QWidget;

// Checks for what the user types before it is stored or sent, and the mark
// an invalid field carries until it is edited again. A refused value never
// reaches the store or the network; the reason goes to the message line.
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

// Marks field as invalid (a red frame) until its text is edited or it is
// unmarked; the field's own style sheet comes back afterwards.
void mark(QWidget *field);
void unmark(QWidget *field);
bool isMarked(const QWidget *field);

// mark(field) and the reason posted to the message line of field's window as
// an error. Returns false, so a check can end with "return refuse(...)".
bool refuse(QWidget *field, const QString &why);

} // namespace inputcheck

#endif // INPUTCHECK_H
