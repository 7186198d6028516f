/*
 * Plays one matrix over UDP: a timer repeats its text report while arriving datagrams change its
 * state. A datagram on either socket passes through readPending, receiveDatagram and handleFrame
 * to the handler for its command, and a configuration text that took effect triggers a report at
 * once. The unicast socket doubles as the running flag and carries all outgoing frames, so reports
 * and answers share one sequence counter. Applying a text can replace both sockets in the middle
 * of a read, so they are deleted late and the read loop checks that its socket is still current.
 */
#include "qmatrixsim.h"

#include <QJsonArray>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace {

const int RecentFrames = 32;
const int RecentHosts = 1024;

bool isLoopback(const QHostAddress &address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol && (address.toIPv4Address() >> 24) == 127;
}

bool isGroup(const QHostAddress &address)
{
    const quint32 ip = address.toIPv4Address();
    return address.protocol() == QAbstractSocket::IPv4Protocol && (ip == simframe::GroupA || ip == simframe::GroupB);
}

QNetworkInterface interfaceOf(const QHostAddress &address)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip() == address || (isLoopback(address) && isLoopback(entry.ip())))
                return iface;
        }
    }
    return QNetworkInterface();
}

QString dotted(quint32 address)
{
    return QHostAddress(address).toString();
}

// A dotted quad, or false: the simulator keeps a field it cannot read.
bool readDotted(const QByteArray &text, quint32 *address)
{
    QHostAddress parsed;
    // Three dots are required first, so a shortened form such as 127.1 is refused whatever the
    // parser accepts.
    if (text.trimmed().count('.') != 3)
        return false;
    if (!parsed.setAddress(QString::fromLatin1(text.trimmed())) || parsed.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    *address = parsed.toIPv4Address();
    return true;
}

} // namespace

QMatrixSim::QMatrixSim(const QString &serial, const QHostAddress &address, QObject *parent)
    : QObject(parent), m_serial(serial), m_address(address), m_targets{QHostAddress(QStringLiteral("127.0.0.1"))}
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &QMatrixSim::reportNow);
}

QMatrixSim::~QMatrixSim()
{
    closeSockets();
}

bool QMatrixSim::start()
{
    if (isRunning())
        return true;
    if (!bindSockets())
        return false;
    // An interval of 0 means no periodic reports; a QTimer started with 0 would fire on every pass
    // of the event loop.
    if (m_timer.interval() > 0)
        m_timer.start();
    log(QStringLiteral("started"));
    return true;
}

void QMatrixSim::stop()
{
    m_timer.stop();
    closeSockets();
}

bool QMatrixSim::bindSockets()
{
    if (!isLoopback(m_address)) {
        m_error = QStringLiteral("not a loopback address: %1").arg(m_address.toString());
        return false;
    }
    m_unicast = new QUdpSocket(this);
    if (!m_unicast->bind(m_address, simframe::Port, QUdpSocket::ShareAddress)) {
        m_error = m_unicast->errorString();
        closeSockets();
        return false;
    }
    const QNetworkInterface iface = interfaceOf(m_address);
    // Socket options need an open socket, so these follow the bind. A TTL of 1 keeps group reports
    // on the local link.
    m_unicast->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    if (iface.isValid())
        m_unicast->setMulticastInterface(iface);
    connect(m_unicast, &QUdpSocket::readyRead, this, [this] { readPending(m_unicast, true); });

    // A socket bound to the group's own address hears that group and no
    // unicast, so it never takes datagrams meant for another socket.
    m_group = new QUdpSocket(this);
    const QHostAddress group(simframe::GroupA);
    if (m_group->bind(group, simframe::Port, QUdpSocket::ShareAddress)
        && (iface.isValid() ? m_group->joinMulticastGroup(group, iface) : m_group->joinMulticastGroup(group))) {
        connect(m_group, &QUdpSocket::readyRead, this, [this] { readPending(m_group, false); });
    } else {
        // Losing the group is not fatal: the matrix keeps running on its own address with m_group
        // null.
        log(QStringLiteral("noGroup"), {{QStringLiteral("error"), m_group->errorString()}});
        delete m_group;
        m_group = nullptr;
    }
    return true;
}

void QMatrixSim::closeSockets()
{
    // Deleted later: this may run inside one of the sockets' own signals.
    for (QUdpSocket *socket : {m_unicast, m_group}) {
        // Disconnecting first keeps a socket that awaits deletion from calling readPending again.
        if (socket) {
            socket->disconnect(this);
            socket->deleteLater();
        }
    }
    m_unicast = nullptr;
    m_group = nullptr;
}

bool QMatrixSim::setReportTargets(const QList<QHostAddress> &targets)
{
    // The whole list is checked before it is stored, so one refused address leaves the earlier
    // targets in force.
    for (const QHostAddress &target : targets) {
        if (!isLoopback(target) && !isGroup(target))
            return false;
    }
    m_targets = targets;
    return true;
}

