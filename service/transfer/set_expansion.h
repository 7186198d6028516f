#ifndef SET_EXPANSION_H
#define SET_EXPANSION_H

// Expansion of the project's key members into the flat node lists a matrix
// programs its keys with.

#include "store/storerows.h"

#include <QHash>
#include <QList>

#include <vector>

namespace transfer {

// The expansions of sets already made during one download: the same few sets
// stand on hundreds of keys, and the store does not change while a download
// is built. A new one for every download.
using SetExpansions = QHash<unsigned int, QList<unsigned int>>;

// The nodes set stands for, from the project store: its common nodes and super
// nodes, and the nodes of its member sets expanded where they stand, each node
// once, in order of first appearance; a set met again is not entered again. A
// failed store read counts as no members.
QList<unsigned int> expandSet(unsigned int set);

// The members of key of super node super, from the project store: common nodes
// and super nodes as they stand, sets expanded, each node once, in order of
// first appearance. Members of any other type are skipped; a failed store read
// counts as no members. With sets given, each set is expanded once and then
// taken from there.
QList<unsigned int> expandKey(unsigned int super, unsigned int key, SetExpansions *sets = nullptr);

// The members of sets read ahead of an expansion, by set.
using SetMembers = QHash<unsigned int, std::vector<halvex::store::MemberRow>>;

// expandKey for a key whose members were read already: each set is taken from
// read when it is there and from the store otherwise, then kept in sets.
QList<unsigned int> expandMembers(const std::vector<halvex::store::MemberRow> &members, const SetMembers &read,
                                  SetExpansions *sets);

} // namespace transfer

#endif // SET_EXPANSION_H
