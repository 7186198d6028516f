#ifndef MTXTESTSUPPORT_H
#define MTXTESTSUPPORT_H

// Fixtures shared by the matrix page tests: a registry filled directly
// (matrixreports.h), the page's check run to its end, and a driver for modal
// dialogs.

#include "halvex.h"
#include "halvex_platform.h"
#include "matrixreports.h"
#include "qmtxmanagerdlg.h"
#include "registry/qmatrixmanager.h"
#include "store/datadir.h"
#include "store/storeconnection.h"
#include "store/stores.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace mtxtest {

// Runs the page's check and waits until the page shows its outcome: the
// project is read and compared on the library's check thread.
inline bool checkNow(QMtxManagerDlg &page)
{
    QSignalSpy checked(&page, &QMtxManagerDlg::checked);
    page.runCheck();
    const bool done = checked.wait(10000);
    // The reads made inside that event loop are grouped into a transaction
    // that ends when control is back in the loop; a test that goes on to
    // block (waiting for another process's write) must not keep it open.
    halvex::store::endReadTransactions();
    return done;
}

// Runs an action on the next modal dialog that opens, from inside that
// dialog's event loop, so that a test can drive an exec() call it starts.
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QWidget *)> action)
        : m_action(std::move(action))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            m_poll.stop();
            m_ran = true;
            m_className = QString::fromLatin1(modal->metaObject()->className());
            m_action(modal);
        });
        m_poll.start();
    }

    bool ran() const { return m_ran; }
    // The class of the dialog the action ran on.
    QString className() const { return m_className; }

private:
    std::function<void(QWidget *)> m_action;
    QTimer m_poll;
    bool m_ran = false;
    QString m_className;
};

} // namespace mtxtest

#endif // MTXTESTSUPPORT_H
