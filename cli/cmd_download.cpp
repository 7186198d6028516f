/*
 * Sends one part of a project (static rules, super node programming or base settings) to one
 * matrix and waits for its reports to confirm it. The arguments are checked and the project loaded
 * before the matrix is listened for, and nothing is sent until it has been heard and is not in
 * conflict. The outcome of a send goes to the project's event log as well as to the terminal. The
 * confirmation is judged by MtxConfirmation from a fresh look at the registry each time.
 */
#include "commands.h"
#include "halvex.h"
#include "listening.h"
#include "mtxconfirmation.h"
#include "nodetexts.h"

#include <QLocale>

namespace cli {

namespace {

// The project's event log hears of command-line downloads as of the
// program's, in the program's words, marked as coming from here.
void note(unsigned int id, const QString &serial, MatrixEventKind kind, const QString &text)
{
    MatrixDbEventAppend(int(id), serial, kind, text + QStringLiteral("（corvane-cli）"));
}

QString partName(MtxConfirmation::Part part)
{
    switch (part) {
    case MtxConfirmation::Part::StaticRules:
        return QStringLiteral("静态规则");
    case MtxConfirmation::Part::SuperNodes:
        return QStringLiteral("超级节点配置");
    case MtxConfirmation::Part::BaseSettings:
        break;
    }
    // Base settings leave the switch by break and are returned here, which also gives the function
    // a value on every path. The Chinese names are for the event log; terminal messages use
    // English ones.
    return QStringLiteral("基本设置");
}

// The library's reason, which names the part and is what the program shows too.
int refused(unsigned int id, const QString &serial, MtxConfirmation::Part part)
{
    // Fetched straight after the failed download, before another library call can replace the
    // reason. The same text goes to the log and to stderr.
    const QString why = MatrixDbDownloadRefusal();
    note(id, serial, MATRIX_EVENT_DOWNLOAD_REFUSED,
         QStringLiteral("未向矩阵 %1 发送%2：%3").arg(serial, partName(part), why));
    err() << "corvane-cli: nothing was sent: " << why << '\n';
    err().flush();
    return ExitOverCapacity;
}

// What the registry now holds for the part, for the confirmation's verdict.
MtxConfirmation::Seen seen(const QString &serial, MtxConfirmation::Part part)
{
    // Rules and super nodes are judged by comparison with the project, so agrees needs a report, a
    // loaded project and a readable summary, tested in that order; any failure leaves it false.
    // For the base settings no comparison is made here: the reported configuration is passed on in
    // cfg and judged against the one that was sent.
    MtxConfirmation::Seen now;
    MATRIX_DIFF_SUMMARY summary = {};
    switch (part) {
    case MtxConfirmation::Part::StaticRules:
        now.reported = MatrixManagergetRuleGetFlag(serial);
        now.agrees = now.reported && MatrixManagerDiffLoadProject() == 0
            && MatrixManagerDiffGetSummary(serial, &summary) == 0 && summary.rulesAgree;
        break;
    case MtxConfirmation::Part::SuperNodes:
        now.reported = MatrixManagergetSuperGetFlag(serial);
        now.agrees = now.reported && MatrixManagerDiffLoadProject() == 0
            && MatrixManagerDiffGetSummary(serial, &summary) == 0 && summary.supersAgree;
        break;
    case MtxConfirmation::Part::BaseSettings:
        now.reported = MatrixManagergetBaseInfoGetFlag(serial);
        MatrixManagerGetBaseCfg(serial, &now.cfg);
        break;
    }
    return now;
}

// Listens until the matrix's reports confirm what was sent, or for seconds.
bool waitForConfirmation(const QString &serial, MtxConfirmation::Part part, const MATRIX_BASE_CFG &sentCfg,
                         double seconds)
{
    // Used twice: as the condition that ends the wait early, and once more afterwards to get the
    // final answer, which is also right when the time runs out. sentCfg matters for the base
    // settings; for the other parts it is still all zero.
    const auto confirmed = [&] {
        return MtxConfirmation::judge(part, sentCfg, seen(serial, part), false) == MtxConfirmation::Verdict::Confirmed;
    };
    listen(seconds, confirmed);
    return confirmed();
}

} // namespace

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
    // Checked before the project is loaded and the matrix listened for, so a misspelt part fails
    // at once.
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
    MtxConfirmation::Part part = what == QLatin1String("rules")
        ? MtxConfirmation::Part::StaticRules
        : (what == QLatin1String("supers") ? MtxConfirmation::Part::SuperNodes : MtxConfirmation::Part::BaseSettings);
    // With one serial at two addresses it is unclear which device would receive the download, so
    // nothing is sent. The refusal is logged before the command fails.
    if (MatrixManagerGetHealth(serial, &health) == 0 && (health.flags & MATRIX_TRUST_CONFLICT)) {
        note(id, serial, MATRIX_EVENT_DOWNLOAD_REFUSED,
             QStringLiteral("未向矩阵 %1 发送%2：该序列号同时出现在两个地址上（冲突）").arg(serial, partName(part)));
        return fail(QStringLiteral("matrix %1 is heard from two addresses; nothing sent").arg(serial));
    }

