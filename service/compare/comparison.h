#ifndef HALVEX_COMPARE_COMPARISON_H
#define HALVEX_COMPARE_COMPARISON_H

// The comparison of one registry entry with a picture of the project. The
// agreement answers are what the matrix page asks every two seconds of every
// online matrix, so they walk the registry's lists in place and sort nothing
// that is already in order; the list of differences is only built when asked.

#include "halvex_compare.h"
#include "registry/qmatrixmanager.h"
#include "store/stores.h"
#include "transfer/project_reader.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace compare {

using transfer::NodeSet;

struct MemberSets {
    NodeSet src;
    NodeSet dst;
};

inline bool operator==(const MemberSets &a, const MemberSets &b)
{
    return a.src == b.src && a.dst == b.dst;
}

inline bool operator<(const MemberSets &a, const MemberSets &b)
{
    return a.src < b.src || (a.src == b.src && a.dst < b.dst);
}

struct ProgrammedKey {
    uint64_t superAndKey;
    const NodeSet *nodes; // normalised, never empty; points into the picture's keys
    const NodeSet *sent; // the same members in the order the download sends them
};

// The project as the comparison needs it.
struct Picture {
    transfer::ProjectPicture project;
    std::vector<MemberSets> ruleSet;         // the rules' member sets, sorted, each once
    std::vector<ProgrammedKey> programmed;   // keys with members, by super node and key
    QHash<QString, unsigned int> registered; // serial to registered address, the first row of each serial

    Picture() = default;
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;
};

// Reads the open project into picture.
void load(Picture &picture);
// Fills the parts of picture made from picture.project (ruleSet, programmed).
void derive(Picture &picture);
// Whether two pictures say the same about the project: every comparison gives
// the same answer with either.
bool sameProject(const Picture &a, const Picture &b);

bool rulesAgree(const Picture &picture, const MatrixEntry &matrix);
bool supersAgree(const Picture &picture, const MatrixEntry &matrix);

struct Differences {
    std::vector<MATRIX_DIFF_INFO> items;
    int ruleDiffs = 0;
    int superDiffs = 0;
    int keyDiffs = 0;
};

// Every difference, in the order the public header gives.
Differences differences(const Picture &picture, const MatrixEntry &matrix);

MATRIX_DIFF_SUMMARY summarise(const Picture &picture, const MatrixEntry &matrix);

// The picture of the open project the comparisons use, read again only when
// the project may have changed since it was taken. Like the registry it lives
// on the application's thread.
void refreshPicture();
// The held picture, refreshed first when another project has been opened
// since it was taken.
const Picture &currentPicture();
// The registry's entry of serial; null when it has none.
const MatrixEntry *entryOf(const QString &serial);

// What a comparison of one entry, at one of its revisions, with one picture
// gave.
struct Outcome {
    quint64 revision = 0;
    MATRIX_DIFF_SUMMARY summary;
};
using Outcomes = QHash<QString, Outcome>;

// Makes picture, read in the background for project generation under the
// change mark taken before the read, the held one, with the outcomes compared
// with it. A picture of a project no longer open is not taken.
void adoptPicture(std::shared_ptr<const Picture> picture, unsigned int generation,
                  const halvex::store::ChangeMark &mark, bool withoutTriggers, Outcomes outcomes);
// The held picture when it is of the open project, without reading one.
const Picture *heldPictureIfCurrent();
// The held outcome of matrix, when it was compared at its present revision
// with the held picture; null otherwise.
const MATRIX_DIFF_SUMMARY *heldOutcome(const MatrixEntry &matrix);

} // namespace compare

#endif // HALVEX_COMPARE_COMPARISON_H
