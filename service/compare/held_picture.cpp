#include "compare/comparison.h"

#include "registry/registry.h"
#include "store/stores.h"

#include <memory>

namespace compare {
namespace {

// The picture the comparisons use, and the project it was taken of. Like the
// registry it lives on the application's thread; a picture read in the
// background is handed over whole and never changed after.
std::shared_ptr<const Picture> held;
unsigned int heldGeneration = 0;
// The project's change mark taken just before the held picture was read.
halvex::store::ChangeMark heldMark;
// Whether the held picture's project had no triggers when it was read.
bool heldWithoutTriggers = false;
// What the background check found comparing the registry with the held
// picture, and the picture it compared with.
Outcomes heldOutcomes;
const Picture *outcomesPicture = nullptr;

// The project tables the picture is not made from.
bool unread(const QString &table)
{
    return table == QLatin1String("proxy_list") || table == QLatin1String("comm_device_list")
        || table == QLatin1String("set_list");
}

} // namespace

const Picture &currentPicture()
{
    if (!held || heldGeneration != halvex::store::projectGeneration())
        refreshPicture();
    return *held;
}

const MatrixEntry *entryOf(const QString &serial)
{
    return halvex::registry::readEntry(serial);
}

void refreshPicture()
{
    // Reading a large project is most of a check's time, and between two
    // checks it rarely changes. The mark moves with every write of this
    // process and, through SQLite's data_version, with every commit of any
    // other connection or process, so a picture kept under an unchanged mark
    // is the one a fresh read would give. It is taken before the read: a
    // commit landing during the read moves it again for the next check.
    const halvex::store::ChangeMark mark = halvex::store::projectChangeMark();
    if (held && heldGeneration == halvex::store::projectGeneration()) {
        if (mark == heldMark)
            return;
        // Renaming a zone writes no table the picture is made of. Without
        // triggers in the schema a statement writes only its own table, so
        // such writes alone leave the picture as a fresh read would give it.
        // (A write through another store connection moves the mark's
        // data_version like another program's commit, and is read again.)
        if (heldWithoutTriggers && halvex::store::writtenOnlySince(heldMark, mark, unread)) {
            heldMark = mark;
            return;
        }
    }
    const quint64 failures = halvex::store::stores().failures;
    const bool withoutTriggers = halvex::store::projectHasTriggers() == 0;
    auto fresh = std::make_shared<Picture>();
    load(*fresh);
    held = std::move(fresh);
    heldOutcomes.clear();
    outcomesPicture = nullptr;
    heldGeneration = halvex::store::projectGeneration();
    heldWithoutTriggers = withoutTriggers;
    // A read that met a failed statement counted it as an empty list; the
    // next check reads again rather than keep that.
    heldMark = halvex::store::stores().failures == failures ? mark : halvex::store::ChangeMark();
}

void adoptPicture(std::shared_ptr<const Picture> picture, unsigned int generation,
                  const halvex::store::ChangeMark &mark, bool withoutTriggers, Outcomes outcomes)
{
    if (!picture || generation != halvex::store::projectGeneration())
        return;
    held = std::move(picture);
    heldGeneration = generation;
    heldMark = mark;
    heldWithoutTriggers = withoutTriggers;
    heldOutcomes = std::move(outcomes);
    outcomesPicture = held.get();
}

const Picture *heldPictureIfCurrent()
{
    return held && heldGeneration == halvex::store::projectGeneration() ? held.get() : nullptr;
}

const MATRIX_DIFF_SUMMARY *heldOutcome(const MatrixEntry &matrix)
{
    if (!held || outcomesPicture != held.get() || heldGeneration != halvex::store::projectGeneration())
        return nullptr;
    const auto it = heldOutcomes.constFind(matrix.serial);
    if (it == heldOutcomes.constEnd() || it.value().revision != matrix.revision)
        return nullptr;
    return &it.value().summary;
}

} // namespace compare
