// The file commands: a project out to a JSON document, a document in as a new
// project, and the printed sheets of a project as a PDF file.

#include "appfonts.h"
#include "commands.h"
#include "halvex.h"
#include "projectreport.h"

namespace cli {

namespace {

// Project ids are chosen by their users, the lowest free one from 1, as the
// program's project dialog does.
const unsigned int lastProjectId = 3000;

// The project's name, or a failure message when id is not in the project list.
bool knownProject(unsigned int id, QString *name)
{
    *name = MatrixDbSystemGetName(id);
    return !name->isEmpty();
}

} // namespace

int runExport(const QStringList &arguments)
{
    unsigned int id = 0;
    if (arguments.size() != 2)
        return usageError("export", QStringLiteral("needs a project id and a file name"));
    if (!parseProjectId(arguments.at(0), &id))
        return usageError("export", QStringLiteral("'%1' is not a project id").arg(arguments.at(0)));
    QString name;
    if (!knownProject(id, &name))
        return fail(QStringLiteral("no project %1").arg(id));
    QString error;
    if (MatrixDbProjectExport(id, arguments.at(1), &error) != 0)
        return fail(error);
    return ExitOk;
}

int runImport(const QStringList &arguments)
{
    if (arguments.size() != 1)
        return usageError("import", QStringLiteral("needs one file name"));
    unsigned int id = 1;
    while (id <= lastProjectId && !MatrixDbSystemGetName(id).isEmpty())
        ++id;
    if (id > lastProjectId)
        return fail(QStringLiteral("all %1 project ids are taken").arg(lastProjectId));
    QString error;
    if (MatrixDbProjectImport(arguments.at(0), id, QString(), &error) != 0)
        return fail(error);
    out() << id << '\n';
    out().flush();
    return ExitOk;
}

int runReport(const QStringList &arguments)
{
    unsigned int id = 0;
    if (arguments.size() != 2)
        return usageError("report", QStringLiteral("needs a project id and a file name"));
    if (!parseProjectId(arguments.at(0), &id))
        return usageError("report", QStringLiteral("'%1' is not a project id").arg(arguments.at(0)));
    QString name;
    if (!knownProject(id, &name))
        return fail(QStringLiteral("no project %1").arg(id));
    MatrixDbReload(id);
    registerApplicationFonts();
    QString error;
    if (!ProjectReport::writePdf(arguments.at(1), name, ProjectReport::AllSheets, {}, &error))
        return fail(error);
    return ExitOk;
}

} // namespace cli
