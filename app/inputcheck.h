#ifndef INPUTCHECK_H
#define INPUTCHECK_H

#include "inputrules.h"

#include <QString>

class QWidget;

// The mark an invalid field carries until it is edited again, and the reason
// on the message line; the checks themselves are in inputrules.h.
namespace inputcheck {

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
