/*
 * Brings the registered matrices of one project up to date from the command line, or with
 * --dry-run only says what would happen. The project is loaded first, then the reports are
 * listened for, and the check that follows turns what was heard into one row per matrix. Those
 * rows feed both the preflight output and MtxApplyRun, whose signals are collected as outcomes
 * inside a local event loop. Text output is printed as it arrives, while JSON is gathered into one
 * document and printed at the end. The exit status depends on blocked rows in a dry run and on
 * confirmed matrices in a real one.
 */
#include "commands.h"
#include "halvex.h"
#include "interrupt.h"
#include "listening.h"
#include "matrix/mtxapplycheck.h"
#include "matrix/mtxapplyrun.h"
#include "nodetexts.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>

namespace cli {

namespace {

using Row = MtxApplyCheck::Row;
using Verdict = MtxApplyCheck::Verdict;

struct Arguments {
    unsigned int id = 0;
    double seconds = 3;
    bool dryRun = false;
    bool json = false;
    bool baseSettings = false;
    QStringList matrices; // empty: every registered matrix
};

// "--matrix A B --matrix C" and "--matrix A --matrix B" both name matrices.
bool parse(const QStringList &arguments, Arguments *parsed, QString *problem)
{
    // Works on a copy, because takeWait runs over the list first and what remains is then held
    // against the options known here.
    QStringList rest = arguments;
    if (!takeWait(rest, &parsed->seconds, problem))
        return false;
    QStringList positional;
    for (int i = 0; i < rest.size(); ++i) {
        const QString &word = rest.at(i);
        if (word == QLatin1String("--dry-run")) {
            parsed->dryRun = true;
        } else if (word == QLatin1String("--json")) {
            parsed->json = true;
        } else if (word == QLatin1String("--base")) {
            parsed->baseSettings = true;
        } else if (word == QLatin1String("--matrix")) {
            // Takes every following word up to the next one starting with "--". "7 --matrix A B"
            // gives id 7 and matrices A and B, but "--matrix A 7" takes 7 as a serial and then
            // fails for want of a project id. Comparing sizes instead of testing for an empty list
            // also catches a second --matrix that has no serial.
            const int before = parsed->matrices.size();
            while (i + 1 < rest.size() && !rest.at(i + 1).startsWith(QLatin1String("--")))
                parsed->matrices << rest.at(++i);
            if (parsed->matrices.size() == before) {
                *problem = QStringLiteral("--matrix needs at least one serial");
                return false;
            }
        } else if (word.startsWith(QLatin1String("--"))) {
            *problem = QStringLiteral("unknown option '%1'").arg(word);
            return false;
        } else {
            positional << word;
        }
    }
    if (positional.size() != 1) {
        *problem = QStringLiteral("needs one project id");
        return false;
    }
    if (!parseProjectId(positional.first(), &parsed->id)) {
        *problem = QStringLiteral("'%1' is not a project id").arg(positional.first());
        return false;
    }
    return true;
}

// Listens until every registered matrix has been heard twice (its super node
// answers follow its first report), for seconds, or until Ctrl-C.
void listenForRegistered(const QStringList &serials, double seconds, const Interrupt &interrupt)
{
    // The condition is true when the wait can end early. Ctrl-C is tested first, so an interrupted
    // wait ends even though some matrices are still silent. With no serials the loop has nothing
    // to object to and the wait ends at once.
    listen(seconds, [&serials, &interrupt] {
        if (interrupt.happened())
            return true;
        for (const QString &serial : serials) {
            MATRIX_HEALTH_INFO health = {};
            // A report interval needs two reports to measure, so a zero interval means the matrix
            // has been heard once at most.
            if (MatrixManagerGetHealth(serial, &health) != 0 || health.reportIntervalMs == 0)
                return false;
        }
        return true;
    });
}

const char *verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ready:
        return "ready";
    case Verdict::Warning:
        return "warning";
    case Verdict::Blocked:
        break;
    }
    return "blocked";
}

const char *resultName(MtxApplyRun::Result result)
{
    switch (result) {
    case MtxApplyRun::Result::Confirmed:
        return "confirmed";
    case MtxApplyRun::Result::NotConfirmed:
        return "not confirmed";
    case MtxApplyRun::Result::Skipped:
        return "skipped";
    default:
        break;
    }
    // Covers the results without a name of their own here; Sending and Waiting are filtered out in
    // runApply before they get this far.
    return "not reached";
}

