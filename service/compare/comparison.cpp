/*
 * Tells how one matrix's reported rules, keys and address differ from the open project. load fills
 * a Picture: the project as read, then what derive makes from it (sorted rule sets and pointers to
 * the keys that have members), then the registered addresses. summarise asks rulesAgree and
 * supersAgree first and builds the item list through differences only when something disagrees.
 * The quick answers and the list are computed separately, so a rule about what counts as equal,
 * such as skipping empty keys or incomplete rules, has to be kept in both. Nothing is held between
 * calls: what a comparison knows is in the Picture and the entry it is given.
 */
#include "compare/comparison.h"

#include "store/matrixlistdb.h"
#include "store/stores.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

namespace compare {
namespace {

using transfer::normalise;
using transfer::superAndKey;

// Maps each serial to its registered address. The map is emptied before the store is looked at, so
// without a matrix list every serial counts as unregistered instead of keeping an older answer.
void readRegistered(QHash<QString, unsigned int> &registered)
{
    registered.clear();
    QMatrixListDB *store = halvex::store::stores().matrixList;
    if (!store)
        return;
    for (const halvex::store::MatrixRow &row : store->all()) {
        // A serial stored twice is looked up by its lowest id: its first row.
        if (!registered.contains(row.serial))
            registered.insert(row.serial, row.ip);
    }
}

// list as it stands when already normal (the usual case: matrices report in
// ascending order), otherwise a normalised copy in scratch.
const NodeSet &normalView(const NodeList &list, NodeSet &scratch)
{
    if (transfer::isNormal(list))
        return list;
    // The result refers to either list or scratch, so it lasts only until scratch is next written.
    // Two views needed at once must have a scratch each.
    scratch = list;
    normalise(scratch);
    return scratch;
}

// An item with every field zero except its kind. Callers fill in only the fields their kind uses,
// and the others reach the reader as 0.
MATRIX_DIFF_INFO blank(MATRIX_DIFF_KIND kind)
{
    MATRIX_DIFF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.kind = kind;
    return info;
}

// The values of a that b lacks; both normalised.
NodeSet minus(const NodeSet &a, const NodeSet &b)
{
    // set_difference needs both inputs in ascending order and gives its result in the same order:
    // {1, 2, 5} minus {2, 3} is {1, 5}.
    NodeSet out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// Counts the values two normalised sets share in one walk over both, always stepping past the
// smaller value. For {1, 3, 5} and {3, 4, 5} it passes 1, counts 3, passes 4 and counts 5, which
// gives 2. On unsorted input it would step past matches.
size_t overlap(const NodeSet &a, const NodeSet &b)
{
    size_t shared = 0;
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++shared;
            ++i;
            ++j;
        }
    }
    return shared;
}

// The search needs sorted to be in the order of MemberSets' operator<, source first and then
// destination, and rule to be normalised like the sets it is compared with.
bool contains(const std::vector<MemberSets> &sorted, const MemberSets &rule)
{
    return std::binary_search(sorted.begin(), sorted.end(), rule);
}

// A rule as the matrix reports it, with its sets normalised. The matrix's own number stays with it
// because the sorted sets used for searching lose it.
struct ReportedRule {
    unsigned int number;
    MemberSets members;
};

// Keeps the order of the registry, which ruleDifferences relies on: it addresses these rules by
// index and settles ties by the first one.
std::vector<ReportedRule> reportedRules(const MatrixEntry &matrix)
{
    std::vector<ReportedRule> rules;
    for (const RuleEntry &entry : matrix.rules) {
        ReportedRule rule { unsigned(entry.id), { entry.src, entry.dst } };
        normalise(rule.members.src);
        normalise(rule.members.dst);
        rules.push_back(std::move(rule));
    }
    return rules;
}

// Lists the members by which a paired project rule and reported rule differ: sources before
// destinations, and on each side those only in the project before those only on the matrix. Each
// item carries both rule numbers, so a reader can tell which pair it belongs to.
void addMemberItems(std::vector<MATRIX_DIFF_INFO> &items, const transfer::ProjectRule &project,
                    const ReportedRule &reported)
{
    const struct {
        const NodeSet &projectSide;
        const NodeSet &matrixSide;
        MATRIX_DIFF_SIDE side;
    } sides[] = { { project.src, reported.members.src, MATRIX_DIFF_SIDE_SOURCE },
                  { project.dst, reported.members.dst, MATRIX_DIFF_SIDE_DESTINATION } };
    for (const auto &s : sides) {
        for (const MATRIX_DIFF_KIND kind :
             { MATRIX_DIFF_RULE_MEMBER_ONLY_IN_PROJECT, MATRIX_DIFF_RULE_MEMBER_ONLY_ON_MATRIX }) {
            const bool inProject = kind == MATRIX_DIFF_RULE_MEMBER_ONLY_IN_PROJECT;
            for (const unsigned int node :
                 inProject ? minus(s.projectSide, s.matrixSide) : minus(s.matrixSide, s.projectSide)) {
                MATRIX_DIFF_INFO info = blank(kind);
                info.rule = project.id;
                info.position = project.position;
                info.matrixRule = reported.number;
                info.side = unsigned(s.side);
                info.node = node;
                items.push_back(info);
            }
        }
    }
}

// A rule without sources or without destinations is never sent (the channel
// list leaves it out), so no matrix can report it: it takes no part in the
// comparison rather than make a difference that no download could clear.
bool isComplete(const transfer::ProjectRule &rule)
{
    return !rule.src.empty() && !rule.dst.empty();
}

// Rules on either side that have no equal on the other are paired, each
// project rule with the unpaired reported rule sharing the most members with
// it (the first such in registry order), so that a rule that lost or gained a
// member reads as one changed rule rather than as one missing and one extra.
void ruleDifferences(const Picture &picture, const MatrixEntry &matrix, Differences &out)
{
    // A project without complete rules makes no demand on a matrix's rules. rulesAgree answers
    // true in the same case, and the two must stay alike, or a matrix said to agree would still
    // have rule items.
    if (picture.ruleSet.empty())
        return;
    const std::vector<ReportedRule> reported = reportedRules(matrix);
    // A sorted copy for searching. reported itself must stay unsorted, since reportedOpen and best
    // are indexes into it.
    std::vector<MemberSets> reportedSet;
    for (const ReportedRule &rule : reported)
        reportedSet.push_back(rule.members);
    std::sort(reportedSet.begin(), reportedSet.end());

    // Marks the reported rules still free to be paired. One whose equal is in the project is
    // closed from the start, so it is neither paired with a changed rule nor listed as extra.
    std::vector<char> reportedOpen(reported.size(), 0);
    for (size_t j = 0; j < reported.size(); ++j)
        reportedOpen[j] = !contains(picture.ruleSet, reported[j].members);

    for (const transfer::ProjectRule &rule : picture.project.rules) {
        if (!isComplete(rule))
            continue;
        const MemberSets members { rule.src, rule.dst };
        if (contains(reportedSet, members))
            continue;
        ++out.ruleDiffs;
        // An index of reported.size() means no partner was found. Since bestShared starts at 0 and
        // must be exceeded, a reported rule without a common member is never paired.
        size_t best = reported.size();
        size_t bestShared = 0;
        for (size_t j = 0; j < reported.size(); ++j) {
            if (!reportedOpen[j])
                continue;
            // Sources and destinations weigh the same. Project rule {1, 2} to {9} and reported
            // rule {1, 3} to {9} share 1 + 1 = 2 members; if paired, they count as one changed
            // rule with two items, node 2 only in the project and node 3 only on the matrix.
            const size_t shared = overlap(rule.src, reported[j].members.src) + overlap(rule.dst, reported[j].members.dst);
            if (shared > bestShared) {
                best = j;
                bestShared = shared;
            }
        }
        if (best == reported.size()) {
            MATRIX_DIFF_INFO info = blank(MATRIX_DIFF_RULE_ONLY_IN_PROJECT);
            info.rule = rule.id;
            info.position = rule.position;
            out.items.push_back(info);
            continue;
        }
        // Closing the partner keeps a later project rule from taking it too, and keeps the loop
        // below from listing it as extra.
        reportedOpen[best] = 0;
        addMemberItems(out.items, rule, reported[best]);
    }
    // What is still open here has neither an equal nor a partner in the project, so this loop must
    // come after all the pairing.
    for (size_t j = 0; j < reported.size(); ++j) {
        if (!reportedOpen[j])
            continue;
        ++out.ruleDiffs;
        MATRIX_DIFF_INFO info = blank(MATRIX_DIFF_RULE_ONLY_ON_MATRIX);
        info.matrixRule = reported[j].number;
        out.items.push_back(info);
    }
}

// Programmed keys (with members) by super node, then by key.
using KeyMap = std::map<unsigned int, std::map<unsigned int, NodeSet>>;

// Splits the combined value back into super node (upper 32 bits) and key (lower 32 bits). The
// member sets are copied, a cost that only building the list of differences has to bear.
KeyMap projectKeys(const Picture &picture)
{
    KeyMap keys;
    for (const ProgrammedKey &key : picture.programmed)
        keys[unsigned(key.superAndKey >> 32)][unsigned(key.superAndKey & 0xFFFFFFFFu)] = *key.nodes;
    return keys;
}

KeyMap reportedKeys(const MatrixEntry &matrix)
{
    KeyMap keys;
    for (const SuperEntry &super : matrix.supers) {
        for (const KeyEntry &key : super.keys) {
            // An empty key counts as not programmed, as in supersAgree. A super node whose keys
            // are all empty therefore gets no entry in the map at all.
            if (key.nodes.empty())
                continue;
            NodeSet nodes = key.nodes;
            normalise(nodes);
            keys[unsigned(super.id)][unsigned(key.id)] = std::move(nodes);
        }
    }
    return keys;
}

// Records a super node found on one side only. It makes a single item, but its keys with members
// all count as differing: with three such keys, superDiffs rises by 1 and keyDiffs by 3.
void addSuperItem(Differences &out, MATRIX_DIFF_KIND kind, unsigned int super, size_t keys)
{
    MATRIX_DIFF_INFO info = blank(kind);
    info.super = super;
    out.items.push_back(info);
    ++out.superDiffs;
    out.keyDiffs += int(keys);
}

// Differences between the programmed keys of one super node on both sides.
void keyDifferences(unsigned int super, const std::map<unsigned int, NodeSet> &project,
                    const std::map<unsigned int, NodeSet> &reported, Differences &out)
{
    std::map<unsigned int, int> keys; // 1 project, 2 matrix, 3 both
    for (const auto &key : project)
        keys[key.first] |= 1;
    for (const auto &key : reported)
        keys[key.first] |= 2;
    bool differs = false;
    for (const auto &key : keys) {
        // For a key on both sides the kind chosen here is only a placeholder; it is replaced below
        // before any item is stored.
        MATRIX_DIFF_INFO info = blank(key.second == 1 ? MATRIX_DIFF_KEY_ONLY_IN_PROJECT : MATRIX_DIFF_KEY_ONLY_ON_MATRIX);
        info.super = super;
        info.key = key.first;
        if (key.second != 3) {
            out.items.push_back(info);
            ++out.keyDiffs;
            differs = true;
            continue;
        }
        const NodeSet &expected = project.at(key.first);
        const NodeSet &actual = reported.at(key.first);
        if (expected == actual)
            continue;
        // A key with differing members counts once in keyDiffs however many items it gives: {1, 2}
        // against {2, 4} adds one to the count and two items, node 1 and node 4.
        differs = true;
        ++out.keyDiffs;
        info.kind = MATRIX_DIFF_KEY_MEMBER_ONLY_IN_PROJECT;
        for (const unsigned int node : minus(expected, actual)) {
            info.node = node;
            out.items.push_back(info);
        }
        info.kind = MATRIX_DIFF_KEY_MEMBER_ONLY_ON_MATRIX;
        for (const unsigned int node : minus(actual, expected)) {
            info.node = node;
            out.items.push_back(info);
        }
    }
    // One super node adds at most 1 to superDiffs, whatever the number of its keys that differ.
    if (differs)
        ++out.superDiffs;
}

void superDifferences(const Picture &picture, const MatrixEntry &matrix, Differences &out)
{
    const KeyMap project = projectKeys(picture);
    const KeyMap reported = reportedKeys(matrix);
    const std::map<unsigned int, NodeSet> none;
    // Uses the same marks as keyDifferences: 1 for the project, 2 for the matrix, 3 for both. The
    // ordered map puts the items in ascending order of super node.
    std::map<unsigned int, int> supers;
    for (const auto &super : project)
        supers[super.first] |= 1;
    for (const auto &super : reported)
        supers[super.first] |= 2;
    for (const auto &super : supers) {
        if (super.second == 1)
            addSuperItem(out, MATRIX_DIFF_SUPER_ONLY_IN_PROJECT, super.first, project.at(super.first).size());
        else if (super.second == 2)
            addSuperItem(out, MATRIX_DIFF_SUPER_ONLY_ON_MATRIX, super.first, reported.at(super.first).size());
        else
            keyDifferences(super.first, project.at(super.first), reported.at(super.first), out);
    }
}

void addressDifference(const Picture &picture, const MatrixEntry &matrix, Differences &out)
{
    const auto it = picture.registered.constFind(matrix.serial);
    // An unregistered serial has no address to compare with, so it gives no item here; summarise
    // shows that case through its registered flag.
    if (it == picture.registered.constEnd() || it.value() == matrix.srcIp)
        return;
    MATRIX_DIFF_INFO info = blank(MATRIX_DIFF_ADDRESS);
    info.projectValue = it.value();
    info.matrixValue = matrix.srcIp;
    out.items.push_back(info);
}

} // namespace

