#ifndef SET_EXPANSION_H
#define SET_EXPANSION_H

// Expansion of the project's key members into the flat node lists a matrix
// programs its keys with.

#include <QList>

namespace transfer {

// The members of key of super node super, from the project store: common nodes
// and super nodes as they stand, sets expanded, each node once, in order of
// first appearance. Members of any other type are skipped; a failed store read
// counts as no members.
QList<unsigned int> expandKey(unsigned int super, unsigned int key);

} // namespace transfer

#endif // SET_EXPANSION_H
