/*
 * Works out how large a project's rule text and super node records would be when sent, and whether
 * they stay within one frame. Project rows are read through a per-process cache that is refilled
 * once the store's change mark shows a relevant write. Rules are then sized per matrix serial,
 * while super node rows are first expanded into plans of keys and nodes and sized from those. The
 * sizes are copied into flat records, from which the refusal texts are worded. The cached rows are
 * handed out const, so a caller trying out an edit applies the add functions to a copy and sizes
 * that.
 */
#include "transfer/capacity.h"

#include "domain/constants.h"
#include "halvex_platform.h"
#include "registry/registry.h"
#include "store/commdevicelistdb.h"
#include "store/matrixlistdb.h"
#include "store/setdb.h"
#include "store/stores.h"
#include "store/superdevicedb.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <climits>

namespace transfer {
namespace {

using halvex::store::MemberRow;

// "Serial:" and its line end, "MtxChannelList:", the trailer's "0,0," and the
// text's line end: what the download text holds besides the serial and the rules.
constexpr int kTextFrame = 7 + 1 + 15 + 4 + 1;
// "DevType:2\n", "Serial:\n", "IPAddress:\n", "Netmask:\n", "Gateway:\n",
// "ManagerIp:\n", "BackupMsIp:\n", "Version:\n", "JBDepth:\n" and
// "MtxChannelList:\n": what the report holds besides its values and the list.
constexpr int kReportKeys = 10 + 8 + 11 + 9 + 9 + 11 + 12 + 9 + 9 + 16;
// A dotted quad at its longest, "255.255.255.255", and a decimal int at its
// longest, "-2147483648".
constexpr int kLongestAddress = 15;
constexpr int kLongestNumber = 11;

QString number(int value)
{
    // Thousands apart, as the editors show sizes: 1,460.
    return QLocale(QLocale::English).toString(value);
}

int dottedLength(unsigned int networkOrder)
{
    return int(halvex::domain::dottedQuad(ntohl(networkOrder)).size());
}

// A rule with one source and two destinations costs 9 * 3 + 11 = 38 characters.
int ruleCost(const ProjectRule &rule)
{
    // Each member "%08X,", then "EEEEEEEE," and the closing "0,".
    return 9 * int(rule.src.size() + rule.dst.size()) + 11;
}

// The super node's number as the editors show it.
QString superText(unsigned int super)
{
    // All bits of the base must be set for the number to be shown without them; any other id is
    // worded as an ordinary node.
    if ((super & halvex::domain::SuperNodeBase) == halvex::domain::SuperNodeBase)
        return QString::number(super & ~halvex::domain::SuperNodeBase);
    return halvex::domain::nodeText(super);
}

// A row counts as a duplicate only when id and type both match, so the same id under another type
// is still appended.
void appendOnce(std::vector<MemberRow> &rows, const MemberRow &row)
{
    const auto same = [&row](const MemberRow &r) { return r.id == row.id && r.type == row.type; };
    if (std::none_of(rows.cbegin(), rows.cend(), same))
        rows.push_back(row);
}

// Expands one key's members into the nodes to be sent and notes which set contributes most. sets
// must not be null.
KeyPlan planKey(unsigned int key, const std::vector<MemberRow> &members, const SetMembers &read, SetExpansions *sets)
{
    KeyPlan plan;
    plan.key = key;
    // Must run before the loop below, which takes the set sizes from the expansions gathered in
    // sets.
    plan.nodes = expandMembers(members, read, sets);
    for (const MemberRow &member : members) {
        if (memberKindOf(member.type) != MemberKind::Set)
            continue;
        // Only sets placed directly in the key are compared. A set without an expansion gives size
        // 0 and so never becomes the largest.
        const int size = sets->value(member.id).size();
        if (size > plan.largestSetMembers) {
            plan.largestSet = member.id;
            plan.largestSetMembers = size;
        }
    }
    return plan;
}

} // namespace

namespace {

// What the sizes were last worked out from, kept while the project cannot have
// changed: the meters ask after every edit and on every page, and reading a
// large project is most of their cost. The store's change mark moves with
// every write of this process and, through SQLite's data_version, with every
// commit of another connection or process; it is taken before the read, so a
// commit landing during the read moves it again. Rules and keys are held
// apart, so that an edit of one does not read the other again.
template<typename T> struct Held {
    T value;
    bool valid = false;
    // The project generation the value was read under; a different one forces a new read whatever
    // the marks say.
    unsigned int generation = 0;
    halvex::store::ChangeMark mark;
    // Whether the project had no triggers at the last read. Only then can the names of the written
    // tables prove the value unchanged.
    bool withoutTriggers = false;
};

// Returns the held value, or calls read and keeps its result. unread answers true for a table
// whose writes cannot affect the value, so it must answer false for every table that read uses.
// The reference points into h, and a later call may replace what it shows.
template<typename T, typename Read> const T &held(Held<T> &h, bool (*unread)(const QString &table), Read read)
{
    const halvex::store::ChangeMark mark = halvex::store::projectChangeMark();
    if (h.valid && h.generation == halvex::store::projectGeneration()) {
        if (mark == h.mark)
            return h.value;
        // Without triggers a statement writes only its own table, so writes
        // to tables these rows do not come from leave them as a read would.
        if (h.withoutTriggers && halvex::store::writtenOnlySince(h.mark, mark, unread)) {
            // Moving the mark forward means the next call only has to judge the writes made after
            // this one.
            h.mark = mark;
            return h.value;
        }
    }
    // The failure count is sampled before the read, so that a change in it afterwards reveals a
    // statement that failed meanwhile.
    const quint64 failures = halvex::store::stores().failures;
    // Any answer other than 0 is treated as having triggers, which costs an extra read but never
    // keeps stale rows.
    h.withoutTriggers = halvex::store::projectHasTriggers() == 0;
    h.value = read();
    h.valid = true;
    h.generation = halvex::store::projectGeneration();
    // Rows read past a failed statement are not kept.
    h.mark = halvex::store::stores().failures == failures ? mark : halvex::store::ChangeMark();
    return h.value;
}

bool notRuleTable(const QString &table)
{
    return !table.startsWith(QLatin1String("static_rule_"));
}

bool notListTable(const QString &table)
{
    return table != QLatin1String("comm_device_list") && table != QLatin1String("super_device_list")
        && table != QLatin1String("set_list");
}

// The first prefix covers super_device_list as well as the per super node key and member tables;
// the second covers set_list too.
bool notKeyTable(const QString &table)
{
    return !table.startsWith(QLatin1String("super_dev")) && !table.startsWith(QLatin1String("set_"));
}

QString &refusal()
{
    static QString text;
    return text;
}

} // namespace

// The result lives in a static that a later call may refill, so copy it before changing it or
// keeping it across further calls. The same holds for the two functions below.
const std::vector<ProjectRule> &heldRules()
{
    static Held<std::vector<ProjectRule>> rules;
    return held(rules, notRuleTable, [] { return readProjectRules(); });
}

const ProjectKeyRows &heldKeyRows()
{
    static Held<ProjectKeyRows> rows;
    return held(rows, notKeyTable, [] { return readProjectKeyRows(); });
}

const ExistingIds &heldExistingIds()
{
    static Held<ExistingIds> ids;
    return held(ids, notListTable, [] { return readExistingIds(); });
}

// Devices and super nodes share one id set, because a key's expanded nodes are looked up without
// regard to their kind. A list that is not open adds no ids, and its members then count as
// missing.
ExistingIds readExistingIds()
{
    ExistingIds ids;
    const halvex::store::Stores &s = halvex::store::stores();
    if (s.commDeviceList) {
        for (const halvex::store::NamedRow &row : s.commDeviceList->all())
            ids.nodes.insert(row.id);
    }
    if (s.superDeviceList) {
        for (const halvex::store::SuperNodeRow &row : s.superDeviceList->all())
            ids.nodes.insert(row.id);
    }
    if (s.setList) {
        for (const halvex::store::NamedRow &row : s.setList->all())
            ids.sets.insert(row.id);
    }
    return ids;
}

// Counts places rather than distinct ids: a missing node in two keys of the super node counts
// twice.
int missingMembers(const SuperPlan &plan, const ProjectKeyRows &rows, const ExistingIds &existing)
{
    int missing = 0;
    for (const KeyPlan &key : plan.keys) {
        for (const unsigned int node : key.nodes)
            missing += existing.nodes.contains(node) ? 0 : 1;
    }
    // Sets are checked on the raw rows, since the plan holds only expanded nodes. Just those
    // placed directly in a key are looked at, and key numbers that are not sent are skipped.
    for (size_t i = 0; i < rows.keys.size(); ++i) {
        if (rows.keys[i].first != plan.super || rows.keys[i].second >= halvex::domain::KeysPerSuperNode)
            continue;
        for (const MemberRow &member : rows.members[i])
            missing += memberKindOf(member.type) == MemberKind::Set && !existing.sets.contains(member.id) ? 1 : 0;
    }
    return missing;
}

// One text is kept for the whole process. It stays until the next call replaces it; reading it
// does not clear it.
void setRefusal(const QString &text)
{
    refusal() = text;
}

QString lastRefusal()
{
    return refusal();
}

// Length of everything in the matrix's report except the channel list itself. heard must not be
// null, as it is written on every path.
int reportOtherLines(const QString &serial, bool *heard)
{
    const int fixed = kReportKeys + serial.toLatin1().size();
    const MatrixEntry *matrix = halvex::registry::instance() ? halvex::registry::readEntry(serial) : nullptr;
    *heard = matrix && (matrix->hearing.heard || matrix->baseInfoGetFlag);
    // Without known settings each value is taken at its longest, 5 * 15 + 2 * 11 = 97 characters
    // on top of the fixed part, so the estimate errs on the large side.
    if (!*heard)
        return fixed + 5 * kLongestAddress + 2 * kLongestNumber;
    const MATRIX_BASE_CFG &cfg = matrix->baseCfg;
    return fixed + dottedLength(cfg.ipAddress) + dottedLength(cfg.netmask) + dottedLength(cfg.gateway)
        + dottedLength(cfg.managerIp) + dottedLength(cfg.backupMsIp) + QByteArray::number(cfg.version).size()
        + QByteArray::number(cfg.jbDepth).size();
}

// Sizes the same rule list in both texts that carry it, the download and the matrix's report, and
// derives one limit to hold the download text against.
RuleCapacity ruleCapacity(const QString &serial, const std::vector<ProjectRule> &rules)
{
    RuleCapacity capacity;
    int list = 4; // the trailer's "0,0," closes the list in both texts
    for (const ProjectRule &rule : rules) {
        // A rule lacking sources or destinations adds to neither the sizes nor the counts.
        if (rule.src.empty() || rule.dst.empty())
            continue;
        const int members = int(rule.src.size() + rule.dst.size());
        ++capacity.rules;
        capacity.members += members;
        list += ruleCost(rule);
        // Strictly greater, so among equally large rules the first one is named.
        if (members > capacity.largestMembers) {
            capacity.largestRule = rule.id;
            capacity.largestPosition = rule.position;
            capacity.largestMembers = members;
        }
    }
    // The frame constant already includes the trailer's 4 characters, and so does list; they are
    // taken off once here.
    capacity.textSize = kTextFrame - 4 + serial.toLatin1().size() + list;
    capacity.reportSize = reportOtherLines(serial, &capacity.reportHeard) + list;
    // The rules weigh the same in both texts, so this difference stays fixed for a matrix however
    // many rules there are.
    const int reportBeyondText = capacity.reportSize - capacity.textSize;
    capacity.limitedByReport = reportBeyondText > kMaxReportText - kMaxConfigText;
    // The report's limit is restated in download characters. If the report is 150 longer than the
    // text but its limit only 100 higher, the text may have at most kMaxConfigText - 50.
    capacity.limit = capacity.limitedByReport ? kMaxReportText - reportBeyondText : kMaxConfigText;
    return capacity;
}

// The same rules go to every matrix, so the one with the least room left decides. The room can be
// negative, and on a tie the earlier matrix is kept.
RuleCapacity projectRuleCapacity(const std::vector<ProjectRule> &rules)
{
    QStringList serials;
    if (QMatrixListDB *matrices = halvex::store::stores().matrixList) {
        for (const halvex::store::MatrixRow &row : matrices->all())
            serials << row.serial;
    }
    // With no matrix listed, a made-up serial of the greatest length stands in, so that the sizes
    // are not underestimated.
    if (serials.isEmpty())
        return ruleCapacity(QString(kLongestSerial, QLatin1Char('X')), rules);
    RuleCapacity tightest;
    int room = INT_MAX;
    for (const QString &serial : qAsConst(serials)) {
        const RuleCapacity capacity = ruleCapacity(serial, rules);
        if (capacity.limit - capacity.textSize < room) {
            room = capacity.limit - capacity.textSize;
            tightest = capacity;
        }
    }
    return tightest;
}

// Adds nodes to a rule of the given list without touching the store. An unknown id becomes a new
// rule placed last.
void addToRule(std::vector<ProjectRule> &rules, unsigned int rule, const NodeSet &sources, const NodeSet &destinations)
{
    auto found = std::find_if(rules.begin(), rules.end(), [rule](const ProjectRule &r) { return r.id == rule; });
    if (found == rules.end()) {
        ProjectRule added;
        added.id = rule;
        added.position = unsigned(rules.size() + 1);
        rules.push_back(added);
        // push_back may move the elements, so the iterator has to be taken again.
        found = rules.end() - 1;
    }
    found->src.insert(found->src.end(), sources.cbegin(), sources.cend());
    found->dst.insert(found->dst.end(), destinations.cbegin(), destinations.cend());
    normalise(found->src);
    normalise(found->dst);
}

// textLimit and reportLimit are the two frame limits as they stand, while limit is the one that
// applies to textSize after the report is considered.
MATRIX_RULE_CAPACITY ruleRecord(const RuleCapacity &c)
{
    MATRIX_RULE_CAPACITY r = {};
    r.textSize = c.textSize;
    r.textLimit = kMaxConfigText;
    r.reportSize = c.reportSize;
    r.reportLimit = kMaxReportText;
    r.reportHeard = c.reportHeard ? 1 : 0;
    r.limit = c.limit;
    r.limitedByReport = c.limitedByReport ? 1 : 0;
    r.fits = c.fits() ? 1 : 0;
    r.rules = c.rules;
    r.members = c.members;
    r.largestRule = c.largestRule;
    r.largestPosition = c.largestPosition;
    r.largestMembers = c.largestMembers;
    return r;
}

// Judged from the sizes rather than the record's flag, as RuleCapacity::fits
// judges, so that a record a refused call left empty has nothing to refuse.
QString ruleRefusalText(const MATRIX_RULE_CAPACITY &capacity)
{
    if (capacity.textSize <= capacity.limit)
        return QString();
    QString text;
    // limit never exceeds kMaxConfigText, so a text that is too long yet within that constant is
    // held back by the report, and the other wording gives both sizes.
    if (capacity.textSize > kMaxConfigText)
        text = QCoreApplication::translate("Capacity", "静态规则 %1 字符，超过一帧的 %2 字符")
                   .arg(number(capacity.textSize), number(kMaxConfigText));
    else
        text = QCoreApplication::translate(
                   "Capacity", "静态规则 %1 字符，矩阵上报时为 %2 字符，超过一帧的 %3 字符（规则最多 %4 字符）")
                   .arg(number(capacity.textSize), number(capacity.reportSize), number(kMaxReportText),
                        number(capacity.limit));
    if (capacity.largestRule)
        text += QCoreApplication::translate("Capacity", "；最大的规则 %1 有 %2 个成员")
                    .arg(capacity.largestPosition)
                    .arg(number(capacity.largestMembers));
    return text;
}

// Gives one plan per super node, in the order of rows.supers. Passing sets lets the caller keep
// the expansions; with null a local one serves this call.
std::vector<SuperPlan> planSupers(const ProjectKeyRows &rows, SetExpansions *sets)
{
    SetExpansions own;
    if (!sets)
        sets = &own;
    QHash<unsigned int, std::vector<size_t>> keysOf;
    for (size_t i = 0; i < rows.keys.size(); ++i)
        keysOf[rows.keys[i].first].push_back(i);
    std::vector<SuperPlan> plans;
    plans.reserve(rows.supers.size());
    for (const unsigned int super : rows.supers) {
        SuperPlan plan;
        plan.super = super;
        std::vector<size_t> keys = keysOf.value(super);
        // Taken before the key numbers are filtered, so a super node whose keys are all out of
        // range still counts as having keys.
        plan.hasKeys = !keys.empty();
        // All these pairs share the same super node, so comparing them orders by key number.
        std::sort(keys.begin(), keys.end(), [&rows](size_t a, size_t b) { return rows.keys[a] < rows.keys[b]; });
        for (const size_t i : keys) {
            // Key blocks go in ascending key number; numbers past the last key are not sent.
            if (rows.keys[i].second < halvex::domain::KeysPerSuperNode)
                plan.keys.push_back(planKey(rows.keys[i].second, rows.members[i], rows.sets, sets));
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

SuperCapacity superCapacity(const SuperPlan &plan)
{
    SuperCapacity capacity;
    capacity.super = plan.super;
    capacity.sent = plan.hasKeys;
    // A super node without keys is not sent and keeps its size as constructed, whereas one with
    // only empty keys is sent with size 6.
    if (!plan.hasKeys)
        return capacity;
    capacity.size = 6;
    for (const KeyPlan &key : plan.keys) {
        const int members = key.nodes.size();
        if (members == 0)
            continue;
        ++capacity.keys;
        // Keys of 3 and 10 members give 6 + (5 + 12) + (5 + 40) = 68 bytes.
        capacity.size += 5 + 4 * members;
        if (members > halvex::wire::kMaxKeyMembers)
            ++capacity.keysOver;
        if (members > capacity.largestKeyMembers) {
            capacity.largestKey = key.key;
            capacity.largestKeyMembers = members;
            // The set is the largest one inside this key, not in the whole super node, so it must
            // change together with the key.
            capacity.largestSet = key.largestSet;
            capacity.largestSetMembers = key.largestSetMembers;
        }
    }
    return capacity;
}

MATRIX_SUPER_CAPACITY superRecord(const SuperCapacity &c)
{
    MATRIX_SUPER_CAPACITY r = {};
    r.super = c.super;
    r.sent = c.sent ? 1 : 0;
    r.size = c.size;
    r.limit = halvex::wire::kMaxRecord;
    r.keys = c.keys;
    r.largestKey = c.largestKey;
    r.largestKeyMembers = c.largestKeyMembers;
    r.keyLimit = halvex::wire::kMaxKeyMembers;
    r.keysOver = c.keysOver;
    r.largestSet = c.largestSet;
    r.largestSetMembers = c.largestSetMembers;
    r.fits = c.fits() ? 1 : 0;
    r.missing = c.missing;
    return r;
}

// Judged from the sizes, as ruleRefusalText is.
QString superRefusalText(const MATRIX_SUPER_CAPACITY &capacity)
{
    // Either limit can refuse alone: the record may fit while a single key has too many members.
    if (capacity.size <= halvex::wire::kMaxRecord && capacity.keysOver == 0)
        return QString();
    // Key numbers start at 0 in the rows and at 1 in the text, so key 0 is shown as 1.
    const QString key = QCoreApplication::translate("Capacity", "键 %1 有 %2 个成员")
                            .arg(capacity.largestKey + 1)
                            .arg(number(capacity.largestKeyMembers));
    const QString set = capacity.largestSet ? QCoreApplication::translate("Capacity", "（集合 %1 展开 %2 个）")
                                                  .arg(capacity.largestSet)
                                                  .arg(number(capacity.largestSetMembers))
                                            : QString();
    QString text;
    if (capacity.size > halvex::wire::kMaxRecord)
        text = QCoreApplication::translate("Capacity", "超级节点 %1 的配置 %2 字节，超过一帧的 %3 字节；最大的%4")
                   .arg(superText(capacity.super), number(capacity.size), number(halvex::wire::kMaxRecord), key);
    else
        text = QCoreApplication::translate("Capacity", "超级节点 %1 的%2").arg(superText(capacity.super), key);
    if (capacity.keysOver)
        text += QCoreApplication::translate("Capacity", "，超过一个键最多的 %1 个").arg(halvex::wire::kMaxKeyMembers);
    return text + set;
}

// Applies an addition to the rows in memory only. A key number out of range returns false and
// leaves rows unchanged.
bool addToKey(ProjectKeyRows &rows, unsigned int super, unsigned int key, const std::vector<MemberRow> &members)
{
    if (key >= halvex::domain::KeysPerSuperNode)
        return false;
    // The super node must be listed, because planSupers makes plans only for those in rows.supers.
    if (std::find(rows.supers.cbegin(), rows.supers.cend(), super) == rows.supers.cend())
        rows.supers.push_back(super);
    const std::pair<unsigned int, unsigned int> wanted(super, key);
    auto found = std::find(rows.keys.begin(), rows.keys.end(), wanted);
    size_t at = size_t(found - rows.keys.begin());
    if (found == rows.keys.end()) {
        // keys and members are parallel by index and have to grow together.
        rows.keys.push_back(wanted);
        rows.members.emplace_back();
        at = rows.keys.size() - 1;
    }
    for (const MemberRow &member : members)
        appendOnce(rows.members[at], member);
    // Sets named by the new members are read in as well, so that the expansion can resolve them.
    readSetsInto(rows.sets, { members });
    return true;
}

bool addToSet(ProjectKeyRows &rows, unsigned int set, const std::vector<MemberRow> &members)
{
    const auto found = rows.sets.find(set);
    if (found == rows.sets.end())
        return false;
    for (const MemberRow &member : members)
        appendOnce(found.value(), member);
    // Comes after the last use of found, since inserting into the hash may invalidate the
    // iterator.
    readSetsInto(rows.sets, { members });
    return true;
}

// Finds the super nodes whose record may change when this set does, in the order of rows.supers.
NodeSet supersUsing(const ProjectKeyRows &rows, unsigned int set)
{
    // The sets that hold set, directly or through others, and set itself.
    QHash<unsigned int, QList<unsigned int>> holders;
    // Turns the containment round, from each member set to the sets holding it, so the search can
    // climb from the changed set.
    for (auto it = rows.sets.cbegin(); it != rows.sets.cend(); ++it) {
        for (const MemberRow &member : it.value()) {
            if (memberKindOf(member.type) == MemberKind::Set)
                holders[member.id].append(it.key());
        }
    }
    QSet<unsigned int> reaching { set };
    QList<unsigned int> open { set };
    while (!open.isEmpty()) {
        for (const unsigned int holder : holders.value(open.takeLast())) {
            // Marking a set before it is queued visits it once, so sets that contain each other
            // cannot loop. If 3 holds 2 and 2 holds 1, starting from 1 reaches 1, 2 and 3.
            if (!reaching.contains(holder)) {
                reaching.insert(holder);
                open.append(holder);
            }
        }
    }
    QSet<unsigned int> using_;
    for (size_t i = 0; i < rows.keys.size(); ++i) {
        if (rows.keys[i].second >= halvex::domain::KeysPerSuperNode)
            continue;
        for (const MemberRow &member : rows.members[i]) {
            if (memberKindOf(member.type) == MemberKind::Set && reaching.contains(member.id))
                using_.insert(rows.keys[i].first);
        }
    }
    NodeSet supers;
    for (const unsigned int super : rows.supers) {
        if (using_.contains(super))
            supers.push_back(super);
    }
    return supers;
}

} // namespace transfer
