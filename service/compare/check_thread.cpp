// The thread the background check runs on, and the exported functions that
// start it and hand its results back to the application's thread.

#include "compare/checker.h"

#include "registry/registry.h"
#include "store/matrixlistdb.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace compare {
namespace {

// How long the check waits, idle, before it reads the whole project again
// after a run that may have taken another program's commit for our own.
const int verifyAfterMs = 200;

struct Due {
    quint64 request;
    MATRIX_DIFF_CHECK_DONE done;
    void *context;
};

struct Copy {
    quint64 revision = 0;
    std::shared_ptr<const MatrixEntry> entry;
};

// A check being prepared: its entries are copied on the application's thread
// before it goes to the check's.
struct Job {
    quint64 id = 0;
    std::shared_ptr<CheckRequest> request;
    QStringList serials;
    int next = 0;
    QHash<QString, Copy> copies;
};

class CheckThread
{
public:
    CheckThread()
    {
        m_thread.setObjectName(QStringLiteral("matrix check"));
        m_context.moveToThread(&m_thread);
        m_verifyTimer.setSingleShot(true);
        m_verifyTimer.setInterval(verifyAfterMs);
        m_verifyTimer.moveToThread(&m_thread);
        QObject::connect(&m_verifyTimer, &QTimer::timeout, &m_context, [this] { m_check->verify(); });
        m_thread.start();
    }

    ~CheckThread()
    {
        // The check's connection and timer belong to its thread: they go
        // there, then the thread ends.
        QMetaObject::invokeMethod(&m_context, [this] {
            m_verifyTimer.stop();
            m_check.reset();
            m_thread.quit();
        });
        m_thread.wait();
    }

    quint64 start(MATRIX_DIFF_CHECK_DONE done, void *context)
    {
        Job job;
        job.id = ++m_started;
        job.request = std::make_shared<CheckRequest>(prepare());
        job.serials = registeredSerials();
        if (done)
            m_due.push_back({ job.id, done, context });
        m_jobs.push_back(std::move(job));
        if (m_jobs.size() == 1)
            copyEntries();
        return m_jobs.empty() ? m_started : m_jobs.back().id;
    }

    void forget(void *context)
    {
        m_due.erase(
            std::remove_if(m_due.begin(), m_due.end(), [context](const Due &due) { return due.context == context; }),
            m_due.end());
    }

private:
    // What changed since the previous request, and copies of the entries to
    // compare. Runs on the application's thread, so it reads only what is
    // cheap there: counters, and the entries that changed.
    CheckRequest prepare()
    {
        halvex::store::Stores &stores = halvex::store::stores();
        CheckRequest request;
        request.file = stores.projectFile;
        request.generation = halvex::store::projectGeneration();
        request.mark = halvex::store::projectChangeMark();
        request.whole
            = !m_asked || stores.reloads != m_reloads || stores.untoldWrite > m_writes || stores.writes < m_writes;
        request.wrote = stores.writes != m_writes;
        if (request.wrote && !request.whole) {
            for (auto it = stores.writtenTables.cbegin(); it != stores.writtenTables.cend(); ++it) {
                if (it.value() > m_writes)
                    request.tables.append(it.key());
            }
        }
        m_asked = true;
        m_writes = stores.writes;
        m_reloads = stores.reloads;
        return request;
    }

    // The serials to compare, in registry order: those the project holds.
    // Matrices the project does not hold are not compared: only the
    // project's rows show an outcome.
    QStringList registeredSerials() const
    {
        QStringList serials;
        const QMatrixManager *registry = halvex::registry::instance();
        if (!registry)
            return serials;
        QHash<QString, unsigned int> read;
        const QHash<QString, unsigned int> *registered = nullptr;
        if (const Picture *picture = heldPictureIfCurrent())
            registered = &picture->registered;
        if (!registered) {
            if (QMatrixListDB *store = stores().matrixList) {
                for (const halvex::store::MatrixRow &row : store->all())
                    read.insert(row.serial, row.ip);
            }
            registered = &read;
        }
        // A serial registered since the held picture was taken is compared
        // by the first asking for it.
        for (const std::unique_ptr<MatrixEntry> &entry : registry->entries()) {
            if (registered->contains(entry->serial))
                serials.append(entry->serial);
        }
        return serials;
    }

