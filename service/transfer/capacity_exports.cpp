// The exported capacity functions: the library's own measures, as records.

#include "domain/constants.h"
#include "transfer/capacity.h"

#include "halvex_transfer.h"

#include <algorithm>

using halvex::store::MemberRow;
using transfer::NodeSet;
using transfer::ProjectKeyRows;
using transfer::SuperCapacity;

namespace {

// The capacity of plan, with the members that name nothing counted.
SuperCapacity measured(const transfer::SuperPlan &plan, const ProjectKeyRows &rows)
{
    SuperCapacity capacity = transfer::superCapacity(plan);
    // superCapacity works from the plan alone and leaves missing at 0, so it is filled in here.
    // The identifiers come from the held copy even when the caller read rows afresh.
    capacity.missing = transfer::missingMembers(plan, rows, transfer::heldExistingIds());
    return capacity;
}

// Order and repetitions stay as the caller gave them. Nothing is normalised here, since addToRule
// counts members already there once.
NodeSet nodeSet(const QList<unsigned int> &list)
{
    return NodeSet(list.cbegin(), list.cend());
}

// Nodes named directly, as a key or set member: common nodes, or super nodes
// by their identifier bits. Either kind expands to the node itself.
std::vector<MemberRow> memberRows(const QList<unsigned int> &nodes, const QList<unsigned int> &sets)
{
    std::vector<MemberRow> rows;
    rows.reserve(size_t(nodes.size() + sets.size()));
    for (const unsigned int node : nodes) {
        // All bits of SuperNodeBase have to be set; a node that shares only some of them is taken
        // as a common node.
        const bool super = (node & halvex::domain::SuperNodeBase) == halvex::domain::SuperNodeBase;
        rows.push_back({ node, memberKindValue(super ? MemberKind::SuperNode : MemberKind::CommonNode) });
    }
    for (const unsigned int set : sets)
        rows.push_back({ set, memberKindValue(MemberKind::Set) });
    return rows;
}

// The result points into plans, so it is good only while that vector lives unchanged. It is null
// when super has no plan.
const transfer::SuperPlan *planOf(const std::vector<transfer::SuperPlan> &plans, unsigned int super)
{
    const auto found = std::find_if(plans.cbegin(), plans.cend(),
                                    [super](const transfer::SuperPlan &p) { return p.super == super; });
    return found == plans.cend() ? nullptr : &*found;
}

// Counts the nodes after expansion, so a set member counts as the nodes it brings in. A null plan
// and a key the plan does not have both give 0.
int keyMembers(const transfer::SuperPlan *plan, unsigned int key)
{
    if (!plan)
        return 0;
    for (const transfer::KeyPlan &k : plan->keys) {
        if (k.key == key)
            return k.nodes.size();
    }
    return 0;
}

} // namespace

QString MatrixDbDownloadRefusal()
{
    return transfer::lastRefusal();
}

int MatrixDbCapacityRules(QString serial, MATRIX_RULE_CAPACITY *out)
{
    // With both lists empty the rules are measured as stored, and the rule number 0 is not looked
    // at.
    return MatrixDbCapacityRulesWith(serial, 0, {}, {}, out);
}

int MatrixDbCapacityRulesWith(QString serial, unsigned int rule, QList<unsigned int> sources,
                              QList<unsigned int> destinations, MATRIX_RULE_CAPACITY *out)
{
    if (!out)
        return -1;
    // This refers to the held list that the other measures share, so it must not be changed
    // through here; the additions below go into a copy.
    const std::vector<transfer::ProjectRule> &stored = transfer::heldRules();
    // An empty serial asks for the tightest of the registered matrices, any other serial for that
    // matrix alone.
    const auto measure = [&serial](const std::vector<transfer::ProjectRule> &rules) {
        return serial.isEmpty() ? transfer::projectRuleCapacity(rules) : transfer::ruleCapacity(serial, rules);
    };
    // Only when both lists are empty is there nothing to add. A rule given just sources, or just
    // destinations, still goes through addToRule.
    if (sources.isEmpty() && destinations.isEmpty()) {
        *out = transfer::ruleRecord(measure(stored));
        return 0;
    }
    std::vector<transfer::ProjectRule> rules = stored;
    transfer::addToRule(rules, rule, nodeSet(sources), nodeSet(destinations));
    *out = transfer::ruleRecord(measure(rules));
    return 0;
}