void load(Picture &picture)
{
    picture.project = transfer::readProjectPicture();
    derive(picture);
    readRegistered(picture.registered);
}

// Must run again whenever picture.project changes: programmed holds pointers into project.keys,
// which a change to that list can leave dangling. Both results are cleared first, so repeated
// calls do not pile up entries.
void derive(Picture &picture)
{
    picture.ruleSet.clear();
    for (const transfer::ProjectRule &rule : picture.project.rules) {
        if (isComplete(rule))
            picture.ruleSet.push_back({ rule.src, rule.dst });
    }
    std::sort(picture.ruleSet.begin(), picture.ruleSet.end());
    // Two project rules with the same members become one entry. rulesAgree compares the number of
    // entries matched with the size of this list, so a matrix reporting such a rule once would
    // otherwise fall short, 1 of 2.
    picture.ruleSet.erase(std::unique(picture.ruleSet.begin(), picture.ruleSet.end()), picture.ruleSet.end());
    picture.programmed.clear();
    // The keys are taken in the order they were read and not sorted here. The binary search in
    // supersAgree therefore depends on project.keys being in ascending order of super node and
    // key.
    for (const transfer::ProjectKey &key : picture.project.keys) {
        if (!key.sorted.empty())
            picture.programmed.push_back({ superAndKey(key.super, key.key), &key.sorted, &key.nodes });
    }
}

