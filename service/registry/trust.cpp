// Which reports the registry believes: a matrix is known by the address its
// reports come from, a serial heard from two addresses is in doubt, a sender
// that makes up serials gets only a few slots, and a matrix that falls silent
// is forgotten.

#include "qmatrixmanager.h"

#include "halvex_registry.h"
#include "registry/registry.h"

#include "domain/logging.h"
#include "events/networkevents.h"

#include <QElapsedTimer>
#include <QHostAddress>

#include <algorithm>

namespace {

// Copies of one report sent to the group and to us arrive together; such a
// gap says nothing about how often the matrix reports.
const qint64 MinIntervalSampleMs = 50;
// A gap longer than this is an outage, not the matrix's rhythm.
const qint64 MaxIntervalSampleMs = 60000;
// Bounds the memory that counting ignored serials may take under a flood.
const int MaxIgnoredRemembered = 131072;
// Log lines are limited per sender: within a minute of the last one a sender's further ignored
// serials are counted but not logged.
const qint64 FloodLogEveryMs = 60000;
const int MaxFloodLogSenders = 1024;

// QHostAddress takes an IPv4 address as a host-order number: 0xC0A80105 becomes 192.168.1.5.
QString dotted(unsigned int address)
{
    return QHostAddress(address).toString();
}

} // namespace

qint64 trustClockMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// With reports every 2000 ms, three intervals make 6000 and RetakeMs wins, so the result is nowMs
// + 10000; at 5000 ms it is nowMs + 15000. An interval not yet measured is 0 and also gives
// RetakeMs.
qint64 QMatrixManager::retakeUntil(const Hearing &hearing, qint64 nowMs)
{
    return nowMs + std::max<qint64>(RetakeMs, qint64(RetakeIntervals) * hearing.reportIntervalMs);
}

// An interval of 1500 ms gives 7500 and is raised to 10000; 4000 ms gives 20000. hear caps its
// samples at 60000 ms, so they never stretch the window beyond 300000 ms.
qint64 QMatrixManager::silenceWindow(const Hearing &hearing)
{
    return std::max<qint64>(SilenceMs, qint64(SilenceIntervals) * hearing.reportIntervalMs);
}

// Worked out from the addresses on every call, so there is no stored flag to keep in step with
// them. An entry whose sender is unknown cannot mismatch, and both bits may be set at once.
unsigned int QMatrixManager::trustFlags(const MatrixEntry &entry)
{
    const Hearing &h = entry.hearing;
    unsigned int flags = 0;
    if (h.heard && h.senderIp != 0 && h.statedIp != h.senderIp)
        flags |= MATRIX_TRUST_ADDRESS_MISMATCH;
    if (h.otherSenderIp != 0)
        flags |= MATRIX_TRUST_CONFLICT;
    return flags;
}

int QMatrixManager::sendRefusal(const QString &serial) const
{
    const MatrixEntry *entry = find(serial);
    if (!entry)
        return 0;
    // An entry can be in conflict and mismatched together; the conflict is tested first, so the
    // answer is then -4.
    const unsigned int flags = trustFlags(*entry);
    if (flags & MATRIX_TRUST_CONFLICT)
        return -4;
    if (flags & MATRIX_TRUST_ADDRESS_MISMATCH)
        return -5;
    return 0;
}

MatrixEntry *QMatrixManager::lastFromSender(unsigned int sender) const
{
    MatrixEntry *last = nullptr;
    const auto indexed = m_bySender.constFind(sender);
    if (indexed != m_bySender.constEnd()) {
        // takeSender links an entry at the end of its new address's list, so the list need not
        // follow registry order and the order numbers have to be compared.
        for (MatrixEntry *entry : indexed.value()) {
            if (!last || entry->order > last->order)
                last = entry;
        }
    }
    // Equal counts mean that every entry has a sender and was covered by the index, which spares
    // the walk below.
    if (m_indexed == int(m_matrices.size()))
        return last;
    // An entry without a sender of its own (never heard, or a report handed
    // over without its datagram) is known by the address it stated.
    for (auto it = m_matrices.rbegin(); it != m_matrices.rend(); ++it) {
        const MatrixEntry *entry = it->get();
        // The walk goes from the newest entry back, so the first one older than last ends it. With
        // last at order 7, entries 9 and 8 are still examined, and 6 stops the search.
        if (last && entry->order < last->order)
            break;
        if (entry->hearing.senderIp == 0 && entry->srcIp == sender)
            return it->get();
    }
    return last;
}

