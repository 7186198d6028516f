/*
 * Turns measured capacity fills into the lines, tool tips and refusals the user reads. The Reading
 * builders format figures handed to them, while the refusal functions compare the fill before an
 * edit with the one after it. An empty string from a refusal or blocker function means there is
 * nothing to object to. Only downloadBlockers measures fills itself, and missingSetsNote reads the
 * stored sets.
 */
#include "capacitytexts.h"

#include "halvex_store.h"
#include "storedrecords.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <QStringList>

namespace CapacityTexts {

namespace {

// Shows the low byte of the identifier only: 0x0103 reads as 3, so identifiers that differ only in
// higher bits look alike.
QString superNumber(unsigned int super)
{
    return QString::number(super & 0xFFu);
}

QString largestKeyText(const Capacity::SuperFill &fill)
{
    // Keys count from 0 in the records and from 1 on screen: largestKey 6 is shown as key 7.
    QString text = QCoreApplication::translate("CapacityTexts", "最大的键 %1 有 %2 个成员")
                       .arg(fill.largestKey + 1)
                       .arg(number(fill.largestKeyMembers));
    if (fill.largestSet)
        text += QCoreApplication::translate("CapacityTexts", "（集合 %1 展开 %2 个）")
                    .arg(fill.largestSet)
                    .arg(number(fill.largestSetMembers));
    return text;
}

QString largestRuleText(const Capacity::RuleFill &fill)
{
    // Position 0 stands for no rule. Other positions are shown as they are, without the 1 that
    // keys get.
    if (!fill.largestPosition)
        return QString();
    return QCoreApplication::translate("CapacityTexts", "最大的规则是第 %1 条，有 %2 个成员")
        .arg(fill.largestPosition)
        .arg(number(fill.largestMembers));
}

QString ruleLimitNote(const Capacity::RuleFill &fill)
{
    return fill.limitedByReport ? QCoreApplication::translate("CapacityTexts", "矩阵上报的限制")
                                : QCoreApplication::translate("CapacityTexts", "一帧的限制");
}

bool superOver(const Capacity::SuperFill &fill)
{
    return !fill.fits;
}

// How full a record is, for choosing the fullest: past its frame or with a
// key too long counts as fuller than any record that fits.
double fullness(const Capacity::SuperFill &fill)
{
    // A limit of 0 counts as an empty record, which avoids the division. With a limit of 1,460, a
    // fitting record of 1,380 bytes scores about 0.95, while one of 800 bytes refused for a long
    // key scores about 1.55 and ranks above it.
    const double share = fill.limit > 0 ? double(fill.size) / fill.limit : 0.0;
    return fill.fits ? share : 1.0 + share;
}

QString withNote(const QString &tip, const QString &note)
{
    return note.isEmpty() ? tip : tip + QLatin1Char('\n') + note;
}

QString superTip(const Capacity::SuperFill &fill)
{
    QStringList lines;
    lines << QCoreApplication::translate(
                 "CapacityTexts", "超级节点 %1 的全部按键编程作为一条记录下发，整条记录必须装进一帧：最多 %2 字节。")
                 .arg(superNumber(fill.super), number(fill.limit));
    // By this formula, keys with 3 and 10 members take 6 + 17 + 45 = 68 bytes. The numbers are
    // part of the sentence, so a change of the record's layout must be carried over here by hand.
    lines << QCoreApplication::translate(
        "CapacityTexts", "记录头占 6 字节，每个有成员的键占 5 + 4 × 成员数字节；成员按集合展开后计，重复的只计一次。");
    lines << QCoreApplication::translate("CapacityTexts", "一个键最多 %1 个成员：键的成员数在记录里只有一个字节。")
                 .arg(Capacity::keyMemberLimit());
    // A record that is sent but has no key with members gets neither of these lines.
    if (!fill.sent)
        lines << QCoreApplication::translate("CapacityTexts", "它还没有按键，下载时不发送。");
    else if (fill.largestKeyMembers > 0)
        lines << QCoreApplication::translate("CapacityTexts", "现有 %1 个有成员的键；%2。")
                     .arg(fill.keys)
                     .arg(largestKeyText(fill));
    if (!fill.fits && !fill.refusal.isEmpty())
        lines << QCoreApplication::translate("CapacityTexts", "现在不能下载：%1。").arg(fill.refusal);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString number(int value)
{
    // The fixed English locale gives comma separators whatever the system's language is.
    return QLocale(QLocale::English).toString(value);
}

Reading rules(const Capacity::RuleFill &fill)
{
    // One arg call with several strings replaces the places in a single pass, so text put in for
    // one is not searched for further places.
    const QString text = QCoreApplication::translate("CapacityTexts", "规则 %1 / %2 字符（%3）")
                             .arg(number(fill.textSize), number(fill.limit), ruleLimitNote(fill));
    QStringList tip;
    tip << QCoreApplication::translate("CapacityTexts",
                                       "静态规则作为一条通道列表文本下发到矩阵，整段文本必须装进一帧。");
    tip << QCoreApplication::translate(
        "CapacityTexts",
        "矩阵还要在它自己的一帧上报里把列表原样报回，上报另带序列号、地址等内容；报不回来的列表，页面"
        "永远看不到矩阵一致。");
    // In both branches the limit counts characters of the downloaded text. The report's size
    // stands beside it to show what the matrix has to send back.
    if (fill.limitedByReport)
        tip << QCoreApplication::translate("CapacityTexts",
                                           "因此规则文本最多 %1 字符：下发文本 %2 字符时，矩阵上报为 %3 字符。")
                   .arg(number(fill.limit), number(fill.textSize), number(fill.reportSize));
    else
        tip << QCoreApplication::translate("CapacityTexts", "规则文本最多 %1 字符（一帧）；矩阵上报为 %2 字符。")
                   .arg(number(fill.limit), number(fill.reportSize));
    tip << (fill.reportHeard ? QCoreApplication::translate(
                "CapacityTexts", "上报的其他内容按项目中的矩阵最近一次上报计算，取最紧的一台。")
                             : QCoreApplication::translate("CapacityTexts",
                                                           "尚未收到项目中矩阵的上报，序列号和地址按最长可能计算。"));
    // By this formula, two rules with five members in total take 5 × 9 + 2 × 11 = 67 characters.
    tip << QCoreApplication::translate(
               "CapacityTexts",
               "下发的规则 %1 条，共 %2 个成员（每个成员 9 字符，每条规则另加 11 字符；缺源或缺目标的规则不下发）。")
               .arg(fill.rules)
               .arg(number(fill.members));
    if (fill.largestPosition)
        tip << largestRuleText(fill) + QCoreApplication::translate("CapacityTexts", "。");
    if (!fill.fits && !fill.refusal.isEmpty())
        tip << QCoreApplication::translate("CapacityTexts", "现在不能下载：%1。").arg(fill.refusal);
    // The over flag follows the library's verdict instead of comparing the two figures again.
    return { fill.textSize, fill.limit, text, tip.join(QLatin1Char('\n')), !fill.fits };
}

Reading superNode(const Capacity::SuperFill &fill, const QString &note)
{
    QString text = QCoreApplication::translate("CapacityTexts", "超级节点 %1：%2 / %3 字节")
                       .arg(superNumber(fill.super), number(fill.size), number(fill.limit));
    // The byte figures alone can look harmless: by the tool tip's formula a single key of 64
    // members makes a record of only 267 bytes, yet the key is past a limit of 63. The line
    // therefore names such keys separately.
    if (fill.keysOver > 0)
        text += QCoreApplication::translate("CapacityTexts", "，%1 个键超过 %2 个成员")
                    .arg(fill.keysOver)
                    .arg(Capacity::keyMemberLimit());
    return { fill.size, fill.limit, text, withNote(superTip(fill), note), superOver(fill) };
}

Reading key(unsigned int key, int members, const QString &note)
{
    const int limit = Capacity::keyMemberLimit();
    const QString text = QCoreApplication::translate("CapacityTexts", "按键 %1：%2 / %3 个成员")
                             .arg(key + 1)
                             .arg(number(members))
                             .arg(limit);
    // The limit follows from the one-byte length: 63 members take 252 bytes, while 64 would take
    // 256, more than a byte can state.
    const QString tip = QCoreApplication::translate(
                            "CapacityTexts",
                            "一个键的成员在记录里以一个字节写出长度（每个成员 4 字节），所以一个键最多 %1 个成员。\n"
                            "成员按集合展开后计，重复的只计一次。")
                            .arg(limit);
    return { members, limit, text, withNote(tip, note), false };
}

Reading set(unsigned int set, const QVector<Capacity::SetShare> &shares, const QString &note)
{
    // Without a record there is nothing to measure against, so used and limit are both 0.
    // Returning here also keeps the first() calls below from running on an empty list.
    if (shares.isEmpty()) {
        return { 0, 0,
                 QCoreApplication::translate("CapacityTexts", "集合 %1 未被任何按键使用，不占超级节点的配置").arg(set),
                 withNote(QCoreApplication::translate(
                              "CapacityTexts",
                              "集合只有被按键用到时，才展开进那个超级节点的配置记录（一帧，最多 1,460 字节）。"),
                          note),
                 false };
    }
    const Capacity::SetShare *fullest = &shares.first();
    int least = shares.first().added;
    int most = least;
    for (const Capacity::SetShare &share : shares) {
        // The strict comparison keeps the earlier super node when two are equally full.
        if (fullness(share.fill) > fullness(fullest->fill))
            fullest = &share;
        least = std::min(least, share.added);
        most = std::max(most, share.added);
    }
    // One figure when the set adds the same number of bytes everywhere, otherwise a range from
    // least to most.
    const QString added = least == most
        ? number(most)
        : QCoreApplication::translate("CapacityTexts", "%1 到 %2").arg(number(least), number(most));
    // The meter's used, limit and over all come from this one record. As records that do not fit
    // rank above those that do, a single one of them is enough to show the meter as over.
    const Capacity::SuperFill &fill = fullest->fill;
    // Each arg call fills the lowest-numbered places still open: the set takes %1, the count %2
    // and the last call %3 to %6, so the calls must keep this order.
    const QString text = QCoreApplication::translate(
                             "CapacityTexts", "集合 %1 为 %2 个超级节点各占 %3 字节；最满的超级节点 %4：%5 / %6 字节")
                             .arg(set)
                             .arg(shares.size())
                             .arg(added, superNumber(fill.super), number(fill.size), number(fill.limit));
    QStringList tip;
    tip << QCoreApplication::translate("CapacityTexts",
                                       "集合在用到它的每个超级节点的配置记录里展开；每条记录必须装进一帧（最多 %1 "
                                       "字节），一个键最多 %2 个成员。")
               .arg(number(fill.limit))
               .arg(Capacity::keyMemberLimit());
    for (const Capacity::SetShare &share : shares)
        tip << QCoreApplication::translate("CapacityTexts", "超级节点 %1：本集合占 %2 字节，记录共 %3 / %4 字节%5")
                   .arg(superNumber(share.fill.super), number(share.added), number(share.fill.size),
                        number(share.fill.limit),
                        share.fill.fits ? QString() : QCoreApplication::translate("CapacityTexts", "（超出）"));
    return { fill.size, fill.limit, text, withNote(tip.join(QLatin1Char('\n')), note), superOver(fill) };
}

QString missingSetsNote(const QList<unsigned int> &memberSets)
{
    if (memberSets.isEmpty())
        return QString();
    QSet<unsigned int> existing;
    // Gathers the identifiers first, so the store is walked once however many member sets are to
    // be checked.
    StoredRecords::forEachStored(MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo,
                                 MatrixDbSetGetInfoFree, [&](const SET_LIST_INFO &set) { existing.insert(set.id); });
    QStringList missing;
    for (const unsigned int set : memberSets) {
        if (!existing.contains(set))
            missing << QCoreApplication::translate("CapacityTexts", "集合 %1").arg(set);
    }
    if (missing.isEmpty())
        return QString();
    return QCoreApplication::translate("CapacityTexts", "已不存在的成员不计入：%1。")
        .arg(missing.join(QCoreApplication::translate("CapacityTexts", "、")));
}

QString ruleRefusal(const Capacity::RuleFill &before, const Capacity::RuleFill &after)
{
    // Only growth is refused. With a limit of 1,300, going from 1,400 to 1,380 characters passes
    // although the list is still over, while going from 1,400 to 1,420 is refused as 120 too many.
    if (after.fits || after.textSize <= before.textSize)
        return QString();
    QString text = QCoreApplication::translate("CapacityTexts",
                                               "不能加入：静态规则将有 %1 字符，超出 %2 字符的上限 %3 字符（%4）")
                       .arg(number(after.textSize), number(after.limit), number(after.textSize - after.limit),
                            ruleLimitNote(after));
    const QString largest = largestRuleText(after);
    if (!largest.isEmpty())
        text += QCoreApplication::translate("CapacityTexts", "；") + largest;
    return text;
}

QString superRefusal(const Capacity::SuperFill &before, const Capacity::SuperFill &after)
{
    if (after.fits)
        return QString();
    const QString super = superNumber(after.super);
    // The frame is judged before the keys, so when both are exceeded the bytes are given as the
    // reason. Going from 1,450 to 1,490 bytes with a limit of 1,460 is refused as 30 too many.
    if (after.size > after.limit && after.size > before.size)
        return QCoreApplication::translate("CapacityTexts",
                                           "不能加入：超级节点 %1 的配置将有 %2 字节，超出一帧的 %3 字节 %4 字节；%5")
            .arg(super, number(after.size), number(after.limit), number(after.size - after.limit),
                 largestKeyText(after));
    // The key the member goes to, or, for a set reaching several keys, the
    // largest of them.
    const int limit = Capacity::keyMemberLimit();
    // An editedKey of -1 means the member went into a set, which may reach several keys, so the
    // largest key speaks for them.
    const bool edited = after.editedKey >= 0;
    const int key = edited ? after.editedKey : int(after.largestKey);
    const int members = edited ? after.keyMembers : after.largestKeyMembers;
    // For a set, either another key has passed the limit or the largest key has grown while some
    // key is over: from 70 to 74 members keysOver can stay at 1, and only the second test catches
    // it.
    const bool pushedOver = edited ? members > limit
                                   : after.keysOver > before.keysOver
            || (after.keysOver > 0 && after.largestKeyMembers > before.largestKeyMembers);
    // The edit must be what caused the overflow. A member the key already has leaves the size
    // unchanged and passes, and so does one added to a short key while a different key is too
    // long.
    if (after.size <= before.size || !pushedOver)
        return QString();
    QString text = QCoreApplication::translate(
                       "CapacityTexts", "不能加入：超级节点 %1 的键 %2 将有 %3 个成员，超出一个键最多的 %4 个 %5 个")
                       .arg(super)
                       .arg(key + 1)
                       .arg(number(members))
                       .arg(limit)
                       .arg(number(members - limit));
    // The set figures describe the record's largest key, so they are quoted only when that is the
    // key being named.
    if (key == int(after.largestKey) && after.largestSet)
        text += QCoreApplication::translate("CapacityTexts", "（集合 %1 展开 %2 个）")
                    .arg(after.largestSet)
                    .arg(number(after.largestSetMembers));
    return text;
}

QString rulesBlocker(const Capacity::RuleFill &fill)
{
    if (fill.fits)
        return QString();
    return fill.refusal;
}

QString superNodesBlocker(const QVector<Capacity::SuperFill> &fills)
{
    QStringList reasons;
    // Every super node that does not fit adds its reason, so the user sees them all at once.
    for (const Capacity::SuperFill &fill : fills) {
        if (!fill.fits)
            reasons << fill.refusal;
    }
    if (reasons.isEmpty())
        return QString();
    return reasons.join(QCoreApplication::translate("CapacityTexts", "；\n"));
}

Blockers downloadBlockers()
{
    // The two parts are judged apart: a rule list that does not fit leaves the super nodes' text
    // empty if they fit.
    return { rulesBlocker(Capacity::rules()), superNodesBlocker(Capacity::superNodes()) };
}

} // namespace CapacityTexts
