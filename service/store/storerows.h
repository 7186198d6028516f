#ifndef HALVEX_STORE_STOREROWS_H
#define HALVEX_STORE_STOREROWS_H

// The rows the store classes hand to the rest of the library: plain values,
// owned by whoever holds them. The malloc'd records of the exported functions
// are made from these only at the boundary.

#include <QString>

#include <vector>

namespace halvex {
namespace store {

// A row of a table of (id, name): common nodes, sets, keys.
struct NamedRow {
    unsigned int id = 0;
    QString name;
};

struct ZoneRow {
    int id = 0;
    QString name;
};

struct SuperNodeRow {
    unsigned int id = 0;
    QString name;
    unsigned int type = 0; // a SUPER_DEVICE_TYPE value
};

struct MatrixRow {
    unsigned int id = 0;
    QString name;
    QString serial;
    unsigned int ip = 0; // host order
};

// A member of a key or of a set: its identifier and its kind (a MemberKind
// value as stored; memberKindOf tells whether it is one).
struct MemberRow {
    unsigned int id = 0;
    unsigned int type = 0;
};

using IdList = std::vector<unsigned int>;

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_STOREROWS_H
