#include "transfer/project_reader.h"

#include "halvex_store.h"
#include "halvex_transfer.h"

#include <QHash>

#include <algorithm>

namespace transfer {
namespace {

// Reads one identifier list through its count and fill functions, handing
// the fill an array of exactly the count just returned.
template <typename Count, typename Fill>
NodeSet readIds(Count count, Fill fill)
{
    NodeSet ids;
    const int n = count();
    if (n <= 0)
        return ids;
    ids.resize(size_t(n));
    const int filled = fill(ids.data(), n);
    ids.resize(size_t(std::max(0, std::min(filled, n))));
    return ids;
}

// Reads a record list through the four-step protocol and calls each per record.
template <typename Record, typename Allocate, typename Fill, typename Release, typename Each>
void forEachRecord(int count, Allocate allocate, Fill fill, Release release, Each each)
{
    if (count <= 0)
        return;
    Record *records = allocate(count);
    if (!records)
        return;
    const int filled = fill(records, count);
    for (int i = 0; i < filled && i < count; ++i)
        each(records[i]);
    release(records, count);
}

void appendOnce(NodeSet &nodes, unsigned int node)
{
    if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
        nodes.push_back(node);
}

std::vector<ProjectRule> readRules()
{
    std::vector<ProjectRule> rules;
    const NodeSet ids = readIds(MatrixDbStaticRuleListGetNum, MatrixDbStaticRuleListGetInfo);
    rules.reserve(ids.size());
    for (const unsigned int id : ids) {
        ProjectRule rule;
        rule.id = id;
        rule.position = unsigned(rules.size() + 1);
        rule.src = readIds([id] { return MatrixDbStaticRuleGetSrcNum(id); },
                           [id](unsigned int *out, int n) { return MatrixDbStaticRuleGetSrcInfo(id, out, n); });
        rule.dst = readIds([id] { return MatrixDbStaticRuleGetDstNum(id); },
                           [id](unsigned int *out, int n) { return MatrixDbStaticRuleGetDstInfo(id, out, n); });
        normalise(rule.src);
        normalise(rule.dst);
        rules.push_back(std::move(rule));
    }
    return rules;
}

// The expansion of every set a key names, computed once per read: in a large
// project the same few sets stand on hundreds of keys.
class SetExpansions
{
public:
    const NodeSet &nodes(unsigned int set)
    {
        auto it = m_sets.find(set);
        if (it == m_sets.end()) {
            QList<unsigned int> expanded;
            CommunicationSetExpanseToNode(int(set), &expanded);
            it = m_sets.insert(set, NodeSet(expanded.cbegin(), expanded.cend()));
        }
        return it.value();
    }

private:
    QHash<unsigned int, NodeSet> m_sets;
};

NodeSet readKeyMembers(unsigned int super, unsigned int key, SetExpansions &sets)
{
    NodeSet nodes;
    forEachRecord<SUPER_DEVICE_KEY_CONTENT_INFO>(
        MatrixDbSuperDevKeyContentGetNum(super, key), MatrixDbSuperDevKeyContentGetInfoMalloc,
        [super, key](SUPER_DEVICE_KEY_CONTENT_INFO *members, int n) {
            return MatrixDbSuperDevKeyContentGetInfo(super, key, members, n);
        },
        MatrixDbSuperDevKeyContentGetInfoFree,
        [&nodes, &sets](const SUPER_DEVICE_KEY_CONTENT_INFO &member) {
            switch (member.type) {
            case KEY_CONTENT_TYPE_COMM_DEVICE:
            case KEY_CONTENT_TYPE_SUPER_DEVICE:
                appendOnce(nodes, member.id);
                break;
            case KEY_CONTENT_TYPE_SET:
                for (const unsigned int node : sets.nodes(member.id))
                    appendOnce(nodes, node);
                break;
            default:
                break;
            }
        });
    return nodes;
}

NodeSet readKeyNumbers(unsigned int super)
{
    NodeSet keys;
    forEachRecord<SUPER_DEVICE_KEY_INFO>(
        MatrixDbSuperDevKeyGetKeyNum(super), MatrixDbSuperDevKeyGetKeyInfoMalloc,
        [super](SUPER_DEVICE_KEY_INFO *info, int n) { return MatrixDbSuperDevKeyGetKeyInfo(super, info, n); },
        MatrixDbSuperDevKeyGetKeyInfoFree, [&keys](const SUPER_DEVICE_KEY_INFO &info) { keys.push_back(info.id); });
    return keys;
}

NodeSet readSuperNodes()
{
    NodeSet supers;
    forEachRecord<SUPER_DEVICE_DB_INFO>(MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc,
                                        MatrixDbSuperDevGetDeviceInfo, MatrixDbSuperDevGetDeviceInfoFree,
                                        [&supers](const SUPER_DEVICE_DB_INFO &info) { supers.push_back(info.id); });
    return supers;
}

} // namespace

bool isNormal(const NodeSet &nodes)
{
    return std::adjacent_find(nodes.begin(), nodes.end(), [](unsigned int a, unsigned int b) { return a >= b; })
        == nodes.end();
}

void normalise(NodeSet &nodes)
{
    if (isNormal(nodes))
        return;
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

ProjectPicture readProjectPicture()
{
    ProjectPicture picture;
    picture.rules = readRules();
    picture.supers = readSuperNodes();
    SetExpansions sets;
    for (const unsigned int super : picture.supers) {
        for (const unsigned int key : readKeyNumbers(super)) {
            ProjectKey entry;
            entry.super = super;
            entry.key = key;
            entry.nodes = readKeyMembers(super, key, sets);
            entry.sorted = entry.nodes;
            normalise(entry.sorted);
            picture.keys.push_back(std::move(entry));
        }
    }
    std::stable_sort(picture.keys.begin(), picture.keys.end(), [](const ProjectKey &a, const ProjectKey &b) {
        return superAndKey(a.super, a.key) < superAndKey(b.super, b.key);
    });
    return picture;
}

} // namespace transfer
