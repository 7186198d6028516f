#include "mtxconfirmation.h"

namespace {

QString keyOf(const QString &serial, MtxConfirmation::Part part)
{
    return serial + QLatin1Char('/') + QString::number(static_cast<int>(part));
}

} // namespace

bool MtxConfirmation::sameSettings(const MATRIX_BASE_CFG &a, const MATRIX_BASE_CFG &b)
{
    return a.ipAddress == b.ipAddress && a.netmask == b.netmask && a.gateway == b.gateway && a.managerIp == b.managerIp
        && a.backupMsIp == b.backupMsIp && a.jbDepth == b.jbDepth;
}

void MtxConfirmation::sent(const QString &serial, Part part, const MATRIX_BASE_CFG &sentCfg, const QDateTime &deadline)
{
    m_waiting.insert(keyOf(serial, part), Waiting { serial, part, deadline, sentCfg });
}

MtxConfirmation::Verdict MtxConfirmation::judge(Part part, const MATRIX_BASE_CFG &sentCfg, const Seen &seen,
                                                bool pastDeadline)
{
    // A report that disagrees is no confirmation: the matrix may have taken
    // only part of the download, or the project changed since it was sent.
    const bool agrees = part == Part::BaseSettings ? sameSettings(seen.cfg, sentCfg) : seen.agrees;
    if (seen.reported && agrees)
        return Verdict::Confirmed;
    return pastDeadline ? Verdict::Failed : Verdict::NotYet;
}

QList<MtxConfirmation::Outcome> MtxConfirmation::check(const QDateTime &now, const Lookup &seen)
{
    QList<Outcome> decided;
    const QList<QString> keys = m_waiting.keys();
    for (const QString &key : keys) {
        const Waiting waiting = m_waiting.value(key);
        const Verdict verdict
            = judge(waiting.part, waiting.sentCfg, seen(waiting.serial, waiting.part), now >= waiting.deadline);
        if (verdict == Verdict::NotYet)
            continue;
        m_waiting.remove(key);
        decided.append(Outcome { waiting.serial, waiting.part, verdict, false });
    }
    // Only once every decision is made, so that a row with two parts decided
    // in the same look is told done once both are.
    for (Outcome &outcome : decided)
        outcome.rowDone = !isWaiting(outcome.serial);
    return decided;
}

bool MtxConfirmation::isWaiting(const QString &serial) const
{
    for (const Waiting &waiting : m_waiting) {
        if (waiting.serial == serial)
            return true;
    }
    return false;
}
