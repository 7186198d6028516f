#include "openingsnapshot.h"

#include "halvex.h"
#include "statusline.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

Q_LOGGING_CATEGORY(lcSnapshot, "corvane.snapshot", QtWarningMsg)

QString failureText(int result)
{
    switch (result) {
    case -1:
        return QCoreApplication::translate("QOpeningSnapshot", "未能留下项目备份：找不到项目文件");
    case -4:
        return QCoreApplication::translate("QOpeningSnapshot", "项目备份已留下，但无法删除较早的备份");
    default:
        return QCoreApplication::translate("QOpeningSnapshot", "未能留下项目备份：无法写入备份文件夹");
    }
}

} // namespace

QOpeningSnapshot::QOpeningSnapshot(unsigned int projectId, QWidget *window)
    : QObject(window)
    , m_projectId(projectId)
    , m_window(window)
{
    window->installEventFilter(this);
}

QOpeningSnapshot::~QOpeningSnapshot()
{
    wait();
}

void QOpeningSnapshot::wait()
{
    if (m_thread)
        m_thread->wait();
}

bool QOpeningSnapshot::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Paint) {
        m_window->removeEventFilter(this);
        // After this paint has gone through, not inside it.
        QTimer::singleShot(0, this, &QOpeningSnapshot::start);
    }
    return QObject::eventFilter(watched, event);
}

void QOpeningSnapshot::start()
{
    const unsigned int id = m_projectId;
    m_thread = QThread::create([this, id] { m_result = MatrixDbBackupCreateIfChanged(id); });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, &QOpeningSnapshot::report);
    m_thread->start(QThread::LowPriority);
}

void QOpeningSnapshot::report()
{
    const int result = m_result;
    if (result < 0) {
        const QString text = failureText(result);
        qCWarning(lcSnapshot).noquote() << text
                                        << QStringLiteral("(project %1, result %2)").arg(m_projectId).arg(result);
        statusline::post(m_window, text, statusline::Kind::Error);
    } else {
        qCDebug(lcSnapshot) << "snapshot of project" << m_projectId << (result == 1 ? "unchanged" : "taken");
    }
    emit finished(result);
}