// Expects senderIp to be set already and the entry not to be linked: it does not look for
// duplicates, and a second link would count the entry twice in m_indexed.
void QMatrixManager::linkSender(MatrixEntry &entry)
{
    if (entry.hearing.senderIp == 0)
        return;
    m_bySender[entry.hearing.senderIp].push_back(&entry);
    ++m_indexed;
}

// Finds the list through the entry's current senderIp, so it must run before that address changes
// and before the entry is destroyed; otherwise the index keeps a stale pointer.
void QMatrixManager::unlinkSender(const MatrixEntry &entry)
{
    const unsigned int sender = entry.hearing.senderIp;
    const auto it = m_bySender.find(sender);
    if (sender == 0 || it == m_bySender.end())
        return;
    std::vector<MatrixEntry *> &entries = it.value();
    const auto at = std::find(entries.begin(), entries.end(), &entry);
    if (at == entries.end())
        return;
    entries.erase(at);
    --m_indexed;
    if (entries.empty())
        m_bySender.erase(it);
}

int QMatrixManager::serialsFrom(unsigned int sender) const
{
    const auto it = m_bySender.constFind(sender);
    return it == m_bySender.constEnd() ? 0 : int(it.value().size());
}

void QMatrixManager::noteIgnored(const QString &serial, unsigned int sender, qint64 nowMs)
{
    // Only the hash is remembered, which keeps each record small; two serials with the same hash
    // count as one.
    const uint key = qHash(serial);
    if (!m_ignoredSerials.contains(key)) {
        ++m_ignored;
        // Once the set is full, a serial that is not in it raises the count again with every
        // report.
        if (m_ignoredSerials.size() < MaxIgnoredRemembered)
            m_ignoredSerials.insert(key);
    }
    const auto logged = m_floodLogged.constFind(sender);
    if (logged != m_floodLogged.constEnd() && nowMs - logged.value() < FloodLogEveryMs)
        return;
    // Dropping all the times at once bounds the map; the price is that a sender may log again
    // before its minute is over.
    if (m_floodLogged.size() >= MaxFloodLogSenders)
        m_floodLogged.clear();
    m_floodLogged.insert(sender, nowMs);
    if (int(m_matrices.size()) >= MaxMatrices)
        qCDebug(halvex::registryLog).noquote()
            << QStringLiteral("matrix registry full (%1 matrices): reports of new serials from %2 "
                              "are ignored")
                   .arg(MaxMatrices)
                   .arg(dotted(sender));
    else
        qCDebug(halvex::registryLog).noquote()
            << QStringLiteral("%1 already holds %2 serials in the matrix registry: reports of "
                              "further serials from it are ignored")
                   .arg(dotted(sender))
                   .arg(MaxSerialsPerSender);
}

// The order matters: unlinkSender needs the old address and linkSender the new one. Sender 0 marks
// the entry as heard but leaves it out of the index.
void QMatrixManager::takeSender(MatrixEntry &entry, unsigned int sender)
{
    Hearing &h = entry.hearing;
    unlinkSender(entry);
    h.senderIp = sender;
    h.heard = true;
    linkSender(entry);
}

// Clearing the flags along with the lists lets the next reports fill these parts again. baseCfg
// and srcIp keep their old values until then.
void QMatrixManager::forgetParts(MatrixEntry &entry)
{
    halvex::registry::touch(entry);
    entry.baseInfoGetFlag = false;
    entry.ruleGetFlag = false;
    entry.superGetFlag = false;
    entry.rules.clear();
    entry.supers.clear();
    entry.hearing.askedSupers = 0;
}