void QMatrixSim::setReportInterval(int ms)
{
    m_timer.setInterval(qMax(0, ms));
    if (ms <= 0)
        m_timer.stop();
    else if (isRunning())
        m_timer.start();
}

bool QMatrixSim::setChannelList(const QByteArray &text)
{
    // reportText reads the member, so the new list is installed first, measured within the whole
    // report and taken back if too long. The extra byte is the NUL that reportNow adds, which
    // leaves 1459 bytes for the text.
    const QByteArray saved = m_channelList;
    m_channelList = text;
    if (reportText().size() + 1 > simframe::MaxPayload) {
        m_channelList = saved;
        return false;
    }
    return true;
}

QByteArray QMatrixSim::reportText() const
{
    QByteArray text;
    text += "DevType:" + QByteArray::number(m_devType) + '\n';
    text += "Serial:" + m_serial.toLatin1() + '\n';
    text += "IPAddress:" + m_address.toString().toLatin1() + '\n';
    text += "Netmask:" + dotted(m_settings.netmask).toLatin1() + '\n';
    text += "Gateway:" + dotted(m_settings.gateway).toLatin1() + '\n';
    text += "ManagerIp:" + dotted(m_settings.managerIp).toLatin1() + '\n';
    text += "BackupMsIp:" + dotted(m_settings.backupMsIp).toLatin1() + '\n';
    text += "Version:" + QByteArray::number(m_settings.version) + '\n';
    text += "JBDepth:" + QByteArray::number(m_settings.jbDepth) + '\n';
    text += "MtxChannelList:" + m_channelList + '\n';
    return text;
}

void QMatrixSim::reportNow()
{
    if (!isRunning())
        return;
    QByteArray payload = reportText();
    payload.append('\0');
    for (const QHostAddress &target : qAsConst(m_targets))
        send(simframe::TextReport, payload, target, simframe::Port);
    // Counts rounds, not frames: two targets add 1 here but use two sequence numbers.
    ++m_reportsSent;
    emit reportSent();
}

void QMatrixSim::send(quint8 command, const QByteArray &payload, const QHostAddress &to, quint16 port)
{
    // The destination is checked here as well because answers go to whatever address a query came
    // from, which setReportTargets never saw. A refused frame is dropped silently and uses no
    // sequence number.
    if (!m_unicast || payload.size() > simframe::MaxPayload || (!isLoopback(to) && !isGroup(to)))
        return;
    m_unicast->writeDatagram(simframe::build(command, m_sequence++, payload), to, port);
}

void QMatrixSim::readPending(QUdpSocket *socket, bool unicast)
{
    // One byte more than the largest frame: an oversized datagram then reads as 1473 bytes and
    // parse refuses it, where a 1472-byte buffer would make it look like a full-sized frame.
    char buffer[simframe::MaxFrame + 1];
    while (socket && socket->hasPendingDatagrams()) {
        QHostAddress from;
        quint16 port = 0;
        const qint64 size = socket->readDatagram(buffer, sizeof buffer, &from, &port);
        if (size < 0)
            break;
        // The array only borrows the buffer, which the next read overwrites; parse copies the
        // payload out, so handlers may keep it.
        receiveDatagram(QByteArray::fromRawData(buffer, int(size)), from, port, unicast);
        // Applying a text may move the matrix to another address.
        if (socket != m_unicast && socket != m_group)
            break;
    }
}

void QMatrixSim::receiveDatagram(const QByteArray &datagram, const QHostAddress &from, quint16 port, bool toOwnAddress)
{
    simframe::Frame frame;
    if (!simframe::parse(datagram.constData(), datagram.size(), &frame)) {
        ++m_framesDropped;
        log(QStringLiteral("dropped"), {{QStringLiteral("size"), datagram.size()}});
        return;
    }
    handleFrame(frame, from, port, toOwnAddress);
}

