/*
 * Turns objects of the project into lists of rows and passes such lists to the store. The small
 * builders fill only a row's identifiers and leave its state blank. The whole functions ask the
 * store what an object holds and where it is named, then string the builders' rows together. They
 * see the store as it is at the call, so a delete's rows must be collected before the delete runs,
 * and read() then fills in their states.
 */
#include "projectrows.h"

#include "storedrecords.h"

#include <vector>

namespace ProjectRows {
namespace {

// Identifiers a table doesn't use stay 0, so a row is named in one way only. Every number is set
// here because sameStates() compares them all, even for an absent row.
Row row(unsigned int table, unsigned int owner, unsigned int key = 0, unsigned int member = 0)
{
    Row r;
    r.table = table;
    r.owner = owner;
    r.key = key;
    r.member = member;
    r.present = 0;
    r.type = 0;
    r.ip = 0;
    return r;
}

std::vector<unsigned int> keysOf(unsigned int super)
{
    std::vector<unsigned int> keys;
    StoredRecords::forEachStored(
        MatrixDbSuperDevKeyGetKeyNum(super), MatrixDbSuperDevKeyGetKeyInfoMalloc,
        [super](SUPER_DEVICE_KEY_INFO *info, int n) { return MatrixDbSuperDevKeyGetKeyInfo(super, info, n); },
        MatrixDbSuperDevKeyGetKeyInfoFree, [&keys](const SUPER_DEVICE_KEY_INFO &k) { keys.push_back(k.id); });
    return keys;
}

void appendKeyMembers(Rows &rows, unsigned int super, unsigned int key)
{
    const auto members = StoredRecords::readList<SUPER_DEVICE_KEY_CONTENT_INFO>(
        [=] { return MatrixDbSuperDevKeyContentGetNum(super, key); },
        [=](SUPER_DEVICE_KEY_CONTENT_INFO *info, int n) {
            return MatrixDbSuperDevKeyContentGetInfo(super, key, info, n);
        });
    for (const SUPER_DEVICE_KEY_CONTENT_INFO &m : members)
        rows.append(keyMember(super, key, m.id));
}

void appendRuleMembers(Rows &rows, unsigned int number)
{
    const auto sources = StoredRecords::readIdList(
        [=] { return MatrixDbStaticRuleGetSrcNum(number); },
        [=](unsigned int *ids, int n) { return MatrixDbStaticRuleGetSrcInfo(number, ids, n); });
    for (unsigned int node : sources)
        rows.append(ruleSource(number, node));
    const auto destinations = StoredRecords::readIdList(
        [=] { return MatrixDbStaticRuleGetDstNum(number); },
        [=](unsigned int *ids, int n) { return MatrixDbStaticRuleGetDstInfo(number, ids, n); });
    for (unsigned int node : destinations)
        rows.append(ruleDestination(number, node));
}

} // namespace

Row zone(int id)
{
    // Row owners are unsigned, so a negative id would wrap to a large number.
    return row(MATRIX_DB_ROW_ZONE, static_cast<unsigned int>(id));
}

Row commonNode(unsigned int id)
{
    return row(MATRIX_DB_ROW_COMMON_NODE, id);
}

Row superNode(unsigned int id)
{
    return row(MATRIX_DB_ROW_SUPER_NODE, id);
}

Row key(unsigned int super, unsigned int key)
{
    return row(MATRIX_DB_ROW_KEY, super, key);
}

Row keyMember(unsigned int super, unsigned int key, unsigned int member)
{
    return row(MATRIX_DB_ROW_KEY_MEMBER, super, key, member);
}

Row set(unsigned int id)
{
    return row(MATRIX_DB_ROW_SET, id);
}

Row setMember(unsigned int set, unsigned int member)
{
    // The member is the fourth argument and the key is held at 0: set 5 with member 9 gives owner
    // 5, key 0, member 9.
    return row(MATRIX_DB_ROW_SET_MEMBER, set, 0, member);
}

Row rule(unsigned int rule)
{
    return row(MATRIX_DB_ROW_RULE, rule);
}

Row ruleSource(unsigned int rule, unsigned int node)
{
    return row(MATRIX_DB_ROW_RULE_SOURCE, rule, 0, node);
}

Row ruleDestination(unsigned int rule, unsigned int node)
{
    return row(MATRIX_DB_ROW_RULE_DESTINATION, rule, 0, node);
}

Row matrix(unsigned int id)
{
    return row(MATRIX_DB_ROW_MATRIX, id);
}

// Works on a copy and leaves the other values alone, so calls can be nested: typed(named(r, name),
// 2) keeps both name and type.
Row named(Row r, const QString &name)
{
    r.present = 1;
    r.name = name;
    return r;
}

Row typed(Row r, unsigned int type)
{
    r.present = 1;
    r.type = type;
    return r;
}

Row present(Row r)
{
    r.present = 1;
    return r;
}

Rows absent(Rows rows)
{
    // Values are cleared along with the flag, since sameStates() would otherwise tell two absent
    // rows apart by leftovers. The identifiers stay.
    for (Row &r : rows) {
        r.present = 0;
        r.type = 0;
        r.ip = 0;
        r.name = QString();
        r.serial = QString();
    }
    return rows;
}

bool read(Rows &rows)
{
    return MatrixDbRowsRead(rows.data(), rows.size()) == rows.size();
}

int write(const Rows &rows)
{
    return MatrixDbRowsWrite(rows.constData(), rows.size());
}

int replace(const Rows &expected, const Rows &rows)
{
    // The store gets one count for both arrays, so a shorter one would be read past its end. The
    // -2 keeps this apart from 1, which means the states differ.
    if (expected.size() != rows.size())
        return -2;
    return MatrixDbRowsReplace(expected.constData(), rows.constData(), rows.size());
}

// Compares position by position, so the same rows in another order count as different.
bool sameStates(const Rows &a, const Rows &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const Row &x = a.at(i);
        const Row &y = b.at(i);
        if (x.table != y.table || x.owner != y.owner || x.key != y.key || x.member != y.member || x.present != y.present
            || x.type != y.type || x.ip != y.ip || x.name != y.name || x.serial != y.serial)
            return false;
    }
    return true;
}

