/*
 * Puts a thin layer over the library's capacity queries: a plain record is zeroed, filled by the
 * library and copied into a fill type that also holds the library's refusal words. Questions about
 * an edit pass the proposed members as two id lists, split by kind. Lists of records are fetched
 * by learning the count and sizing the buffer to it. Nothing is kept between calls, so a fill
 * describes the project as it was when asked.
 */
#include "capacity.h"

#include "halvex.h"

#include <algorithm>
#include <vector>

namespace Capacity {

namespace {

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
    // A negative count must stop here too, since the cast to size_t below would turn it into a
    // huge size.
    if (n <= 0)
        return {};
    std::vector<MATRIX_SET_CAPACITY> records(static_cast<size_t>(n));
    const int filled = MatrixDbCapacitySetWith(set, nodes, sets, records.data(), n);
    // The second call's result is clamped to 0..n: with n = 3, a result of 2 keeps two records, 5
    // keeps three and -1 none.
    records.resize(size_t(std::max(0, std::min(filled, n))));
    return records;
}

} // namespace

// A fill measured nothing yet: empty, and so within its limits.
RuleFill::RuleFill()
    : MATRIX_RULE_CAPACITY()
{
    // The zeroed base alone would read as a list that does not fit.
    fits = 1;
}

RuleFill::RuleFill(const MATRIX_RULE_CAPACITY &record)
    : MATRIX_RULE_CAPACITY(record)
    , refusal(MatrixDbCapacityRuleText(&record))
{
}

SuperFill::SuperFill()
    : MATRIX_SUPER_CAPACITY()
{
    fits = 1;
}

SuperFill::SuperFill(const MATRIX_SUPER_CAPACITY &record)
    : MATRIX_SUPER_CAPACITY(record)
    , refusal(MatrixDbCapacitySuperText(&record))
{
}

int keyMemberLimit()
{
    return MATRIX_CAPACITY_KEY_MEMBERS;
}

RuleFill rules()
{
    MATRIX_RULE_CAPACITY c = {};
    MatrixDbCapacityRules(QString(), &c);
    return RuleFill(c);
}

RuleFill rulesWith(unsigned int rule, const QList<unsigned int> &sources, const QList<unsigned int> &destinations)
{
    MATRIX_RULE_CAPACITY c = {};
    MatrixDbCapacityRulesWith(QString(), rule, sources, destinations, &c);
    return RuleFill(c);
}

QVector<SuperFill> superNodes()
{
    // Up to 32 super nodes need one call. With 40, the first call's result exceeds the buffer,
    // which grows to 40 before asking again.
    std::vector<MATRIX_SUPER_CAPACITY> records(32);
    int n = MatrixDbCapacitySupers(records.data(), int(records.size()));
    if (n > int(records.size())) {
        records.resize(size_t(n));
        n = MatrixDbCapacitySupers(records.data(), n);
    }
    QVector<SuperFill> fills;
    // Both bounds are needed: the second call may also report more than the buffer holds, and a
    // negative n runs no pass.
    for (int i = 0; i < n && i < int(records.size()); ++i)
        fills.append(SuperFill(records[size_t(i)]));
    return fills;
}

SuperFill superNode(unsigned int super)
{
    MATRIX_SUPER_CAPACITY c = {};
    MatrixDbCapacitySuper(super, &c);
    return SuperFill(c);
}

int keyMembers(unsigned int super, unsigned int key)
{
    MATRIX_SUPER_CAPACITY c = {};
    // Empty member lists measure the key as it stands.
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
    SuperFill fill(c);
    // Lets superRefusal name this key instead of the record's largest one.
    fill.editedKey = int(key);
    return fill;
}

QVector<SetShare> setShares(unsigned int set)
{
    QVector<SetShare> shares;
    for (const MATRIX_SET_CAPACITY &record : setRecords(set, {}, {}))
        shares.append({ SuperFill(record.capacity), record.adds });
    return shares;
}

QVector<SuperFill> superNodesWithSetMember(unsigned int set, const Member &member)
{
    QList<unsigned int> nodes;
    QList<unsigned int> sets;
    split(member, &nodes, &sets);
    QVector<SuperFill> fills;
    for (const MATRIX_SET_CAPACITY &record : setRecords(set, nodes, sets))
        fills.append(SuperFill(record.capacity));
    return fills;
}

} // namespace Capacity
