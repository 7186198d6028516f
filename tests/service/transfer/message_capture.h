#ifndef MESSAGE_CAPTURE_H
#define MESSAGE_CAPTURE_H

// Collects the debug messages written while it lives, so a test can compare the
// exact messages a function wrote. The library's categories are off by
// default; they are on while a capture lives.

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

class MessageCapture
{
public:
    MessageCapture()
    {
        s_messages = &m_messages;
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
        QLoggingCategory::setFilterRules(QStringLiteral("halvex.*.debug=true"));
    }
    ~MessageCapture()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
        s_messages = nullptr;
    }
    const QStringList &messages() const { return m_messages; }
    bool contains(const QString &part) const
    {
        for (const QString &message : m_messages) {
            if (message.contains(part))
                return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtDebugMsg && s_messages)
            s_messages->append(message);
    }

    static inline QStringList *s_messages = nullptr;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

#endif // MESSAGE_CAPTURE_H
