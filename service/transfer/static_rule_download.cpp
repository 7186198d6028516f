#include "transfer/downloads.h"
#include "transfer/project_reader.h"
#include "transfer/transfer_send.h"
#include "transfer/transfer_texts.h"

#include "halvex_registry.h"
#include "registry/qmatrixmanager.h"

#include <QDebug>
#include <QVector>

using transfer::RuleMembers;

namespace {

// Reads up to count identifiers through fill; a failed count or fill gives none.
template<typename Fill> QList<unsigned int> readIds(int count, Fill fill)
{
    QList<unsigned int> ids;
    if (count <= 0)
        return ids;
    QVector<unsigned int> buffer(count);
    const int filled = fill(buffer.data(), count);
    for (int i = 0; i < qMin(filled, count); ++i)
        ids << buffer.at(i);
    return ids;
}

// The project's rules that have both sources and destinations, in store order.
QList<RuleMembers> storeRules()
{
    QList<RuleMembers> rules;
    for (const transfer::ProjectRule &rule : transfer::readProjectRules()) {
        if (rule.src.empty() || rule.dst.empty())
            continue;
        RuleMembers members;
        members.sources = transfer::toList(rule.src);
        members.destinations = transfer::toList(rule.dst);
        rules << members;
    }
    return rules;
}

// The registry's readers return 0 rather than the number copied, so the count
// asked first is the number of identifiers.
template<typename Read> QList<unsigned int> registryIds(int count, Read read)
{
    return readIds(count, [&read](unsigned int *out, int n) { return read(out, n) == 0 ? n : 0; });
}

QList<RuleMembers> registryRules(const QString &serial)
{
    QList<RuleMembers> rules;
    const QList<unsigned int> ids = registryIds(MatrixManagergetRuleNum(serial), [&serial](unsigned int *out, int n) {
        return MatrixManagergetRules(serial, out, n);
    });
    for (unsigned int id : ids) {
        const int rule = static_cast<int>(id);
        const int sources = MatrixManagerGetSrcNodeNum(serial, rule);
        const int destinations = MatrixManagerGetDstNodeNum(serial, rule);
        if (sources <= 0 || destinations <= 0)
            continue;
        RuleMembers members;
        members.sources = registryIds(sources, [&serial, rule](unsigned int *out, int n) {
            return MatrixManagerGetSrcNodes(serial, rule, out, n);
        });
        members.destinations = registryIds(destinations, [&serial, rule](unsigned int *out, int n) {
            return MatrixManagerGetDstNodes(serial, rule, out, n);
        });
        rules << members;
    }
    return rules;
}

// Sends the channel list in one frame. A text that cannot go whole is not sent
// at all, and the caller then leaves the registry's rules and the rule flag
// alone: they still describe what the matrix holds.
int sendChannelList(const QString &serial, const QList<RuleMembers> &rules, const char *origin)
{
    if (!transfer::serialFitsText(serial)) {
        qDebug().noquote() << QStringLiteral("%1 rule download: a serial holding a line feed or NUL cannot head a "
                                             "channel list; nothing sent")
                                  .arg(QLatin1String(origin));
        return -1;
    }
    const QByteArray text = transfer::channelListText(serial, rules);
    if (text.size() > transfer::kMaxConfigText) {
        qDebug().noquote() << QStringLiteral("%1 rule download for %2: the channel list of %3 characters does not fit "
                                             "one frame (at most %4); nothing sent")
                                  .arg(QLatin1String(origin), serial)
                                  .arg(text.size())
                                  .arg(transfer::kMaxConfigText);
        return -2;
    }
    const int sent = transfer::sendConfigText(MatrixManagerGetSrcIP(serial), text);
    if (sent < 0) {
        qDebug().noquote() << QStringLiteral("%1 rule download for %2: the transport refused the channel list (%3)")
                                  .arg(QLatin1String(origin), serial)
                                  .arg(sent);
        return sent;
    }
    return 0;
}

} // namespace

namespace transfer {

int downloadStaticRules(const QString &serial)
{
    if (const int refused = transfer::trustRefusal(serial, "static rule"))
        return refused;
    const int sent = sendChannelList(serial, storeRules(), "static");
    if (sent < 0)
        return sent;
    MatrixManagerclearRule(serial);
    MatrixManagerclearRuleGetFlag(serial);
    return 0;
}

void downloadRegistryRules(const QString &serial)
{
    if (transfer::trustRefusal(serial, "registry rule"))
        return;
    if (sendChannelList(serial, registryRules(serial), "registry") < 0)
        return;
    MatrixManagerclearRule(serial);
    MatrixManagerclearRuleGetFlag(serial);
}

} // namespace transfer
