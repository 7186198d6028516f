#ifndef STORM_SENDER_H
#define STORM_SENDER_H
// The hostile side of the datagram storm: a thread that fires malformed and
// random datagrams at the library from addresses of its own, and from the
// addresses of matrices whose state is already complete, paced by the library's
// receive queue so that nothing the matrices send is lost to a full queue.

#include "storm_matrix.h"

#include <QVector>

#include <atomic>
#include <thread>

namespace storm {

struct StormFigures
{
    qint64 sent = 0;
    qint64 bytes = 0;
    qint64 waits = 0;
    double seconds = 0;
    QString error;
};

class StormSender
{
public:
    // complete: the matrices whose registry state is whole before the storm;
    // only their reports and records are replayed in altered or shortened form.
    StormSender(qint64 count, quint32 seed, const QVector<MatrixConfig> &complete);
    ~StormSender();

    bool open(QString *error);
    void start();
    bool finished() const { return m_finished.load(); }
    void join();
    const StormFigures &figures() const { return m_figures; }
    // Datagrams that reached the storm's own addresses, where nobody should send.
    int strayReplies() const;

private:
    struct Datagram
    {
        QByteArray bytes;
        int socket = 0;     // index into m_sockets
        quint32 to = 0;     // host order
    };
    void run();
    Datagram next();
    QByteArray ghostReport();
    QByteArray junkText(bool deviceTwo);
    QByteArray randomBytes(int size);
    bool waitForRoom();

    qint64 m_count;
    QVector<MatrixConfig> m_complete;
    QVector<int> m_sockets;     // garbage senders first, then one per complete matrix
    int m_garbage = 0;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    StormFigures m_figures;
    quint64 m_state = 0;
    qint64 m_index = 0;

    quint32 rand32();
    int bounded(int n) { return int(rand32() % quint32(n)); }
};

// Sums of the receive queues and drop counters of the UDP sockets on the
// library's port, as the kernel reports them.
struct QueueState
{
    qint64 libraryQueued = 0;   // bytes waiting on the library's sockets
    qint64 libraryDrops = 0;
    qint64 otherQueued = 0;     // simulated matrices and the group listener
};
QueueState readQueues();

} // namespace storm

#endif // STORM_SENDER_H
