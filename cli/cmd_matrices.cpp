/*
 * Listens for the chosen time, then prints one JSON line for each serial the library lists.
 */
#include "commands.h"
#include "halvex.h"
#include "listening.h"

namespace cli {

int runMatrices(const QStringList &arguments)
{
    QStringList rest = arguments;
    double seconds = 0;
    QString problem;
    if (!takeWait(rest, &seconds, &problem))
        return usageError("matrices", problem);
    // takeWait() has already removed the option and its value, so whatever is left is unexpected.
    if (!rest.isEmpty())
        return usageError("matrices", QStringLiteral("unexpected argument '%1'").arg(rest.first()));
    listen(seconds);
    for (const QString &serial : MatrixManagergetMatrixs())
        printJson(matrixObject(serial));
    return ExitOk;
}

} // namespace cli