// Returns how many super nodes there are, not how many records were filled. With 5 super nodes and
// n = 3, three records are written and 5 comes back; n = 0 with a null info just asks for the
// number.
int MatrixDbCapacitySupers(MATRIX_SUPER_CAPACITY *info, int n)
{
    if (n < 0 || (n > 0 && !info))
        return -1;
    const ProjectKeyRows &rows = transfer::heldKeyRows();
    const std::vector<transfer::SuperPlan> plans = transfer::planSupers(rows);
    for (size_t i = 0; i < plans.size() && int(i) < n; ++i)
        info[i] = transfer::superRecord(measured(plans[i], rows));
    return int(plans.size());
}

int MatrixDbCapacitySuper(unsigned int super, MATRIX_SUPER_CAPACITY *out)
{
    if (!out)
        return -1;
    const NodeSet only { super };
    // One super node is read afresh instead of taken from the held rows. The reader copies only
    // into rows.supers before it looks at any store, so the super node is listed even when it has
    // no keys, and plans.front() relies on that.
    const ProjectKeyRows rows = transfer::readProjectKeyRows(&only);
    const std::vector<transfer::SuperPlan> plans = transfer::planSupers(rows);
    *out = transfer::superRecord(measured(plans.front(), rows));
    return 0;
}

int MatrixDbCapacitySuperWith(unsigned int super, unsigned int key, QList<unsigned int> nodes, QList<unsigned int> sets,
                              MATRIX_SUPER_CAPACITY *out)
{
    // The key is checked before anything is read, so the result of addToKey below need not be
    // looked at.
    if (!out || key >= halvex::domain::KeysPerSuperNode)
        return -1;
    const NodeSet only { super };
    ProjectKeyRows rows = transfer::readProjectKeyRows(&only);
    transfer::addToKey(rows, super, key, memberRows(nodes, sets));
    const std::vector<transfer::SuperPlan> plans = transfer::planSupers(rows);
    *out = transfer::superRecord(measured(plans.front(), rows));
    // These two come after the assignment above, which overwrites the whole record. The count is
    // for the key asked about, which need not be the largest key that the capacity names.
    out->key = key;
    out->keyMembers = keyMembers(&plans.front(), key);
    return 0;
}

// Measures each super node that uses set twice, once with the new members added and once with the
// set empty. The return value is the number of those super nodes, whatever n is, and 0 when no key
// reaches the set.
int MatrixDbCapacitySetWith(unsigned int set, QList<unsigned int> nodes, QList<unsigned int> sets,
                            MATRIX_SET_CAPACITY *info, int n)
{
    if (n < 0 || (n > 0 && !info))
        return -1;
    // A copy, because both the super node list and the set's members are changed below and the
    // held rows serve other calls.
    ProjectKeyRows rows = transfer::heldKeyRows();
    const NodeSet users = transfer::supersUsing(rows, set);
    if (users.empty())
        return 0;
    // Only the super nodes that use the set can change.
    rows.supers = users;
    // Taken after the super nodes are narrowed, so both plans cover the same ones, and before the
    // new members go in. Emptying the set here leaves the keys that name it in place.
    ProjectKeyRows without = rows;
    without.sets[set].clear();
    transfer::addToSet(rows, set, memberRows(nodes, sets));
    const std::vector<transfer::SuperPlan> with = transfer::planSupers(rows);
    const std::vector<transfer::SuperPlan> bare = transfer::planSupers(without);
    for (size_t i = 0; i < with.size() && int(i) < n; ++i) {
        const SuperCapacity capacity = measured(with[i], rows);
        const transfer::SuperPlan *other = planOf(bare, with[i].super);
        info[i].super = capacity.super;
        // What the set as a whole brings to the record, its stored members included, not just the
        // new ones. If the record takes 300 bytes with the set filled and 260 with it empty, adds
        // is 40.
        info[i].adds = capacity.size - (other ? transfer::superCapacity(*other).size : 0);
        info[i].capacity = transfer::superRecord(capacity);
    }
    return int(with.size());
}

// An empty text comes back for a null capacity as well as for a part that fits.
QString MatrixDbCapacityRuleText(const MATRIX_RULE_CAPACITY *capacity)
{
    return capacity ? transfer::ruleRefusalText(*capacity) : QString();
}

QString MatrixDbCapacitySuperText(const MATRIX_SUPER_CAPACITY *capacity)
{
    return capacity ? transfer::superRefusalText(*capacity) : QString();
}
