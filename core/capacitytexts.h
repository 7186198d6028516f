#ifndef CAPACITYTEXTS_H
#define CAPACITYTEXTS_H

// What the meters say, and the words of an edit refused because the result
// would not fit its frame. The figures come from capacity.h.

#include "capacity.h"

#include <QString>
#include <QVector>

namespace CapacityTexts {

// 1,243: thousands apart, as every size in the program is shown.
QString number(int value);

// What a meter shows: used of limit, its line, its tool tip, and whether it
// is past its limit.
struct Reading {
    int used = 0;
    int limit = 0;
    QString text;
    QString tip;
    bool over = false;
};

// "规则 1,243 / 1,300 字符（矩阵上报的限制）"
Reading rules(const Capacity::RuleFill &fill);
// "超级节点 3：1,120 / 1,460 字节"; a super node no download sends (no keys) says so.
// note: a last line for the tool tip (missingSetsNote), or empty.
Reading superNode(const Capacity::SuperFill &fill, const QString &note = QString());
// "按键 7：41 / 63 个成员"
Reading key(unsigned int key, int members, const QString &note = QString());
// "集合 12 为 3 个超级节点各占 120 字节；最满的超级节点 7：1,380 / 1,460 字节"
Reading set(unsigned int set, const QVector<Capacity::SetShare> &shares, const QString &note = QString());

// Of the sets a key or set lists as members, those that no longer exist: they
// expand to nothing and are not counted. Names them for a meter's tool tip;
// empty when every one exists.
QString missingSetsNote(const QList<unsigned int> &memberSets);

// Why an addition is refused: what would overflow, by how much, and the
// largest contributor. Empty when after fits, or when it is no fuller than
// before (a configuration already over may still lose members).
QString ruleRefusal(const Capacity::RuleFill &before, const Capacity::RuleFill &after);
QString superRefusal(const Capacity::SuperFill &before, const Capacity::SuperFill &after);

// Why a part cannot be downloaded at all, in the library's words (those
// the command line and the download's refusal use); empty when it can.
QString rulesBlocker(const Capacity::RuleFill &fill);
QString superNodesBlocker(const QVector<Capacity::SuperFill> &fills);

// Both, read from the project now: what the matrix page shows on its
// download buttons.
struct Blockers {
    QString rules;
    QString superNodes;
};
Blockers downloadBlockers();

} // namespace CapacityTexts

#endif // CAPACITYTEXTS_H