// Stricter than the member sets need: key members are compared in sending order, so the same
// members in another order make the pictures differ. The four-iterator form of std::equal also
// returns false when the lengths differ.
bool sameProject(const Picture &a, const Picture &b)
{
    const auto sameRule = [](const transfer::ProjectRule &x, const transfer::ProjectRule &y) {
        return x.id == y.id && x.position == y.position && x.src == y.src && x.dst == y.dst;
    };
    const auto sameKey = [](const transfer::ProjectKey &x, const transfer::ProjectKey &y) {
        return x.super == y.super && x.key == y.key && x.nodes == y.nodes;
    };
    return a.registered == b.registered && a.project.supers == b.project.supers
        && std::equal(a.project.rules.begin(), a.project.rules.end(), b.project.rules.begin(), b.project.rules.end(),
                      sameRule)
        && std::equal(a.project.keys.begin(), a.project.keys.end(), b.project.keys.begin(), b.project.keys.end(),
                      sameKey);
}

// True when the matrix reports every distinct complete rule of the project and no other. Order and
// repetition don't matter: for project rules A, B and a report of B, A, A, each is found by
// search, the second A adds nothing, and 2 of 2 are matched.
bool rulesAgree(const Picture &picture, const MatrixEntry &matrix)
{
    const std::vector<MemberSets> &rules = picture.ruleSet;
    if (rules.empty())
        return true;
    std::vector<char> matched(rules.size(), 0);
    size_t matchedCount = 0;
    size_t next = 0;
    MemberSets scratch;
    for (const RuleEntry &entry : matrix.rules) {
        // A matrix holding the project's rules usually reports them in the
        // sorted order too, so the rule after the last one found is tried
        // first; a rule equal to it as reported is normal like it, and needs
        // no look at its order.
        size_t index = next;
        if (index < rules.size() && rules[index].src == entry.src && rules[index].dst == entry.dst) {
            next = index + 1;
            matchedCount += matched[index] ? 0 : 1;
            matched[index] = 1;
            continue;
        }
        // Source and destination use separate parts of scratch because both views are read
        // together below.
        const NodeSet &src = normalView(entry.src, scratch.src);
        const NodeSet &dst = normalView(entry.dst, scratch.dst);
        if (index >= rules.size() || rules[index].src != src || rules[index].dst != dst) {
            const MemberSets wanted { src, dst };
            const auto it = std::lower_bound(rules.begin(), rules.end(), wanted);
            // lower_bound gives the first rule not less than wanted, which may be a different one,
            // hence the equality test. A single reported rule unknown to the project settles the
            // answer.
            if (it == rules.end() || !(*it == wanted))
                return false;
            index = size_t(it - rules.begin());
        }
        next = index + 1;
        if (!matched[index]) {
            matched[index] = 1;
            ++matchedCount;
        }
    }
    // No foreign rule was met, so only missing ones remain to be ruled out: the count falls short
    // if a project rule was never reported.
    return matchedCount == rules.size();
}

