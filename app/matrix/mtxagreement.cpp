#include "mtxagreement.h"

#include "halvex.h"
#include "storedrecords.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace MtxAgreement {
namespace {

void normalise(NodeSet &nodes)
{
    // Matrices usually report their members in ascending order already.
    if (std::adjacent_find(nodes.begin(), nodes.end(), [](unsigned int a, unsigned int b) { return a >= b; })
        == nodes.end())
        return;
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

void normaliseRules(std::vector<Rule> &rules)
{
    std::sort(rules.begin(), rules.end());
    rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
}

void sortKeys(std::vector<KeyMembers> &keys)
{
    std::sort(keys.begin(), keys.end(),
              [](const KeyMembers &a, const KeyMembers &b) { return a.superAndKey < b.superAndKey; });
}

quint64 superAndKey(unsigned int super, unsigned int key)
{
    return (quint64(super) << 32) | key;
}

// Reads one identifier list through a count function and a fill function,
// handing the fill an array of exactly the count it returned.
template<typename Count, typename Fill> NodeSet readIds(Count count, Fill fill)
{
    NodeSet ids;
    const int n = count();
    if (n <= 0)
        return ids;
    ids.resize(static_cast<size_t>(n));
    const int filled = fill(ids.data(), n);
    ids.resize(static_cast<size_t>(std::max(0, std::min(filled, n))));
    return ids;
}

std::vector<Rule> readProjectRules()
{
    std::vector<Rule> rules;
    const NodeSet ids = readIds(MatrixDbStaticRuleListGetNum, MatrixDbStaticRuleListGetInfo);
    rules.reserve(ids.size());
    for (const unsigned int rule : ids) {
        Rule r;
        r.src = readIds([rule] { return MatrixDbStaticRuleGetSrcNum(rule); },
                        [rule](unsigned int *out, int n) { return MatrixDbStaticRuleGetSrcInfo(rule, out, n); });
        r.dst = readIds([rule] { return MatrixDbStaticRuleGetDstNum(rule); },
                        [rule](unsigned int *out, int n) { return MatrixDbStaticRuleGetDstInfo(rule, out, n); });
        // A rule without sources or without destinations is never sent (the
        // channel list leaves it out), so no matrix can ever report it: it
        // takes no part in the comparison rather than make an alarm that no
        // download could clear.
        if (r.src.empty() || r.dst.empty())
            continue;
        normalise(r.src);
        normalise(r.dst);
        rules.push_back(std::move(r));
    }
    return rules;
}

// Expansions of the sets that keys name, each computed once per read.
class SetExpansions
{
public:
    const NodeSet &nodes(unsigned int set)
    {
        auto it = m_sets.find(set);
        if (it == m_sets.end()) {
            QList<unsigned int> expanded;
            CommunicationSetExpanseToNode(static_cast<int>(set), &expanded);
            it = m_sets.insert(set, NodeSet(expanded.cbegin(), expanded.cend()));
        }
        return it.value();
    }

private:
    QHash<unsigned int, NodeSet> m_sets;
};

NodeSet readProjectKey(unsigned int super, unsigned int key, SetExpansions &sets)
{
    NodeSet nodes;
    StoredRecords::forEachStored(
        MatrixDbSuperDevKeyContentGetNum(super, key), MatrixDbSuperDevKeyContentGetInfoMalloc,
        [super, key](SUPER_DEVICE_KEY_CONTENT_INFO *members, int n) {
            return MatrixDbSuperDevKeyContentGetInfo(super, key, members, n);
        },
        MatrixDbSuperDevKeyContentGetInfoFree,
        [&nodes, &sets](const SUPER_DEVICE_KEY_CONTENT_INFO &member) {
            switch (member.type) {
            case KEY_CONTENT_TYPE_COMM_DEVICE:
            case KEY_CONTENT_TYPE_SUPER_DEVICE:
                nodes.push_back(member.id);
                break;
            case KEY_CONTENT_TYPE_SET: {
                const NodeSet &expanded = sets.nodes(member.id);
                nodes.insert(nodes.end(), expanded.begin(), expanded.end());
                break;
            }
            default:
                break;
            }
        });
    normalise(nodes);
    return nodes;
}

NodeSet readProjectKeyNumbers(unsigned int super)
{
    NodeSet keys;
    StoredRecords::forEachStored(
        MatrixDbSuperDevKeyGetKeyNum(super), MatrixDbSuperDevKeyGetKeyInfoMalloc,
        [super](SUPER_DEVICE_KEY_INFO *info, int n) { return MatrixDbSuperDevKeyGetKeyInfo(super, info, n); },
        MatrixDbSuperDevKeyGetKeyInfoFree, [&keys](const SUPER_DEVICE_KEY_INFO &info) { keys.push_back(info.id); });
    return keys;
}

NodeSet readProjectSuperNodes()
{
    NodeSet supers;
    StoredRecords::forEachStored(MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc,
                                 MatrixDbSuperDevGetDeviceInfo, MatrixDbSuperDevGetDeviceInfoFree,
                                 [&supers](const SUPER_DEVICE_DB_INFO &info) { supers.push_back(info.id); });
    return supers;
}

std::vector<KeyMembers> readProjectKeys()
{
    std::vector<KeyMembers> keys;
    SetExpansions sets;
    for (const unsigned int super : readProjectSuperNodes()) {
        for (const unsigned int key : readProjectKeyNumbers(super)) {
            NodeSet nodes = readProjectKey(super, key, sets);
            if (!nodes.empty())
                keys.push_back({ superAndKey(super, key), std::move(nodes) });
        }
    }
    sortKeys(keys);
    return keys;
}

// A registry list read into out, whose storage is reused from call to call:
// the comparison runs for every key of every online matrix every two seconds.
// Resizing to the length the list had before (the usual case) costs nothing.
template<typename Count, typename Fill> void readRegistryInto(NodeSet &out, Count count, Fill fill)
{
    const int n = count();
    if (n <= 0) {
        out.clear();
        return;
    }
    out.resize(static_cast<size_t>(n));
    if (fill(out.data(), n) != 0)
        out.clear();
}

} // namespace

ProjectConfig readProject()
{
    ProjectConfig project;
    project.rules = readProjectRules();
    project.hasRules = !project.rules.empty();
    normaliseRules(project.rules);
    project.keys = readProjectKeys();
    return project;
}

bool staticRulesAgree(const ProjectConfig &project, const QString &serial)
{
    if (!project.hasRules)
        return true;
    NodeSet ids;
    readRegistryInto(
        ids, [&serial] { return MatrixManagergetRuleNum(serial); },
        [&serial](unsigned int *out, int n) { return MatrixManagergetRules(serial, out, n); });
    std::vector<char> matched(project.rules.size(), 0);
    size_t matchedCount = 0;
    size_t next = 0;
    Rule reported;
    for (const unsigned int id : ids) {
        const int rule = static_cast<int>(id);
        readRegistryInto(
            reported.src, [&] { return MatrixManagerGetSrcNodeNum(serial, rule); },
            [&](unsigned int *out, int n) { return MatrixManagerGetSrcNodes(serial, rule, out, n); });
        readRegistryInto(
            reported.dst, [&] { return MatrixManagerGetDstNodeNum(serial, rule); },
            [&](unsigned int *out, int n) { return MatrixManagerGetDstNodes(serial, rule, out, n); });
        // Matrix to project: every reported rule is a project rule. The
        // project rule after the last one found is tried first: a matrix
        // holding the project's rules in number order usually walks them in
        // sorted order too. Lists equal to a project rule's sorted ones as
        // they stand need no sorting.
        size_t index = next;
        if (index >= project.rules.size() || !(project.rules[index] == reported)) {
            normalise(reported.src);
            normalise(reported.dst);
            const auto it = std::lower_bound(project.rules.begin(), project.rules.end(), reported);
            if (it == project.rules.end() || !(*it == reported))
                return false;
            index = static_cast<size_t>(it - project.rules.begin());
        }
        next = index + 1;
        if (!matched[index]) {
            matched[index] = 1;
            ++matchedCount;
        }
    }
    // Project to matrix: every project rule was reported.
    return matchedCount == project.rules.size();
}

bool superNodesAgree(const ProjectConfig &project, const QString &serial)
{
    NodeSet supers;
    readRegistryInto(
        supers, [&serial] { return MatrixManagergetSuperNum(serial); },
        [&serial](unsigned int *out, int n) { return MatrixManagergetSupers(serial, out, n); });
    std::vector<char> matched(project.keys.size(), 0);
    size_t matchedCount = 0;
    size_t next = 0;
    NodeSet keyNumbers;
    NodeSet nodes;
    for (const unsigned int superId : supers) {
        const int super = static_cast<int>(superId);
        readRegistryInto(
            keyNumbers, [&] { return MatrixManagergetKeyNum(serial, super); },
            [&](unsigned int *out, int n) { return MatrixManagergetKeys(serial, super, out, n); });
        for (const unsigned int keyNumber : keyNumbers) {
            const int key = static_cast<int>(keyNumber);
            readRegistryInto(
                nodes, [&] { return MatrixManagergetNodeNum(serial, super, key); },
                [&](unsigned int *out, int n) { return MatrixManagergetNodes(serial, super, key, out, n); });
            // Matrix to project: the key's members are the expected ones, none
            // where the project lacks the key or holds it without members.
            // The key after the last one found is tried first, as for rules.
            const quint64 wanted = superAndKey(superId, keyNumber);
            size_t index = next;
            if (index >= project.keys.size() || project.keys[index].superAndKey != wanted) {
                const auto it
                    = std::lower_bound(project.keys.begin(), project.keys.end(), wanted,
                                       [](const KeyMembers &k, quint64 value) { return k.superAndKey < value; });
                if (it == project.keys.end() || it->superAndKey != wanted) {
                    if (!nodes.empty())
                        return false;
                    continue;
                }
                index = static_cast<size_t>(it - project.keys.begin());
            }
            // The project's members are sorted and unique, so a list equal to
            // them as it stands needs no sorting.
            const NodeSet &expected = project.keys[index].nodes;
            if (nodes != expected) {
                normalise(nodes);
                if (nodes != expected)
                    return false;
            }
            next = index + 1;
            if (!matched[index]) {
                matched[index] = 1;
                ++matchedCount;
            }
        }
    }
    // Project to matrix: every project key with members was reported with them.
    return matchedCount == project.keys.size();
}

} // namespace MtxAgreement
