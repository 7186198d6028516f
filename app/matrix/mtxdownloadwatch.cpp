/*
 * Follows each download from its return code to confirmation or timeout and posts every step as a
 * status message. sent() either reports a refusal or hands the download to m_confirmation, marks
 * the row and starts the timer. Each tick runs check(), which has seen() read the registry for the
 * waiting parts, posts what was decided, clears row marks and stops the timer once nothing waits.
 * The page supplies the comparison and the row marking as functions.
 */
#include "mtxdownloadwatch.h"

#include "mtxdiffwords.h"

#include "halvex.h"
#include "nodetexts.h"
#include "statusline.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace {

// While something waits, the registry is looked at this often, so that a
// confirmation is told soon after the report that brings it.
const int PollMs = 500;

// Puts a negative result code into words. A code without a case of its own, such as -3, is shown
// by number through the default.
QString refusalText(MtxDownloadWatch::Part part, int code)
{
    switch (code) {
    case -1:
        return QCoreApplication::translate("MtxDownloadWatch", "序列号含有换行或空字符");
    case -2: {
        // The library names the part, its size, the limit and what fills it most.
        const QString why = MatrixDbDownloadRefusal();
        // The library's own reason is preferred; the fixed sentences below say only which part was
        // too long.
        if (!why.isEmpty())
            return why;
        return part == MtxDownloadWatch::Part::StaticRules
            ? QCoreApplication::translate("MtxDownloadWatch", "静态规则太长，一帧放不下")
            : QCoreApplication::translate("MtxDownloadWatch", "超级节点配置太长，一帧放不下");
    }
    case -4:
        return QCoreApplication::translate("MtxDownloadWatch", "该序列号同时出现在两个地址上（冲突）");
    case -5:
        return QCoreApplication::translate("MtxDownloadWatch", "矩阵报告的地址与其发送地址不符");
    default:
        return QCoreApplication::translate("MtxDownloadWatch", "网络发送失败（错误 %1）").arg(code);
    }
}

} // namespace

// The page is parent as well as message target, so Qt deletes the watch along with it. Both
// functions must be set, as they are called without a test.
MtxDownloadWatch::MtxDownloadWatch(QWidget *page, std::function<bool(const QString &, Part)> agrees,
                                   std::function<void(const QString &, bool)> markRow)
    : QObject(page)
    , m_page(page)
    , m_agrees(std::move(agrees))
    , m_markRow(std::move(markRow))
    , m_poll(new QTimer(this))
{
    // The timer is only prepared here; sent() starts it when there is something to wait for.
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &MtxDownloadWatch::check);
}

QString MtxDownloadWatch::partText(Part part)
{
    switch (part) {
    case Part::StaticRules:
        return tr("静态规则");
    case Part::SuperNodes:
        return tr("超级节点配置");
    case Part::BaseSettings:
        break;
    }
    return tr("基本设置");
}

QString MtxDownloadWatch::matrixText(const QString &serial)
{
    return tr("矩阵 %1（%2）").arg(serial, NodeTexts::address(MatrixManagerGetSrcIP(serial)));
}

void MtxDownloadWatch::notSent(const QString &serial, Part part, const QString &why)
{
    statusline::post(m_page, tr("未向矩阵 %1 发送%2：%3").arg(serial, partText(part), why), statusline::Kind::Warning,
                     { MATRIX_EVENT_DOWNLOAD_REFUSED, serial });
}

