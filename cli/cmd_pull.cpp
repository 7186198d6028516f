// The pull command: a new project from what one matrix reports.

#include "commands.h"
#include "halvex.h"
#include "listening.h"

namespace cli {

namespace {

// Takes "--name NAME" out of arguments into *name. False, with *problem set,
// when the option has no value.
bool takeName(QStringList &arguments, QString *name, QString *problem)
{
    const int at = arguments.indexOf(QStringLiteral("--name"));
    if (at < 0)
        return true;
    if (at + 1 >= arguments.size()) {
        *problem = QStringLiteral("--name needs a project name");
        return false;
    }
    *name = arguments.at(at + 1);
    if (name->trimmed().isEmpty()) {
        *problem = QStringLiteral("--name needs a project name that is not blank");
        return false;
    }
    arguments.removeAt(at + 1);
    arguments.removeAt(at);
    return true;
}

} // namespace

int runPull(const QStringList &arguments)
{
    QStringList rest = arguments;
    double seconds = 0;
    QString name;
    QString problem;
    if (!takeWait(rest, &seconds, &problem) || !takeName(rest, &name, &problem))
        return usageError("pull", problem);
    if (rest.size() != 1 || rest.at(0).startsWith(QLatin1String("--")))
        return usageError("pull", QStringLiteral("needs one serial"));
    const QString serial = rest.at(0);
    // The whole wait: the super node records come in after the first report.
    listen(seconds);
    if (!MatrixManagergetBaseInfoGetFlag(serial) || !MatrixManagergetRuleGetFlag(serial))
        return fail(QStringLiteral("matrix %1 was not heard within %2 s").arg(serial).arg(seconds));
    QStringList leftOut;
    QString error;
    const int id = MatrixDbProjectPull(serial, 0, name, &leftOut, &error);
    if (id <= 0)
        return fail(error);
    for (const QString &text : leftOut)
        err() << "corvane-cli: left out: " << text << '\n';
    err().flush();
    out() << id << '\n';
    out().flush();
    return ExitOk;
}

} // namespace cli