    // Copies the entries of the first job's serials that changed since their
    // last copy, a few milliseconds' worth at a time: with a thousand
    // matrices heard at once, copying them all in one go would hold up the
    // application's thread. The rest follow on the next passes of its event
    // loop; then the job goes to the check's thread.
    void copyEntries()
    {
        const qint64 budgetNs = 4000000;
        QElapsedTimer spent;
        spent.start();
        const QMatrixManager *registry = halvex::registry::instance();
        while (!m_jobs.empty()) {
            Job &job = m_jobs.front();
            for (; registry && job.next < job.serials.size(); ++job.next) {
                if (spent.nsecsElapsed() > budgetNs) {
                    QTimer::singleShot(0, &m_receiver, [this] { copyEntries(); });
                    return;
                }
                const MatrixEntry *entry = registry->find(job.serials.at(job.next));
                if (!entry)
                    continue;
                const auto kept = m_copies.constFind(entry->serial);
                Copy copy;
                if (kept != m_copies.constEnd() && kept.value().revision == entry->revision) {
                    copy = kept.value();
                } else {
                    copy.revision = entry->revision;
                    copy.entry = std::make_shared<const MatrixEntry>(*entry);
                }
                job.request->matrices.push_back(copy.entry);
                job.copies.insert(entry->serial, copy);
            }
            m_copies = std::move(job.copies);
            post(job.request, job.id);
            m_jobs.pop_front();
        }
    }

    void post(const std::shared_ptr<CheckRequest> &request, quint64 id)
    {
        // The receiver outlives every run: the thread ends before it goes.
        QMetaObject::invokeMethod(&m_context, [this, request, id] {
            auto result = std::make_shared<CheckResult>(m_check->run(*request));
            if (m_check->needsVerifying() && !m_verifyTimer.isActive())
                m_verifyTimer.start();
            QMetaObject::invokeMethod(&m_receiver, [this, result, id] { finish(*result, id); });
        });
    }

    static halvex::store::Stores &stores() { return halvex::store::stores(); }

    void finish(const CheckResult &result, quint64 id)
    {
        adoptPicture(result.picture, result.generation, result.mark, result.withoutTriggers, result.outcomes);
        // A done call may start another check or forget contexts: each one
        // due is taken off the list before it is made.
        for (;;) {
            const auto due = std::find_if(m_due.begin(), m_due.end(), [id](const Due &d) { return d.request <= id; });
            if (due == m_due.end())
                break;
            const Due call = *due;
            m_due.erase(due);
            call.done(call.context);
        }
    }

    QThread m_thread;
    QObject m_context; // lives on the check's thread
    QObject m_receiver; // lives on the application's thread
    QTimer m_verifyTimer;
    std::unique_ptr<ProjectCheck> m_check { new ProjectCheck };
    quint64 m_started = 0;
    std::vector<Due> m_due;
    std::deque<Job> m_jobs;
    bool m_asked = false;
    quint64 m_writes = 0;
    quint64 m_reloads = 0;
    QHash<QString, Copy> m_copies;
};

CheckThread *g_thread = nullptr;

void endCheckThread()
{
    delete g_thread;
    g_thread = nullptr;
}

} // namespace
} // namespace compare

int MatrixManagerDiffCheckStart(MATRIX_DIFF_CHECK_DONE done, void *context)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || halvex::store::stores().projectFile.isEmpty())
        return -1;
    if (!compare::g_thread) {
        compare::g_thread = new compare::CheckThread;
        // The thread ends with the application object, before the statics
        // it uses are gone.
        qAddPostRoutine(compare::endCheckThread);
    }
    compare::g_thread->start(done, context);
    return 0;
}

void MatrixManagerDiffCheckForget(void *context)
{
    if (compare::g_thread)
        compare::g_thread->forget(context);
}
