#include "transfer/transfer_texts.h"

#include "domain/constants.h"
#include "halvex_platform.h"

namespace transfer {

namespace {

void appendNode(QByteArray *text, unsigned int node)
{
    text->append(halvex::domain::nodeHex(node));
    text->append(',');
}

void appendAddressLine(QByteArray *text, const char *key, unsigned int networkOrder)
{
    text->append(key);
    text->append(halvex::domain::dottedQuad(ntohl(networkOrder)));
    text->append('\n');
}

} // namespace

bool serialFitsText(const QString &serial)
{
    // A line feed would start a new line inside the header, and a NUL would end the text early,
    // since it is sent as a NUL-terminated string.
    return !serial.contains(QLatin1Char('\n')) && !serial.contains(QChar(0));
}

QByteArray channelListText(const QString &serial, const QList<RuleMembers> &rules)
{
    QByteArray text = "Serial:" + serial.toLatin1() + "\nMtxChannelList:";
    for (const RuleMembers &rule : rules) {
        if (rule.sources.isEmpty() || rule.destinations.isEmpty())
            continue;
        for (unsigned int node : rule.sources)
            appendNode(&text, node);
        text.append("EEEEEEEE,");
        for (unsigned int node : rule.destinations)
            appendNode(&text, node);
        // One rule with sources A, B and destination C reads "A,B,EEEEEEEE,C,0,"; the closing
        // "0,0," follows even without rules.
        text.append("0,");
    }
    text.append("0,0,\n");
    return text;
}

QByteArray baseInfoText(const QString &serial, const MATRIX_BASE_CFG &cfg)
{
    QByteArray text = "Serial:" + serial.toLatin1() + '\n';
    appendAddressLine(&text, "IPAddress:", cfg.ipAddress);
    appendAddressLine(&text, "Netmask:", cfg.netmask);
    appendAddressLine(&text, "Gateway:", cfg.gateway);
    appendAddressLine(&text, "ManagerIp:", cfg.managerIp);
    appendAddressLine(&text, "BackupMsIp:", cfg.backupMsIp);
    text.append("JBDepth:" + QByteArray::number(cfg.jbDepth) + '\n');
    return text;
}

} // namespace transfer
