#ifndef STOREFAILURE_H
#define STOREFAILURE_H

#include <QString>

// What the user is told when the store refuses a write, so that no failed
// write passes for a success. The program posts it to its message line
// (storeresult::report); the words are the same wherever they are shown.
namespace storeresult {

// "项目文件无法写入：<the driver's reason>" for a negative code; empty for 0.
QString failureText(int code);

} // namespace storeresult

#endif // STOREFAILURE_H
