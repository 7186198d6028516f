#include "references.h"

#include "listeditorkit.h"
#include "statusline.h"
#include "storedrecords.h"

#include "halvex_store.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

namespace References {
namespace {

constexpr int ShownPlaces = 10;

using IdFill = std::function<int(unsigned int *, int)>;

std::vector<unsigned int> readIds(const std::function<int()> &count, const IdFill &fill)
{
    return StoredRecords::readIdList(count, fill);
}

QString quoted(const QString &name)
{
    return QStringLiteral("“%1”").arg(name);
}

// Rules are shown by their position in the rule list, as the rule page and the
// navigation tree number them.
void scanRules(const QSet<unsigned int> &nodes, QList<Place> &places)
{
    const std::vector<unsigned int> rules = readIds(MatrixDbStaticRuleListGetNum, MatrixDbStaticRuleListGetInfo);
    for (size_t i = 0; i < rules.size(); ++i) {
        const unsigned int rule = rules[i];
        const QString position = QString::number(i + 1);
        const auto scan
            = [&](const std::function<int()> &count, const IdFill &fill, Holder holder, const QString &side) {
                  for (const unsigned int node : readIds(count, fill)) {
                      if (nodes.contains(node))
                          places.append({ holder, rule, 0, node, QStringLiteral("规则%1的%2").arg(position, side) });
                  }
              };
        scan([rule] { return MatrixDbStaticRuleGetSrcNum(rule); },
             [rule](unsigned int *out, int n) { return MatrixDbStaticRuleGetSrcInfo(rule, out, n); },
             Holder::RuleSources, QStringLiteral("源"));
        scan([rule] { return MatrixDbStaticRuleGetDstNum(rule); },
             [rule](unsigned int *out, int n) { return MatrixDbStaticRuleGetDstInfo(rule, out, n); },
             Holder::RuleDestinations, QStringLiteral("目标"));
    }
}

void scanKeys(unsigned int kind, const QSet<unsigned int> &ids, QList<Place> &places)
{
    std::vector<std::pair<unsigned int, QString>> supers;
    StoredRecords::forEachStored(MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc,
                                 MatrixDbSuperDevGetDeviceInfo, MatrixDbSuperDevGetDeviceInfoFree,
                                 [&supers](const SUPER_DEVICE_DB_INFO &s) { supers.emplace_back(s.id, *s.name); });
    for (const auto &super : supers) {
        // A super node's own keys go with it.
        if (kind == ListEditorKit::SuperNodeKind && ids.contains(super.first))
            continue;
        std::vector<unsigned int> keys;
        StoredRecords::forEachStored(
            MatrixDbSuperDevKeyGetKeyNum(super.first), MatrixDbSuperDevKeyGetKeyInfoMalloc,
            [&super](SUPER_DEVICE_KEY_INFO *info, int n) { return MatrixDbSuperDevKeyGetKeyInfo(super.first, info, n); },
            MatrixDbSuperDevKeyGetKeyInfoFree, [&keys](const SUPER_DEVICE_KEY_INFO &k) { keys.push_back(k.id); });
        for (const unsigned int key : keys) {
            const auto members = StoredRecords::readList<SUPER_DEVICE_KEY_CONTENT_INFO>(
                [&super, key] { return MatrixDbSuperDevKeyContentGetNum(super.first, key); },
                [&super, key](SUPER_DEVICE_KEY_CONTENT_INFO *info, int n) {
                    return MatrixDbSuperDevKeyContentGetInfo(super.first, key, info, n);
                });
            for (const SUPER_DEVICE_KEY_CONTENT_INFO &member : members) {
                if (member.type == kind && ids.contains(member.id))
                    places.append({ Holder::Key, super.first, key, member.id,
                                    QStringLiteral("%1的按键%2").arg(quoted(super.second)).arg(key + 1) });
            }
        }
    }
}

void scanSets(unsigned int kind, const QSet<unsigned int> &ids, QList<Place> &places)
{
    std::vector<std::pair<unsigned int, QString>> sets;
    StoredRecords::forEachStored(MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo,
                                 MatrixDbSetGetInfoFree,
                                 [&sets](const SET_LIST_INFO &s) { sets.emplace_back(s.id, *s.name); });
    for (const auto &set : sets) {
        // A set that lists itself loses that member with its table.
        if (kind == ListEditorKit::SetKind && ids.contains(set.first))
            continue;
        const auto members = StoredRecords::readList<SET_INFO>(
            [&set] { return MatrixDbSetContentGetNum(set.first); },
            [&set](SET_INFO *info, int n) { return MatrixDbSetContentGetInfo(set.first, info, n); });
        for (const SET_INFO &member : members) {
            if (member.type == kind && ids.contains(member.id))
                places.append({ Holder::Set, set.first, 0, member.id,
                                QStringLiteral("集合%1%2").arg(set.first).arg(quoted(set.second)) });
        }
    }
}

QList<Place> scan(unsigned int kind, const QSet<unsigned int> &ids)
{
    QList<Place> places;
    if (ids.isEmpty())
        return places;
    // Static rules hold common nodes only.
    if (kind == ListEditorKit::CommonNodeKind)
        scanRules(ids, places);
    scanKeys(kind, ids, places);
    scanSets(kind, ids, places);
    return places;
}

bool removeOne(const Place &place)
{
    switch (place.holder) {
    case Holder::RuleSources:
        return MatrixDbStaticRuleDeleteSrc(place.owner, place.member) == 0;
    case Holder::RuleDestinations:
        return MatrixDbStaticRuleDeleteDst(place.owner, place.member) == 0;
    case Holder::Key:
        return MatrixDbSuperDevKeyContentDelete(place.owner, place.key, place.member) == 0;
    case Holder::Set:
        return MatrixDbSetContentDelete(place.owner, place.member) == 0;
    case Holder::Zone:
        return MatrixDbCommDevDelete(place.member) == 0;
    }
    return false;
}

} // namespace

QList<Place> placesOf(unsigned int kind, unsigned int id)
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
            if (node.id >> 8 != zoneBits)
                return;
            ids.insert(node.id);
            nodes.append({ Holder::Zone, zoneBits, 0, node.id,
                           QStringLiteral("节点%1%2").arg(ListEditorKit::nodeIdText(node.id), quoted(*node.name)) });
        });
    return nodes + scan(ListEditorKit::CommonNodeKind, ids);
}

bool removeAll(const QList<Place> &places)
{
    bool ok = true;
    // A node goes after its references, so that a failure leaves no reference
    // to a node that is gone.
    for (const Place &place : places) {
        if (place.holder != Holder::Zone)
            ok = removeOne(place) && ok;
    }
    for (const Place &place : places) {
        if (place.holder == Holder::Zone && ok)
            ok = removeOne(place);
    }
    return ok;
}

bool removeAllOrReport(QWidget *origin, const QList<Place> &places, const QString &what)
{
    if (removeAll(places))
        return true;
    statusline::post(origin, QStringLiteral("%1未删除：未能从所有使用处移除，项目文件无法写入。").arg(what),
                     statusline::Kind::Error);
    return false;
}

QStringList describe(const QList<Place> &places)
{
    QStringList lines;
    for (int i = 0; i < places.size() && i < ShownPlaces; ++i)
        lines << places.at(i).text;
    if (places.size() > ShownPlaces)
        lines << QStringLiteral("……");
    lines << QStringLiteral("共 %1 处").arg(places.size());
    return lines;
}

} // namespace References
