#ifndef HALVEX_QMATRIXMANAGER_H
#define HALVEX_QMATRIXMANAGER_H

// The registry of matrices heard during the run. The library's one instance
// is reached through registry.h; tests may create their own.

#include "halvex_records.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Node identifiers, each at most once, in the order they were added. Kept
// contiguous: the matrix page copies every list of every matrix every two
// seconds.
using NodeList = std::vector<unsigned int>;

struct KeyEntry {
    int id = 0;
    NodeList nodes;
};

struct SuperEntry {
    int id = 0;
    std::vector<KeyEntry> keys;
};

struct RuleEntry {
    int id = 0;
    NodeList src;
    NodeList dst;
};

// How a matrix is heard: who sends its reports, what they state, and when.
// Times are on the registry's monotonic clock (trustClockMs).
struct Hearing {
    bool heard = false;             // a report made or reached this entry
    unsigned int senderIp = 0;      // the source address it is registered from
    unsigned int statedIp = 0;      // "IPAddress" of its latest report, host order
    unsigned int localIp = 0;       // local address its latest report arrived on, 0 unknown
    unsigned int otherSenderIp = 0; // another source heard for the serial within the window
    unsigned int otherStatedIp = 0; // what that other source's latest report stated
    unsigned int movedToIp = 0;     // address our base settings download asked it to take
    qint64 movedAtMs = 0;           // when it asked
    qint64 lastHeardMs = 0;
    qint64 otherLastHeardMs = 0;
    qint64 intervalMarkMs = 0;      // the last report that counted for the interval
    int reportIntervalMs = 0;
    quint32 askedSupers = 0;        // bit n - 1: super node n has been queried
    // Until when every report takes the rules (the base settings) in afresh:
    // set by a download of them (see QMatrixManager::retakeUntil).
    qint64 retakeRulesUntilMs = 0;
    qint64 retakeBaseUntilMs = 0;
};

struct MatrixEntry {
    QString serial;
    MATRIX_BASE_CFG baseCfg = {0, 0, 0, 0, 0, 0, 0};
    bool ruleGetFlag = false;
    bool superGetFlag = false;
    bool baseInfoGetFlag = false;
    unsigned int srcIp = 0;
    std::vector<RuleEntry> rules;
    std::vector<SuperEntry> supers;
    Hearing hearing;
    // Moves (see registry::touch) with every change to what a comparison with
    // the project reads: the serial, srcIp, the flags, the rules and the super
    // nodes. A copy taken under a revision compares the same as the entry for
    // as long as the entry keeps it.
    quint64 revision = 0;
    // Grows with every entry added: registry order without a walk of the list.
    quint64 order = 0;
};

// What a report's datagram says about its sender. sender 0 means unknown (a
// report handed over without its datagram): it is believed as stated.
struct Witness {
    unsigned int sender = 0;
    unsigned int stated = 0;
    unsigned int local = 0;
    qint64 nowMs = 0;
};

enum class Heard {
    Ignored, // a new serial past the flood caps: not admitted
    Refused, // a second sender for a known serial: its report is not taken in
    Taken,   // the entry's own sender: take the report in by the flags
};

// Milliseconds on a monotonic clock, the time base of every Hearing.
qint64 trustClockMs();

using ReportMatrixCallback = void (*)(QString);

class QMatrixManager : public QObject
{
public:
    explicit QMatrixManager(QObject *parent = nullptr);
    ~QMatrixManager() override;

    // Matrices, in the order they were added.
    int addMatrix(const QString &serial);
    int removeMatrix(const QString &serial);
    int clearMatrix();
    int matrixNum() const { return int(m_matrices.size()); }
    QStringList matrixSerials() const;
    // The entries in registry order.
    const std::vector<std::unique_ptr<MatrixEntry>> &entries() const { return m_matrices; }

    // The entry with that serial, or null. The index spares the report path a
    // walk over hundreds of entries for every datagram.
    MatrixEntry *find(const QString &serial) { return m_index.value(serial, nullptr); }
    const MatrixEntry *find(const QString &serial) const { return m_index.value(serial, nullptr); }
    // Counts the changes that removed entries: while it stands still, every
    // entry found earlier is still where it was.
    quint64 removals() const { return m_removals; }

    // Appends callback unless present; calls them for a matrix (see registry header).
    void registerCallback(ReportMatrixCallback callback);
    void reportMatrix(const QString &serial);

