/*
 * Simulates matrices that talk to a manager over UDP on loopback addresses, and produces two texts
 * that a test can compare. matrixConfig() derives a whole configuration from an index, and
 * SimMatrix sends it in two ways: as a text report on demand, and as one binary record for each
 * valid super node query. expectedState() writes out what the registry should hold for that
 * configuration, and describeRegistry() writes what it does hold. Both must keep exactly the same
 * layout, so a change to one needs the same change in the other.
 */
#include "storm_matrix.h"

#include "halvex_platform.h"
#include "halvex_registry.h"

#include <QtEndian>

#include <algorithm>

namespace storm {

namespace {

void appendLe32(QByteArray *out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out->append(b, 4);
}

// Node 1 becomes 0xFFFFFE01. readPending() takes the number back out of the low byte.
quint32 superId(int n)
{
    return 0xFFFFFE00u | quint32(n);
}

// Pads to eight lower-case hex digits, so 10 becomes "0000000a".
QString hostOrder(quint32 v)
{
    return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0'));
}

} // namespace

// Builds a 12-byte header followed by the payload. The numbers in it are little-endian, and bytes
// 10 and 11 stay zero.
QByteArray frame(quint8 command, const QByteArray &payload, quint16 sequence)
{
    QByteArray out(12, '\0');
    qToLittleEndian(quint32(0x5E7C613B), out.data());
    out[4] = 3;
    out[5] = char(command);
    // The length includes the header: a 6-byte payload gives 18, the size that readPending()
    // expects of a query.
    qToLittleEndian(quint16(payload.size() + 12), out.data() + 6);
    qToLittleEndian(sequence, out.data() + 8);
    return out + payload;
}

// Depends on nothing but the index, so the simulated matrix and the expected text can each build
// the configuration and get equal values.
MatrixConfig matrixConfig(int index)
{
    MatrixConfig c;
    // Matrix 2 gets a serial of 27 characters, to try a long one beside the short "STM-0" form.
    c.serial = index == 2 ? QStringLiteral("STORM-MATRIX-SERIAL-OF-27-C") : QStringLiteral("STM-%1").arg(index);
    // Index 0 gets 127.0.0.2. Separate loopback addresses let the matrices share one port and
    // still be told apart by sender.
    c.ip = QStringLiteral("127.0.0.%1").arg(2 + index);
    c.netmask = QStringLiteral("255.0.0.0");
    c.gateway = QStringLiteral("127.0.0.254");
    c.managerIp = QStringLiteral("127.0.0.1");
    c.backupMsIp = QStringLiteral("127.0.%1.9").arg(100 + index);
    c.version = 10 + index;
    c.jbDepth = 20 + index;
    // Makes index + 1 rules, each with two sources, the EEEEEEEE mark, one to three destinations
    // and a closing 0. Index 0 gives "0000A000,0000A001,EEEEEEEE,0000B000,0," before the final 0.
    for (int r = 0; r <= index; ++r) {
        for (int j = 0; j < 2; ++j)
            c.channelList += QByteArray::number(0xA000 + index * 256 + r * 16 + j, 16).rightJustified(8, '0').toUpper() + ',';
        c.channelList += "EEEEEEEE,";
        for (int j = 0; j <= r % 3; ++j)
            c.channelList += QByteArray::number(0xB000 + index * 256 + r * 16 + j, 16).rightJustified(8, '0').toUpper() + ',';
        c.channelList += "0,";
    }
    // A second 0 straight after a rule's own marks the end of the list.
    c.channelList += "0,";
    // One more than 32, so that a node's number is its index; entry 0 stays empty.
    c.supers.resize(33);
    for (int n = 1; n <= 32; ++n) {
        // The remainders vary the shapes, including nodes without keys and keys without members.
        // For index 0, node 6 has two keys, 0 and 7, with one and two members.
        for (int k = 0; k < (n + index) % 4; ++k) {
            QVector<quint32> members;
            for (int j = 0; j < (n + k) % 5; ++j)
                members.append(quint32(0x10000 * (index + 1) + n * 100 + k * 10 + j));
            c.supers[n].append(qMakePair(k * 7, members));
        }
    }
    return c;
}

QByteArray textReport(const MatrixConfig &c)
{
    QByteArray t;
    t += "Serial:" + c.serial.toLatin1() + '\n';
    t += "IPAddress:" + c.ip.toLatin1() + '\n';
    t += "Netmask:" + c.netmask.toLatin1() + '\n';
    t += "Gateway:" + c.gateway.toLatin1() + '\n';
    t += "ManagerIp:" + c.managerIp.toLatin1() + '\n';
    t += "BackupMsIp:" + c.backupMsIp.toLatin1() + '\n';
    t += "Version:" + QByteArray::number(c.version) + '\n';
    t += "JBDepth:" + QByteArray::number(c.jbDepth) + '\n';
    t += "MtxChannelList:" + c.channelList + '\n';
    t += "DevType:2\n";
    return t;
}

// The node's id comes first, then one group of parts per key. A key without members still gets its
// member part, with length 0.
QByteArray superNodeRecord(const MatrixConfig &c, int n)
{
    QByteArray r;
    r += char(1);
    r += char(4);
    appendLe32(&r, superId(n));
    for (const auto &key : c.supers.at(n)) {
        r += char(2);
        r += char(1);
        r += char(key.first);
        r += char(3);
        // The length is in bytes: two members give 8. matrixConfig() makes at most four members,
        // so 16 fits easily in the single byte.
        r += char(key.second.size() * 4);
        for (quint32 m : key.second)
            appendLe32(&r, m);
    }
    return r;
}

QString expectedState(const MatrixConfig &c)
{
    auto net = [](const QString &dotted) { return hostOrder(inet_addr(dotted.toLatin1().constData())); };
    QString s = QStringLiteral("base %1 %2 %3 %4 %5 %6 %7\n")
                    .arg(c.version)
                    .arg(net(c.ip), net(c.netmask), net(c.gateway), net(c.managerIp), net(c.backupMsIp))
                    .arg(c.jbDepth);
    s += QStringLiteral("src %1\nflags 1 1 1\n").arg(hostOrder(qFromBigEndian(inet_addr(c.ip.toLatin1().constData()))));
    const QList<QByteArray> tokens = c.channelList.split(',');
    int rule = 1;
    QString src, dst;
    bool destinations = false;
    for (const QByteArray &t : tokens) {
        if (t == "EEEEEEEE") {
            destinations = true;
        } else if (t == "0") {
            // A 0 after destinations closes a rule, while a 0 without any is the end mark. For
            // index 0 the loop writes "rule 1 src 0000a000 0000a001 dst 0000b000" and then stops
            // at the second 0.
            if (!destinations)
                break;
            s += QStringLiteral("rule %1 src%2 dst%3\n").arg(rule++).arg(src, dst);
            src.clear();
            dst.clear();
            destinations = false;
        } else if (t.size() == 8) {
            (destinations ? dst : src) += QLatin1Char(' ') + QString::fromLatin1(t.toLower());
        }
    }
    // All 32 nodes are listed, even those without keys, so the text matches only once the registry
    // has an entry for each.
    for (int n = 1; n <= 32; ++n) {
        s += QStringLiteral("super %1\n").arg(hostOrder(superId(n)));
        for (const auto &key : c.supers.at(n)) {
            s += QStringLiteral(" key %1:").arg(key.first);
            for (quint32 m : key.second)
                s += QLatin1Char(' ') + hostOrder(m);
            s += QLatin1Char('\n');
        }
    }
    return s;
}

QString describeRegistry(const QString &serial)
{
    MATRIX_BASE_CFG b{};
    // An unknown serial gives a line of its own that can't equal an expected state, so a
    // comparison simply fails.
    if (MatrixManagerGetBaseCfg(serial, &b) != 0)
        return QStringLiteral("not in the registry\n");
    QString s = QStringLiteral("base %1 %2 %3 %4 %5 %6 %7\n")
                    .arg(b.version)
                    .arg(hostOrder(b.ipAddress), hostOrder(b.netmask), hostOrder(b.gateway), hostOrder(b.managerIp),
                         hostOrder(b.backupMsIp))
                    .arg(b.jbDepth);
    s += QStringLiteral("src %1\nflags %2 %3 %4\n")
             .arg(hostOrder(MatrixManagerGetSrcIP(serial)))
             .arg(int(MatrixManagergetBaseInfoGetFlag(serial)))
             .arg(int(MatrixManagergetRuleGetFlag(serial)))
             .arg(int(MatrixManagergetSuperGetFlag(serial)));
    const int rules = MatrixManagergetRuleNum(serial);
    // The spare element keeps the buffer non-empty when the count is 0, and qMax guards against a
    // negative count. The other buffers below are sized in the same way.
    QVector<unsigned int> ids(qMax(rules, 0) + 1);
    MatrixManagergetRules(serial, ids.data(), rules);
    for (int i = 0; i < rules; ++i) {
        const int rule = int(ids[i]);
        QString line = QStringLiteral("rule %1 src").arg(rule);
        QVector<unsigned int> nodes(qMax(MatrixManagerGetSrcNodeNum(serial, rule), 0) + 1);
        MatrixManagerGetSrcNodes(serial, rule, nodes.data(), nodes.size() - 1);
        for (int j = 0; j < nodes.size() - 1; ++j)
            line += QLatin1Char(' ') + hostOrder(nodes[j]);
        line += QStringLiteral(" dst");
        nodes.resize(qMax(MatrixManagerGetDstNodeNum(serial, rule), 0) + 1);
        MatrixManagerGetDstNodes(serial, rule, nodes.data(), nodes.size() - 1);
        for (int j = 0; j < nodes.size() - 1; ++j)
            line += QLatin1Char(' ') + hostOrder(nodes[j]);
        s += line + QLatin1Char('\n');
    }
    const int supers = MatrixManagergetSuperNum(serial);
    QVector<unsigned int> superIds(qMax(supers, 0) + 1);
    MatrixManagergetSupers(serial, superIds.data(), supers);
    // The spare element must go before the sort: its value is 0, so it would move to the front and
    // be printed as a super node.
    superIds.resize(qMax(supers, 0));
    // Answers to the queries may arrive in any order; the registry keeps the
    // order of arrival, which says nothing about the matrix.
    std::sort(superIds.begin(), superIds.end());
    for (unsigned int super : superIds) {
        s += QStringLiteral("super %1\n").arg(hostOrder(super));
        const int keys = MatrixManagergetKeyNum(serial, int(super));
        QVector<unsigned int> keyIds(qMax(keys, 0) + 1);
        MatrixManagergetKeys(serial, int(super), keyIds.data(), keys);
        for (int k = 0; k < keys; ++k) {
            s += QStringLiteral(" key %1:").arg(keyIds[k]);
            const int count = MatrixManagergetNodeNum(serial, int(super), int(keyIds[k]));
            QVector<unsigned int> nodes(qMax(count, 0) + 1);
            MatrixManagergetNodes(serial, int(super), int(keyIds[k]), nodes.data(), count);
            for (int j = 0; j < count; ++j)
                s += QLatin1Char(' ') + hostOrder(nodes[j]);
            s += QLatin1Char('\n');
        }
    }
    return s;
}

// m_queries has 33 counters, so that a node's number can index it directly.
SimMatrix::SimMatrix(int index, QObject *parent) : QObject(parent), m_config(matrixConfig(index)), m_queries(33)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &SimMatrix::readPending);
}

