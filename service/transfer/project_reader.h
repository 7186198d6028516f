#ifndef HALVEX_TRANSFER_PROJECT_READER_H
#define HALVEX_TRANSFER_PROJECT_READER_H

// One read of what the open project says a matrix should hold: its static
// rules with their members, and every super node key with its members expanded
// the way the super node download expands them. The comparison with what a
// matrix reports and the downloads read the project through here, so that both
// always mean the same thing by "the project's configuration".

#include "transfer/set_expansion.h"

#include <QList>

#include <cstdint>
#include <utility>
#include <vector>

namespace transfer {

// Node identifiers, each once.
using NodeSet = std::vector<unsigned int>;

// Sorts nodes ascending and drops repetitions: the form in which two member
// lists agree exactly when they are equal.
void normalise(NodeSet &nodes);
// Whether nodes is already in that form.
bool isNormal(const NodeSet &nodes);

// The same nodes in a QList, for the builders of what is sent.
QList<unsigned int> toList(const NodeSet &nodes);

struct ProjectRule {
    unsigned int id = 0;
    unsigned int position = 0; // 1-based place in the store's rule order, as the editor shows it
    NodeSet src; // as stored: ascending, each once
    NodeSet dst;
};

struct ProjectKey {
    unsigned int super = 0;
    unsigned int key = 0;
    NodeSet nodes;  // expanded, in the order the download sends them
    NodeSet sorted; // the same, normalised
};

struct ProjectPicture {
    std::vector<ProjectRule> rules;     // store order
    std::vector<unsigned int> supers;   // store order
    std::vector<ProjectKey> keys;       // every key of every super node, by super node and key
};

inline uint64_t superAndKey(unsigned int super, unsigned int key)
{
    return (uint64_t(super) << 32) | key;
}

// The key members of super nodes as stored, before expansion, with the members
// of every set they reach: what the super node download, the comparison and
// the size of each super node's record are all worked out from.
struct ProjectKeyRows {
    NodeSet supers; // store order
    std::vector<std::pair<unsigned int, unsigned int>> keys; // (super, key), super by super
    std::vector<std::vector<halvex::store::MemberRow>> members; // the members of keys[i]
    SetMembers sets; // every set the members reach, directly or through other sets
};

// Reads the rows of every super node of the open project, or only of those
// in *only (which need not exist: one that does not has no keys). A few
// statements whatever the number of super nodes and sets; a store read that
// fails counts as no rows.
ProjectKeyRows readProjectKeyRows(const NodeSet *only = nullptr);
// The members of the sets named in members, and of the sets those name, into
// read, each set read once; sets already in read are not read again.
void readSetsInto(SetMembers &read, const std::vector<std::vector<halvex::store::MemberRow>> &members);

// Reads the open project. A store read that fails counts as an empty list,
// as it does for the downloads. Each set is expanded once per read.
ProjectPicture readProjectPicture();
// The rules alone, in store order.
std::vector<ProjectRule> readProjectRules();
// The super nodes and their keys alone, into picture.supers and picture.keys.
void readProjectKeys(ProjectPicture &picture);
// The same from rows already read.
void expandProjectKeys(const ProjectKeyRows &rows, ProjectPicture &picture);

// The keys of one super node of a picture, by key number.
struct KeyRange {
    std::vector<ProjectKey>::const_iterator first;
    std::vector<ProjectKey>::const_iterator last;
    std::vector<ProjectKey>::const_iterator begin() const { return first; }
    std::vector<ProjectKey>::const_iterator end() const { return last; }
    bool empty() const { return first == last; }
};
KeyRange keysOf(const ProjectPicture &picture, unsigned int super);

} // namespace transfer

#endif // HALVEX_TRANSFER_PROJECT_READER_H