bool QMatrixManager::makeRoomFor(const QString &serial)
{
    if (!m_isRegistered || !m_isRegistered(serial))
        return false;
    // Entries a caller made and the network never reached are the caller's
    // to remove; among the heard ones the earliest in registry order goes
    // first when several were heard at the same moment.
    const MatrixEntry *oldest = nullptr;
    for (const auto &item : m_matrices) {
        const Hearing &h = item->hearing;
        // Testing the age first means the registered check is asked only about entries that could
        // still become the oldest.
        if (!h.heard || (oldest && h.lastHeardMs >= oldest->hearing.lastHeardMs))
            continue;
        if (!m_isRegistered(item->serial))
            oldest = item.get();
    }
    if (!oldest)
        return false;
    // A copy, because removeMatrix takes its argument by reference and destroys the entry that
    // owns this string.
    const QString evicted = oldest->serial;
    return removeMatrix(evicted) == 0;
}

// Settles first whether the sender may speak for the serial, and only then updates the entry's
// times and addresses. A refused report therefore does not refresh lastHeardMs, and the entry's
// own sender can fall silent while another one goes on reporting.
Heard QMatrixManager::hear(const QString &serial, const Witness &witness)
{
    MatrixEntry *entry = find(serial);
    // Must be read before takeSender, which sets heard.
    const bool first = !entry || !entry->hearing.heard;
    if (!entry) {
        const bool full = int(m_matrices.size()) >= MaxMatrices;
        // The sender's cap is tested first, so a sender past it never causes an eviction. Reports
        // without a known sender skip that cap but still need room in the registry.
        if ((witness.sender != 0 && serialsFrom(witness.sender) >= MaxSerialsPerSender)
            || (full && !makeRoomFor(serial))) {
            noteIgnored(serial, witness.sender, witness.nowMs);
            return Heard::Ignored;
        }
        addMatrix(serial);
        entry = find(serial);
        takeSender(*entry, witness.sender);
    } else if (!entry->hearing.heard) {
        // Added by a caller and heard now for the first time.
        takeSender(*entry, witness.sender);
    } else if (witness.sender != 0 && witness.sender != entry->hearing.senderIp) {
        Hearing &h = entry->hearing;
        if (witness.sender == h.movedToIp) {
            // We asked for this address ourselves (base settings download).
            halvex::events::noteMatrix(
                serial, MATRIX_EVENT_ADDRESS_CHANGED,
                QStringLiteral("矩阵 %1 的地址由 %2 改为 %3").arg(serial, dotted(h.senderIp), dotted(witness.sender)));
            takeSender(*entry, witness.sender);
            h.movedToIp = 0;
            // The new address may have been noted as the other sender earlier; it is now the
            // entry's own, so that conflict ends. A conflict with a third address stays.
            if (h.otherSenderIp == witness.sender)
                h.otherSenderIp = 0;
        } else {
            // Log line and event come only when the other address changes; repeated reports from
            // it merely refresh its time below, which keeps the conflict alive in expireSilent.
            if (h.otherSenderIp != witness.sender) {
                qCDebug(halvex::registryLog).noquote()
                    << QStringLiteral("matrix %1 is heard from %2 and from %3: downloads to it are "
                                      "held back until only one of them reports")
                           .arg(serial, dotted(h.senderIp), dotted(witness.sender));
                halvex::events::noteMatrix(serial, MATRIX_EVENT_CONFLICT,
                                           QStringLiteral("矩阵 %1 同时出现在 %2 与 %3 上（冲突），暂停向它下载")
                                               .arg(serial, dotted(h.senderIp), dotted(witness.sender)));
            }
            h.otherSenderIp = witness.sender;
            h.otherStatedIp = witness.stated;
            h.otherLastHeardMs = witness.nowMs;
            return Heard::Refused;
        }
    }

    Hearing &h = entry->hearing;
    // Taken before statedIp is updated, so that the end of a mismatch can be recognised below.
    const bool wasMismatch = (trustFlags(*entry) & MATRIX_TRUST_ADDRESS_MISMATCH) != 0;
    const qint64 gap = witness.nowMs - h.intervalMarkMs;
    if (first) {
        h.intervalMarkMs = witness.nowMs;
    } else if (gap >= MinIntervalSampleMs) {
        // The first sample is taken whole; later ones weigh one eighth. From 2000 ms, a gap of
        // 4000 gives (7 * 2000 + 4000) / 8 = 2250. After a gap that is too short the mark stays,
        // so the next gap counts from the first copy.
        const qint64 sample = std::min(gap, MaxIntervalSampleMs);
        h.reportIntervalMs = h.reportIntervalMs == 0 ? int(sample) : int((7 * qint64(h.reportIntervalMs) + sample) / 8);
        h.intervalMarkMs = witness.nowMs;
    }
    h.lastHeardMs = witness.nowMs;
    if (first)
        halvex::events::noteMatrix(
            serial, MATRIX_EVENT_ONLINE,
            QStringLiteral("矩阵 %1 上线（%2）").arg(serial, dotted(witness.sender ? witness.sender : witness.stated)));
    else if (witness.sender != 0 && witness.stated != h.statedIp)
        halvex::events::noteMatrix(
            serial, MATRIX_EVENT_ADDRESS_CHANGED,
            QStringLiteral("矩阵 %1 报告的地址由 %2 改为 %3").arg(serial, dotted(h.statedIp), dotted(witness.stated)));
    if (witness.sender != 0)
        h.statedIp = witness.stated;
    h.localIp = witness.local;
    // Once the stated address and the sender agree, the base settings are taken
    // in again, so the registry's address is the one the matrix really has.
    if (wasMismatch && !(trustFlags(*entry) & MATRIX_TRUST_ADDRESS_MISMATCH)) {
        entry->baseInfoGetFlag = false;
        halvex::registry::touch(*entry);
    }
    return Heard::Taken;
}

