/*
 * Sends the project to a list of matrices in turn and waits for each to report the new state.
 * start() takes the project's lock and queues next(), which moves to the next step and calls
 * sendTo(). That sends the differing parts and starts the poll timer; poll() asks m_confirmation
 * until no part is left waiting. endStep() records the result and queues next() again, until
 * finish() releases the lock and emits finished(). The members for failed parts, refusal and send
 * time belong to the current step and are reset in sendTo().
 */
#include "mtxapplyrun.h"

#include "mtxaddress.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(applyLog, "corvane.apply", QtWarningMsg)

// While a matrix's confirmation is awaited the registry is looked at this
// often, so the run moves on soon after the report that confirms.
const int PollMs = 100;

using Part = MtxConfirmation::Part;

// Maps a confirmation part to its bit in MtxApplyCheck::Part, so that sent parts can be gathered
// in one int and compared with toSend.
int bitOf(Part part)
{
    switch (part) {
    case Part::StaticRules:
        return MtxApplyCheck::Rules;
    case Part::SuperNodes:
        return MtxApplyCheck::SuperNodes;
    case Part::BaseSettings:
        break;
    }
    return MtxApplyCheck::BaseSettings;
}

QString refusalText(int code)
{
    switch (code) {
    case -1:
        return MtxApplyRun::tr("序列号含有换行或空字符");
    case -2:
        return MatrixDbDownloadRefusal();
    case -4:
        return MtxApplyRun::tr("该序列号同时出现在两个地址上（冲突）");
    case -5:
        return MtxApplyRun::tr("矩阵报告的地址与其发送地址不符");
    default:
        return MtxApplyRun::tr("网络发送失败（错误 %1）").arg(code);
    }
}

} // namespace

MtxApplyRun::MtxApplyRun(QObject *parent)
    : QObject(parent)
    , m_poll(new QTimer(this))
{
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &MtxApplyRun::poll);
}

MtxApplyRun::~MtxApplyRun() = default;

QString MtxApplyRun::lockPath(unsigned int projectId)
{
    return QDir(MatrixDbDataDirectory()).filePath(QStringLiteral("matrix_system_%1.db.apply.lock").arg(projectId));
}

void MtxApplyRun::log(const QString &serial, int kind, const QString &text) const
{
    MatrixDbEventAppend(int(m_projectId), serial, MatrixEventKind(kind), text);
}

bool MtxApplyRun::start(unsigned int projectId, const QList<MtxApplyCheck::Row> &matrices,
                        const MtxApplyCheck::Options &options, QString *problem)
{
    if (m_running) {
        *problem = tr("下发正在进行，请等它结束后再试");
        return false;
    }
    // Set before the lock is tried, because log() files the refusal below under this project.
    m_projectId = projectId;
    // Kept in a local until it is certain that the run goes ahead; on a refusal its destruction
    // leaves the holder's lock file in place.
    auto lock = std::make_unique<QLockFile>(lockPath(projectId));
    // A run ends within minutes; only a dead holder makes the lock stale.
    lock->setStaleLockTime(0);
    // A timeout of 0 tries once and returns, so the calling thread is never held up by another
    // run.
    if (!lock->tryLock(0)) {
        // Only LockFailedError means that someone else holds the lock. Other errors, such as a
        // folder without write permission, let the run go on with no lock.
        if (lock->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host;
            QString application;
            lock->getLockInfo(&pid, &host, &application);
            *problem = tr("该项目正在由另一个下发使用（进程 %1），请等它结束后再试").arg(pid);
            log(QString(), MATRIX_EVENT_APPLY, tr("下发到全网被拒绝：%1").arg(*problem));
            return false;
        }
        // A folder that takes no lock file must not stop the user's work.
        qCWarning(applyLog) << "no apply lock could be made at" << lockPath(projectId);
        lock.reset();
    }
    m_lock = std::move(lock);
    m_options = options;
    m_steps.clear();
    for (const MtxApplyCheck::Row &row : matrices) {
        Step step;
        step.serial = row.serial;
        // The step is kept, not dropped, so that indexes and totals match the list the caller
        // passed in.
        if (row.verdict == MtxApplyCheck::Verdict::Blocked)
            step.blocked = row.reason;
        m_steps.append(step);
    }
    m_current = -1;
    m_cancelled = false;
    m_running = true;
    log(QString(), MATRIX_EVENT_APPLY,
        options.baseSettings ? tr("下发到全网开始：%n 台矩阵，含基本设置", nullptr, m_steps.size())
                             : tr("下发到全网开始：%n 台矩阵", nullptr, m_steps.size()));
    emit progress(0, m_steps.size());
    // Queued, so start() returns before the first step begins. With this object as context, the
    // call is dropped if the run is destroyed first.
    QTimer::singleShot(0, this, &MtxApplyRun::next);
    return true;
}

