// corvane-cli: the project store and the matrices, for scripts. Commands are
// listed in commands.cpp; see commands.h for the exit codes.

#include "commands.h"
#include "halvex.h"
#include "instancelock.h"
#include "language.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {

using cli::Command;

void printUsage(QTextStream &stream)
{
    stream << "usage: corvane-cli [--help | --version] [--lang zh|en] COMMAND [ARGUMENTS]\n"
              "       corvane-cli COMMAND --help\n";
}

void printHelp()
{
    QTextStream &out = cli::out();
    printUsage(out);
    out << "\nCommands:\n";
    for (const Command *c = cli::commands; c->name; ++c)
        out << "  " << QString::fromLatin1(c->name).leftJustified(12) << ' '
            << QString::fromUtf8(c->summary).section(QLatin1Char('\n'), 0, 0) << '\n';
    out << "\n--lang zh|en: the language of the printed sheets and of the messages about\n"
        << "the project's contents (Chinese or English); without it, the one chosen in\n"
        << "the program's menu, else the system's. Names, wire texts and files written\n"
        << "for scripts do not change with it.\n";
    out << "\nExit codes: 0 success, 1 failure (reported on stderr), 2 wrong usage,\n"
        << "3 the matrix differs (diff), 4 a part does not fit its frame (capacity, download),\n"
        << "5 a matrix was blocked or did not confirm (apply), 130 cancelled by Ctrl-C (apply).\n"
        << "Data directory: " << MatrixDbDataDirectory() << '\n';
    out.flush();
}

void printCommandHelp(const Command &command)
{
    QTextStream &out = cli::out();
    out << "usage: corvane-cli " << command.name << (*command.usage ? " " : "") << command.usage << "\n\n"
        << QString::fromUtf8(command.summary) << '\n';
    if (command.opensNetwork)
        out << "It listens to and sends on the matrices' network (UDP port 23458).\n";
    out.flush();
}

const Command *findCommand(const QString &name)
{
    for (const Command *c = cli::commands; c->name; ++c) {
        if (name == QLatin1String(c->name))
            return c;
    }
    return nullptr;
}

bool asksForHelp(const QStringList &arguments)
{
    return arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
}

int runCommand(const Command &command, const QStringList &arguments)
{
    if (asksForHelp(arguments)) {
        printCommandHelp(command);
        return cli::ExitOk;
    }
    MatrixDbInitial();
    // Like the program: one user of the matrices' port per host, since the
    // newer of two would take the other's unicast reports. A lock that cannot
    // be made at all does not stop the command.
    std::unique_ptr<QLockFile> portLock;
    if (command.opensNetwork) {
        InstanceLock::Claim claim = InstanceLock::claim();
        if (claim.outcome == InstanceLock::Outcome::HeldElsewhere)
            return cli::fail(QStringLiteral("another Corvane program (process %1) uses the matrices' port 23458")
                                 .arg(claim.holderPid));
        portLock = std::move(claim.lock);
        MatrixManagerInitial();
        WxapInitial();
    }
    return command.run(arguments);
}

// Commands that lay out pages need fonts, so a GUI application; it runs on the
// offscreen platform unless told otherwise, so no display is needed.
QCoreApplication *createApplication(int &argc, char *argv[])
{
    const int commandAt = argc > 2 && qstrcmp(argv[1], "--lang") == 0 ? 3 : 1;
    if (argc > commandAt && qstrcmp(argv[commandAt], "report") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }
    return new QCoreApplication(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<QCoreApplication> application(createApplication(argc, argv));
    QCoreApplication &app = *application;
    // The program's name, not this tool's: the user's data directory is named
    // after it, and scripts must see the projects the program keeps.
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        printUsage(cli::err());
        cli::err().flush();
        return cli::ExitUsage;
    }
    language::Language chosen = language::chosen();
    if (arguments.first() == QLatin1String("--lang")) {
        arguments.removeFirst();
        if (arguments.isEmpty() || !language::fromCode(arguments.takeFirst(), &chosen)) {
            cli::err() << "corvane-cli: --lang takes zh or en\n";
            printUsage(cli::err());
            cli::err().flush();
            return cli::ExitUsage;
        }
        if (arguments.isEmpty()) {
            printUsage(cli::err());
            cli::err().flush();
            return cli::ExitUsage;
        }
    }
    language::install(&app, chosen);
    const QString first = arguments.takeFirst();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printHelp();
        return cli::ExitOk;
    }
    if (first == QLatin1String("--version")) {
        cli::out() << "corvane-cli " << QCoreApplication::applicationVersion() << '\n';
        cli::out().flush();
        return cli::ExitOk;
    }
    const Command *command = findCommand(first);
    if (!command) {
        cli::err() << "corvane-cli: unknown command or option '" << first << "'\n";
        printUsage(cli::err());
        cli::err().flush();
        return cli::ExitUsage;
    }
    return runCommand(*command, arguments);
}
