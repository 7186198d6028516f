#ifndef QKEYNAMEDOWNLOAD_H
#define QKEYNAMEDOWNLOAD_H

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QThread>
#include <QVector>

// Broadcasts the key names of one super node to the matrices: a start message
// (type 20), one message per key (type 21) and an end message (type 22), each
// a GB2312 text sent with its NUL through DataSend, 300 ms apart.
//
// The key list is read by the page on the GUI thread and handed over at
// construction, because the store's connections belong to the GUI thread;
// the worker itself only formats, sends and reports progress.
class QKeyNameDownload : public QThread
{
    Q_OBJECT

public:
    // (key index, key name) in store order.
    using KeyList = QVector<QPair<uint, QString>>;

    enum MessageType : unsigned char { StartMessage = 20, KeyMessage = 21, EndMessage = 22 };
    // Every message is copied into a zero-filled buffer of this size, NUL included.
    static constexpr int BufferSize = 128;
    static constexpr int PauseMs = 300;

    QKeyNameDownload(int superId, KeyList keys, QObject *parent = nullptr);

    // Reads the keys of a super node from the store; GUI thread only.
    static KeyList readKeys(uint superId);

    // The encoded texts, without the NUL. keyText cuts an overlong name at a
    // character boundary so that the whole text, line feed included, plus the
    // NUL fits the buffer.
    static QByteArray headerText(int superId);
    static QByteArray keyText(int superId, uint keyIndex, const QString &name);

signals:
    void noticeProgress(int percent);

protected:
    void run() override;

private:
    static void send(MessageType type, const QByteArray &text);

    const int m_superId;
    int m_progress = 0;
    int m_step = 0;
    const KeyList m_keys;
};

#endif // QKEYNAMEDOWNLOAD_H
