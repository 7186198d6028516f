#include "storefailure.h"

#include "halvex_store.h"

#include <QCoreApplication>

namespace storeresult {

QString failureText(int code)
{
    if (code == 0)
        return QString();
    const QString reason = MatrixDbGetLastError();
    // -3: the row went in, but what belongs to it (its tables, its file) did not.
    const QString what = code == -3 ? QCoreApplication::translate("StoreFailure", "项目文件只写入了一部分")
                                    : QCoreApplication::translate("StoreFailure", "项目文件无法写入");
    return reason.isEmpty() ? QCoreApplication::translate("StoreFailure", "%1（错误 %2）").arg(what).arg(code)
                            : QCoreApplication::translate("StoreFailure", "%1：%2").arg(what, reason);
}

} // namespace storeresult
