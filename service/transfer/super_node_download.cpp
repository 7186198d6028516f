#include "compare/comparison.h"
#include "domain/constants.h"
#include "domain/logging.h"
#include "transfer/capacity.h"
#include "transfer/downloads.h"
#include "transfer/project_reader.h"
#include "transfer/sent_record_log.h"
#include "transfer/transfer_send.h"
#include "wire/superrecord.h"

#include "registry/registry.h"

#include <QCoreApplication>

using halvex::wire::KeyMembers;
using halvex::wire::RecordStatus;
using halvex::wire::SuperRecord;

namespace {

struct Programming {
    unsigned int super;
    QByteArray payload;
};

// What the download will send, built whole before the first frame leaves.
struct Plan {
    QList<Programming> frames;
    bool tooLong = false; // a record over the payload limit: send nothing
    bool keyRefused = false; // a super node left out for a key over 63 members
    bool empty = true; // no super nodes to go through at all
};

// Adds super's record to plan, or says in the debug log why it cannot go.
void plan(Plan *plan, const QString &serial, unsigned int super, const QList<KeyMembers> &keys)
{
    const SuperRecord record = halvex::wire::buildSuperRecord(super, keys);
    switch (record.status) {
    case RecordStatus::Built:
        plan->frames << Programming { super, record.bytes };
        break;
    case RecordStatus::KeyTooLong: {
        int members = 0;
        for (const KeyMembers &key : keys) {
            if (key.key == record.badKey)
                members = key.nodes.size();
        }
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("super node download for %1: super node %2 (%3) key %4 (shown as key "
                              "%5) expands to %6 members, a key block holds at most %7; this super "
                              "node is not sent")
                   .arg(serial, halvex::domain::nodeText(super))
                   .arg(super)
                   .arg(record.badKey)
                   .arg(record.badKey + 1)
                   .arg(members)
                   .arg(halvex::wire::kMaxKeyMembers);
        plan->keyRefused = true;
        break;
    }
    case RecordStatus::RecordTooLong:
        qCDebug(halvex::transferLog).noquote()
            << QStringLiteral("super node download for %1: the record of super node %2 (%3) is %4 "
                              "bytes, a frame holds at most %5; nothing sent")
                   .arg(serial, halvex::domain::nodeText(super))
                   .arg(super)
                   .arg(record.length)
                   .arg(halvex::wire::kMaxRecord);
        plan->tooLong = true;
        break;
    }
}

// The plan from the picture of the project the matrix page's check keeps,
// read again here only when the project may have changed since it was taken:
// the keys expanded as this download expands them, each set once. False when
// some super node does not fit; the rows then tell why (storePlan).
bool picturePlan(Plan *result, const QString &serial)
{
    compare::refreshPicture();
    const transfer::ProjectPicture &project = compare::currentPicture().project;
    result->empty = project.supers.empty();
    for (const unsigned int super : project.supers) {
        const transfer::KeyRange keys = transfer::keysOf(project, super);
        if (keys.empty())
            continue;
        transfer::SuperPlan plan;
        plan.super = super;
        plan.hasKeys = true;
        for (const transfer::ProjectKey &key : keys) {
            // Key blocks go in ascending key number; numbers past the last key are not sent.
            if (key.key < halvex::domain::KeysPerSuperNode)
                plan.keys.push_back({ key.key, transfer::toList(key.nodes), 0, 0 });
        }
        if (!transfer::superCapacity(plan).fits())
            return false;
        QList<KeyMembers> members;
        for (const transfer::KeyPlan &key : plan.keys)
            members << KeyMembers { key.key, key.nodes };
        ::plan(result, serial, super, members);
        if (result->tooLong || result->keyRefused)
            return false;
    }
    return true;
}

// Every record is built and measured before anything goes out: a part that
// cannot be sent must not cost the matrix the programming it holds.
Plan storePlan(const QString &serial)
{
    Plan result;
    if (picturePlan(&result, serial))
        return result;
    result = Plan();
    // The rows the sizes are worked out from, kept as the picture is.
    const transfer::ProjectKeyRows &rows = transfer::heldKeyRows();
    result.empty = rows.supers.empty();
    int refused = 0;
    for (const transfer::SuperPlan &super : transfer::planSupers(rows)) {
        const transfer::SuperCapacity capacity = transfer::superCapacity(super);
        if (!capacity.fits()) {
            const QString refusal = transfer::superRefusalText(transfer::superRecord(capacity));
            if (!refused++)
                transfer::setRefusal(refusal);
            qCDebug(halvex::transferLog).noquote()
                << QStringLiteral("super node download for %1: %2; nothing sent").arg(serial, refusal);
            result.tooLong = true;
            continue;
        }
        if (!super.hasKeys)
            continue;
        QList<KeyMembers> keys;
        for (const transfer::KeyPlan &key : super.keys)
            keys << KeyMembers { key.key, key.nodes };
        plan(&result, serial, super.super, keys);
    }
    if (refused > 1)
        transfer::setRefusal(
            transfer::lastRefusal()
            + QCoreApplication::translate("Capacity", "（另有 %1 个超级节点也放不下）").arg(refused - 1));
    return result;
}

// What the registry holds for serial, sent back as it stands: a super node
// without keys is cleared, one whose keys all lack members is left alone.
Plan registryPlan(const QString &serial)
{
    Plan result;
    const MatrixEntry *matrix = halvex::registry::readEntry(serial);
    if (!matrix)
        return result;
    for (const SuperEntry &super : matrix->supers) {
        // The registry keeps its identifiers as int; their bit patterns are what is sent.
        const unsigned int id = static_cast<unsigned int>(super.id);
        if (super.keys.empty()) {
            result.frames << Programming { id, halvex::wire::clearOnePayload(id) };
            continue;
        }
        QList<KeyMembers> keys;
        bool anyMembers = false;
        for (const KeyEntry &key : super.keys) {
            anyMembers = anyMembers || !key.nodes.empty();
            keys << KeyMembers { static_cast<unsigned int>(key.id), transfer::toList(key.nodes) };
        }
        if (anyMembers)
            plan(&result, serial, id, keys);
    }
    return result;
}

// Forgets the super nodes the registry holds for serial. Answers to queries
// sent before this download describe the programming it replaces: they are
// not taken in, and the matrix's next report asks again.
void forgetSupers(const QString &serial)
{
    if (MatrixEntry *matrix = halvex::registry::entry(serial)) {
        matrix->supers.clear();
        matrix->hearing.askedSupers = 0;
    }
}

} // namespace