bool QMatrixSim::isDuplicate(const simframe::Frame &frame, const QHostAddress &from, quint16 port, bool unicast)
{
    const QByteArray host = from.toString().toLatin1() + ':' + QByteArray::number(port);
    // Bounds the table: a new host arriving when it is full empties it, and all hosts then start
    // again as unseen.
    if (m_hosts.size() >= RecentHosts && !m_hosts.contains(host))
        m_hosts.clear();
    HostSequence &h = m_hosts[host];
    // On each of our sockets a host's counter only goes forward (the copies of
    // one frame share a number). One that goes back means the host started
    // over: its frames from then on are new, whatever numbers they reuse. The
    // other socket may still hold copies from before, so it moves on to the
    // new run only when it sees the step back too.
    const int stream = unicast ? 1 : 0;
    // The first frame sets both streams, so its copy on the other socket carries an equal number
    // and is not taken for a step back.
    if (!h.seen) {
        h.seen = true;
        h.last[0] = h.last[1] = frame.sequence;
    } else if (frame.sequence < h.last[stream]) {
        // Say both streams stand at 40 in run 0 and the host restarts at 0. The group copy steps
        // back, opens run 1 and is new. The unicast copy steps back too, but its run 0 is no
        // longer the latest, so it joins run 1 without opening another; its key matches and it
        // counts as a duplicate. A counter wrapping from 65535 to 0 takes the same path.
        if (h.run[stream] == h.latestRun)
            ++h.latestRun;
        h.run[stream] = h.latestRun;
    }
    h.last[stream] = frame.sequence;
    const QByteArray key = host + ':' + QByteArray::number(h.run[stream]) + ':' + QByteArray::number(frame.command)
        + ':' + QByteArray::number(frame.sequence) + ':' + frame.payload;
    for (const QByteArray &seen : m_recent) {
        if (seen == key)
            return true;
    }
    m_recent.push_back(key);
    // The oldest key goes first, so a copy that arrives after 32 other new frames is taken as new.
    if (m_recent.size() > RecentFrames)
        m_recent.pop_front();
    return false;
}

void QMatrixSim::handleFrame(const simframe::Frame &frame, const QHostAddress &from, quint16 port, bool unicast)
{
    switch (frame.command) {
    case simframe::TextConfig:
        if (!isDuplicate(frame, from, port, unicast))
            applyText(frame.payload);
        break;
    // The unicast test must come first: isDuplicate records what it is shown, so a group copy
    // passed to it would make the unicast copy that follows look like a repeat, and the
    // programming would be lost.
    case simframe::SuperNodeSet:
        // Programming counts only when sent to this matrix's own address.
        if (unicast && !isDuplicate(frame, from, port, unicast))
            applyProgramming(frame.payload);
        break;
    // Queries skip the duplicate check, so a host that repeats one gets another answer.
    case simframe::SuperNodeQuery:
        // Every matrix hears the group copy of every query; each answers only
        // the copy addressed to it.
        if (unicast)
            answerQuery(frame.payload, from, port);
        break;
    case simframe::DataSend:
        if (!isDuplicate(frame, from, port, unicast))
            keepDataMessage(frame.payload);
        break;
    // Other well-formed frames, such as another matrix's report, are ignored without counting as
    // dropped.
    default:
        break;
    }
}

void QMatrixSim::applyText(const QByteArray &payload)
{
    const int nul = payload.indexOf('\0');
    const QList<QByteArray> lines = (nul < 0 ? payload : payload.left(nul)).split('\n');
    // Texts reach every matrix through the group; only ours is taken.
    if (lines.isEmpty() || lines.first() != "Serial:" + m_serial.toLatin1())
        return;
    // These flags mean that a value was accepted, not that it differs from the old one; resending
    // the same settings still emits applied and reports.
    bool baseChanged = false;
    bool listChanged = false;
    Settings settings = m_settings;
    QHostAddress address = m_address;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = line.left(colon);
        const QByteArray value = line.mid(colon + 1);
        quint32 ip = 0;
        bool ok = true;
        if (key == "MtxChannelList") {
            if (setChannelList(value))
                listChanged = true;
            else
                log(QStringLiteral("rejected"), {{QStringLiteral("reason"), QStringLiteral("channel list too long")}});
            continue;
        }
        if (key == "IPAddress" && (ok = readDotted(value, &ip)))
            address = QHostAddress(ip);
        else if (key == "Netmask" && (ok = readDotted(value, &ip)))
            settings.netmask = ip;
        else if (key == "Gateway" && (ok = readDotted(value, &ip)))
            settings.gateway = ip;
        else if (key == "ManagerIp" && (ok = readDotted(value, &ip)))
            settings.managerIp = ip;
        else if (key == "BackupMsIp" && (ok = readDotted(value, &ip)))
            settings.backupMsIp = ip;
        else if (key == "JBDepth")
            settings.jbDepth = value.trimmed().toInt(&ok);
        else
            continue;
        if (ok)
            baseChanged = true;
        else
            log(QStringLiteral("rejected"), {{QStringLiteral("key"), QString::fromLatin1(key)}});
    }
    if (baseChanged) {
        m_settings = settings;
        // A refused move does not undo the other settings, and applied is still emitted. The log
        // entry below carries whichever address is now in force.
        if (address != m_address && !moveTo(address))
            log(QStringLiteral("addressKept"), {{QStringLiteral("refused"), address.toString()}});
        log(QStringLiteral("applied"), {{QStringLiteral("what"), QStringLiteral("baseSettings")}});
        emit applied(QStringLiteral("baseSettings"));
    }
    if (listChanged) {
        log(QStringLiteral("applied"),
            { { QStringLiteral("what"), QStringLiteral("channelList") },
              { QStringLiteral("list"), QString::fromLatin1(m_channelList) },
              { QStringLiteral("size"), nul < 0 ? payload.size() : nul } });
        emit applied(QStringLiteral("channelList"));
    }
    // Sent after any move, so this one report leaves from the new address and shows both kinds of
    // change.
    if (baseChanged || listChanged)
        reportNow();
}