// True when the keys with members are the same on both sides and hold the same members. Unlike
// rulesAgree it has no exception for an empty project: a reported key with members then has no
// counterpart and gives false.
bool supersAgree(const Picture &picture, const MatrixEntry &matrix)
{
    const std::vector<ProgrammedKey> &keys = picture.programmed;
    std::vector<char> matched(keys.size(), 0);
    size_t matchedCount = 0;
    size_t next = 0;
    NodeSet scratch;
    for (const SuperEntry &super : matrix.supers) {
        for (const KeyEntry &key : super.keys) {
            const uint64_t wanted = superAndKey(unsigned(super.id), unsigned(key.id));
            // Tries the key after the last one found before searching, so a report in the
            // picture's order needs no binary search.
            size_t index = next;
            if (index >= keys.size() || keys[index].superAndKey != wanted) {
                const auto it = std::lower_bound(keys.begin(), keys.end(), wanted,
                                                 [](const ProgrammedKey &k, uint64_t v) { return k.superAndKey < v; });
                if (it == keys.end() || it->superAndKey != wanted) {
                    // A key the project does not program agrees only while empty.
                    if (!key.nodes.empty())
                        return false;
                    continue;
                }
                index = size_t(it - keys.begin());
            }
            // A matrix reports a key's members in the order it was programmed
            // with, which for a key our download sent is the expansion order:
            // the same list agrees at once, without a sorted copy of each key
            // of every matrix on every check.
            if (key.nodes != *keys[index].sent && normalView(key.nodes, scratch) != *keys[index].nodes)
                return false;
            next = index + 1;
            if (!matched[index]) {
                matched[index] = 1;
                ++matchedCount;
            }
        }
    }
    // Programmed keys the matrix did not report at all show up only here, as a count below the
    // number of keys.
    return matchedCount == keys.size();
}

