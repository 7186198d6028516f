#include "compare/comparison.h"

#include "registry/qmatrixmanager.h"
#include "store/stores.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The picture the comparisons use, and the project it was taken of. Like the
// registry it lives on the application's thread.
std::unique_ptr<compare::Picture> held;
unsigned int heldGeneration = 0;
// The project's change mark taken just before the held picture was read.
halvex::store::ChangeMark heldMark;

const compare::Picture &picture()
{
    if (!held || heldGeneration != halvex::store::projectGeneration())
        MatrixManagerDiffLoadProject();
    return *held;
}

const MatrixEntry *entryOf(const QString &serial)
{
    QMatrixManager *registry = matrixManager();
    return registry ? registry->find(serial) : nullptr;
}

} // namespace

int MatrixManagerDiffLoadProject()
{
    // Reading a large project is most of a check's time, and between two
    // checks it rarely changes. The mark moves with every write of this
    // process and, through SQLite's data_version, with every commit of any
    // other connection or process, so a picture kept under an unchanged mark
    // is the one a fresh read would give. It is taken before the read: a
    // commit landing during the read moves it again for the next check.
    const halvex::store::ChangeMark mark = halvex::store::projectChangeMark();
    if (held && heldGeneration == halvex::store::projectGeneration() && mark == heldMark)
        return 0;
    const quint64 failures = halvex::store::stores().failures;
    auto fresh = std::make_unique<compare::Picture>();
    compare::load(*fresh);
    held = std::move(fresh);
    heldGeneration = halvex::store::projectGeneration();
    // A read that met a failed statement counted it as an empty list; the
    // next check reads again rather than keep that.
    heldMark = halvex::store::stores().failures == failures ? mark : halvex::store::ChangeMark();
    return 0;
}

int MatrixManagerDiffGetSummary(QString serial, MATRIX_DIFF_SUMMARY *out)
{
    if (!out)
        return -1;
    const MatrixEntry *matrix = entryOf(serial);
    if (!matrix) {
        std::memset(out, 0, sizeof *out);
        return -1;
    }
    *out = compare::summarise(picture(), *matrix);
    return 0;
}

int MatrixManagerDiffGetNum(QString serial)
{
    const MatrixEntry *matrix = entryOf(serial);
    if (!matrix)
        return -1;
    return int(compare::differences(picture(), *matrix).items.size());
}

MATRIX_DIFF_INFO *MatrixManagerDiffGetInfoMalloc(int n)
{
    if (n <= 0)
        return nullptr;
    return static_cast<MATRIX_DIFF_INFO *>(std::malloc(sizeof(MATRIX_DIFF_INFO) * size_t(n)));
}

int MatrixManagerDiffGetInfo(QString serial, MATRIX_DIFF_INFO *info, int n)
{
    const MatrixEntry *matrix = entryOf(serial);
    if (!matrix)
        return -1;
    if (!info || n <= 0)
        return 0;
    const std::vector<MATRIX_DIFF_INFO> items = compare::differences(picture(), *matrix).items;
    const int filled = std::min(n, int(items.size()));
    if (filled > 0)
        std::memcpy(info, items.data(), sizeof(MATRIX_DIFF_INFO) * size_t(filled));
    return filled;
}

int MatrixManagerDiffGetInfoFree(MATRIX_DIFF_INFO *info, int)
{
    std::free(info);
    return 0;
}