    QString sent;
    MATRIX_BASE_CFG sentCfg = {};
    if (what == QLatin1String("rules")) {
        MATRIX_RULE_CAPACITY capacity = {};
        // Measured before sending, only for the counts in the final message. Whether the rules fit
        // is decided by the download call itself.
        MatrixDbCapacityRules(serial, &capacity);
        const int result = MatrixDbDownloadStaticRule(serial);
        // -2 is the refusal that comes with a reason and ends in ExitOverCapacity. Other nonzero
        // results go through fail with their number, and no event is logged for them.
        if (result == -2)
            return refused(id, serial, part);
        if (result != 0)
            return fail(QStringLiteral("the static rules were not sent (%1)").arg(result));
        sent = QStringLiteral("the static rules (%1 rules, %2 characters)")
                   .arg(capacity.rules)
                   .arg(QLocale(QLocale::English).toString(capacity.textSize));
    } else if (what == QLatin1String("supers")) {
        const int supers = MatrixDbSuperDevGetDeviceNum();
        const int result = MatrixDbDownloadSuperNode(serial);
        if (result == -2)
            return refused(id, serial, part);
        if (result != 0)
            return fail(QStringLiteral("the super node programming was not sent (%1)").arg(result));
        // A negative device count is shown as 0 in the message.
        sent = QStringLiteral("the super node programming (%1 super nodes)").arg(qMax(0, supers));
    } else {
        MatrixManagerDownloadBaseInfo(serial);
        MatrixManagerGetBaseCfg(serial, &sentCfg);
        sent = QStringLiteral("the base settings");
    }
    const QString address = NodeTexts::address(MatrixManagerGetSrcIP(serial));
    const QString to = QStringLiteral("%1 at %2").arg(serial, address);
    // Logged before the wait, so that the log shows the send even if the command is stopped while
    // waiting. A second entry with the outcome follows.
    note(id, serial, MATRIX_EVENT_DOWNLOAD_SENT,
         QStringLiteral("已向矩阵 %1（%2）发送%3").arg(serial, address, partName(part)));
    // The same number of seconds applies again here, so the command can take up to twice the given
    // time: 5 s to hear the matrix and another 5 s for its confirmation.
    const bool confirmed = waitForConfirmation(serial, part, sentCfg, seconds);
    if (confirmed)
        note(id, serial, MATRIX_EVENT_DOWNLOAD_CONFIRMED,
             QStringLiteral("矩阵 %1 已确认%2").arg(serial, partName(part)));
    else
        note(id, serial, MATRIX_EVENT_DOWNLOAD_NOT_CONFIRMED,
             QStringLiteral("矩阵 %1 未在 %2 秒内确认%3").arg(serial).arg(seconds).arg(partName(part)));
    out() << "sent " << sent << " to " << to << "; "
          << (confirmed ? QStringLiteral("the matrix confirmed it")
                        : QStringLiteral("the matrix did not confirm it within %1 s").arg(seconds))
          << '\n';
    out().flush();
    // A missing confirmation does not change the exit status; it shows only in the printed line
    // and the event log.
    return ExitOk;
}

} // namespace cli
