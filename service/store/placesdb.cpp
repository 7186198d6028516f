/*
 * Finds where given members of one kind are used by loading the lists and filtering them in
 * memory. placesNaming passes one vector to rulePlaces, keyPlaces and setPlaces, which append to
 * it, so the order of those calls is the order of the result. The helpers first collect the
 * owners' ids, then fetch the member tables through allOf and match the answers to the owners by
 * index. A helper whose tables stores() does not hold adds nothing.
 */
#include "placesdb.h"

#include "domain/constants.h"
#include "setdb.h"
#include "staticruledb.h"
#include "stores.h"
#include "superdevicedb.h"

// The member tables are read through compound statements, many tables each:
// on a large site one statement per table costs more than the whole question
// may take.

namespace halvex {
namespace store {
namespace {

MATRIX_DB_PLACE_INFO place(unsigned int holder, unsigned int owner, unsigned int position, unsigned int key,
                           unsigned int member)
{
    MATRIX_DB_PLACE_INFO info;
    info.holder = holder;
    info.owner = owner;
    info.position = position;
    info.key = key;
    info.member = member;
    return info;
}

void rulePlaces(const QSet<unsigned int> &ids, std::vector<MATRIX_DB_PLACE_INFO> &places)
{
    Stores &s = stores();
    if (!s.staticRuleList || !s.staticRule)
        return;
    const IdList rules = s.staticRuleList->all();
    // allOf has to answer with one list per rule in the order of rules, since the loop uses the
    // same i for all three.
    const std::vector<IdList> sources = s.staticRule->allOf(QStaticRule::Sources, rules);
    const std::vector<IdList> destinations = s.staticRule->allOf(QStaticRule::Destinations, rules);
    for (size_t i = 0; i < rules.size(); ++i) {
        // Positions count from 1 in list order: the third rule, i = 2, is reported as 3.
        const unsigned int position = unsigned(i + 1);
        for (const unsigned int node : sources[i]) {
            if (ids.contains(node))
                places.push_back(place(MATRIX_DB_PLACE_RULE_SOURCES, rules[i], position, 0, node));
        }
        for (const unsigned int node : destinations[i]) {
            if (ids.contains(node))
                places.push_back(place(MATRIX_DB_PLACE_RULE_DESTINATIONS, rules[i], position, 0, node));
        }
    }
}

void keyPlaces(unsigned int kind, const QSet<unsigned int> &ids, std::vector<MATRIX_DB_PLACE_INFO> &places)
{
    Stores &s = stores();
    if (!s.superDeviceList || !s.superDeviceKey || !s.superDeviceKeyContent)
        return;
    IdList supers;
    for (const SuperNodeRow &row : s.superDeviceList->all()) {
        // For super nodes with ids {5}, node 5 is left out here, so its own keys are not read,
        // while keys of other nodes that hold 5 are still found.
        if (kind == memberKindValue(MemberKind::SuperNode) && ids.contains(row.id))
            continue;
        supers.push_back(row.id);
    }
    const std::vector<IdList> numbers = s.superDeviceKey->keysOf(supers);
    // Flattened so that one allOf call covers the keys of all the nodes: nodes 2 and 7 with keys
    // {1, 3} and {1} give (2,1), (2,3), (7,1), and members[i] belongs to keys[i].
    std::vector<std::pair<unsigned int, unsigned int>> keys;
    for (size_t i = 0; i < supers.size(); ++i) {
        for (const unsigned int key : numbers[i])
            keys.emplace_back(supers[i], key);
    }
    const std::vector<std::vector<MemberRow>> members = s.superDeviceKeyContent->allOf(keys);
    for (size_t i = 0; i < keys.size(); ++i) {
        for (const MemberRow &member : members[i]) {
            // Members of different kinds may share an id, so the type must match too.
            if (member.type == kind && ids.contains(member.id))
                places.push_back(place(MATRIX_DB_PLACE_KEY, keys[i].first, 0, keys[i].second, member.id));
        }
    }
}

void setPlaces(unsigned int kind, const QSet<unsigned int> &ids, std::vector<MATRIX_DB_PLACE_INFO> &places)
{
    Stores &s = stores();
    if (!s.setList || !s.set)
        return;
    IdList sets;
    for (const NamedRow &row : s.setList->all()) {
        if (kind == memberKindValue(MemberKind::Set) && ids.contains(row.id))
            continue;
        sets.push_back(row.id);
    }
    const std::vector<std::vector<MemberRow>> members = s.set->allOf(sets);
    for (size_t i = 0; i < sets.size(); ++i) {
        for (const MemberRow &member : members[i]) {
            if (member.type == kind && ids.contains(member.id))
                places.push_back(place(MATRIX_DB_PLACE_SET, sets[i], 0, 0, member.id));
        }
    }
}

} // namespace

std::vector<MATRIX_DB_PLACE_INFO> placesNaming(unsigned int kind, const QSet<unsigned int> &ids)
{
    std::vector<MATRIX_DB_PLACE_INFO> places;
    if (ids.isEmpty())
        return places;
    // Static rules hold common nodes only.
    if (kind == memberKindValue(MemberKind::CommonNode))
        rulePlaces(ids, places);
    keyPlaces(kind, ids, places);
    setPlaces(kind, ids, places);
    return places;
}

} // namespace store
} // namespace halvex
