#ifndef QMATRIXSIM_H
#define QMATRIXSIM_H

// One simulated matrix on its own loopback address and port 23458. It repeats
// its text report, answers super node queries from its programming, applies
// the configuration texts that name its serial and the super node programming
// sent to its address, and keeps the key-name messages it hears. Malformed
// datagrams are counted and dropped.
//
// It only ever sends to 127.0.0.0/8 and the groups 224.0.0.100 and 224.0.0.200,
// and binds only 127.0.0.0/8 addresses, so it is safe inside a test namespace.

#include "simframe.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

class QUdpSocket;

class QMatrixSim : public QObject
{
    Q_OBJECT
public:
    // The base settings as the matrix states them; addresses in host order
    // (first octet most significant). The matrix's own address is address().
    struct Settings {
        quint32 netmask = 0xFFFFFF00u;
        quint32 gateway = 0;
        quint32 managerIp = 0;
        quint32 backupMsIp = 0;
        int version = 1;
        int jbDepth = 40;
    };

    struct DataMessage {
        int type = 0;
        QByteArray data;
    };

    QMatrixSim(const QString &serial, const QHostAddress &address, QObject *parent = nullptr);
    ~QMatrixSim() override;

    // Binds the matrix's address (and the group 224.0.0.100 for what the host
    // broadcasts) and starts the report timer. False, with errorString(), when
    // the address is not a loopback address or cannot be bound.
    bool start();
    void stop();
    bool isRunning() const { return m_unicast != nullptr; }
    QString errorString() const { return m_error; }

    // Where reports go: loopback addresses and the two groups; anything else is
    // refused. Default: 127.0.0.1.
    bool setReportTargets(const QList<QHostAddress> &targets);
    // Milliseconds between reports; 0 reports only on reportNow() and after
    // applying a configuration text. Default 1000.
    void setReportInterval(int ms);

    // Initial state, or state changed behind the host's back.
    void setSettings(const Settings &settings) { m_settings = settings; }
    // False when the text would not fit a report frame.
    bool setChannelList(const QByteArray &text);
    void setProgramming(const simframe::Programming &programming) { m_programming = programming; }

    QString serial() const { return m_serial; }
    QHostAddress address() const { return m_address; }
    Settings settings() const { return m_settings; }
    QByteArray channelList() const { return m_channelList; }
    simframe::Programming programming() const { return m_programming; }
    // The text report as it goes out now (without its NUL).
    QByteArray reportText() const;

    // Key-name messages (0xA5) heard, each once, in arrival order.
    QList<DataMessage> dataMessages() const { return m_dataMessages; }
    void clearDataMessages() { m_dataMessages.clear(); }
    int reportsSent() const { return m_reportsSent; }
    int queriesAnswered() const { return m_queriesAnswered; }
    int framesDropped() const { return m_framesDropped; }

    // Handles one datagram as if it had arrived from from:port, at the
    // matrix's own address (toOwnAddress) or through the group. For tests and
    // fuzzing; malformed input is counted in framesDropped().
    void receiveDatagram(const QByteArray &datagram, const QHostAddress &from, quint16 port, bool toOwnAddress);

public slots:
    void reportNow();

signals:
    // what: "baseSettings", "channelList", "clearAll", "clearSuper", "programming".
    void applied(const QString &what);
    void dataMessageReceived(int type, const QByteArray &data);
    void queryAnswered(quint32 super);
    void reportSent();
    // Every event as one JSON object with an "event" member, for logs.
    void logEvent(const QJsonObject &event);

private:
    bool bindSockets();
    void closeSockets();
    void readPending(QUdpSocket *socket, bool unicast);
    void handleFrame(const simframe::Frame &frame, const QHostAddress &from, quint16 port, bool unicast);
    bool isDuplicate(const simframe::Frame &frame, const QHostAddress &from, quint16 port, bool unicast);
    void applyText(const QByteArray &payload);
    void applyProgramming(const QByteArray &payload);
    void answerQuery(const QByteArray &payload, const QHostAddress &from, quint16 port);
    void keepDataMessage(const QByteArray &payload);
    bool moveTo(const QHostAddress &address);
    void send(quint8 command, const QByteArray &payload, const QHostAddress &to, quint16 port);
    void log(const QString &event, QJsonObject details = QJsonObject());

    QString m_serial;
    QHostAddress m_address;
    QString m_error;
    const int m_devType = 2;
    Settings m_settings;
    QByteArray m_channelList = "0,";
    simframe::Programming m_programming;
    QList<QHostAddress> m_targets;
    QTimer m_timer;
    QUdpSocket *m_unicast = nullptr;
    QUdpSocket *m_group = nullptr;
    quint16 m_sequence = 0;
    // The host sends each broadcast twice per socket (group and again); the
    // recent frames let the matrix apply each once.
    std::deque<QByteArray> m_recent;
    // Per host ("address:port") and per socket (group, own address): the
    // last sequence number heard and which run of the host's counter it
    // belongs to.
    struct HostSequence {
        bool seen = false;
        quint16 last[2] = {0, 0};
        int run[2] = {0, 0};
        int latestRun = 0;
    };
    QHash<QByteArray, HostSequence> m_hosts;
    QList<DataMessage> m_dataMessages;
    int m_reportsSent = 0;
    int m_queriesAnswered = 0;
    int m_framesDropped = 0;
};

#endif // QMATRIXSIM_H
