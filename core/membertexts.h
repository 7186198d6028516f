#ifndef MEMBERTEXTS_H
#define MEMBERTEXTS_H

// How the members of keys and sets are named and numbered on the pages: the
// kind's word, the member's name in the store and its identifier as the
// member and source tables write it.

#include <QString>

namespace MemberTexts {

// The kinds a key or a set lists, numbered as the store keeps them (the
// values of SET_TYPE and SUPER_DEVICE_KEY_CONTENT_TYPE).
enum MemberKind : unsigned int { CommonNodeKind = 1, SuperNodeKind = 2, SetKind = 3 };

bool isKnownKind(unsigned int kind);
// "普通节点", "超级节点", "集合", or "不明节点" for any other value.
QString kindText(unsigned int kind);
// The name of a member, looked up in the store by its kind; empty for unknown kinds.
QString memberName(unsigned int kind, unsigned int id);
// The identifier as a member or source table shows it: "%08X" for common
// nodes, the decimal number (low 8 bits) for super nodes, decimal for sets.
QString memberIdText(unsigned int kind, unsigned int id);

} // namespace MemberTexts

#endif // MEMBERTEXTS_H
