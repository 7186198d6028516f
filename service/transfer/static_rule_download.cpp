#include "compare/comparison.h"
#include "domain/logging.h"
#include "transfer/capacity.h"
#include "transfer/downloads.h"
#include "transfer/project_reader.h"
#include "transfer/transfer_send.h"
#include "transfer/transfer_texts.h"

#include "registry/registry.h"

using transfer::RuleMembers;

namespace {

// The project's rules that have both sources and destinations, in store order.
QList<RuleMembers> storeRules(const std::vector<transfer::ProjectRule> &stored)
{
    QList<RuleMembers> rules;
    for (const transfer::ProjectRule &rule : stored) {
        if (rule.src.empty() || rule.dst.empty())
            continue;
        RuleMembers members;
        members.sources = transfer::toList(rule.src);
        members.destinations = transfer::toList(rule.dst);
        rules << members;
    }
    return rules;
}

// The rules the registry holds for serial that have both sources and
// destinations, in registry order.
QList<RuleMembers> registryRules(const QString &serial)
{
    QList<RuleMembers> rules;
    const MatrixEntry *matrix = halvex::registry::readEntry(serial);
    if (!matrix)
        return rules;
    for (const RuleEntry &rule : matrix->rules) {
        if (rule.src.empty() || rule.dst.empty())
            continue;
        rules << RuleMembers { transfer::toList(rule.src), transfer::toList(rule.dst) };
    }
    return rules;
}

// The matrix's next reports take its channel list in again.
void forgetRules(const QString &serial)
{
    if (MatrixEntry *matrix = halvex::registry::entry(serial)) {
        matrix->rules.clear();
        matrix->ruleGetFlag = false;
        matrix->hearing.retakeRulesUntilMs = QMatrixManager::retakeUntil(matrix->hearing, trustClockMs());
    }
}

// Sends the channel list in one frame. A text that cannot go whole is not sent
// at all, and the caller then leaves the registry's rules and the rule flag
// alone: they still describe what the matrix holds.
int sendChannelList(const QString &serial, const QList<RuleMembers> &rules, const char *origin)
{
    if (!transfer::serialFitsText(serial)) {
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("%1 rule download: a serial holding a line feed or NUL cannot head a "
                              "channel list; nothing sent")
                   .arg(QLatin1String(origin));
        return -1;
    }
    const QByteArray text = transfer::channelListText(serial, rules);
    if (text.size() > transfer::kMaxConfigText) {
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("%1 rule download for %2: the channel list of %3 characters does not fit "
                              "one frame (at most %4); nothing sent")
                   .arg(QLatin1String(origin), serial)
                   .arg(text.size())
                   .arg(transfer::kMaxConfigText);
        return -2;
    }
    const int sent = transfer::sendConfigText(transfer::reportAddress(serial), text);
    if (sent < 0) {
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("%1 rule download for %2: the transport refused the channel list (%3)")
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
    transfer::setRefusal(QString());
    // The rules of the picture the matrix page's check keeps, read again only
    // when the project may have changed since it was taken.
    compare::refreshPicture();
    const std::vector<transfer::ProjectRule> &rules = compare::currentPicture().project.rules;
    // The matrix states the list back in its own one-frame report: a list that
    // fits the download but not the report could never be confirmed.
    const transfer::RuleCapacity capacity = transfer::ruleCapacity(serial, rules);
    if (!capacity.fits() && transfer::serialFitsText(serial)) {
        transfer::setRefusal(transfer::ruleRefusalText(transfer::ruleRecord(capacity)));
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("static rule download for %1: %2; nothing sent").arg(serial, transfer::lastRefusal());
        return -2;
    }
    const int sent = sendChannelList(serial, storeRules(rules), "static");
    if (sent < 0)
        return sent;
    forgetRules(serial);
    return 0;
}

void downloadRegistryRules(const QString &serial)
{
    if (transfer::trustRefusal(serial, "registry rule"))
        return;
    if (sendChannelList(serial, registryRules(serial), "registry") < 0)
        return;
    forgetRules(serial);
}

} // namespace transfer