// The calls fix the order of the items: address first, then rules, then super nodes and their
// keys.
Differences differences(const Picture &picture, const MatrixEntry &matrix)
{
    Differences out;
    addressDifference(picture, matrix, out);
    ruleDifferences(picture, matrix, out);
    superDifferences(picture, matrix, out);
    return out;
}

MATRIX_DIFF_SUMMARY summarise(const Picture &picture, const MatrixEntry &matrix)
{
    // Zeroed first because the counts are written only on disagreement; a matrix that agrees in
    // everything reports 0 for each.
    MATRIX_DIFF_SUMMARY summary;
    std::memset(&summary, 0, sizeof summary);
    summary.online = matrix.baseInfoGetFlag ? 1 : 0;
    const auto it = picture.registered.constFind(matrix.serial);
    summary.registered = it != picture.registered.constEnd() ? 1 : 0;
    // Testing registered first keeps the end iterator from being read. An unregistered matrix
    // never has addressAgrees set, so its differences are always built, even if the list turns out
    // empty.
    summary.addressAgrees = summary.registered && it.value() == matrix.srcIp ? 1 : 0;
    summary.rulesAgree = rulesAgree(picture, matrix) ? 1 : 0;
    summary.supersAgree = supersAgree(picture, matrix) ? 1 : 0;
    // Only a matrix that disagrees pays for the list of what differs.
    if (!summary.addressAgrees || !summary.rulesAgree || !summary.supersAgree) {
        const Differences found = differences(picture, matrix);
        summary.ruleDiffs = found.ruleDiffs;
        summary.superDiffs = found.superDiffs;
        summary.keyDiffs = found.keyDiffs;
        summary.items = int(found.items.size());
    }
    return summary;
}

} // namespace compare
