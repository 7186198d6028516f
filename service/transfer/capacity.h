#ifndef HALVEX_TRANSFER_CAPACITY_H
#define HALVEX_TRANSFER_CAPACITY_H

// How much of its one frame each part of a download fills. The channel list
// and every super node record travel whole in one frame each, and the matrix
// states its channel list back inside its own one-frame report, so a part that
// does not fit can never be sent, or never be confirmed. The downloads decide
// from these sizes what they may send and the editors show them, so the two
// can never disagree about what fits.

#include "transfer/project_reader.h"
#include "transfer/transfer_texts.h"
#include "wire/superrecord.h"

#include "halvex_transfer.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace transfer {

// A matrix's text report goes out with its terminating NUL in one payload.
constexpr int kMaxReportText = 1459;
// The longest serial a report can state.
constexpr int kLongestSerial = 27;

// The characters a matrix's text report holds besides the channel list itself
// (its DevType, Serial, four addresses, Version and JBDepth lines, the list's
// key and line end), from what the registry last heard of serial; when it
// never heard it, the longest those lines can be. heard says which.
int reportOtherLines(const QString &serial, bool *heard);

struct RuleCapacity {
    int textSize = 0; // characters of the download text, without its NUL
    int reportSize = 0; // characters of the report that states the list back, without its NUL
    bool reportHeard = false;
    // The longest download text that both the download and the report can
    // carry: kMaxConfigText, less what the report's other lines take beyond
    // the download's header.
    int limit = kMaxConfigText;
    bool limitedByReport = false;
    int rules = 0; // rules sent: those with sources and destinations
    int members = 0; // their members, sources and destinations
    unsigned int largestRule = 0; // the sent rule with most members (the first of equals), 0 when none
    unsigned int largestPosition = 0;
    int largestMembers = 0;
    bool fits() const { return textSize <= limit; }
};

// The rule list as the static rule download would send it to serial.
RuleCapacity ruleCapacity(const QString &serial, const std::vector<ProjectRule> &rules);
// The tightest of the project's registered matrices (the least room left),
// or, without any, a matrix never heard with the longest serial.
RuleCapacity projectRuleCapacity(const std::vector<ProjectRule> &rules);
// rules with sources and destinations added to rule (a new rule when no rule
// has that identifier); members already there count once.
void addToRule(std::vector<ProjectRule> &rules, unsigned int rule, const NodeSet &sources, const NodeSet &destinations);

// capacity as the exported functions hand it out.
MATRIX_RULE_CAPACITY ruleRecord(const RuleCapacity &capacity);
// A refusal in words, empty when the part fits: "静态规则 …".
QString ruleRefusalText(const MATRIX_RULE_CAPACITY &capacity);

struct KeyPlan {
    unsigned int key = 0;
    QList<unsigned int> nodes; // expanded, in the order the download sends them
    unsigned int largestSet = 0; // the member set expanding to most nodes (the first of equals), 0 when none
    int largestSetMembers = 0;
};

// One super node's keys 0 to 31 as the download sends them, ascending.
struct SuperPlan {
    unsigned int super = 0;
    bool hasKeys = false; // any stored key at all: without one nothing is sent
    std::vector<KeyPlan> keys;
};

struct SuperCapacity {
    unsigned int super = 0;
    bool sent = false; // a download sends a record for it
    int size = 0; // bytes of that record, 0 when none is sent
    int keys = 0; // key blocks in it
    unsigned int largestKey = 0; // the key of most members (the lowest of equals)
    int largestKeyMembers = 0;
    unsigned int largestSet = 0; // that key's member set expanding to most nodes, 0 when none
    int largestSetMembers = 0;
    int keysOver = 0; // keys of more than kMaxKeyMembers members
    int missing = 0; // missingMembers, where the caller asked for it
    bool fits() const { return size <= halvex::wire::kMaxRecord && keysOver == 0; }
};

// Expands rows into what the download sends, super node by super node in
// rows' order. sets may carry expansions from an earlier call on the same rows.
std::vector<SuperPlan> planSupers(const ProjectKeyRows &rows, SetExpansions *sets = nullptr);
SuperCapacity superCapacity(const SuperPlan &plan);

// The identifiers the project has: its common nodes and super nodes, and its sets.
struct ExistingIds {
    QSet<unsigned int> nodes;
    QSet<unsigned int> sets;
};
ExistingIds readExistingIds();

// Members of plan's keys that name what the project no longer has: sets (they
// add nothing) and, after expansion, common or super nodes (the download still
// sends them, so they are in the record's size). Each once per key.
int missingMembers(const SuperPlan &plan, const ProjectKeyRows &rows, const ExistingIds &existing);

// capacity as the exported functions hand it out.
MATRIX_SUPER_CAPACITY superRecord(const SuperCapacity &capacity);
// A refusal in words, empty when the super node fits: "超级节点 3 …".
QString superRefusalText(const MATRIX_SUPER_CAPACITY &capacity);

// rows with members added to key of super (a new key when it has none);
// members already there count once, as the download counts them. False when
// key is not one a download sends (over 31).
bool addToKey(ProjectKeyRows &rows, unsigned int super, unsigned int key,
              const std::vector<halvex::store::MemberRow> &members);
// rows with members added to set; false when no key reaches set, so that no
// super node could change.
bool addToSet(ProjectKeyRows &rows, unsigned int set, const std::vector<halvex::store::MemberRow> &members);
// The super nodes whose keys reach set, directly or through other sets.
NodeSet supersUsing(const ProjectKeyRows &rows, unsigned int set);

// The project's rules and key rows as readProjectRules and readProjectKeyRows
// give them, read again only when the project may have changed since the last
// call. For the meters; the downloads read afresh.
const std::vector<ProjectRule> &heldRules();
const ProjectKeyRows &heldKeyRows();
const ExistingIds &heldExistingIds();

// Why the latest store download was refused for a part that does not fit, in
// the words of ruleRefusalText or superRefusalText; empty after one that was
// not refused for that. Kept for MatrixDbDownloadRefusal.
void setRefusal(const QString &text);
QString lastRefusal();

} // namespace transfer

#endif // HALVEX_TRANSFER_CAPACITY_H
