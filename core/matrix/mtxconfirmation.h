#ifndef MTXCONFIRMATION_H
#define MTXCONFIRMATION_H

#include "halvex_records.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Decides, for each download that went out, whether the matrix has confirmed
// it. It knows nothing of the page or the registry: the caller says what the
// registry holds for a part when asked, so the decision can be driven with
// any sequence of reports.
class MtxConfirmation
{
public:
    enum class Part { StaticRules, SuperNodes, BaseSettings };
    enum class Verdict { NotYet, Confirmed, Failed };

    // What the registry holds now for one part of one matrix.
    struct Seen {
        // The matrix's report has filled the part again since the download
        // cleared it.
        bool reported = false;
        // Static rules and super nodes: the registry's part agrees with the
        // project. Not looked at for base settings.
        bool agrees = false;
        // Base settings: what the matrix reported.
        MATRIX_BASE_CFG cfg = {};
    };

    struct Outcome {
        QString serial;
        Part part;
        Verdict verdict;
        // No other part of the serial's row still waits, so its waiting
        // mark may go.
        bool rowDone;
    };

    using Lookup = std::function<Seen(const QString &serial, Part part)>;

    // Starts waiting for part of serial until deadline. sentCfg is what a
    // base settings download sent; it is ignored for the other parts. A
    // second download of the same part replaces the first.
    void sent(const QString &serial, Part part, const MATRIX_BASE_CFG &sentCfg, const QDateTime &deadline);

    // The verdict on one download: confirmed when the matrix reported the
    // part again and what it reported agrees with what was sent, failed when
    // it did not by the deadline, not yet otherwise.
    static Verdict judge(Part part, const MATRIX_BASE_CFG &sentCfg, const Seen &seen, bool pastDeadline);

    // Judges every waiting download as of now, asking seen for what the
    // registry holds. Returns the ones decided, which are no longer waited
    // for; the others keep waiting.
    QList<Outcome> check(const QDateTime &now, const Lookup &seen);

    bool isWaiting(const QString &serial) const;
    bool isEmpty() const { return m_waiting.isEmpty(); }

    // Whether two base settings agree in every field the matrix reports.
    static bool sameSettings(const MATRIX_BASE_CFG &a, const MATRIX_BASE_CFG &b);

private:
    struct Waiting {
        QString serial;
        Part part;
        QDateTime deadline;
        MATRIX_BASE_CFG sentCfg;
    };

    QHash<QString, Waiting> m_waiting; // by serial and part
};

#endif // MTXCONFIRMATION_H
