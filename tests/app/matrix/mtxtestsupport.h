#ifndef MTXTESTSUPPORT_H
#define MTXTESTSUPPORT_H

// Fixtures shared by the matrix page tests: a fresh project in a temporary
// directory, a registry filled directly, and a driver for modal dialogs.

#include "halvex.h"
#include "halvex_platform.h"
#include "store/datadir.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace mtxtest {

// A project of its own for one test: the store's files go to a temporary
// directory that disappears with the fixture.
class TemporaryProject
{
public:
    TemporaryProject()
    {
        halvex::store::setDataDirectoryForTesting(m_dir.path());
        MatrixDbInitial();
        MatrixDbSystemAdd(1, QStringLiteral("test"));
        MatrixDbReload(1);
    }
    ~TemporaryProject() { halvex::store::setDataDirectoryForTesting(QString()); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

inline unsigned int hostOrder(const char *dotted)
{
    return ntohl(inet_addr(dotted));
}

inline void registerMatrix(unsigned int id, const QString &serial, const char *ip, const QString &name = QStringLiteral("M"))
{
    MatrixDbMatrixAdd(id, name, serial, hostOrder(ip));
}

// What the text report handler does for a matrix's first report.
inline void reportOnline(const QString &serial, const char *ip)
{
    MatrixManageraddMatrix(serial);
    MATRIX_BASE_CFG cfg = {};
    cfg.ipAddress = inet_addr(ip);
    MatrixManagerReportBaseCfg(serial, &cfg);
    MatrixManagersetBaseInfoGetFlag(serial);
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
