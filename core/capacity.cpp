#include "capacity.h"

#include "halvex.h"

#include <algorithm>
#include <vector>

namespace Capacity {

namespace {

RuleFill ruleFillOf(const MATRIX_RULE_CAPACITY &c)
{
    RuleFill fill;
    fill.textSize = c.textSize;
    fill.reportSize = c.reportSize;
    fill.reportHeard = c.reportHeard != 0;
    fill.limit = c.limit;
    fill.limitedByReport = c.limitedByReport != 0;
    fill.rules = c.rules;
    fill.members = c.members;
    fill.largestPosition = c.largestPosition;
    fill.largestMembers = c.largestMembers;
    fill.fits = c.fits != 0;
    fill.refusal = MatrixDbCapacityRuleText(&c);
    return fill;
}

SuperFill superFillOf(const MATRIX_SUPER_CAPACITY &c)
{
    SuperFill fill;
    fill.super = c.super;
    fill.sent = c.sent != 0;
    fill.size = c.size;
    fill.limit = c.limit;
    fill.keys = c.keys;
    fill.largestKey = c.largestKey;
    fill.largestKeyMembers = c.largestKeyMembers;
    fill.largestSet = c.largestSet;
    fill.largestSetMembers = c.largestSetMembers;
    fill.keysOver = c.keysOver;
    fill.fits = c.fits != 0;
    fill.refusal = MatrixDbCapacitySuperText(&c);
    return fill;
}

// The library takes nodes (common and super nodes) and sets apart.
void split(const Member &member, QList<unsigned int> *nodes, QList<unsigned int> *sets)
{
    if (member.kind == MemberKind::Set)
        sets->append(member.id);
    else
        nodes->append(member.id);
}

std::vector<MATRIX_SET_CAPACITY> setRecords(unsigned int set, const QList<unsigned int> &nodes,
                                            const QList<unsigned int> &sets)
{
    // The count first; the super nodes using one set are few.
    const int n = MatrixDbCapacitySetWith(set, nodes, sets, nullptr, 0);
    if (n <= 0)
        return {};
    std::vector<MATRIX_SET_CAPACITY> records(static_cast<size_t>(n));
    const int filled = MatrixDbCapacitySetWith(set, nodes, sets, records.data(), n);
    records.resize(size_t(std::max(0, std::min(filled, n))));
    return records;
}

} // namespace

int keyMemberLimit()
{
    return MATRIX_CAPACITY_KEY_MEMBERS;
}

RuleFill rules()
{
    MATRIX_RULE_CAPACITY c = {};
    MatrixDbCapacityRules(QString(), &c);
    return ruleFillOf(c);
}

RuleFill rulesWith(unsigned int rule, const QList<unsigned int> &sources, const QList<unsigned int> &destinations)
{
    MATRIX_RULE_CAPACITY c = {};
    MatrixDbCapacityRulesWith(QString(), rule, sources, destinations, &c);
    return ruleFillOf(c);
}

QVector<SuperFill> superNodes()
{
    std::vector<MATRIX_SUPER_CAPACITY> records(32);
    int n = MatrixDbCapacitySupers(records.data(), int(records.size()));
    if (n > int(records.size())) {
        records.resize(size_t(n));
        n = MatrixDbCapacitySupers(records.data(), n);
    }
    QVector<SuperFill> fills;
    for (int i = 0; i < n && i < int(records.size()); ++i)
        fills.append(superFillOf(records[size_t(i)]));
    return fills;
}

SuperFill superNode(unsigned int super)
{
    MATRIX_SUPER_CAPACITY c = {};
    MatrixDbCapacitySuper(super, &c);
    return superFillOf(c);
}

int keyMembers(unsigned int super, unsigned int key)
{
    MATRIX_SUPER_CAPACITY c = {};
    if (MatrixDbCapacitySuperWith(super, key, {}, {}, &c) != 0)
        return 0;
    return c.keyMembers;
}

SuperFill superNodeWith(unsigned int super, unsigned int key, const Member &member)
{
    QList<unsigned int> nodes;
    QList<unsigned int> sets;
    split(member, &nodes, &sets);
    MATRIX_SUPER_CAPACITY c = {};
    MatrixDbCapacitySuperWith(super, key, nodes, sets, &c);
    SuperFill fill = superFillOf(c);
    fill.editedKey = int(key);
    fill.editedKeyMembers = c.keyMembers;
    return fill;
}

QVector<SetShare> setShares(unsigned int set)
{
    QVector<SetShare> shares;
    for (const MATRIX_SET_CAPACITY &record : setRecords(set, {}, {}))
        shares.append({ superFillOf(record.capacity), record.adds });
    return shares;
}

QVector<SuperFill> superNodesWithSetMember(unsigned int set, const Member &member)
{
    QList<unsigned int> nodes;
    QList<unsigned int> sets;
    split(member, &nodes, &sets);
    QVector<SuperFill> fills;
    for (const MATRIX_SET_CAPACITY &record : setRecords(set, nodes, sets))
        fills.append(superFillOf(record.capacity));
    return fills;
}

} // namespace Capacity
