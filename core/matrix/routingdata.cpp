/*
 * Takes a snapshot of the project's zones, common nodes and static rules, and finds a free rule
 * number. read() gathers the rule numbers first and then fetches each rule's two member lists. The
 * result is made of copies and does not follow later changes in the store; lowestFreeRule() works
 * on such a list alone.
 */
#include "routingdata.h"

#include "halvex.h"
#include "storedrecords.h"

#include <algorithm>

using StoredRecords::forEachStored;

namespace RoutingData {

namespace {

// count and fill are passed in so that sources and destinations share one reader. The lambdas bind
// the rule number and drop the count that the free function does not take.
QVector<unsigned int> readMembers(unsigned int rule, int (*count)(unsigned int),
                                  int (*fill)(unsigned int, unsigned int *, int))
{
    QVector<unsigned int> members;
    forEachStored(
        count(rule), MatrixDbStaticRuleMalloc, [&](unsigned int *ids, int n) { return fill(rule, ids, n); },
        [](unsigned int *ids, int) { MatrixDbStaticRuleFree(ids); }, [&](unsigned int id) { members.append(id); });
    return members;
}

} // namespace

Project read()
{
    Project project;
    forEachStored(MatrixDbProxyGetNum(), MatrixDbProxyGetInfoMalloc, MatrixDbProxyGetInfo, MatrixDbProxyGetInfoFree,
                  [&](const PROXY_DB_INFO &zone) { project.zoneNames.insert(zone.id, *zone.name); });
    forEachStored(MatrixDbCommDevGetDeviceNum(), MatrixDbCommDevGetInfoMalloc, MatrixDbCommDevGetDeviceInfo,
                  MatrixDbCommDevGetInfoFree, [&](const COMM_DEVICE_DB_INFO &node) {
                      // The zone comes from the identifier: 0x0105 shifted right by 8 gives zone
                      // 1.
                      project.nodes.append({ node.id, zoneOfNode(node.id), *node.name });
                  });
    // Being stable, the sort keeps store order for nodes with the same identifier.
    std::stable_sort(project.nodes.begin(), project.nodes.end(), [](const Node &a, const Node &b) {
        return a.zone != b.zone ? a.zone < b.zone : a.id < b.id;
    });

    QVector<unsigned int> numbers;
    forEachStored(
        MatrixDbStaticRuleListGetNum(), MatrixDbStaticRuleListMalloc, MatrixDbStaticRuleListGetInfo,
        [](unsigned int *ids, int) { MatrixDbStaticRuleListFree(ids); },
        [&](unsigned int id) { numbers.append(id); });
    for (const unsigned int number : numbers) {
        project.rules.append({ number, readMembers(number, MatrixDbStaticRuleGetSrcNum, MatrixDbStaticRuleGetSrcInfo),
                               readMembers(number, MatrixDbStaticRuleGetDstNum, MatrixDbStaticRuleGetDstInfo) });
    }
    return project;
}

unsigned int lowestFreeRule(const QVector<Rule> &rules)
{
    QVector<unsigned int> used;
    used.reserve(rules.size());
    for (const Rule &rule : rules)
        used.append(rule.number);
    // Sorting a copy makes the search independent of the order of rules.
    std::sort(used.begin(), used.end());
    unsigned int candidate = 1;
    // With 1, 2 and 4 in use the candidate goes to 2, then 3, and 4 ends the search with 3.
    // Repeated numbers and 0 lie below the candidate and are passed over; an empty list gives 1.
    for (const unsigned int number : used) {
        if (number == candidate)
            ++candidate;
        else if (number > candidate)
            break;
    }
    return candidate;
}

} // namespace RoutingData
