#include "transfer/set_expansion.h"

#include "domain/constants.h"
#include "store/setdb.h"
#include "store/stores.h"
#include "store/superdevicedb.h"

using halvex::store::MemberRow;
using halvex::store::stores;

namespace {

void appendOnce(QList<unsigned int> *nodes, unsigned int node)
{
    if (!nodes->contains(node))
        nodes->append(node);
}

void appendAllOnce(QList<unsigned int> *nodes, const QList<unsigned int> &more)
{
    for (const unsigned int node : more)
        appendOnce(nodes, node);
}

// Depth-first: a member set is expanded where it stands in its parent, so its
// nodes appear before the parent's later members. Each set is entered once,
// which ends the walk through sets that list each other or themselves.
void expandSetInto(unsigned int set, QList<unsigned int> *nodes, QList<unsigned int> *expanded,
                   const transfer::SetMembers *read)
{
    expanded->append(set);
    std::vector<MemberRow> fromStore;
    const std::vector<MemberRow> *members = &fromStore;
    const auto found = read ? read->constFind(set) : transfer::SetMembers::const_iterator();
    if (read && found != read->constEnd()) {
        members = &found.value();
    } else {
        QSetDB *store = stores().set;
        if (!store)
            return;
        fromStore = store->all(set);
    }
    for (const MemberRow &member : *members) {
        if (memberKindOf(member.type) == MemberKind::Set) {
            if (!expanded->contains(member.id))
                expandSetInto(member.id, nodes, expanded, read);
        } else {
            appendOnce(nodes, member.id);
        }
    }
}

QList<unsigned int> expandSetFrom(unsigned int set, const transfer::SetMembers *read)
{
    QList<unsigned int> nodes;
    QList<unsigned int> expanded;
    expandSetInto(set, &nodes, &expanded, read);
    return nodes;
}

QList<unsigned int> expandRows(const std::vector<MemberRow> &members, const transfer::SetMembers *read,
                               transfer::SetExpansions *sets)
{
    QList<unsigned int> nodes;
    for (const MemberRow &member : members) {
        const std::optional<MemberKind> kind = memberKindOf(member.type);
        if (!kind)
            continue;
        switch (*kind) {
        case MemberKind::CommonNode:
        case MemberKind::SuperNode:
            appendOnce(&nodes, member.id);
            break;
        case MemberKind::Set: {
            if (sets) {
                auto it = sets->find(member.id);
                if (it == sets->end())
                    it = sets->insert(member.id, expandSetFrom(member.id, read));
                appendAllOnce(&nodes, it.value());
            } else {
                appendAllOnce(&nodes, expandSetFrom(member.id, read));
            }
            break;
        }
        }
    }
    return nodes;
}

} // namespace

namespace transfer {

QList<unsigned int> expandSet(unsigned int set)
{
    return expandSetFrom(set, nullptr);
}

QList<unsigned int> expandKey(unsigned int super, unsigned int key, SetExpansions *sets)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    if (!store)
        return QList<unsigned int>();
    return expandRows(store->all(super, key), nullptr, sets);
}

QList<unsigned int> expandMembers(const std::vector<MemberRow> &members, const SetMembers &read, SetExpansions *sets)
{
    return expandRows(members, &read, sets);
}

} // namespace transfer
