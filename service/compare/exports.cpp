// The exported functions of the comparison: thin wrappers around the
// comparison and the picture of the project it holds.

#include "compare/comparison.h"

#include <cstdlib>
#include <cstring>

int MatrixManagerDiffLoadProject()
{
    // Edits to the open project reach the answers below only through this call; on their own they
    // reread just when no picture is held or another project was opened.
    compare::refreshPicture();
    return 0;
}

int MatrixManagerDiffGetSummary(QString serial, MATRIX_DIFF_SUMMARY *out)
{
    if (!out)
        return -1;
    const MatrixEntry *matrix = compare::entryOf(serial);
    if (!matrix) {
        std::memset(out, 0, sizeof *out);
        return -1;
    }
    const compare::Picture &picture = compare::currentPicture();
    // A matrix unchanged since the background check compared it with this
    // picture compares the same again.
    if (const MATRIX_DIFF_SUMMARY *known = compare::heldOutcome(*matrix))
        *out = *known;
    else
        *out = compare::summarise(picture, *matrix);
    return 0;
}

int MatrixManagerDiffGetNum(QString serial)
{
    const MatrixEntry *matrix = compare::entryOf(serial);
    if (!matrix)
        return -1;
    return int(compare::differences(compare::currentPicture(), *matrix).items.size());
}

MATRIX_DIFF_INFO *MatrixManagerDiffGetInfoMalloc(int n)
{
    // Passing on a -1 from MatrixManagerDiffGetNum gives null here; cast to size_t it would ask
    // for a huge block.
    if (n <= 0)
        return nullptr;
    return static_cast<MATRIX_DIFF_INFO *>(std::malloc(sizeof(MATRIX_DIFF_INFO) * size_t(n)));
}

int MatrixManagerDiffGetInfo(QString serial, MATRIX_DIFF_INFO *info, int n)
{
    const MatrixEntry *matrix = compare::entryOf(serial);
    if (!matrix)
        return -1;
    if (!info || n <= 0)
        return 0;
    const std::vector<MATRIX_DIFF_INFO> items = compare::differences(compare::currentPicture(), *matrix).items;
    // The list is built anew, so its size may differ from an earlier count; with 5 differences and
    // n = 3, three are copied.
    const int filled = std::min(n, int(items.size()));
    if (filled > 0)
        std::memcpy(info, items.data(), sizeof(MATRIX_DIFF_INFO) * size_t(filled));
    return filled;
}

int MatrixManagerDiffGetInfoFree(MATRIX_DIFF_INFO *info, int)
{
    // Pairs with the malloc above; null is accepted.
    std::free(info);
    return 0;
}