namespace transfer {

int downloadSuperNodes(const QString &serial)
{
    if (const int refused = transfer::trustRefusal(serial, "super node"))
        return refused;
    transfer::setRefusal(QString());
    const Plan frames = storePlan(serial);
    if (frames.tooLong || frames.keyRefused)
        return -2;
    forgetSupers(serial);
    clearAllSuperNodes(serial);
    const unsigned int address = reportAddress(serial);
    // Without super nodes in the project the matrix is left cleared, and the flag
    // set, as it has always been.
    if (frames.empty)
        return 0;
    for (const Programming &frame : frames.frames) {
        transfer::sendSuperNodePayload(address, frame.payload);
        logSuperRecordCheck(frame.payload.constData(), frame.payload.size());
    }
    if (MatrixEntry *matrix = halvex::registry::entry(serial))
        matrix->superGetFlag = false;
    return 0;
}

void downloadRegistrySuperNodes(const QString &serial)
{
    if (transfer::trustRefusal(serial, "registry super node"))
        return;
    const Plan frames = registryPlan(serial);
    if (frames.tooLong)
        return;
    const unsigned int address = reportAddress(serial);
    for (const Programming &frame : frames.frames)
        transfer::sendSuperNodePayload(address, frame.payload);
    forgetSupers(serial);
}

void clearSuperNode(const QString &serial, unsigned int super)
{
    if (transfer::trustRefusal(serial, "super node clearing"))
        return;
    transfer::sendSuperNodePayload(reportAddress(serial), halvex::wire::clearOnePayload(super));
}

void clearAllSuperNodes(const QString &serial)
{
    if (transfer::trustRefusal(serial, "super node clearing"))
        return;
    transfer::sendSuperNodePayload(reportAddress(serial), halvex::wire::clearAllPayload());
}

void logSuperRecordCheck(const char *record, int length)
{
    // The lines name every member of every key: not worth making unread.
    if (!halvex::transferLog().isDebugEnabled())
        return;
    const QStringList lines = transfer::superRecordCheckLines(record, length);
    for (const QString &line : lines)
        qCDebug(halvex::transferLog).noquote() << line;
}

} // namespace transfer