Rows placesOf(MemberKind kind, const QList<unsigned int> &ids)
{
    Rows rows;
    if (ids.isEmpty())
        return rows;
    // The store wants one contiguous array, which a QList of Qt 5 does not promise.
    const std::vector<unsigned int> wanted(ids.begin(), ids.end());
    int count = 0;
    MATRIX_DB_PLACE_INFO *places = MatrixDbPlacesOf(memberKindValue(kind), wanted.data(), int(wanted.size()), &count);
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const MATRIX_DB_PLACE_INFO &p = places[i];
        switch (p.holder) {
        case MATRIX_DB_PLACE_RULE_SOURCES:
            rows.append(ruleSource(p.owner, p.member));
            break;
        case MATRIX_DB_PLACE_RULE_DESTINATIONS:
            rows.append(ruleDestination(p.owner, p.member));
            break;
        case MATRIX_DB_PLACE_KEY:
            rows.append(keyMember(p.owner, p.key, p.member));
            break;
        case MATRIX_DB_PLACE_SET:
            rows.append(setMember(p.owner, p.member));
            break;
        // A holder of another kind yields no row, so the list can be shorter than count.
        default:
            break;
        }
    }
    MatrixDbPlacesFree(places);
    return rows;
}

Rows wholeZone(int id)
{
    Rows rows { zone(id) };
    QList<unsigned int> nodes;
    const unsigned int zoneBits = static_cast<unsigned int>(id);
    StoredRecords::forEachStored(MatrixDbCommDevGetDeviceNum(), MatrixDbCommDevGetInfoMalloc,
                                 MatrixDbCommDevGetDeviceInfo, MatrixDbCommDevGetInfoFree,
                                 [&](const COMM_DEVICE_DB_INFO &node) {
                                     // A node's zone is its id without the low 8 bits: 773 >> 8 is
                                     // 3, so zone 3 owns ids 768 to 1023.
                                     if (node.id >> 8 == zoneBits)
                                         nodes.append(node.id);
                                 });
    for (unsigned int node : nodes)
        rows.append(commonNode(node));
    // One search covers all the zone's nodes; a zone without nodes adds nothing here.
    return rows + placesOf(MemberKind::CommonNode, nodes);
}

Rows wholeCommonNode(unsigned int id)
{
    return Rows { commonNode(id) } + placesOf(MemberKind::CommonNode, { id });
}

Rows wholeSuperNode(unsigned int id)
{
    Rows rows { superNode(id) };
    // Each key comes directly before its own members, and the places naming the super node itself
    // follow last.
    for (unsigned int k : keysOf(id)) {
        rows.append(key(id, k));
        appendKeyMembers(rows, id, k);
    }
    return rows + placesOf(MemberKind::SuperNode, { id });
}

Rows wholeKey(unsigned int super, unsigned int k)
{
    Rows rows { key(super, k) };
    appendKeyMembers(rows, super, k);
    return rows;
}

Rows wholeSet(unsigned int id)
{
    Rows rows { set(id) };
    const auto members = StoredRecords::readList<SET_INFO>(
        [=] { return MatrixDbSetContentGetNum(id); },
        [=](SET_INFO *info, int n) { return MatrixDbSetContentGetInfo(id, info, n); });
    for (const SET_INFO &m : members)
        rows.append(setMember(id, m.id));
    // Rows above have the set as owner, these have it as member: set 5 holding 12 and used as a
    // source of rule 3 gives set(5), setMember(5, 12), ruleSource(3, 5).
    return rows + placesOf(MemberKind::Set, { id });
}

Rows wholeRule(unsigned int number)
{
    Rows rows { rule(number) };
    // A node that is both source and destination gives two rows, which differ only in their table.
    appendRuleMembers(rows, number);
    return rows;
}

} // namespace ProjectRows
