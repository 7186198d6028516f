#ifndef HALVEX_COMPARE_H
#define HALVEX_COMPARE_H

// What differs between a matrix heard on the network and the open project:
// its address, its static rules and its super node key programming.
//
// The comparison works on a picture of the project taken by
// MatrixManagerDiffLoadProject: the project's static rules with their members
// and every super node key with its members expanded as the super node
// download sends them (sets to their nodes, each node once; members of any
// other kind than common node, super node or set count for nothing). A caller
// that checks many matrices takes one picture and compares them all with it.
// The functions below that name a serial take a picture themselves when none
// is held, and loading another project forgets the picture held.
//
// Member lists compare as sets: order and repetitions do not matter. Rules are
// matched by their members, not by their numbers: a matrix numbers the rules of
// its channel list from 1 in list order. A project without static rules agrees
// with whatever rules a matrix reports, so no rule difference is listed then.
// A key counts as absent where it has no members, on either side.
//
// Like every registry function, call from the thread that called
// MatrixManagerInitial.

#include "halvex_records.h"

#include <QString>

// Kinds of difference. "Project" is the open project, "matrix" what the matrix
// reported into the registry.
enum MATRIX_DIFF_KIND {
    // The address registered for the serial differs from the one the matrix
    // reported: projectValue and matrixValue hold them, in host order.
    MATRIX_DIFF_ADDRESS = 1,
    // A project rule that no reported rule resembles: rule and position.
    MATRIX_DIFF_RULE_ONLY_IN_PROJECT = 2,
    // A reported rule that no project rule resembles: matrixRule.
    MATRIX_DIFF_RULE_ONLY_ON_MATRIX = 3,
    // A project rule and the reported rule most like it (rule, position,
    // matrixRule) differ by one member: node, on side.
    MATRIX_DIFF_RULE_MEMBER_ONLY_IN_PROJECT = 4,
    MATRIX_DIFF_RULE_MEMBER_ONLY_ON_MATRIX = 5,
    // A super node with programmed keys on one side only: super.
    MATRIX_DIFF_SUPER_ONLY_IN_PROJECT = 6,
    MATRIX_DIFF_SUPER_ONLY_ON_MATRIX = 7,
    // A key with members on one side only, within a super node programmed on
    // both: super, key.
    MATRIX_DIFF_KEY_ONLY_IN_PROJECT = 8,
    MATRIX_DIFF_KEY_ONLY_ON_MATRIX = 9,
    // A key programmed on both sides that differs by one member: super, key, node.
    MATRIX_DIFF_KEY_MEMBER_ONLY_IN_PROJECT = 10,
    MATRIX_DIFF_KEY_MEMBER_ONLY_ON_MATRIX = 11,
};

// The side of a rule a member stands on.
enum MATRIX_DIFF_SIDE {
    MATRIX_DIFF_SIDE_NONE = 0,
    MATRIX_DIFF_SIDE_SOURCE = 1,
    MATRIX_DIFF_SIDE_DESTINATION = 2,
};

// One difference. Fields a kind does not use are 0.
typedef struct MATRIX_DIFF_INFO {
    unsigned int kind;         // a MATRIX_DIFF_KIND value
    unsigned int rule;         // the project's rule number
    unsigned int position;     // that rule's 1-based place in the project's rule list
    unsigned int matrixRule;   // the number the matrix gave the rule
    unsigned int side;         // a MATRIX_DIFF_SIDE value
    unsigned int super;        // super node identifier (0xFFFFFE00 | n)
    unsigned int key;          // key number within the super node, 0 to 31
    unsigned int node;         // the member concerned
    unsigned int projectValue; // MATRIX_DIFF_ADDRESS: the registered address
    unsigned int matrixValue;  // MATRIX_DIFF_ADDRESS: the reported address
} MATRIX_DIFF_INFO;