    // ---- Trust (trust.cpp) ----
    static constexpr int MaxSerialsPerSender = 8;
    static constexpr int MaxMatrices = 4096;
    static constexpr qint64 SilenceMs = 10000;
    static constexpr int SilenceIntervals = 5;
    // How long an address change we asked for is waited for.
    static constexpr qint64 MoveWaitMs = 60000;

    // Registers what a text report's datagram witnessed for serial, admitting
    // the serial when it is new and the caps allow.
    Heard hear(const QString &serial, const Witness &witness);
    // Ends conflicts whose other sender fell silent and removes the entries not
    // heard within their silence window; returns how many left.
    int expireSilent(qint64 nowMs);
    // The silence window of an entry.
    static qint64 silenceWindow(const Hearing &hearing);
    // A download clears a part of what the registry holds so that the
    // matrix's next report fills it with what the matrix took. The report
    // that arrives next may have left the matrix before it took the download
    // in (or waited in the socket while the download went out) and carry
    // what it held before; so for a while every report fills the part afresh,
    // and whoever waits for the confirmation sees the latest report. The
    // while: the program's confirmation window, or three report intervals of
    // a matrix that reports more slowly; from nowMs on.
    static constexpr qint64 RetakeMs = 10000;
    static constexpr int RetakeIntervals = 3;
    static qint64 retakeUntil(const Hearing &hearing, qint64 nowMs);
    // MATRIX_TRUST_FLAG bits of an entry.
    static unsigned int trustFlags(const MatrixEntry &entry);
    // 0 when sending on behalf of serial may go out (also for a serial not in
    // the registry); -4 while in conflict; -5 while its address is in doubt.
    int sendRefusal(const QString &serial) const;
    // The last entry in registry order registered from sender, or null.
    MatrixEntry *lastFromSender(unsigned int sender) const;
    int ignoredCount() const { return m_ignored; }
    // Tells whether a serial is registered in the open project. Such a matrix
    // always finds room: in a full registry it takes the place of the
    // unregistered entry heard least recently. Unset, no serial is.
    using RegisteredCheck = std::function<bool(const QString &serial)>;
    void setRegisteredCheck(RegisteredCheck check) { m_isRegistered = std::move(check); }

private:
    // The sender index: which entries each source address is registered for.
    void linkSender(MatrixEntry &entry);
    void unlinkSender(const MatrixEntry &entry);
    int serialsFrom(unsigned int sender) const;
    void noteIgnored(const QString &serial, unsigned int sender, qint64 nowMs);
    void takeSender(MatrixEntry &entry, unsigned int sender);
    static void forgetParts(MatrixEntry &entry);
    bool makeRoomFor(const QString &serial);

    std::vector<std::unique_ptr<MatrixEntry>> m_matrices;
    QHash<QString, MatrixEntry *> m_index;
    quint64 m_removals = 0;
    QList<ReportMatrixCallback> m_callbacks;

    quint64 m_nextOrder = 0;
    // Entries by the source address they are registered from, so that a
    // super node record finds its matrix without a walk of the registry.
    // Entries without one (never heard, or handed over without a datagram)
    // are not in it; m_indexed counts those that are.
    QHash<unsigned int, std::vector<MatrixEntry *>> m_bySender;
    int m_indexed = 0;
    QSet<uint> m_ignoredSerials;
    QHash<unsigned int, qint64> m_floodLogged;
    int m_ignored = 0;
    RegisteredCheck m_isRegistered;
};

// The library's registry (halvex::registry::instance()), for tests and tools;
// null before MatrixManagerInitial.
QMatrixManager *matrixManager();

// Copies at most max values of list into out (nothing when out is null or max <= 0).
template <typename List>
void copyIds(const List &list, unsigned int *out, int max)
{
    if (!out || max <= 0)
        return;
    int i = 0;
    for (auto it = list.begin(); it != list.end() && i < max; ++it, ++i)
        out[i] = static_cast<unsigned int>(it->id);
}

inline void copyValues(const NodeList &list, unsigned int *out, int max)
{
    if (!out || max <= 0)
        return;
    std::copy_n(list.begin(), std::min(size_t(max), list.size()), out);
}

// Appends value unless the list holds it already.
inline void insertNode(NodeList &list, unsigned int value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// Removes the one occurrence of value, if any.
inline void removeNode(NodeList &list, unsigned int value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

#endif // HALVEX_QMATRIXMANAGER_H
