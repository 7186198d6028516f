/*
 * Turns short strings into calls that fill either the store or the registry. The store functions
 * write to the project open in the store, while the report functions put the same kind of data
 * under a serial in the registry. Both sides share the splitting helpers, and walkKeys drives
 * storeKeys and reportKeys, which differ in the actions they pass and in how they read a member.
 * The text is not validated: a number that does not parse becomes 0, and the answers of the store
 * and the registry are dropped, so a test sees a mistake only in its results.
 */
#ifndef MTXNOTATION_H
#define MTXNOTATION_H

// A compact notation for the rules and super node keys of a test case, so
// that each case of a data table fits on one line. Node identifiers are hex.
//
//   rules:    "1:10,20>30; 2:40>50"          rule 1 from 10, 20 to 30; rule 2 ...
//   keys:     "6/0: c10 n7 t5 x99; 7"         super node 6 (0xFFFFFE06), key 0 with
//                                            common node 0x10, super node 0xFFFFFE07,
//                                            set 5 and a member of unknown kind 7;
//                                            super node 7 without keys
//   sets:     "5: c30 t6; 6: c40 t5"
//   reported: "6/0: 10 30 40; 7"             what a matrix reports, members flat

#include "halvex.h"

#include <QString>
#include <QStringList>

namespace mtxtest {

// The number is decimal, unlike common node identifiers, and fills the low byte: "6" gives
// 0xFFFFFE06 and "32" gives 0xFFFFFE20. It has to stay below 256, or it would change the bits
// above that byte.
inline unsigned int superId(const QString &number)
{
    return 0xFFFFFE00u | number.toUInt();
}

// Blank pieces are dropped, so a trailing separator or a double space adds no entry. memberOf
// relies on this, since it reads the first character of its token unchecked.
inline QStringList parts(const QString &text, QChar separator)
{
    QStringList out;
    for (const QString &part : text.split(separator)) {
        if (!part.trimmed().isEmpty())
            out.append(part.trimmed());
    }
    return out;
}

// "10,20" gives 0x10 and 0x20, that is 16 and 32; blank text gives an empty list.
inline QList<unsigned int> hexList(const QString &text)
{
    QList<unsigned int> values;
    for (const QString &value : parts(text, QLatin1Char(',')))
        values.append(value.toUInt(nullptr, 16));
    return values;
}

// The number is written in decimal, the nodes in hex; either list may be empty.
struct RuleText {
    int number;
    QList<unsigned int> src;
    QList<unsigned int> dst;
};

inline QList<RuleText> parseRules(const QString &text)
{
    QList<RuleText> rules;
    for (const QString &rule : parts(text, QLatin1Char(';'))) {
        const int colon = rule.indexOf(QLatin1Char(':'));
        const QStringList sides = rule.mid(colon + 1).split(QLatin1Char('>'));
        // value() gives an empty string for a missing side, so "2:40>" and "2:40" both make a rule
        // without destinations. The colon is required: without it, left(-1) and mid(0) both take
        // the whole text, and "4" would be rule 4 with source 0x4.
        rules.append({ rule.left(colon).toInt(), hexList(sides.value(0)), hexList(sides.value(1)) });
    }
    return rules;
}

inline void storeRules(const QString &text)
{
    for (const RuleText &rule : parseRules(text)) {
        const auto number = static_cast<unsigned int>(rule.number);
        // The rule is listed before its nodes, so one with no nodes still exists.
        MatrixDbStaticRuleListAdd(number);
        for (unsigned int node : rule.src)
            MatrixDbStaticRuleAddSrc(number, node);
        for (unsigned int node : rule.dst)
            MatrixDbStaticRuleAddDst(number, node);
    }
}

// Marks nothing as received: reportEverything registers the serial before this call and sets the
// rule flag after it.
inline void reportRules(const QString &serial, const QString &text)
{
    for (const RuleText &rule : parseRules(text)) {
        MatrixManageraddRule(serial, rule.number);
        for (unsigned int node : rule.src)
            MatrixManageraddSrcNode(serial, rule.number, node);
        for (unsigned int node : rule.dst)
            MatrixManageraddDstNode(serial, rule.number, node);
    }
}

// One member of a stored key or set: its kind letter and identifier.
inline void memberOf(const QString &token, unsigned int *id, unsigned int *type)
{
    const QChar kind = token.at(0);
    const QString value = token.mid(1);
    // The base depends on the letter: "c10" is node 0x10, but "t10" is set 10 and "n10" is
    // 0xFFFFFE0A. A letter other than these three gives kind 7 with a hex identifier.
    if (kind == QLatin1Char('c')) {
        *type = memberKindValue(MemberKind::CommonNode);
        *id = value.toUInt(nullptr, 16);
    } else if (kind == QLatin1Char('n')) {
        *type = memberKindValue(MemberKind::SuperNode);
        *id = superId(value);
    } else if (kind == QLatin1Char('t')) {
        *type = memberKindValue(MemberKind::Set);
        *id = value.toUInt();
    } else {
        *type = 7;
        *id = value.toUInt(nullptr, 16);
    }
}

// Sets are written in text order, so a member may name a set that comes later: in "5: t6; 6: t5",
// set 6 becomes a member of set 5 before it is added itself.
inline void storeSets(const QString &text)
{
    for (const QString &set : parts(text, QLatin1Char(';'))) {
        const int colon = set.indexOf(QLatin1Char(':'));
        const unsigned int id = set.left(colon).toUInt();
        MatrixDbSetAdd(id, QStringLiteral("set"));
        for (const QString &token : parts(set.mid(colon + 1), QLatin1Char(' '))) {
            unsigned int member = 0;
            unsigned int type = 0;
            memberOf(token, &member, &type);
            MatrixDbSetContentAdd(id, member, static_cast<SET_TYPE>(type));
        }
    }
}

// Calls keyAction(super, key, members) for each "s/k: ..." entry and
// superAction(super) for each super node named.
template<typename SuperAction, typename KeyAction>
void walkKeys(const QString &text, SuperAction superAction, KeyAction keyAction)
{
    for (const QString &entry : parts(text, QLatin1Char(';'))) {
        const int colon = entry.indexOf(QLatin1Char(':'));
        const QString head = colon < 0 ? entry : entry.left(colon);
        const QStringList numbers = head.split(QLatin1Char('/'));
        const unsigned int super = superId(numbers.at(0));
        // Runs once per entry, ahead of the key, so the node is there when its key is added. "6/0:
        // c10; 6/1: c20" calls it twice for node 6, so the action must cope with a repeat.
        superAction(super);
        // An entry without a slash stops at the node. A key needs its colon even without members,
        // as in "6/0:", because the members are taken from the text after it.
        if (numbers.size() > 1)
            keyAction(super, numbers.at(1).toUInt(), parts(entry.mid(colon + 1), QLatin1Char(' ')));
    }
}

inline void storeKeys(const QString &text)
{
    walkKeys(
        text, [](unsigned int super) { MatrixDbSuperDevAdd(super, QStringLiteral("S"), SUPER_DEVICE_TYPE_WIRED); },
        [](unsigned int super, unsigned int key, const QStringList &members) {
            MatrixDbSuperDevKeyAdd(super, key, QStringLiteral("K"));
            for (const QString &token : members) {
                unsigned int member = 0;
                unsigned int type = 0;
                memberOf(token, &member, &type);
                MatrixDbSuperDevKeyContentAdd(super, key, member, static_cast<SUPER_DEVICE_KEY_CONTENT_TYPE>(type));
            }
        });
}

inline void reportKeys(const QString &serial, const QString &text)
{
    walkKeys(
        text, [&serial](unsigned int super) { MatrixManageraddSuper(serial, static_cast<int>(super)); },
        [&serial](unsigned int super, unsigned int key, const QStringList &members) {
            MatrixManageraddKey(serial, static_cast<int>(super), static_cast<int>(key));
            for (const QString &token : members) {
                const bool isSuper = token.startsWith(QLatin1Char('n'));
                // Only "n" is a prefix here: "n7" gives 0xFFFFFE07, while the stored form "c10"
                // would be read as the hex number 0xC10.
                const unsigned int node = isSuper ? superId(token.mid(1)) : token.toUInt(nullptr, 16);
                // The registry takes int, so a super node identifier is passed as a negative
                // number with the same bits: 0xFFFFFE07 becomes -505.
                MatrixManageraddNode(serial, static_cast<int>(super), static_cast<int>(key), static_cast<int>(node));
            }
        });
}

} // namespace mtxtest

#endif // MTXNOTATION_H
