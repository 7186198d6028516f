/*
 * Reads the open project from the stores into plain vectors and expands its super node keys into
 * node lists. For a full picture the rules are read first, then readProjectKeyRows gathers super
 * nodes, keys, members and the sets they reach, and expandProjectKeys turns those rows into sorted
 * entries. A store that is not there leaves its part empty instead of raising an error. keysOf
 * searches by bisection, so it depends on the order expandProjectKeys leaves behind.
 */
#include "transfer/project_reader.h"

#include "domain/constants.h"
#include "store/setdb.h"
#include "store/staticruledb.h"
#include "store/stores.h"
#include "store/superdevicedb.h"
#include "transfer/set_expansion.h"

#include <QSet>

#include <algorithm>

namespace transfer {
namespace {

using halvex::store::MemberRow;
using halvex::store::stores;

} // namespace

std::vector<ProjectRule> readProjectRules()
{
    std::vector<ProjectRule> rules;
    QStaticRuleListDB *list = stores().staticRuleList;
    QStaticRule *members = stores().staticRule;
    if (!list || !members)
        return rules;
    const halvex::store::IdList ids = list->all();
    // Both results run parallel to ids: entry i holds the members of rule ids[i], and is moved out
    // in the loop.
    std::vector<halvex::store::IdList> sources = members->allOf(QStaticRule::Sources, ids);
    std::vector<halvex::store::IdList> destinations = members->allOf(QStaticRule::Destinations, ids);
    rules.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        ProjectRule rule;
        rule.id = ids[i];
        // Taken before the rule is appended, so the first one gets 1. Rules without members take a
        // position too, which keeps the numbers in step with the store's order.
        rule.position = unsigned(rules.size() + 1);
        rule.src = std::move(sources[i]);
        rule.dst = std::move(destinations[i]);
        normalise(rule.src);
        normalise(rule.dst);
        rules.push_back(std::move(rule));
    }
    return rules;
}

namespace {

NodeSet readSuperNodes()
{
    NodeSet supers;
    if (QSuperDeviceListDB *store = stores().superDeviceList) {
        for (const halvex::store::SuperNodeRow &row : store->all())
            supers.push_back(row.id);
    }
    return supers;
}

} // namespace

// Looks for a neighbour pair that does not strictly ascend. Equal neighbours count as a break, so
// 3, 5, 5 is not normal, while an empty list or a single node is.
bool isNormal(const NodeSet &nodes)
{
    return std::adjacent_find(nodes.begin(), nodes.end(), [](unsigned int a, unsigned int b) { return a >= b; })
        == nodes.end();
}

QList<unsigned int> toList(const NodeSet &nodes)
{
    QList<unsigned int> list;
    list.reserve(int(nodes.size()));
    for (const unsigned int node : nodes)
        list.append(node);
    return list;
}

void normalise(NodeSet &nodes)
{
    if (isNormal(nodes))
        return;
    // unique drops only neighbouring repetitions, so the sort has to come first: 7, 3, 7 becomes
    // 3, 7, 7 and then 3, 7.
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

void readSetsInto(SetMembers &read, const std::vector<std::vector<MemberRow>> &members)
{
    QSetDB *store = stores().set;
    if (!store)
        return;
    // The sets of one depth of nesting are read together.
    halvex::store::IdList wanted;
    // Holds what was already queued, while read has only what has arrived. Together they end the
    // loop for sets that name each other: if A names B and B names A, A is read, then B, and A is
    // not queued again.
    QSet<unsigned int> asked;
    const auto want = [&](const std::vector<MemberRow> &rows) {
        for (const MemberRow &member : rows) {
            if (memberKindOf(member.type) == MemberKind::Set && !read.contains(member.id)
                && !asked.contains(member.id)) {
                asked.insert(member.id);
                wanted.push_back(member.id);
            }
        }
    };
    for (const std::vector<MemberRow> &rows : members)
        want(rows);
    while (!wanted.empty()) {
        // The batch is moved out because want refills wanted for the next depth while this one is
        // being walked.
        const halvex::store::IdList sets = std::move(wanted);
        wanted.clear();
        std::vector<std::vector<MemberRow>> rows = store->allOf(sets);
        for (size_t i = 0; i < sets.size(); ++i) {
            // Has to run before the next line, which moves the members away.
            want(rows[i]);
            read.insert(sets[i], std::move(rows[i]));
        }
    }
}

ProjectKeyRows readProjectKeyRows(const NodeSet *only)
{
    ProjectKeyRows rows;
    rows.supers = only ? *only : readSuperNodes();
    QSuperDeviceKeyDB *keyStore = stores().superDeviceKey;
    QSuperDeviceKeyContentDB *memberStore = stores().superDeviceKeyContent;
    // The super nodes are already filled in, so the caller sees them without keys.
    if (!keyStore || !memberStore)
        return rows;
    const std::vector<halvex::store::IdList> numbers = keyStore->keysOf(rows.supers);
    for (size_t i = 0; i < rows.supers.size() && i < numbers.size(); ++i) {
        for (const unsigned int key : numbers[i])
            rows.keys.emplace_back(rows.supers[i], key);
    }
    rows.members = memberStore->allOf(rows.keys);
    // Gives every key an entry in members, empty where the store returned fewer. expandProjectKeys
    // indexes members by key without checking.
    rows.members.resize(rows.keys.size());
    readSetsInto(rows.sets, rows.members);
    return rows;
}

void readProjectKeys(ProjectPicture &picture)
{
    expandProjectKeys(readProjectKeyRows(), picture);
}

void expandProjectKeys(const ProjectKeyRows &rows, ProjectPicture &picture)
{
    picture.supers = rows.supers;
    picture.keys.clear();
    // Shared by all keys of this call, so a set used by several keys is expanded once.
    SetExpansions sets;
    picture.keys.reserve(rows.keys.size());
    for (size_t i = 0; i < rows.keys.size(); ++i) {
        ProjectKey entry;
        entry.super = rows.keys[i].first;
        entry.key = rows.keys[i].second;
        const QList<unsigned int> nodes = expandMembers(rows.members[i], rows.sets, &sets);
        entry.nodes.assign(nodes.cbegin(), nodes.cend());
        // nodes keeps the order of sending, so the sorting is done on a copy.
        entry.sorted = entry.nodes;
        normalise(entry.sorted);
        picture.keys.push_back(std::move(entry));
    }
    // The super node is in the upper 32 bits, so it decides first and the key second: super node 2
    // with key 5 comes before super node 3 with key 0. keysOf needs this order.
    std::stable_sort(picture.keys.begin(), picture.keys.end(), [](const ProjectKey &a, const ProjectKey &b) {
        return superAndKey(a.super, a.key) < superAndKey(b.super, b.key);
    });
}

ProjectPicture readProjectPicture()
{
    ProjectPicture picture;
    picture.rules = readProjectRules();
    readProjectKeys(picture);
    return picture;
}

// The range holds iterators into picture.keys, so the picture must outlive it and its keys must
// stay unchanged. A super node without keys gives an empty range.
KeyRange keysOf(const ProjectPicture &picture, unsigned int super)
{
    // equal_range compares key against number and number against key, hence the two overloads.
    struct BySuper {
        bool operator()(const ProjectKey &key, unsigned int s) const { return key.super < s; }
        bool operator()(unsigned int s, const ProjectKey &key) const { return s < key.super; }
    };
    const auto range = std::equal_range(picture.keys.cbegin(), picture.keys.cend(), super, BySuper());
    return { range.first, range.second };
}

} // namespace transfer