// The outcome of one comparison. Flags are 1 or 0.
typedef struct MATRIX_DIFF_SUMMARY {
    int online;        // the matrix has reported its base settings (the page shows it online)
    int registered;    // the project's matrix table holds the serial
    int addressAgrees; // registered, and the registered address is the reported one
    int rulesAgree;    // the static rules agree
    int supersAgree;   // the super node programming agrees
    int ruleDiffs;     // rules that differ: a project rule and the reported rule most like it count once
    int superDiffs;    // super nodes whose programming differs
    int keyDiffs;      // keys that differ, those of super nodes present on one side only included
    int items;         // the number of records MatrixManagerDiffGetInfo gives
} MATRIX_DIFF_SUMMARY;

// Takes a new picture of the open project's static rules and super node keys,
// replacing the one held; when nothing can have changed the project since the
// held picture was taken (no write of this process, no commit of any other
// connection or process, the same project open), the held picture, equal to a
// new one, is kept. Returns 0. Store reads that fail count as empty lists, as
// they do for the downloads.
HALVEX_API int MatrixManagerDiffLoadProject();

// The background check: a picture of the open project read on a connection
// of the library's own, on a thread of its own, and the comparison of every
// matrix in the registry with it, so that the thread that calls here is never
// held up by either. The registry's entries are copied when they changed
// since the previous check; the project is read again where this process
// wrote to it since then (the tables it wrote), and whole when another
// connection or process committed to the file. When the check is done, on
// the calling thread's event loop, its picture and outcomes become the held
// ones (MatrixManagerDiffGetSummary then answers a matrix unchanged since
// from them without comparing again, and MatrixManagerDiffLoadProject keeps
// the picture while the project stays as it was when the check began) and
// done(context) is called, once. Several checks may be under way; they end in
// the order they were started. Call from the thread that called
// MatrixManagerInitial, which must run an event loop. Returns 0, or -1 when
// no project is open or there is no application object (then done is never
// called).
typedef void (*MATRIX_DIFF_CHECK_DONE)(void *context);
HALVEX_API int MatrixManagerDiffCheckStart(MATRIX_DIFF_CHECK_DONE done, void *context);
// Forgets every done call still due for context: a caller that goes away
// before its checks end calls this first.
HALVEX_API void MatrixManagerDiffCheckForget(void *context);

// Compares the matrix with the held picture and fills *out. The flags and
// counts are computed whatever the matrix's online state; a matrix that has not
// reported since a download simply has less to compare.
// serial: the matrix, exact and case-sensitive. out: must not be null.
// Returns 0; -1 when the registry does not know the serial (then *out is
// zeroed) or out is null.
HALVEX_API int MatrixManagerDiffGetSummary(QString serial, MATRIX_DIFF_SUMMARY *out);

// The differences as records, through the list protocol: count, allocate,
// fill, release. The order is the address first, then rules in the project's
// order followed by rules found only on the matrix, then super nodes and keys
// in ascending order; within a rule sources come before destinations, and
// within a list project-only members before matrix-only ones, each ascending.
// MatrixManagerDiffGetNum returns the count (0 when everything agrees), or -1
// when the registry does not know the serial.
HALVEX_API int MatrixManagerDiffGetNum(QString serial);
// An array of n records obtained with malloc (no strings); null for n <= 0 or
// when out of memory.
HALVEX_API MATRIX_DIFF_INFO *MatrixManagerDiffGetInfoMalloc(int n);
// Fills at most n records and returns how many it filled; 0 for n <= 0 or a
// null array; -1 when the registry does not know the serial.
HALVEX_API int MatrixManagerDiffGetInfo(QString serial, MATRIX_DIFF_INFO *info, int n);
// Frees an array from MatrixManagerDiffGetInfoMalloc; a null array is
// accepted; the count is ignored. Returns 0.
HALVEX_API int MatrixManagerDiffGetInfoFree(MATRIX_DIFF_INFO *info, int n);

#endif // HALVEX_COMPARE_H
