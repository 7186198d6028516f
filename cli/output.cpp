/*
 * Holds the two output streams and the helpers that word errors and check or escape text. fail()
 * and usageError() print to stderr and return the exit code, so a run function can end with a
 * return of the call itself. Writers flush for themselves after a record.
 */
#include "commands.h"

#include <cstdio>

namespace cli {

namespace {

// The stream is never deleted, so no destructor writes out what is still buffered at exit; text
// that was not flushed would be lost.
QTextStream &utf8Stream(FILE *file)
{
    // One stream per file for the whole run, flushed after each record, so
    // that stdout and stderr interleave as they were written.
    auto *stream = new QTextStream(file);
    stream->setCodec("UTF-8");
    return *stream;
}

} // namespace

QTextStream &out()
{
    // Built on the first call and the same stream from then on.
    static QTextStream &stream = utf8Stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream &stream = utf8Stream(stderr);
    return stream;
}

int fail(const QString &message)
{
    err() << "corvane-cli: " << message << '\n';
    err().flush();
    return ExitFailure;
}

// *id is written even when the answer is false, so use it only after true. "12" gives 12; "0"
// converts but is refused; "4294967296" does not fit 32 bits and fails in the conversion.
bool parseProjectId(const QString &text, unsigned int *id)
{
    bool ok = false;
    *id = text.toUInt(&ok, 10);
    return ok && *id > 0;
}

// The usage line comes from the command table. A name that is not in it prints nothing, yet the
// result is still ExitUsage.
int usageError(const char *command, const QString &message)
{
    for (const Command *c = commands; c->name; ++c) {
        if (qstrcmp(c->name, command) == 0) {
            err() << "corvane-cli " << c->name << ": " << message << '\n'
                  << "usage: corvane-cli " << c->name << (*c->usage ? " " : "") << c->usage << '\n';
            err().flush();
            break;
        }
    }
    return ExitUsage;
}

QString escapeField(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash is doubled so that the escapes can be undone: a real line feed becomes \n,
        // while a typed backslash followed by n becomes \\n.
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace cli