void MtxApplyRun::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    // An active timer means that a matrix is being waited for: its step ends here, and endStep()
    // queues next(), which skips the rest. Otherwise the flag takes effect when next() runs.
    if (m_poll->isActive())
        endStep(Result::NotConfirmed, tr("已取消，未等到矩阵确认"));
}

void MtxApplyRun::next()
{
    if (!m_running)
        return;
    ++m_current;
    if (m_current >= m_steps.size()) {
        finish();
        return;
    }
    // The steps not yet reached are closed in one go. Cancelled while waiting for index 1 of 5,
    // next() arrives with m_current at 2, marks 2, 3 and 4 as skipped and finishes.
    if (m_cancelled) {
        for (int i = m_current; i < m_steps.size(); ++i) {
            m_steps[i].result = Result::Skipped;
            m_steps[i].text = tr("已取消，未发送");
            log(m_steps[i].serial, MATRIX_EVENT_APPLY, tr("下发到全网：%1").arg(m_steps[i].text));
            emit stepChanged(i);
        }
        m_current = m_steps.size();
        finish();
        return;
    }
    Step &step = m_steps[m_current];
    if (!step.blocked.isEmpty()) {
        endStep(Result::Skipped, step.blocked);
        return;
    }
    step.result = Result::Sending;
    emit stepChanged(m_current);
    sendTo(step);
}

// What differs is judged afresh at the matrix's turn: the pre-flight may be
// minutes old, and the matrix may have gone or changed since.
void MtxApplyRun::sendTo(Step &step)
{
    QElapsedTimer sending;
    sending.start();
    const MtxApplyCheck::Row row = MtxApplyCheck::checkOne(step.serial, m_options);
    // Blocked only now, after the pre-flight had let it through, so it counts as not confirmed and
    // not as skipped.
    if (row.verdict == MtxApplyCheck::Verdict::Blocked) {
        endStep(Result::NotConfirmed, row.reason);
        return;
    }
    // The matrix already agrees in everything that may be sent. It counts as confirmed with
    // step.sent at 0, which endStep() uses to log it as a plain apply event.
    if (row.toSend == 0) {
        endStep(Result::Confirmed, row.reason);
        return;
    }
    m_confirmation = MtxConfirmation();
    m_failedParts.clear();
    m_refusal.clear();
    // Taken before the first send, so that a report arriving while later parts are still going out
    // counts as heard afterwards.
    m_sentAtMs = QDateTime::currentMSecsSinceEpoch();
    // One deadline for all parts, counted from before the sends, so the time spent sending is part
    // of the allowance.
    const QDateTime deadline = QDateTime::currentDateTimeUtc().addMSecs(m_confirmWithinMs);
    // The base settings go last: they move the matrix to its registered
    // address, and what is sent before must still find it where it was.
    const Part order[] = { Part::StaticRules, Part::SuperNodes, Part::BaseSettings };
    for (Part part : order) {
        if (!(row.toSend & bitOf(part)))
            continue;
        MATRIX_BASE_CFG cfg = {};
        int code = 0;
        if (part == Part::StaticRules) {
            code = MatrixDbDownloadStaticRule(step.serial);
        } else if (part == Part::SuperNodes) {
            code = MatrixDbDownloadSuperNode(step.serial);
        } else {
            MatrixManagerGetBaseCfg(step.serial, &cfg);
            // The registry's row holds the address in host order, the settings record in network
            // order.
            cfg.ipAddress = MtxAddress::hostToNetwork(row.registeredIp);
            MatrixManagerSetBaseCfg(step.serial, &cfg);
            MatrixManagerDownloadBaseInfo(step.serial);
        }
        // A refused part stops the ones after it. If the rules went out and the super nodes were
        // refused, the base settings are not sent; the rules are still waited for, but m_refusal
        // makes the step end as not confirmed.
        if (code < 0) {
            m_refusal = tr("%1未发送：%2").arg(MtxApplyCheck::partsText(bitOf(part)), refusalText(code));
            break;
        }
        step.sent |= bitOf(part);
        // The settings sent are handed over too, because base settings are confirmed by comparing
        // the reported record with them.
        m_confirmation.sent(step.serial, part, cfg, deadline);
    }
    step.sendMs = double(sending.nsecsElapsed()) / 1e6;
    if (step.sent == 0) {
        endStep(Result::NotConfirmed, m_refusal);
        return;
    }
    log(step.serial, MATRIX_EVENT_DOWNLOAD_SENT,
        tr("下发到全网：已发送%1，等待矩阵确认").arg(MtxApplyCheck::partsText(step.sent)));
    m_poll->start();
}

