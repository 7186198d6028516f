#include "backgroundwork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QScopedPointer>
#include <QThread>

#include <atomic>

namespace backgroundwork {

bool run(QWidget *parent, const QString &label, const std::function<void(const Cancelled &)> &work)
{
    std::atomic<bool> cancelled(false);
    QProgressDialog dialog(label, QCoreApplication::translate("BackgroundWork", "取消"), 0, 0,
                           parent ? parent->window() : nullptr);
    dialog.setObjectName(QStringLiteral("m_dlgBackgroundWork"));
    dialog.setWindowTitle(label);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { cancelled = true; });
    // Escape rejects the dialog, which Qt 5 does not always tell as canceled:
    // it cancels all the same.
    QObject::connect(&dialog, &QDialog::rejected, [&] { cancelled = true; });

    const QScopedPointer<QThread> worker(QThread::create([&] { work([&] { return cancelled.load(); }); }));
    QEventLoop loop;
    QObject::connect(worker.data(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    dialog.show();
    // The window stays modal to the dialog: nothing else can start while the
    // worker uses what the caller lent it.
    loop.exec();
    worker->wait();
    return !cancelled;
}

} // namespace backgroundwork
