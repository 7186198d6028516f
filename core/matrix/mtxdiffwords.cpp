/*
 * Puts the library's comparison of one matrix with the project into translated sentences. lines()
 * fetches the difference records into a library buffer, and line() picks a sentence for each by
 * its kind, drawing node, super node and key names from the project store through nodeText() and
 * its helpers. The tips and the summary work only from the MATRIX_DIFF_SUMMARY their caller passes
 * in, while unsentRules() reads the project's rules straight from the store. Nothing is kept
 * between calls, so a text shows what the library held when it was asked for.
 */
#include "mtxdiffwords.h"

#include "mtxaddress.h"
#include "nodetexts.h"

#include <QCoreApplication>
#include <QVector>

namespace MtxDiffWords {
namespace {

// An empty name gives head alone, so an unnamed node, super node or key ends without a trailing
// space.
QString withName(const QString &head, const QString &name)
{
    return name.isEmpty() ? head : head + QLatin1Char(' ') + name;
}

QString superText(unsigned int super)
{
    // The number shown is the low 8 bits only, while the name is looked up by the whole
    // identifier: 0x0106 would read as 6.
    return withName(QCoreApplication::translate("MtxDiffWords", "超级节点 %1").arg(super & 0xFFu),
                    MatrixDbSuperDevGetNameByID(super));
}

QString keyText(unsigned int super, unsigned int key)
{
    // Keys count from 0 in the records and from 1 on screen, so key 0 reads "按键 1". The name
    // lookup takes the number from 0.
    return superText(super) + QLatin1Char(' ')
        + withName(QCoreApplication::translate("MtxDiffWords", "按键 %1").arg(key + 1),
                   MatrixDbSuperDevKeyGetName(super, key));
}

QString where(bool inProject)
{
    return inProject ? QCoreApplication::translate("MtxDiffWords", "只在项目中")
                     : QCoreApplication::translate("MtxDiffWords", "只在矩阵上");
}

QString sideText(unsigned int side)
{
    // Whatever is not the source side reads as the destination.
    return side == MATRIX_DIFF_SIDE_SOURCE ? QCoreApplication::translate("MtxDiffWords", "源")
                                           : QCoreApplication::translate("MtxDiffWords", "目标");
}

QString nodesText(const QVector<unsigned int> &nodes)
{
    QStringList parts;
    for (const unsigned int node : nodes)
        parts << nodeText(node);
    // An empty side gets a word of its own, so a rule without sources reads "源 无，目标 ..." instead
    // of leaving a gap in the sentence.
    return parts.isEmpty() ? QCoreApplication::translate("MtxDiffWords", "无")
                           : parts.join(QCoreApplication::translate("MtxDiffWords", "、"));
}

// Runs count first and then fill on a vector of that size. Taking both as callables lets the
// project's rules, the matrix's rules and the rule list share this, although their library calls
// take different arguments.
template <typename Count, typename Fill>
QVector<unsigned int> readIds(Count count, Fill fill)
{
    const int n = count();
    // A count can come back negative; a QVector must not be given a negative size.
    QVector<unsigned int> ids(qMax(n, 0));
    // The vector starts out filled with zeros, so after a failed fill it is emptied, or the zeros
    // would be shown as node identifiers.
    if (n > 0 && fill(ids.data(), n) < 0)
        ids.clear();
    return ids;
}

QString projectRuleText(unsigned int rule)
{
    const auto src = readIds([rule] { return MatrixDbStaticRuleGetSrcNum(rule); },
                             [rule](unsigned int *out, int n) { return MatrixDbStaticRuleGetSrcInfo(rule, out, n); });
    const auto dst = readIds([rule] { return MatrixDbStaticRuleGetDstNum(rule); },
                             [rule](unsigned int *out, int n) { return MatrixDbStaticRuleGetDstInfo(rule, out, n); });
    // One arg() call with both texts replaces the markers in a single pass. Chained calls would
    // also substitute into a name that happens to contain "%2".
    return QCoreApplication::translate("MtxDiffWords", "源 %1，目标 %2").arg(nodesText(src), nodesText(dst));
}

// Words the rule as projectRuleText() does, but takes the members from what the library holds for
// this serial, as the rule has no counterpart in the project.
QString matrixRuleText(const QString &serial, unsigned int number)
{
    const int rule = int(number);
    const auto src = readIds([&] { return MatrixManagerGetSrcNodeNum(serial, rule); },
                             [&](unsigned int *out, int n) { return MatrixManagerGetSrcNodes(serial, rule, out, n); });
    const auto dst = readIds([&] { return MatrixManagerGetDstNodeNum(serial, rule); },
                             [&](unsigned int *out, int n) { return MatrixManagerGetDstNodes(serial, rule, out, n); });
    return QCoreApplication::translate("MtxDiffWords", "源 %1，目标 %2").arg(nodesText(src), nodesText(dst));
}

QString line(const QString &serial, const MATRIX_DIFF_INFO &d)
{
    switch (d.kind) {
    case MATRIX_DIFF_ADDRESS:
        return QCoreApplication::translate("MtxDiffWords", "IP: 项目中为 %1，矩阵报告 %2")
            .arg(NodeTexts::address(d.projectValue), NodeTexts::address(d.matrixValue));
    case MATRIX_DIFF_RULE_ONLY_IN_PROJECT:
        // The user sees d.position, while the members are looked up by d.rule. They are separate
        // fields and must not be swapped.
        return QCoreApplication::translate("MtxDiffWords", "规则 %1 只在项目中: %2")
            .arg(d.position)
            .arg(projectRuleText(d.rule));
    case MATRIX_DIFF_RULE_ONLY_ON_MATRIX:
        // Here the same number is both shown and used for the lookup.
        return QCoreApplication::translate("MtxDiffWords", "矩阵上的第 %1 条规则只在矩阵上: %2")
            .arg(d.matrixRule)
            .arg(matrixRuleText(serial, d.matrixRule));
    case MATRIX_DIFF_RULE_MEMBER_ONLY_IN_PROJECT:
    case MATRIX_DIFF_RULE_MEMBER_ONLY_ON_MATRIX:
        // Both kinds share one sentence; comparing the kind again tells where() which of the two
        // sides holds the member. The super node and key cases below work the same way.
        return QCoreApplication::translate("MtxDiffWords", "规则 %1: %2 %3 %4")
            .arg(d.position)
            .arg(sideText(d.side), nodeText(d.node), where(d.kind == MATRIX_DIFF_RULE_MEMBER_ONLY_IN_PROJECT));
    case MATRIX_DIFF_SUPER_ONLY_IN_PROJECT:
    case MATRIX_DIFF_SUPER_ONLY_ON_MATRIX:
        return QCoreApplication::translate("MtxDiffWords", "%1: 按键编程%2")
            .arg(superText(d.super), where(d.kind == MATRIX_DIFF_SUPER_ONLY_IN_PROJECT));
    case MATRIX_DIFF_KEY_ONLY_IN_PROJECT:
    case MATRIX_DIFF_KEY_ONLY_ON_MATRIX:
        return QCoreApplication::translate("MtxDiffWords", "%1: 成员%2")
            .arg(keyText(d.super, d.key), where(d.kind == MATRIX_DIFF_KEY_ONLY_IN_PROJECT));
    case MATRIX_DIFF_KEY_MEMBER_ONLY_IN_PROJECT:
    case MATRIX_DIFF_KEY_MEMBER_ONLY_ON_MATRIX:
        return QStringLiteral("%1: %2 %3")
            .arg(keyText(d.super, d.key), nodeText(d.node), where(d.kind == MATRIX_DIFF_KEY_MEMBER_ONLY_IN_PROJECT));
    default:
        // lines() drops empty texts, so a kind without a case here does not show up in the list at
        // all.
        return QString();
    }
}

QString summaryWithoutUnsent(const MATRIX_DIFF_SUMMARY &summary)
{
    QStringList parts;
    // Being offline does not end the summary: the differences below are still listed, and this
    // note tells the user how old they may be.
    if (!summary.online)
        parts << QCoreApplication::translate("MtxDiffWords", "矩阵不在线，以下为它最后一次报告的内容");
    // A differing address is mentioned only for a registered matrix.
    if (!summary.addressAgrees && summary.registered)
        parts << QCoreApplication::translate("MtxDiffWords", "地址不同");
    if (!summary.rulesAgree)
        parts << QCoreApplication::translate("MtxDiffWords", "%1 条规则不同").arg(summary.ruleDiffs);
    if (!summary.supersAgree)
        parts << QCoreApplication::translate("MtxDiffWords", "%1 个超级节点不同（%2 个按键）")
                     .arg(summary.superDiffs)
                     .arg(summary.keyDiffs);
    // The offline note counts as a part, so a matrix that is not online never reads as agreeing
    // with the project.
    if (parts.isEmpty())
        return QCoreApplication::translate("MtxDiffWords", "与项目一致");
    return parts.join(QCoreApplication::translate("MtxDiffWords", "；"));
}

} // namespace

// Super nodes are told apart first because both their number format and their name lookup differ
// from those of common nodes.
QString nodeText(unsigned int node)
{
    if (NodeTexts::isSuperNode(node))
        return superText(node);
    return withName(NodeTexts::nodeId(node), MatrixDbCommDevGetNameByID(node));
}

QStringList lines(const QString &serial)
{
    QStringList out;
    const int n = MatrixManagerDiffGetNum(serial);
    // Zero or a negative count ends here, before anything is allocated that would have to be
    // freed.
    if (n <= 0)
        return out;
    MATRIX_DIFF_INFO *info = MatrixManagerDiffGetInfoMalloc(n);
    if (!info)
        return out;
    const int filled = MatrixManagerDiffGetInfo(serial, info, n);
    // The loop is bounded by what was filled in, not by n. A negative result skips it and still
    // reaches the free call below.
    for (int i = 0; i < filled; ++i) {
        const QString text = line(serial, info[i]);
        if (!text.isEmpty())
            out << text;
    }
    // The free call takes the allocated count n, not filled. The texts in out are strings of their
    // own by now and do not need the buffer.
    MatrixManagerDiffGetInfoFree(info, n);
    return out;
}

QString rulesTip(const MATRIX_DIFF_SUMMARY &summary)
{
    // Tested before agreement, so that an old report is not presented as a current match.
    // supersTip() keeps the same order.
    if (!summary.online)
        return QCoreApplication::translate("MtxDiffWords", "矩阵不在线");
    if (summary.rulesAgree)
        return QCoreApplication::translate("MtxDiffWords", "静态规则与项目一致");
    return QCoreApplication::translate("MtxDiffWords", "%1 条规则不同").arg(summary.ruleDiffs);
}

QString supersTip(const MATRIX_DIFF_SUMMARY &summary)
{
    if (!summary.online)
        return QCoreApplication::translate("MtxDiffWords", "矩阵不在线");
    if (summary.supersAgree)
        return QCoreApplication::translate("MtxDiffWords", "超级节点与项目一致");
    return QCoreApplication::translate("MtxDiffWords", "%1 个超级节点不同（%2 个按键）")
        .arg(summary.superDiffs)
        .arg(summary.keyDiffs);
}

QStringList unsentRules()
{
    QStringList out;
    const auto rules = readIds([] { return MatrixDbStaticRuleListGetNum(); },
                               [](unsigned int *ids, int n) { return MatrixDbStaticRuleListGetInfo(ids, n); });
    // Complete rules are skipped but still counted: if only the second of three rules lacks a
    // side, its line says rule 2.
    for (int i = 0; i < rules.size(); ++i) {
        const unsigned int rule = rules.at(i);
        const bool sources = MatrixDbStaticRuleGetSrcNum(rule) > 0;
        const bool destinations = MatrixDbStaticRuleGetDstNum(rule) > 0;
        if (sources && destinations)
            continue;
        // Complete rules have gone by now, so having sources means the destinations are missing,
        // and having neither leaves the last text.
        const QString lacks = sources ? QCoreApplication::translate("MtxDiffWords", "没有目标")
            : destinations            ? QCoreApplication::translate("MtxDiffWords", "没有源")
                                      : QCoreApplication::translate("MtxDiffWords", "没有成员");
        out << QCoreApplication::translate("MtxDiffWords", "规则 %1 %2，不下载到矩阵，也不参与比较: %3")
                   .arg(i + 1)
                   .arg(lacks, projectRuleText(rule));
    }
    return out;
}

QString summaryText(const MATRIX_DIFF_SUMMARY &summary, int unsent)
{
    // The note is added even to "与项目一致", so with two unsent rules a matrix can read as agreeing
    // and still mention them.
    const QString note = unsent > 0
        ? QCoreApplication::translate("MtxDiffWords", "（另有 %1 条规则缺少源或目标，不下载也不比较）").arg(unsent)
        : QString();
    return summaryWithoutUnsent(summary) + note;
}

} // namespace MtxDiffWords
