#ifndef CORVANE_CLI_COMMANDS_H
#define CORVANE_CLI_COMMANDS_H

// The commands of corvane-cli. A command is one file (cmd_<name>.cpp) holding
// its run function, plus one line in the table of commands.cpp. main() has
// already handled "--help" on the command and started the library (the store
// always; the registry and the device link only for commands that open the
// network) before run() is called with the arguments after the command's name.

#include <QStringList>
#include <QTextStream>

namespace cli {

// Exit codes shared by every command; scripts rely on them.
enum ExitCode {
    ExitOk = 0,
    ExitFailure = 1, // reported on stderr
    ExitUsage = 2, // wrong arguments; the usage line goes to stderr
    ExitDiffers = 3, // diff: the matrix was heard and differs from the project
    // capacity: a part does not fit its frame; download: such a part was
    // refused and nothing was sent
    ExitOverCapacity = 4,
    // apply: some selected matrix was blocked or did not confirm
    ExitNotApplied = 5,
    // apply: Ctrl-C cancelled it (128 + SIGINT, as shells report it)
    ExitInterrupted = 130,
};

struct Command {
    const char *name;
    const char *usage;   // arguments after the name, e.g. "ID FILE.json"
    const char *summary; // one line for the command list, more lines for its --help
    int (*run)(const QStringList &arguments);
    bool opensNetwork;
};

// The table, in the order the global help lists it; ends with a null name.
extern const Command commands[];

// Streams writing UTF-8 whatever the locale, so names survive a C locale.
QTextStream &out();
QTextStream &err();

// Reports a failure as "corvane-cli: message" on stderr; returns ExitFailure.
int fail(const QString &message);
// Reports wrong usage of command with its usage line on stderr; returns ExitUsage.
int usageError(const char *command, const QString &message);

// A project id as typed: decimal digits naming 1 or more. False for anything
// else (0 included), which is wrong usage rather than an unknown project.
bool parseProjectId(const QString &text, unsigned int *id);

// Escapes backslash, tab, line feed and carriage return, so that every record
// a command prints stays on one line with its fields apart.
QString escapeField(const QString &text);

// The commands' run functions, one per cmd_*.cpp.
int runProjects(const QStringList &arguments);
int runExport(const QStringList &arguments);
int runImport(const QStringList &arguments);
int runReport(const QStringList &arguments);
int runMatrices(const QStringList &arguments);
int runDiff(const QStringList &arguments);
int runDownload(const QStringList &arguments);
int runCapacity(const QStringList &arguments);
int runApply(const QStringList &arguments);
int runPull(const QStringList &arguments);
int runLog(const QStringList &arguments);

} // namespace cli

#endif // CORVANE_CLI_COMMANDS_H
