#ifndef HALVEX_STORE_PLACESDB_H
#define HALVEX_STORE_PLACESDB_H

#include "halvex_store.h"

#include <QSet>

#include <vector>

namespace halvex {
namespace store {

// Every place of the open project that names one of ids as a member of the
// given kind: rule sources and destinations (common nodes only) in rule list
// order, then key members by super node and key, then set members by set; the
// members of each table in the table's order. A super node's own keys and a
// set's own table are not places of that super node or set. A member table
// that cannot be read holds no places.
std::vector<MATRIX_DB_PLACE_INFO> placesNaming(unsigned int kind, const QSet<unsigned int> &ids);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_PLACESDB_H
