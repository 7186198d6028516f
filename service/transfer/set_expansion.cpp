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
void expandSetInto(unsigned int set, QList<unsigned int> *nodes, QList<unsigned int> *expanded)
{
    expanded->append(set);
    QSetDB *store = stores().set;
    if (!store)
        return;
    for (const MemberRow &member : store->all(set)) {
        if (member.type == halvex::domain::MemberSet) {
            if (!expanded->contains(member.id))
                expandSetInto(member.id, nodes, expanded);
        } else {
            appendOnce(nodes, member.id);
        }
    }
}

} // namespace

namespace transfer {

QList<unsigned int> expandSet(unsigned int set)
{
    QList<unsigned int> nodes;
    QList<unsigned int> expanded;
    expandSetInto(set, &nodes, &expanded);
    return nodes;
}

QList<unsigned int> expandKey(unsigned int super, unsigned int key, SetExpansions *sets)
{
    QList<unsigned int> nodes;
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    if (!store)
        return nodes;
    for (const MemberRow &member : store->all(super, key)) {
        switch (member.type) {
        case halvex::domain::MemberCommonNode:
        case halvex::domain::MemberSuperNode:
            appendOnce(&nodes, member.id);
            break;
        case halvex::domain::MemberSet: {
            if (sets) {
                auto it = sets->find(member.id);
                if (it == sets->end())
                    it = sets->insert(member.id, expandSet(member.id));
                appendAllOnce(&nodes, it.value());
            } else {
                appendAllOnce(&nodes, expandSet(member.id));
            }
            break;
        }
        default:
            break;
        }
    }
    return nodes;
}

} // namespace transfer
