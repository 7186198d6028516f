#ifndef HALVEX_REGISTRY_REGISTRY_H
#define HALVEX_REGISTRY_REGISTRY_H

// The registry as the rest of the library uses it: the entries themselves,
// found by serial, and their lists found by identifier. The exported
// MatrixManager... functions are a façade over this for callers outside.
//
// Threads: the registry has no locks. Everything here belongs to the thread
// that created it (MatrixManagerInitial), where the transport's intake also
// writes to it from the event loop.
//
// Lifetime: an entry, and every element of its lists, stays where it is until
// the registry changes. A pointer is good for the synchronous work at hand; it
// must not be kept across a return to the event loop, where the silence clock
// may remove the entry, nor across any call that adds to or removes from the
// list it points into.

#include "registry/qmatrixmanager.h"

namespace halvex {
namespace registry {

// The library's registry; null before MatrixManagerInitial.
QMatrixManager *instance();
// Creates it, with its intake as the transport's frame sink, unless it exists
// (MatrixManagerInitial).
void create();

// The entry of serial in the library's registry; null when no entry has that
// serial (exact, case-sensitive) or before MatrixManagerInitial. The caller
// may change what it is given, so the entry counts as changed (touch).
MatrixEntry *entry(const QString &serial);
// The same for a caller that only reads: the entry's revision stays.
const MatrixEntry *readEntry(const QString &serial);

// Gives the entry a new revision: every change to its flags, addresses,
// rules or super nodes is followed (or preceded) by one, so that a copy of
// the entry kept elsewhere can tell it is out of date.
void touch(MatrixEntry &matrix);

// The element with that identifier, or null.
SuperEntry *findSuper(MatrixEntry &matrix, int super);
const SuperEntry *findSuper(const MatrixEntry &matrix, int super);
KeyEntry *findKey(SuperEntry &super, int key);
const KeyEntry *findKey(const SuperEntry &super, int key);
RuleEntry *findRule(MatrixEntry &matrix, int rule);
const RuleEntry *findRule(const MatrixEntry &matrix, int rule);

// The element with that identifier, appended (empty) when there is none.
SuperEntry &addSuper(MatrixEntry &matrix, int super);
KeyEntry &addKey(SuperEntry &super, int key);
// Appends an empty rule; null, and nothing changes, when the matrix already
// has a rule with that identifier.
RuleEntry *addRule(MatrixEntry &matrix, int rule);

// Removes the element with that identifier; false when there is none.
bool removeSuper(MatrixEntry &matrix, int super);
bool removeKey(SuperEntry &super, int key);
bool removeRule(MatrixEntry &matrix, int rule);

// Takes in the base settings a matrix reported, and srcIp from their
// ipAddress (MatrixManagerReportBaseCfg).
void reportBaseCfg(MatrixEntry &matrix, const MATRIX_BASE_CFG &cfg);

} // namespace registry
} // namespace halvex

#endif // HALVEX_REGISTRY_REGISTRY_H
