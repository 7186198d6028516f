#include "transfer/project_reader.h"

#include "store/staticruledb.h"
#include "store/stores.h"
#include "store/superdevicedb.h"
#include "transfer/set_expansion.h"

#include <algorithm>

namespace transfer {
namespace {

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
    rules.reserve(ids.size());
    for (const unsigned int id : ids) {
        ProjectRule rule;
        rule.id = id;
        rule.position = unsigned(rules.size() + 1);
        rule.src = members->all(QStaticRule::Sources, id);
        rule.dst = members->all(QStaticRule::Destinations, id);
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

NodeSet readKeyNumbers(unsigned int super)
{
    NodeSet keys;
    if (QSuperDeviceKeyDB *store = stores().superDeviceKey) {
        for (const halvex::store::NamedRow &row : store->all(super))
            keys.push_back(row.id);
    }
    return keys;
}

} // namespace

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
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

void readProjectKeys(ProjectPicture &picture)
{
    picture.supers = readSuperNodes();
    picture.keys.clear();
    SetExpansions sets;
    for (const unsigned int super : picture.supers) {
        for (const unsigned int key : readKeyNumbers(super)) {
            ProjectKey entry;
            entry.super = super;
            entry.key = key;
            const QList<unsigned int> nodes = expandKey(super, key, &sets);
            entry.nodes.assign(nodes.cbegin(), nodes.cend());
            entry.sorted = entry.nodes;
            normalise(entry.sorted);
            picture.keys.push_back(std::move(entry));
        }
    }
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

KeyRange keysOf(const ProjectPicture &picture, unsigned int super)
{
    struct BySuper {
        bool operator()(const ProjectKey &key, unsigned int s) const { return key.super < s; }
        bool operator()(unsigned int s, const ProjectKey &key) const { return s < key.super; }
    };
    const auto range = std::equal_range(picture.keys.cbegin(), picture.keys.cend(), super, BySuper());
    return { range.first, range.second };
}

} // namespace transfer
