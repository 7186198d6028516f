#ifndef MTXAGREEMENT_H
#define MTXAGREEMENT_H

#include <QString>
#include <QtGlobal>

#include <vector>

// Whether what a matrix reports agrees with the open project: its static
// rules, and the members of every super node key. The project side is read
// from the store once per check run and then compared with every online
// matrix in memory.
//
// Member lists count as sets (order and repetitions do not matter), so every
// list is kept sorted with each value once; two lists agree exactly when
// these forms are equal. Rule numbers are not compared, only member sets.
namespace MtxAgreement {

using NodeSet = std::vector<unsigned int>;

struct Rule {
    NodeSet src;
    NodeSet dst;
};

struct KeyMembers {
    quint64 superAndKey; // super node identifier in the high half, key number in the low
    NodeSet nodes;
};

inline bool operator==(const Rule &a, const Rule &b)
{
    return a.src == b.src && a.dst == b.dst;
}

inline bool operator<(const Rule &a, const Rule &b)
{
    return a.src < b.src || (a.src == b.src && a.dst < b.dst);
}

struct ProjectConfig {
    bool hasRules = false;
    std::vector<Rule> rules; // sorted, each rule once
    std::vector<KeyMembers> keys; // sorted by super node and key; only keys with members
};

// One read of the project's static rules and super node keys; key members of
// kind set are expanded into their nodes, other unknown kinds add nothing.
ProjectConfig readProject();

// Both directions: every rule the matrix reports is a project rule, and every
// project rule is reported. A project without rules agrees with any matrix.
bool staticRulesAgree(const ProjectConfig &project, const QString &serial);

// Both directions over every key either side knows; a key one side lacks
// counts as a key without members.
bool superNodesAgree(const ProjectConfig &project, const QString &serial);

} // namespace MtxAgreement

#endif // MTXAGREEMENT_H
