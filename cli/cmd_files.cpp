// The file commands: a project out to a JSON document, a document in as a new
// project, and the printed sheets of a project as a PDF file.

#include "appfonts.h"
#include "commands.h"
#include "halvex.h"
#include "projectreport.h"

namespace cli {

namespace {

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
    // The library takes the lowest free id, so that imports running at once
    // (or beside the program) never pick the same one.
    QString error;
    const int id = MatrixDbProjectImport(arguments.at(0), 0, QString(), &error);
    if (id <= 0)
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