bool SimMatrix::listen()
{
    // Binding to the matrix's own address makes its datagrams arrive from there. The sharing flags
    // allow other sockets on the same port.
    return m_socket.bind(QHostAddress(m_config.ip), kPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

void SimMatrix::sendReport()
{
    // The number of reports sent so far serves as the sequence, cut to 16 bits, so it starts again
    // at 0 after 65535.
    m_socket.writeDatagram(frame(0xA2, textReport(m_config), quint16(m_reports)), QHostAddress::LocalHost, kPort);
    ++m_reports;
}

void SimMatrix::readPending()
{
    // Reads until nothing is waiting, since one readyRead signal can stand for several datagrams.
    while (m_socket.hasPendingDatagrams()) {
        QByteArray d(int(m_socket.pendingDatagramSize()), '\0');
        QHostAddress from;
        m_socket.readDatagram(d.data(), d.size(), &from);
        // A query is the 12-byte header, the bytes 1 and 4, and a 4-byte id at offset 14, 18 bytes
        // in all. Any other size gives id 0, which avoids reading past the end.
        const quint32 id = d.size() == 18 ? qFromLittleEndian<quint32>(d.constData() + 14) : 0;
        const int n = int(id & 0xFF);
        // The size test comes before the at() calls, which need those bytes to exist. Whatever
        // fails here is counted as a stray and gets no answer.
        if (from != QHostAddress(QHostAddress::LocalHost) || d.size() != 18 || quint8(d.at(5)) != 0x52 || d.at(12) != 1 || d.at(13) != 4
            || (id & ~0xFFu) != 0xFFFFFE00u || n < 1 || n > 32) {
            ++m_strays;
            continue;
        }
        ++m_queries[n];
        m_socket.writeDatagram(frame(0x52, superNodeRecord(m_config, n)), QHostAddress::LocalHost, kPort);
    }
}

} // namespace storm