// Tells m_confirmation what the registry holds for one part now. Rules and super nodes are
// compared with the project, loaded again at each look, and only once reported. For base settings
// agrees stays false, since the judgement there uses the reported cfg.
MtxConfirmation::Seen MtxApplyRun::seen(const QString &serial, Part part) const
{
    MtxConfirmation::Seen now;
    MATRIX_DIFF_SUMMARY summary = {};
    switch (part) {
    case Part::StaticRules:
        now.reported = MatrixManagergetRuleGetFlag(serial);
        now.agrees = now.reported && MatrixManagerDiffLoadProject() == 0
            && MatrixManagerDiffGetSummary(serial, &summary) == 0 && summary.rulesAgree;
        break;
    case Part::SuperNodes:
        now.reported = MatrixManagergetSuperGetFlag(serial);
        now.agrees = now.reported && MatrixManagerDiffLoadProject() == 0
            && MatrixManagerDiffGetSummary(serial, &summary) == 0 && summary.supersAgree;
        break;
    case Part::BaseSettings:
        now.reported = MatrixManagergetBaseInfoGetFlag(serial) && MatrixManagerGetBaseCfg(serial, &now.cfg) == 0;
        break;
    }
    return now;
}

void MtxApplyRun::poll()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A report that left the matrix before it took the download in is no
    // answer: the registry takes the parts in again from each report for a
    // while after a download, so what is judged is the latest report.
    const QList<MtxConfirmation::Outcome> decided
        = m_confirmation.check(now, [this](const QString &s, Part part) { return seen(s, part); });
    for (const MtxConfirmation::Outcome &outcome : decided) {
        // Parts may be decided at different looks, so failures are gathered in a member until the
        // last part is settled.
        if (outcome.verdict != MtxConfirmation::Verdict::Confirmed)
            m_failedParts << outcome.part;
    }
    // Moving on while a part is still waiting would lose its outcome, as endStep() clears
    // m_confirmation.
    if (!m_confirmation.isEmpty())
        return;
    const Step &step = m_steps.at(m_current);
    if (m_failedParts.isEmpty() && m_refusal.isEmpty())
        endStep(Result::Confirmed, tr("矩阵已确认%1").arg(MtxApplyCheck::partsText(step.sent)));
    else
        endStep(Result::NotConfirmed, notConfirmedText(step, m_failedParts));
}

