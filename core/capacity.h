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

#include <QList>
#include <QString>
#include <QVector>

namespace Capacity {

// A member to add: its identifier and kind.
struct Member {
    unsigned int id = 0;
    MemberKind kind = MemberKind::CommonNode;
};

// The static rule list against the tighter of its two limits.
struct RuleFill {
    int textSize = 0; // characters of the channel list text a download sends
    int reportSize = 0; // characters of the report that states it back
    bool reportHeard = false; // the report's other lines are the ones last heard, not the longest possible
    int limit = 0; // the longest download text both the download and the report carry
    bool limitedByReport = false;
    int rules = 0; // rules sent (with sources and destinations)
    int members = 0;
    unsigned int largestPosition = 0; // the largest rule's place in the list, 0 when none
    int largestMembers = 0;
    bool fits = true;
    QString refusal; // the library's words when it does not fit
};

// One super node's programming record.
struct SuperFill {
    unsigned int super = 0;
    bool sent = false; // a download sends a record for it
    int size = 0; // bytes of the record
    int limit = 0; // bytes of one frame
    int keys = 0; // key blocks in the record
    unsigned int largestKey = 0; // the key of most members, 0 to 31
    int largestKeyMembers = 0;
    unsigned int largestSet = 0; // its set that expands to most nodes, 0 when none
    int largestSetMembers = 0;
    int keysOver = 0; // keys with more members than a key block states
    bool fits = true;
    QString refusal;
    // superNodeWith: the key the member goes to and its members after the
    // edit; -1 and 0 otherwise.
    int editedKey = -1;
    int editedKeyMembers = 0;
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
