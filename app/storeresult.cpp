/*
 * Turns a store code into a message: 0 with an empty success text passes silently, any other code
 * posts its failure text.
 */
#include "storeresult.h"

#include "statusline.h"

namespace storeresult {

bool report(QWidget *origin, int code, const QString &success)
{
    if (code == 0) {
        if (!success.isEmpty())
            statusline::post(origin, success, statusline::Kind::Success);
        return true;
    }
    statusline::post(origin, failureText(code), statusline::Kind::Error);
    return false;
}

} // namespace storeresult
