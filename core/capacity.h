#ifndef CAPACITY_H
#define CAPACITY_H

// How full the frames are that the project's configuration travels in, as
// the library measures them for the downloads: the static rule list (one
// channel list text, which the matrix must also state back in its own
// report) and each super node's programming record. The editors show these
// figures in their meters and ask them before an edit that adds members; they
// never count bytes themselves, so a meter can never say "fits" about what a
// download refuses.
//
// Everything here reads the open project through the library, on the GUI
// thread.

#include "halvex_records.h"
#include "halvex_transfer.h"

#include <QList>
#include <QString>
#include <QVector>

namespace Capacity {

// A member to add: its identifier and kind.
struct Member {
    unsigned int id = 0;
    MemberKind kind = MemberKind::CommonNode;
};

// The static rule list against the tighter of its two limits: the library's
// record, with its words when the list does not fit.
struct RuleFill : MATRIX_RULE_CAPACITY {
    RuleFill();
    explicit RuleFill(const MATRIX_RULE_CAPACITY &record);
    QString refusal;
};

// One super node's programming record: the library's record, with its words
// when the record does not fit.
struct SuperFill : MATRIX_SUPER_CAPACITY {
    SuperFill();
    explicit SuperFill(const MATRIX_SUPER_CAPACITY &record);
    QString refusal;
    // superNodeWith: the key the member goes to (its members after the edit
    // are keyMembers); -1 otherwise.
    int editedKey = -1;
};

// The most members one key block states.
int keyMemberLimit();

RuleFill rules();
// The rule list with sources and destinations added to rule.
RuleFill rulesWith(unsigned int rule, const QList<unsigned int> &sources, const QList<unsigned int> &destinations);

// Every super node of the project in one pass, in store order.
QVector<SuperFill> superNodes();
SuperFill superNode(unsigned int super);
// The members one key of super sends, sets expanded: what the key's meter counts.
int keyMembers(unsigned int super, unsigned int key);
// super with member added to key.
SuperFill superNodeWith(unsigned int super, unsigned int key, const Member &member);

// What one set adds to a super node whose keys reach it.
struct SetShare {
    SuperFill fill;
    int added = 0; // bytes the set's members account for in that record
};
// The super nodes whose keys reach set, directly or through other sets.
QVector<SetShare> setShares(unsigned int set);
// Those super nodes with member added to set.
QVector<SuperFill> superNodesWithSetMember(unsigned int set, const Member &member);

} // namespace Capacity

#endif // CAPACITY_H
