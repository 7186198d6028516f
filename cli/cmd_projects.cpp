/*
 * Prints the stored projects by asking for their number, filling a buffer of that size and writing
 * each record as a tab-separated line.
 */
#include "commands.h"
#include "halvex.h"

namespace cli {

int runProjects(const QStringList &arguments)
{
    if (!arguments.isEmpty())
        return usageError("projects", QStringLiteral("takes no arguments"));
    const int count = MatrixDbSystemGetNum();
    if (count < 0)
        return fail(QStringLiteral("cannot read the project list (%1)").arg(count));
    if (count == 0)
        return ExitOk;
    MATRIX_SYSTEM_INFO *records = MatrixDbSystemGetInfoMalloc(count);
    if (!records)
        return fail(QStringLiteral("out of memory"));
    const int filled = MatrixDbSystemGetInfo(records, count);
    // Stops at the smaller of the two counts. A negative filled prints nothing here and is
    // reported once the buffer is freed.
    for (int i = 0; i < filled && i < count; ++i)
        out() << records[i].id << '\t' << escapeField(*records[i].name) << '\n';
    out().flush();
    MatrixDbSystemGetInfoFree(records, count);
    return filled < 0 ? fail(QStringLiteral("cannot read the project list (%1)").arg(filled)) : ExitOk;
}

} // namespace cli