QString MtxApplyRun::notConfirmedText(const Step &step, const QList<Part> &unconfirmed) const
{
    QStringList why;
    if (!m_refusal.isEmpty())
        why << m_refusal;
    if (!unconfirmed.isEmpty()) {
        MATRIX_HEALTH_INFO health = {};
        // Tells a matrix that fell silent from one that still reports but disagrees: only a report
        // at or after the send time counts as heard.
        const bool heard = MatrixManagerGetHealth(step.serial, &health) == 0 && health.lastHeardMs >= m_sentAtMs;
        int parts = 0;
        for (Part part : unconfirmed)
            parts |= bitOf(part);
        if (!heard)
            why << tr("已发送%1，但之后没有再收到矩阵的报告（矩阵可能已离线）").arg(MtxApplyCheck::partsText(parts));
        else
            why << tr("已发送%1，但矩阵未在 %2 秒内报告与项目一致的配置")
                       .arg(MtxApplyCheck::partsText(parts))
                       .arg(m_confirmWithinMs / 1000.0);
    }
    return why.join(tr("；"));
}

// Closes the current step, whatever its result. The timer is stopped and the waiting parts dropped
// first, so that no later poll can judge this step again, also when cancel() ends it early.
void MtxApplyRun::endStep(Result result, const QString &text)
{
    m_poll->stop();
    m_confirmation = MtxConfirmation();
    Step &step = m_steps[m_current];
    step.result = result;
    step.text = text;
    // A matrix sent nothing was refused; one that was sent something did or
    // did not confirm it.
    int kind = MATRIX_EVENT_APPLY;
    if (result == Result::Confirmed)
        kind = step.sent ? MATRIX_EVENT_DOWNLOAD_CONFIRMED : MATRIX_EVENT_APPLY;
    else if (result == Result::NotConfirmed)
        kind = step.sent ? MATRIX_EVENT_DOWNLOAD_NOT_CONFIRMED : MATRIX_EVENT_DOWNLOAD_REFUSED;
    else if (result == Result::Skipped)
        kind = MATRIX_EVENT_DOWNLOAD_REFUSED;
    log(step.serial, kind, tr("下发到全网：%1：%2").arg(resultText(result), text));
    emit stepChanged(m_current);
    emit progress(m_current + 1, m_steps.size());
    // Queued rather than called, so a long list of steps that end at once does not nest calls, and
    // events are handled between matrices.
    QTimer::singleShot(0, this, &MtxApplyRun::next);
}

// The running flag and the lock are given up before finished() is emitted, so a slot connected to
// it may start another run at once.
void MtxApplyRun::finish()
{
    m_running = false;
    m_lock.reset();
    log(QString(), MATRIX_EVENT_APPLY, summaryText(summary()));
    emit progress(m_steps.size(), m_steps.size());
    emit finished();
}

// Meant for a run that has ended: while one is under way, steps still waiting or sending are
// counted as skipped.
MtxApplyRun::Summary MtxApplyRun::summary() const
{
    Summary out;
    out.cancelled = m_cancelled;
    for (const Step &step : m_steps) {
        if (step.result == Result::Confirmed)
            ++out.confirmed;
        else if (step.result == Result::NotConfirmed)
            ++out.notConfirmed;
        else
            ++out.skipped;
    }
    return out;
}

QString MtxApplyRun::summaryText(const Summary &summary)
{
    const QString counts = tr("已确认 %1 台，未确认 %2 台，跳过 %3 台")
                               .arg(summary.confirmed)
                               .arg(summary.notConfirmed)
                               .arg(summary.skipped);
    return summary.cancelled ? tr("下发已取消：%1").arg(counts) : tr("下发完成：%1").arg(counts);
}

QString MtxApplyRun::resultText(Result result)
{
    switch (result) {
    case Result::Waiting:
        return tr("等待");
    case Result::Sending:
        return tr("发送中");
    case Result::Confirmed:
        return tr("已确认");
    case Result::NotConfirmed:
        return tr("未确认");
    case Result::Skipped:
        break;
    }
    return tr("跳过");
}