int QMatrixManager::expireSilent(qint64 nowMs)
{
    // Collected first and removed after the loop, since erasing here would invalidate the
    // iteration.
    std::vector<MatrixEntry *> silent;
    for (const auto &item : m_matrices) {
        MatrixEntry &entry = *item;
        Hearing &h = entry.hearing;
        if (!h.heard)
            continue;
        const qint64 window = silenceWindow(h);
        if (h.movedToIp != 0 && nowMs - h.movedAtMs > MoveWaitMs)
            h.movedToIp = 0;
        // Stale conflicts end before the entry's own silence is judged, so a takeover needs
        // another sender heard within the window. With a window of 10000 and the own sender silent
        // for 12000 ms, another heard 3000 ms ago takes over; one heard 11000 ms ago does not, and
        // the entry leaves.
        if (h.otherSenderIp != 0 && nowMs - h.otherLastHeardMs > window)
            h.otherSenderIp = 0;
        if (nowMs - h.lastHeardMs <= window)
            continue;
        if (h.otherSenderIp != 0) {
            // Only the other sender is left: it is the matrix now, and its
            // next report fills the registry afresh.
            const unsigned int other = h.otherSenderIp;
            halvex::events::noteMatrix(entry.serial, MATRIX_EVENT_ADDRESS_CHANGED,
                                       QStringLiteral("矩阵 %1 在 %2 上不再报告，改认 %3")
                                           .arg(entry.serial, dotted(h.senderIp), dotted(other)));
            takeSender(entry, other);
            h.otherSenderIp = 0;
            h.statedIp = h.otherStatedIp;
            h.lastHeardMs = h.otherLastHeardMs;
            h.intervalMarkMs = h.otherLastHeardMs;
            // The measured rhythm was the former sender's; back at 0, the window is SilenceMs
            // until a new gap is measured.
            h.reportIntervalMs = 0;
            h.movedToIp = 0;
            forgetParts(entry);
            continue;
        }
        silent.push_back(&entry);
    }
    if (silent.empty())
        return 0;
    for (MatrixEntry *entry : silent) {
        halvex::events::noteMatrix(entry->serial, MATRIX_EVENT_OFFLINE,
                                   QStringLiteral("矩阵 %1 下线：%2 秒未收到它的报告")
                                       .arg(entry->serial)
                                       .arg((nowMs - entry->hearing.lastHeardMs) / 1000));
        // Both indexes hold plain pointers, so they are cleared while the entries still exist; the
        // erase below destroys them.
        m_index.remove(entry->serial);
        unlinkSender(*entry);
    }
    const auto gone = [&silent](const std::unique_ptr<MatrixEntry> &item) {
        return std::find(silent.begin(), silent.end(), item.get()) != silent.end();
    };
    ++m_removals;
    // remove_if keeps the remaining entries in order, which the backward walk in lastFromSender
    // relies on.
    m_matrices.erase(std::remove_if(m_matrices.begin(), m_matrices.end(), gone), m_matrices.end());
    return int(silent.size());
}
