#ifndef STORERESULT_H
#define STORERESULT_H

#include "storefailure.h"

#include <QString>

class QWidget;

// Tells the user in the message line what became of a store write.
namespace storeresult {

// Posts success to the message line of origin's window when code is 0, or
// failureText(code) as an error otherwise. Returns code == 0.
bool report(QWidget *origin, int code, const QString &success);

} // namespace storeresult

#endif // STORERESULT_H
