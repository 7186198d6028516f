#ifndef STORERESULT_H
#define STORERESULT_H

#include <QString>

class QWidget;

// Turns the store's result codes into what the user is told, so that no
// failed write passes for a success.
namespace storeresult {

// "项目文件无法写入：<the driver's reason>" for a negative code; empty for 0.
QString failureText(int code);

// Posts success to the message line of origin's window when code is 0, or
// failureText(code) as an error otherwise. Returns code == 0.
bool report(QWidget *origin, int code, const QString &success);

} // namespace storeresult

#endif // STORERESULT_H
