#ifndef STORM_MATRIX_H
#define STORM_MATRIX_H
// The valid side of the datagram storm: a few small simulated matrices, each on
// its own loopback address, that report themselves and answer super node
// queries, and the registry state each of them must leave behind.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUdpSocket>
#include <QVector>

namespace storm {

const quint16 kPort = 23458;

// One frame as the matrices and the library write it.
QByteArray frame(quint8 command, const QByteArray &payload, quint16 sequence = 0);

struct MatrixConfig
{
    QString serial;
    QString ip;
    QString netmask, gateway, managerIp, backupMsIp;
    int version = 0;
    int jbDepth = 0;
    QByteArray channelList;
    // Per super node 1..32: key number -> members.
    QVector<QVector<QPair<int, QVector<quint32>>>> supers;
};

// The configuration of matrix number index (0 and up), on 127.0.0.(2 + index).
// Matrix 2's serial is exactly as long as a serial may be.
MatrixConfig matrixConfig(int index);
// Its text report. DevType comes last, so that any shortened copy of it lacks a
// complete device type line.
QByteArray textReport(const MatrixConfig &config);
// Its answer to the query for super node n (1..32).
QByteArray superNodeRecord(const MatrixConfig &config, int n);
// What the registry must hold for it, in the form describeRegistry() writes.
QString expectedState(const MatrixConfig &config);
// The registry's entry for serial, with super nodes in identifier order.
QString describeRegistry(const QString &serial);

class SimMatrix : public QObject
{
    Q_OBJECT

public:
    explicit SimMatrix(int index, QObject *parent = nullptr);
    bool listen();
    void sendReport();

    const MatrixConfig &config() const { return m_config; }
    // Queries received, per super node 1..32; anything else counts as a stray.
    const QVector<int> &queries() const { return m_queries; }
    int strays() const { return m_strays; }
    int reportsSent() const { return m_reports; }

private:
    void readPending();

    MatrixConfig m_config;
    QUdpSocket m_socket;
    QVector<int> m_queries;
    int m_strays = 0;
    int m_reports = 0;
};

} // namespace storm

#endif // STORM_MATRIX_H
