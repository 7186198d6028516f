#ifndef MEMBERTEXTS_H
#define MEMBERTEXTS_H

// How the members of keys and sets are named and numbered on the pages: the
// kind's word, the member's name in the store and its identifier as the
// member and source tables write it.

#include "halvex_records.h"

#include <QString>

namespace MemberTexts {

// Each takes the kind as the store keeps it (a MemberKind value), so that a
// number that names no kind reads as unknown.

// "普通节点", "超级节点", "集合", or "不明节点" for any other value.
QString kindText(unsigned int kind);
// The name of a member, looked up in the store by its kind; empty for unknown kinds.
QString memberName(unsigned int kind, unsigned int id);
// The identifier as a member or source table shows it: "%08X" for common
// nodes, the decimal number (low 8 bits) for super nodes, decimal for sets.
QString memberIdText(unsigned int kind, unsigned int id);

} // namespace MemberTexts

#endif // MEMBERTEXTS_H