// Tests parts as a set of bits, in a fixed order: Rules and BaseSettings together give ["rules",
// "base"], and 0 gives an empty array.
QJsonArray partNames(int parts)
{
    QJsonArray names;
    if (parts & MtxApplyCheck::Rules)
        names.append(QStringLiteral("rules"));
    if (parts & MtxApplyCheck::SuperNodes)
        names.append(QStringLiteral("supers"));
    if (parts & MtxApplyCheck::BaseSettings)
        names.append(QStringLiteral("base"));
    return names;
}

QJsonObject rowObject(const Row &row)
{
    QJsonObject object;
    object.insert(QStringLiteral("serial"), row.serial);
    object.insert(QStringLiteral("name"), row.name);
    object.insert(QStringLiteral("online"), row.online);
    // An address of 0 means none was heard and becomes an empty string, so the field is present in
    // every row.
    object.insert(QStringLiteral("heardIp"), row.heardIp ? NodeTexts::address(row.heardIp) : QString());
    object.insert(QStringLiteral("differs"), row.differsText);
    object.insert(QStringLiteral("toSend"), partNames(row.toSend));
    object.insert(QStringLiteral("fits"), row.fitsText);
    object.insert(QStringLiteral("senders"), row.sendersText);
    object.insert(QStringLiteral("verdict"), QString::fromLatin1(verdictName(row.verdict)));
    object.insert(QStringLiteral("reason"), row.reason);
    return object;
}

void printRow(const Row &row)
{
    QStringList fields;
    fields << (row.online ? QStringLiteral("online at %1").arg(NodeTexts::address(row.heardIp))
                          : QStringLiteral("offline"));
    fields << row.differsText;
    if (!row.fitsText.isEmpty())
        fields << row.fitsText;
    if (!row.sendersText.isEmpty())
        fields << QStringLiteral("senders %1").arg(row.sendersText);
    // Four tab-separated columns: serial, verdict, reason, and the details joined by "; ". Empty
    // details are left out of the join, so the last column has no fixed number of parts.
    out() << escapeField(row.serial) << '\t' << verdictName(row.verdict) << '\t' << escapeField(row.reason) << '\t'
          << escapeField(fields.join(QStringLiteral("; "))) << '\n';
    out().flush();
}

struct Outcome {
    QString serial;
    // Points at a string literal from resultName, so nothing has to be freed and copies of an
    // Outcome can share it.
    const char *result;
    QJsonArray sent;
    QString text;
};

void printOutcome(const Outcome &outcome)
{
    out() << escapeField(outcome.serial) << '\t' << outcome.result << '\t' << escapeField(outcome.text) << '\n';
    out().flush();
}

// Runs the apply in an event loop of its own: this is no window's thread.
QList<Outcome> runApply(MtxApplyRun &run, const Arguments &arguments, const QList<Row> &rows,
                        MtxApplyRun::Summary *summary, bool *refused)
{
    QList<Outcome> outcomes;
    QEventLoop loop;
    // Both connections are made before start, so that no signal sent from then on is missed. The
    // loop is the context object of the lambda: when it goes out of scope the connection goes too,
    // which matters because the lambda holds references to locals while run belongs to the caller
    // and lives on.
    QObject::connect(&run, &MtxApplyRun::finished, &loop, &QEventLoop::quit);
    QObject::connect(&run, &MtxApplyRun::stepChanged, &loop, [&](int index) {
        const MtxApplyRun::Step &step = run.steps().at(index);
        // These two are stages on the way; an outcome is recorded once a step has moved past them.
        if (step.result == MtxApplyRun::Result::Sending || step.result == MtxApplyRun::Result::Waiting)
            return;
        outcomes.append({ step.serial, resultName(step.result), partNames(step.sent), step.text });
        if (!arguments.json)
            printOutcome(outcomes.last());
    });
    MtxApplyCheck::Options options;
    options.baseSettings = arguments.baseSettings;
    QString problem;
    *refused = !run.start(arguments.id, rows, options, &problem);
    if (*refused) {
        // Only prints the reason; the caller sees refused and returns ExitFailure itself.
        fail(problem);
        return outcomes;
    }
    loop.exec();
    *summary = run.summary();
    return outcomes;
}

} // namespace

