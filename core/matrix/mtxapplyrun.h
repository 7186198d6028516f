#ifndef MTXAPPLYRUN_H
#define MTXAPPLYRUN_H

#include "mtxapplycheck.h"
#include "mtxconfirmation.h"

#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTimer;

// Sends the project to several matrices, one after the other: to each only
// the parts that differ at its turn, then waits until the matrix reports the
// new state (at most ConfirmWithinMs), moving on as soon as it has. The run
// is driven by timers of the thread it lives on, which must be the thread
// that called WxapInitial: nothing blocks and no event loop is nested, so a
// window and the page's check stay live while it runs.
//
// Only one run at a time per project, whichever process makes it: a run
// holds a lock file beside the project's database until it ends.
class MtxApplyRun : public QObject
{
    Q_OBJECT

public:
    enum class Result {
        Waiting, // not reached yet
        Sending, // its turn: sent, waiting for its confirmation
        Confirmed, // it reported the new state (or already agreed)
        NotConfirmed, // refused, gone, or no confirming report in time
        Skipped, // the run was cancelled before its turn
    };

    struct Step {
        QString serial;
        QString blocked; // the pre-flight's reason when it was blocked: skipped at its turn
        Result result = Result::Waiting;
        int sent = 0; // MtxApplyCheck::Part bits that went out
        double sendMs = 0; // how long its turn took before the wait: the fresh pre-flight and the sends
        QString text; // what became of it, in words
    };

    struct Summary {
        int confirmed = 0;
        int notConfirmed = 0;
        int skipped = 0;
        bool cancelled = false;
    };

    static const int ConfirmWithinMs = 10000;

    explicit MtxApplyRun(QObject *parent = nullptr);
    ~MtxApplyRun() override;

    // Takes project id's lock and starts with the first of the matrices on
    // the next pass of the event loop, in the order given. A row the
    // pre-flight found blocked is skipped at its turn with its reason, so
    // that the log and the summary hold every matrix the user chose. False,
    // with *problem saying why, when another run holds the project (this
    // process's or another's) or a run of this object is under way; the
    // refusal is logged.
    bool start(unsigned int projectId, const QList<MtxApplyCheck::Row> &matrices, const MtxApplyCheck::Options &options,
               QString *problem);
    // Stops between matrices: the one waiting is told not confirmed, the rest
    // skipped. Does nothing when no run is under way.
    void cancel();

    bool isRunning() const { return m_running; }
    const QList<Step> &steps() const { return m_steps; }
    Summary summary() const;
    // "已确认 2 台，未确认 1 台，跳过 0 台".
    static QString summaryText(const Summary &summary);
    static QString resultText(Result result);

    // The lock file that keeps a second run off project id.
    static QString lockPath(unsigned int projectId);

    // Milliseconds a matrix is given to confirm; tests shorten it.
    void setConfirmWithinMs(int ms) { m_confirmWithinMs = ms; }

signals:
    // Step index changed its result (it started, or it ended).
    void stepChanged(int index);
    // Steps done of steps().size(), for one progress bar.
    void progress(int done, int total);
    void finished();

private:
    void next();
    void sendTo(Step &step);
    void poll();
    void endStep(MtxApplyRun::Result result, const QString &text);
    void finish();
    void log(const QString &serial, int kind, const QString &text) const;
    MtxConfirmation::Seen seen(const QString &serial, MtxConfirmation::Part part) const;
    QString notConfirmedText(const Step &step, const QList<MtxConfirmation::Part> &unconfirmed) const;

    std::unique_ptr<QLockFile> m_lock;
    unsigned int m_projectId = 0;
    MtxApplyCheck::Options m_options;
    QList<Step> m_steps;
    int m_current = -1;
    bool m_running = false;
    bool m_cancelled = false;
    int m_confirmWithinMs = ConfirmWithinMs;
    MtxConfirmation m_confirmation;
    QList<MtxConfirmation::Part> m_failedParts;
    QString m_refusal; // a part of the current matrix's that was not sent, and why
    qint64 m_sentAtMs = 0;
    QTimer *m_poll = nullptr;
};

#endif // MTXAPPLYRUN_H
