#include "transfer/set_expansion.h"

#include "halvex_store.h"
#include "halvex_transfer.h"

namespace {

// Depth-first: a member set is expanded where it stands in its parent, so its
// nodes appear before the parent's later members. Each set is entered once,
// which ends the walk through sets that list each other or themselves.
void expandSet(unsigned int set, QList<unsigned int> *nodes, QList<unsigned int> *expanded)
{
    expanded->append(set);
    const int count = MatrixDbSetContentGetNum(set);
    if (count <= 0)
        return;
    SET_INFO *members = MatrixDbSetContentGetInfoMalloc(count);
    if (!members)
        return;
    const int filled = MatrixDbSetContentGetInfo(set, members, count);
    for (int i = 0; i < filled; ++i) {
        if (members[i].type == SET_TYPE_SET) {
            if (!expanded->contains(members[i].id))
                expandSet(members[i].id, nodes, expanded);
        } else {
            InsertNodeToList(members[i].id, nodes);
        }
    }
    MatrixDbSetContentGetInfoFree(members, count);
}

} // namespace

void CommunicationSetExpanseToNode(int set, QList<unsigned int> *out)
{
    if (!out)
        return;
    out->clear();
    QList<unsigned int> nodes;
    QList<unsigned int> expanded;
    expandSet(static_cast<unsigned int>(set), &nodes, &expanded);
    InsertListToList(&nodes, out);
}

namespace transfer {

QList<unsigned int> expandKey(unsigned int super, unsigned int key, SetExpansions *sets)
{
    QList<unsigned int> nodes;
    const int count = MatrixDbSuperDevKeyContentGetNum(super, key);
    if (count <= 0)
        return nodes;
    SUPER_DEVICE_KEY_CONTENT_INFO *members = MatrixDbSuperDevKeyContentGetInfoMalloc(count);
    if (!members)
        return nodes;
    const int filled = MatrixDbSuperDevKeyContentGetInfo(super, key, members, count);
    for (int i = 0; i < filled; ++i) {
        switch (members[i].type) {
        case KEY_CONTENT_TYPE_COMM_DEVICE:
        case KEY_CONTENT_TYPE_SUPER_DEVICE:
            InsertNodeToList(members[i].id, &nodes);
            break;
        case KEY_CONTENT_TYPE_SET: {
            const unsigned int set = members[i].id;
            if (sets && sets->contains(set)) {
                QList<unsigned int> setNodes = sets->value(set);
                InsertListToList(&setNodes, &nodes);
                break;
            }
            QList<unsigned int> setNodes;
            CommunicationSetExpanseToNode(static_cast<int>(set), &setNodes);
            if (sets)
                sets->insert(set, setNodes);
            InsertListToList(&setNodes, &nodes);
            break;
        }
        default:
            break;
        }
    }
    MatrixDbSuperDevKeyContentGetInfoFree(members, count);
    return nodes;
}

} // namespace transfer