void MtxDownloadWatch::sent(const QString &serial, Part part, int code)
{
    // A negative code means nothing went out, so the row is not marked and no wait begins. Zero
    // and above continue below.
    if (code < 0) {
        statusline::post(m_page, tr("未向矩阵 %1 发送%2：%3").arg(serial, partText(part), refusalText(part, code)),
                         statusline::Kind::Error, { MATRIX_EVENT_DOWNLOAD_REFUSED, serial });
        return;
    }
    // For base settings, the registry's copy at this moment is passed on as what was sent; for the
    // other parts it stays zeroed.
    MATRIX_BASE_CFG sentCfg = {};
    if (part == Part::BaseSettings)
        MatrixManagerGetBaseCfg(serial, &sentCfg);
    // The deadline is an absolute UTC time, and check() passes UTC as well, so a change of time
    // zone cannot shift it. Sent at 12:00:00, it runs out at 12:00:10.
    m_confirmation.sent(serial, part, sentCfg, QDateTime::currentDateTimeUtc().addMSecs(ConfirmWithinMs));
    m_markRow(serial, true);
    // The download leaves out rules without sources or destinations; the
    // user who made one expects it sent unless told.
    const int unsent = part == Part::StaticRules ? MtxDiffWords::unsentRules().size() : 0;
    // Rules left out add a remark to the message and also raise it from Info to Warning.
    const QString leftOut = unsent > 0 ? tr("（%1 条缺少源或目标的规则未发送）").arg(unsent) : QString();
    statusline::post(m_page, tr("已向%1发送%2%3，等待矩阵确认……").arg(matrixText(serial), partText(part), leftOut),
                     unsent == 0 ? statusline::Kind::Info : statusline::Kind::Warning,
                     { MATRIX_EVENT_DOWNLOAD_SENT, serial });
    // Starting a running timer restarts its interval, so a second download puts the next look back
    // to a full 500 ms from now.
    m_poll->start();
}

// Collects what the registry holds now for one waiting part. Rules and super nodes are judged
// through agrees; base settings return early and supply their values in cfg instead.
MtxConfirmation::Seen MtxDownloadWatch::seen(const QString &serial, Part part) const
{
    MtxConfirmation::Seen seen;
    switch (part) {
    case Part::StaticRules:
        seen.reported = MatrixManagergetRuleGetFlag(serial);
        break;
    case Part::SuperNodes:
        seen.reported = MatrixManagergetSuperGetFlag(serial);
        break;
    case Part::BaseSettings:
        // The settings are read only when the flag is set, and a failed read counts as not
        // reported, so cfg is not taken for a real report.
        seen.reported = MatrixManagergetBaseInfoGetFlag(serial) && MatrixManagerGetBaseCfg(serial, &seen.cfg) == 0;
        return seen;
    }
    // The comparison loads the project, so it is only made once the matrix
    // has reported the part again.
    seen.agrees = seen.reported && m_agrees(serial, part);
    return seen;
}

void MtxDownloadWatch::check()
{
    const QList<MtxConfirmation::Outcome> decided = m_confirmation.check(
        QDateTime::currentDateTimeUtc(), [this](const QString &serial, Part part) { return seen(serial, part); });
    for (const MtxConfirmation::Outcome &outcome : decided) {
        // The mark belongs to the row, not to one part, so it is cleared only when the outcome
        // says the row is done.
        if (outcome.rowDone)
            m_markRow(outcome.serial, false);
        // Every verdict other than Confirmed is told as a timeout. The 10 seconds are written into
        // that text, so a change to ConfirmWithinMs has to be made there too.
        if (outcome.verdict == MtxConfirmation::Verdict::Confirmed)
            statusline::post(m_page, tr("矩阵 %1 已确认%2").arg(outcome.serial, partText(outcome.part)),
                             statusline::Kind::Success, { MATRIX_EVENT_DOWNLOAD_CONFIRMED, outcome.serial });
        else
            statusline::post(m_page, tr("矩阵 %1 未在 10 秒内确认%2").arg(outcome.serial, partText(outcome.part)),
                             statusline::Kind::Warning, { MATRIX_EVENT_DOWNLOAD_NOT_CONFIRMED, outcome.serial });
    }
    if (m_confirmation.isEmpty())
        m_poll->stop();
}

bool MtxDownloadWatch::isWaiting(const QString &serial) const
{
    return m_confirmation.isWaiting(serial);
}