int runApply(const QStringList &arguments)
{
    Arguments parsed;
    QString problem;
    if (!parse(arguments, &parsed, &problem))
        return usageError("apply", problem);
    if (!loadProject(parsed.id, &problem))
        return fail(problem);
    // Ctrl-C cancels the run as the dialog's cancel does, so that the lock
    // goes and the log keeps the summary; before the run it stops the wait.
    MtxApplyRun run;
    // Declared after run and therefore destroyed before it, so the callback cannot be left holding
    // a reference to a run that is gone.
    Interrupt interrupt([&run] { run.cancel(); });
    const auto interrupted = [] {
        err() << "corvane-cli: interrupted before anything was sent\n";
        err().flush();
        return ExitInterrupted;
    };
    MtxApplyCheck::Options options;
    options.baseSettings = parsed.baseSettings;
    QStringList registered;
    // This first check only supplies the serials. It comes before the listening so that a mistyped
    // --matrix is reported without sitting through the wait.
    for (const Row &row : MtxApplyCheck::check(options))
        registered << row.serial;
    for (const QString &serial : parsed.matrices) {
        if (!registered.contains(serial))
            return usageError("apply",
                              QStringLiteral("matrix '%1' is not registered in project %2").arg(serial).arg(parsed.id));
    }
    listenForRegistered(parsed.matrices.isEmpty() ? registered : parsed.matrices, parsed.seconds, interrupt);
    if (interrupt.happened())
        return interrupted();

    QList<Row> rows;
    int blocked = 0;
    // Checked again, since the rows of the first check predate the reports just listened for. Rows
    // keep the order of the check, not of the command line, and a serial named twice still gives
    // one row.
    for (const Row &row : MtxApplyCheck::check(options)) {
        if (!parsed.matrices.isEmpty() && !parsed.matrices.contains(row.serial))
            continue;
        rows << row;
        // Adds 1 for a blocked row and 0 otherwise. Blocked rows stay in rows and are handed to
        // the run as well.
        blocked += row.verdict == Verdict::Blocked;
        if (!parsed.json)
            printRow(row);
    }
    QJsonObject document;
    QJsonArray preflight;
    for (const Row &row : rows)
        preflight.append(rowObject(row));
    document.insert(QStringLiteral("preflight"), preflight);
    if (parsed.dryRun) {
        if (parsed.json)
            printJson(document);
        // Warnings do not count against a dry run: two ready rows and one warning give ExitOk, a
        // single blocked row gives ExitNotApplied.
        return blocked == 0 ? ExitOk : ExitNotApplied;
    }

    // Catches a Ctrl-C that came after the wait, while the rows were being checked and printed,
    // before anything is sent.
    if (interrupt.happened())
        return interrupted();
    bool refused = false;
    MtxApplyRun::Summary summary;
    const QList<Outcome> outcomes = runApply(run, parsed, rows, &summary, &refused);
    if (refused)
        return ExitFailure;
    QJsonArray results;
    for (const Outcome &outcome : outcomes) {
        QJsonObject object;
        object.insert(QStringLiteral("serial"), outcome.serial);
        object.insert(QStringLiteral("result"), QString::fromLatin1(outcome.result));
        object.insert(QStringLiteral("sent"), outcome.sent);
        object.insert(QStringLiteral("text"), outcome.text);
        results.append(object);
    }
    if (parsed.json) {
        document.insert(QStringLiteral("results"), results);
        QJsonObject counts;
        counts.insert(QStringLiteral("confirmed"), summary.confirmed);
        counts.insert(QStringLiteral("notConfirmed"), summary.notConfirmed);
        counts.insert(QStringLiteral("skipped"), summary.skipped);
        counts.insert(QStringLiteral("cancelled"), summary.cancelled);
        document.insert(QStringLiteral("summary"), counts);
        printJson(document);
    } else {
        out() << "summary: " << summary.confirmed << " confirmed, " << summary.notConfirmed << " not confirmed, "
              << summary.skipped << " skipped\n";
        out().flush();
    }
    // Tested after the summary is out, so a cancelled run still reports what it did. An interrupt
    // decides the exit status even if all rows were confirmed.
    if (interrupt.happened()) {
        err() << "corvane-cli: apply cancelled\n";
        err().flush();
        return ExitInterrupted;
    }
    // Skipped and unconfirmed matrices both count as not applied: 2 confirmed out of 3 rows gives
    // ExitNotApplied.
    return summary.confirmed == rows.size() ? ExitOk : ExitNotApplied;
}

} // namespace cli
