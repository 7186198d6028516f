#include "commands.h"
#include "halvex.h"
#include "listening.h"

namespace cli {

int runDownload(const QStringList &arguments)
{
    QStringList rest = arguments;
    double seconds = 0;
    QString problem;
    if (!takeWait(rest, &seconds, &problem))
        return usageError("download", problem);
    if (rest.size() != 3)
        return usageError("download", QStringLiteral("needs a project id, a serial and rules, supers or base"));
    const QString what = rest.at(2);
    if (what != QLatin1String("rules") && what != QLatin1String("supers") && what != QLatin1String("base"))
        return usageError("download", QStringLiteral("sends rules, supers or base, not '%1'").arg(what));
    unsigned int id = 0;
    if (!parseProjectId(rest.at(0), &id))
        return usageError("download", QStringLiteral("'%1' is not a project id").arg(rest.at(0)));
    if (!loadProject(id, &problem))
        return fail(problem);
    const QString serial = rest.at(1);
    // Sending needs the address the matrix reports; nothing more is waited for.
    listen(seconds, [&serial] { return MatrixManagergetBaseInfoGetFlag(serial); });
    if (!MatrixManagergetBaseInfoGetFlag(serial))
        return fail(QStringLiteral("matrix %1 was not heard within %2 s").arg(serial).arg(seconds));
    MATRIX_HEALTH_INFO health = {};
    if (MatrixManagerGetHealth(serial, &health) == 0 && (health.flags & MATRIX_TRUST_CONFLICT))
        return fail(QStringLiteral("matrix %1 is heard from two addresses; nothing sent").arg(serial));

    if (what == QLatin1String("rules")) {
        const int result = MatrixDbDownloadStaticRule(serial);
        if (result != 0)
            return fail(QStringLiteral("the static rules were not sent (%1; see the library's log)").arg(result));
    } else if (what == QLatin1String("supers")) {
        const int result = MatrixDbDownloadSuperNode(serial);
        if (result == -3)
            return fail(QStringLiteral("a super node with a key of more than 63 members was left out"));
        if (result != 0)
            return fail(QStringLiteral("the super nodes were not sent (%1; see the library's log)").arg(result));
    } else {
        MatrixManagerDownloadBaseInfo(serial);
    }
    return ExitOk;
}

} // namespace cli