bool QMatrixSim::moveTo(const QHostAddress &address)
{
    // The simulator stays on loopback: a real address would take its reports
    // (and the host's answers) off the machine.
    if (!isLoopback(address))
        return false;
    const QHostAddress old = m_address;
    // Only the sockets are replaced; the timer, sequence counter and duplicate history carry on.
    // bindSockets reads m_address, so the address must be set before each call.
    closeSockets();
    m_address = address;
    if (bindSockets())
        return true;
    m_address = old;
    bindSockets();
    return false;
}

void QMatrixSim::applyProgramming(const QByteArray &payload)
{
    // Two zero bytes clear all super nodes. This must be tested before the record reader, which
    // refuses anything shorter than 6 bytes.
    if (payload.size() == 2 && payload.at(0) == 0 && payload.at(1) == 0) {
        m_programming.clear();
        log(QStringLiteral("applied"), {{QStringLiteral("what"), QStringLiteral("clearAll")}});
        emit applied(QStringLiteral("clearAll"));
        return;
    }
    quint32 super = 0;
    simframe::Keys keys;
    if (!simframe::readSuperNodeRecord(payload, &super, &keys)) {
        ++m_framesDropped;
        log(QStringLiteral("dropped"), {{QStringLiteral("reason"), QStringLiteral("bad programming record")}});
        return;
    }
    for (auto it = keys.begin(); it != keys.end();) {
        if (it.value().isEmpty())
            it = keys.erase(it);
        else
            ++it;
    }
    // A record replaces all keys of its super node rather than merging: after keys 0 and 1, a
    // record with key 1 alone leaves only key 1. One without any members removes the super node.
    const QString what = keys.isEmpty() ? QStringLiteral("clearSuper") : QStringLiteral("programming");
    if (keys.isEmpty())
        m_programming.remove(super);
    else
        m_programming.insert(super, keys);
    log(QStringLiteral("applied"),
        { { QStringLiteral("what"), what },
          { QStringLiteral("super"), QString::number(super, 16).toUpper() },
          { QStringLiteral("keys"), keys.size() },
          { QStringLiteral("size"), payload.size() } });
    emit applied(what);
}

void QMatrixSim::answerQuery(const QByteArray &payload, const QHostAddress &from, quint16 port)
{
    quint32 super = 0;
    simframe::Keys ignored;
    // Only the identifier matters in a query; key blocks that follow it are read and ignored.
    if (!simframe::readSuperNodeRecord(payload, &super, &ignored)) {
        ++m_framesDropped;
        return;
    }
    // A super node without programming is answered with its bare record.
    send(simframe::SuperNodeQuery, simframe::superNodeRecord(super, m_programming.value(super)), from, port);
    ++m_queriesAnswered;
    emit queryAnswered(super);
}

void QMatrixSim::keepDataMessage(const QByteArray &payload)
{
    if (payload.size() < 22) {
        ++m_framesDropped;
        return;
    }
    // Byte 20 is the type, byte 21 the length, and the data starts at 22, so a length of 5 needs
    // 27 bytes; extra bytes are ignored. Without the cast, a length of 200 could turn negative and
    // pass the check below.
    const int length = quint8(payload.at(21));
    if (payload.size() < 22 + length) {
        ++m_framesDropped;
        log(QStringLiteral("dropped"), {{QStringLiteral("reason"), QStringLiteral("short data message")}});
        return;
    }
    DataMessage message;
    message.type = quint8(payload.at(20));
    message.data = payload.mid(22, length);
    m_dataMessages.append(message);
    // Only the logged text stops at the first NUL; the stored and signalled data keep their full
    // length.
    QByteArray text = message.data;
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    log(QStringLiteral("data"), {{QStringLiteral("type"), message.type},
                                 {QStringLiteral("length"), length},
                                 {QStringLiteral("text"), QString::fromLatin1(text)}});
    emit dataMessageReceived(message.type, message.data);
}

void QMatrixSim::log(const QString &event, QJsonObject details)
{
    // Inserted last, so these three replace any detail of the same name.
    details.insert(QStringLiteral("event"), event);
    details.insert(QStringLiteral("serial"), m_serial);
    details.insert(QStringLiteral("address"), m_address.toString());
    emit logEvent(details);
}
