#ifndef OPENINGSNAPSHOT_H
#define OPENINGSNAPSHOT_H

#include <QObject>

#include <atomic>

class QThread;
class QWidget;

// The snapshot every opening of a project leaves to go back to. It is taken
// once the main window has been painted, on a thread of its own, and only
// when the project changed since its newest snapshot, so opening never waits
// for it. A snapshot that fails is said in the window's message line and in
// the log; the project stays open either way.
class QOpeningSnapshot : public QObject
{
    Q_OBJECT

public:
    // Starts after window's first paint; window is where a failure is told.
    QOpeningSnapshot(unsigned int projectId, QWidget *window);
    // Waits for a snapshot under way: the process must not end in its middle.
    ~QOpeningSnapshot() override;

    // Blocks until a snapshot that was started has finished.
    void wait();
    // The snapshot's result (as MatrixDbBackupCreateIfChanged's) once
    // finished() was emitted.
    int result() const { return m_result; }

signals:
    void finished(int result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void report();

    unsigned int m_projectId;
    QWidget *m_window;
    QThread *m_thread = nullptr;
    std::atomic<int> m_result { 0 };
};

#endif // OPENINGSNAPSHOT_H
