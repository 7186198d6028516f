/*
 * Finds where nodes, super nodes or sets are still named and words each place for the user. Both
 * lookups go through one scan, which takes a set of identifiers, so a whole zone costs the same
 * single library query as one object. The scan turns the library's array into Place values with
 * their own texts and frees the array before returning. The description step works only on such a
 * finished list and reads no store.
 */
#include "references.h"

#include "listeditorkit.h"
#include "membertexts.h"
#include "nodetexts.h"
#include "storedrecords.h"

#include "halvex_store.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <vector>

namespace References {
namespace {

constexpr int ShownPlaces = 10;

QString quoted(const QString &name)
{
    return QStringLiteral("“%1”").arg(name);
}

// The library answers in a few statements over all member tables at once; the
// program adds the names the pages show. Rules are shown by their position in
// the rule list, as the rule page and the navigation tree number them.
QList<Place> scan(MemberKind kind, const QSet<unsigned int> &ids)
{
    QList<Place> places;
    // With nothing to look for, such as a zone without nodes, the library is not asked.
    if (ids.isEmpty())
        return places;
    const std::vector<unsigned int> wanted(ids.begin(), ids.end());
    int count = 0;
    MATRIX_DB_PLACE_INFO *found = MatrixDbPlacesOf(memberKindValue(kind), wanted.data(), int(wanted.size()), &count);
    if (!found)
        return places;
    // Each name table is read at most once, and only when the first place that needs it turns up;
    // a result of rules alone reads neither.
    QHash<unsigned int, QString> superNames;
    QHash<unsigned int, QString> setNames;
    bool superNamesRead = false;
    bool setNamesRead = false;
    for (int i = 0; i < count; ++i) {
        if (found[i].holder == MATRIX_DB_PLACE_KEY && !superNamesRead) {
            superNamesRead = true;
            StoredRecords::forEachStored(
                MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc, MatrixDbSuperDevGetDeviceInfo,
                MatrixDbSuperDevGetDeviceInfoFree,
                [&superNames](const SUPER_DEVICE_DB_INFO &s) { superNames.insert(s.id, *s.name); });
        }
        if (found[i].holder == MATRIX_DB_PLACE_SET && !setNamesRead) {
            setNamesRead = true;
            StoredRecords::forEachStored(MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo,
                                         MatrixDbSetGetInfoFree,
                                         [&setNames](const SET_LIST_INFO &s) { setNames.insert(s.id, *s.name); });
        }
    }
    places.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Places keep the order of the library's array; nothing here sorts them.
        const MATRIX_DB_PLACE_INFO &p = found[i];
        switch (p.holder) {
        case MATRIX_DB_PLACE_RULE_SOURCES:
            places.append({ Holder::RuleSources, p.owner, 0, p.member,
                            QCoreApplication::translate("References", "规则%1的源").arg(p.position) });
            break;
        case MATRIX_DB_PLACE_RULE_DESTINATIONS:
            places.append({ Holder::RuleDestinations, p.owner, 0, p.member,
                            QCoreApplication::translate("References", "规则%1的目标").arg(p.position) });
            break;
        case MATRIX_DB_PLACE_KEY:
            // The place keeps the key index as stored, while the text counts from one: index 0
            // reads as key 1. An owner missing from the name table gets empty quotes.
            places.append({ Holder::Key, p.owner, p.key, p.member,
                            QCoreApplication::translate("References", "%1的按键%2")
                                .arg(quoted(superNames.value(p.owner)))
                                .arg(p.key + 1) });
            break;
        case MATRIX_DB_PLACE_SET:
            places.append({ Holder::Set, p.owner, 0, p.member,
                            QCoreApplication::translate("References", "集合%1%2")
                                .arg(p.owner)
                                .arg(quoted(setNames.value(p.owner))) });
            break;
        default:
            break;
        }
    }
    // Must come after the loop, since p refers into this array.
    MatrixDbPlacesFree(found);
    return places;
}

} // namespace

QList<Place> placesOf(MemberKind kind, unsigned int id)
{
    return scan(kind, { id });
}

QList<Place> placesOfZone(int zone)
{
    QList<Place> nodes;
    QSet<unsigned int> ids;
    const unsigned int zoneBits = static_cast<unsigned int>(zone);
    StoredRecords::forEachStored(
        MatrixDbCommDevGetDeviceNum(), MatrixDbCommDevGetInfoMalloc, MatrixDbCommDevGetDeviceInfo,
        MatrixDbCommDevGetInfoFree, [&](const COMM_DEVICE_DB_INFO &node) {
            // The zone is the identifier without its low eight bits: 0x0305 >> 8 is 3, so that
            // node belongs to zone 3.
            if (node.id >> 8 != zoneBits)
                return;
            ids.insert(node.id);
            nodes.append({ Holder::Zone, zoneBits, 0, node.id,
                           QCoreApplication::translate("References", "节点%1%2")
                               .arg(NodeTexts::nodeId(node.id), quoted(*node.name)) });
        });
    // A node that a rule also names appears twice, once as itself and once as the rule's place,
    // and both count in the total.
    return nodes + scan(MemberKind::CommonNode, ids);
}

QStringList describe(const QList<Place> &places)
{
    QStringList lines;
    for (int i = 0; i < places.size() && i < ShownPlaces; ++i)
        lines << places.at(i).text;
    // Twelve places give ten lines, the ellipsis and a total of 12; exactly ten give no ellipsis,
    // and an empty list gives only the total, 0.
    if (places.size() > ShownPlaces)
        lines << QStringLiteral("……");
    lines << QCoreApplication::translate("References", "共 %1 处").arg(places.size());
    return lines;
}

} // namespace References
