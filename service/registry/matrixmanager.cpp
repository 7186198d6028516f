// The exported registry functions: thin wrappers that find the entry, rule,
// super node or key and answer with the result codes of the registry header.

#include "halvex_registry.h"
#include "qmatrixmanager.h"

#include <algorithm>

namespace {

// Works for supers, keys and rules alike, since each element type has an id. The result says
// whether an element was erased; callers that treat a missing one as success ignore it. Erasing
// shifts the later elements down, so pointers found earlier in the same list no longer hold.
template <typename Vector>
bool eraseById(Vector &list, int id)
{
    auto it = std::find_if(list.begin(), list.end(), [id](const auto &item) { return item.id == id; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}


// Null means either that no registry exists yet or that the serial is unknown. Callers cannot tell
// the two apart and give the same answer for both.
MatrixEntry *entryOf(const QString &serial)
{
    const QMatrixManager *registry = matrixManager();
    return registry ? registry->find(serial) : nullptr;
}

// The answer has two parts: *found speaks of the matrix, the returned pointer of the super node.
// Null with *found true means a known matrix without that super node, which the callers below
// answer with 0 instead of -1.
SuperEntry *superOf(const QString &serial, int super, bool *found)
{
    MatrixEntry *entry = entryOf(serial);
    *found = entry != nullptr;
    return entry ? QMatrixManager::findSuper(*entry, super) : nullptr;
}

// *found comes unchanged from superOf, so it still speaks only of the matrix. A missing super node
// and a missing key look the same here: null with *found true.
KeyEntry *keyOf(const QString &serial, int super, int key, bool *found)
{
    SuperEntry *s = superOf(serial, super, found);
    return s ? QMatrixManager::findKey(*s, key) : nullptr;
}

// Which side of a rule an operation works on.
using Side = NodeList RuleEntry::*;

// Reports the matrix through *found in the way superOf does. The functions that change a side need
// only the pointer, as they answer -1 for a missing matrix and a missing rule alike; the readers
// need both parts.
RuleEntry *ruleOf(const QString &serial, int rule, bool *found)
{
    MatrixEntry *entry = entryOf(serial);
    *found = entry != nullptr;
    return entry ? QMatrixManager::findRule(*entry, rule) : nullptr;
}

// The member pointer selects src or dst, so one body serves both sides. A node already present
// counts as success: adding 7 to {5, 7} leaves the list as it is and returns 0.
int addSide(const QString &serial, int rule, unsigned int node, Side side)
{
    bool found;
    RuleEntry *r = ruleOf(serial, rule, &found);
    if (!r)
        return -1;
    insertNode(r->*side, node);
    return 0;
}

// Returns 0 even when the node was not in the list; -1 is kept for a missing matrix or rule.
int removeSide(const QString &serial, int rule, unsigned int node, Side side)
{
    bool found;
    RuleEntry *r = ruleOf(serial, rule, &found);
    if (!r)
        return -1;
    removeNode(r->*side, node);
    return 0;
}

// Empties the chosen side only; the rule itself and its other side stay.
int clearSide(const QString &serial, int rule, Side side)
{
    bool found;
    RuleEntry *r = ruleOf(serial, rule, &found);
    if (!r)
        return -1;
    (r->*side).clear();
    return 0;
}

// These readers answer 0 for a serial not found and -1 only for a missing rule.
int sideNum(const QString &serial, int rule, Side side)
{
    bool found;
    RuleEntry *r = ruleOf(serial, rule, &found);
    // This test has to come before the one on r, because r is null in both cases and only found
    // separates them.
    if (!found)
        return 0;
    return r ? int((r->*side).size()) : -1;
}

// The result is a status, not a count. With nodes {3, 9, 12} and max 2 it writes 3 and 9 and
// returns 0, so the full length has to come from sideNum. Elements of out beyond the copied ones
// are left untouched.
int sideNodes(const QString &serial, int rule, unsigned int *out, int max, Side side)
{
    bool found;
    RuleEntry *r = ruleOf(serial, rule, &found);
    if (!found)
        return 0;
    if (!r)
        return -1;
    copyValues(r->*side, out, max);
    return 0;
}

} // namespace

// Has to run before the other functions here do anything useful: without a registry they answer
// -1, 0, false or an empty list, or do nothing.
int MatrixManagerInitial()
{
    createMatrixManager();
    return 0;
}

// -1 stands for a serial already registered as well as for a missing registry.
int MatrixManageraddMatrix(QString serial)
{
    return matrixManager() ? matrixManager()->addMatrix(serial) : -1;
}

int MatrixManagerremoveMatrix(QString serial)
{
    return matrixManager() ? matrixManager()->removeMatrix(serial) : -1;
}

// Without a registry there is nothing to clear, so that counts as success, unlike in the add and
// remove functions.
int MatrixManagerclearMatrix()
{
    return matrixManager() ? matrixManager()->clearMatrix() : 0;
}

int MatrixManagergetMatrixNum()
{
    return matrixManager() ? matrixManager()->matrixNum() : 0;
}

QStringList MatrixManagergetMatrixs()
{
    return matrixManager() ? matrixManager()->matrixSerials() : QStringList();
}

// A null out turns this into a plain existence check. On -1 nothing is written to *out.
int MatrixManagerGetBaseCfg(QString serial, MATRIX_BASE_CFG *out)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    if (out)
        *out = entry->baseCfg;
    return 0;
}

// Replaces baseCfg alone. srcIp keeps its value even if the new ipAddress differs;
// MatrixManagerReportBaseCfg is the call that updates both.
int MatrixManagerSetBaseCfg(QString serial, MATRIX_BASE_CFG *cfg)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    if (cfg)
        entry->baseCfg = *cfg;
    return 0;
}

int MatrixManagerReportBaseCfg(QString serial, MATRIX_BASE_CFG *cfg)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    if (cfg) {
        entry->baseCfg = *cfg;
        // ipAddress holds the octets in transmission order; srcIp wants the
        // first octet in the most significant byte.
        const unsigned char *octets = reinterpret_cast<const unsigned char *>(&cfg->ipAddress);
        // Reading byte by byte gives the same result on any host byte order: octets 192, 168, 1,
        // 20 become 0xC0A80114. The casts matter, since an octet of 128 or more shifted by 24
        // would not fit in a signed int.
        entry->srcIp = (unsigned(octets[0]) << 24) | (unsigned(octets[1]) << 16) | (unsigned(octets[2]) << 8)
            | unsigned(octets[3]);
    }
    return 0;
}

// 0 is ambiguous: the serial is unknown, or no address has been stored in its entry yet.
unsigned int MatrixManagerGetSrcIP(QString serial)
{
    MatrixEntry *entry = entryOf(serial);
    return entry ? entry->srcIp : 0;
}

// Generates a getter, a setter and a clearer for one flag. For an unknown serial the getter
// answers false and the other two silently do nothing, so a flag cannot be set ahead of adding its
// matrix.
#define HALVEX_FLAG_FUNCTIONS(Name, field)                                                                             \
    bool MatrixManagerget##Name(QString serial)                                                                        \
    {                                                                                                                  \
        MatrixEntry *entry = entryOf(serial);                                                                          \
        return entry && entry->field;                                                                                  \
    }                                                                                                                  \
    void MatrixManagerset##Name(QString serial)                                                                        \
    {                                                                                                                  \
        if (MatrixEntry *entry = entryOf(serial))                                                                      \
            entry->field = true;                                                                                       \
    }                                                                                                                  \
    void MatrixManagerclear##Name(QString serial)                                                                      \
    {                                                                                                                  \
        if (MatrixEntry *entry = entryOf(serial))                                                                      \
            entry->field = false;                                                                                      \
    }

// reportMatrix runs the callbacks only while the first two of these flags are set; the super flag
// plays no part in that test.
HALVEX_FLAG_FUNCTIONS(BaseInfoGetFlag, baseInfoGetFlag)
HALVEX_FLAG_FUNCTIONS(RuleGetFlag, ruleGetFlag)
HALVEX_FLAG_FUNCTIONS(SuperGetFlag, superGetFlag)
#undef HALVEX_FLAG_FUNCTIONS

// ---- Super nodes, keys and members ------------------------------------------------

int MatrixManageraddSuper(QString serial, int super)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    // An existing super node keeps its keys and the call still returns 0, whereas
    // MatrixManageraddRule refuses a duplicate.
    if (!QMatrixManager::findSuper(*entry, super)) {
        entry->supers.emplace_back();
        entry->supers.back().id = super;
    }
    return 0;
}

// Returns 0 whether or not the super node existed. Its keys and their nodes are held by value and
// go with it.
int MatrixManagerremoveSuper(QString serial, int super)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    eraseById(entry->supers, super);
    return 0;
}

int MatrixManagerclearSuper(QString serial)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    entry->supers.clear();
    return 0;
}

int MatrixManagergetSuperNum(QString serial)
{
    MatrixEntry *entry = entryOf(serial);
    return entry ? int(entry->supers.size()) : -1;
}

// Identifiers are converted to unsigned on the way out, so a negative one arrives as a large
// positive number.
int MatrixManagergetSupers(QString serial, unsigned int *out, int max)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    copyIds(entry->supers, out, max);
    return 0;
}

// The super node has to exist first: it is not created here, and without it nothing is stored
// although the answer is 0.
int MatrixManageraddKey(QString serial, int super, int key)
{
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    if (s && !QMatrixManager::findKey(*s, key)) {
        s->keys.emplace_back();
        s->keys.back().id = key;
    }
    return 0;
}

int MatrixManagerremoveKey(QString serial, int super, int key)
{
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    if (s)
        eraseById(s->keys, key);
    return 0;
}

int MatrixManagerclearKey(QString serial, int super)
{
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    if (s)
        s->keys.clear();
    return 0;
}

// 0 means either an empty super node or none with that identifier; -1 is left for an unknown
// matrix.
int MatrixManagergetKeyNum(QString serial, int super)
{
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    return s ? int(s->keys.size()) : 0;
}

int MatrixManagergetKeys(QString serial, int super, unsigned int *out, int max)
{
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    // A missing super node leaves out unwritten and still yields 0, so only the count from
    // MatrixManagergetKeyNum tells how much of out is meaningful.
    if (s)
        copyIds(s->keys, out, max);
    return 0;
}

int MatrixManageraddNode(QString serial, int super, int key, int node)
{
    bool found;
    KeyEntry *k = keyOf(serial, super, key, &found);
    if (!found)
        return -1;
    // Removal applies the same conversion to unsigned, so a negative node is found again under the
    // value stored here.
    if (k)
        insertNode(k->nodes, static_cast<unsigned int>(node));
    return 0;
}

int MatrixManagerremoveNode(QString serial, int super, int key, int node)
{
    bool found;
    KeyEntry *k = keyOf(serial, super, key, &found);
    if (!found)
        return -1;
    if (k)
        removeNode(k->nodes, static_cast<unsigned int>(node));
    return 0;
}

int MatrixManagerclearNode(QString serial, int super, int key)
{
    bool found;
    KeyEntry *k = keyOf(serial, super, key, &found);
    if (!found)
        return -1;
    if (k)
        k->nodes.clear();
    return 0;
}

int MatrixManagergetNodeNum(QString serial, int super, int key)
{
    bool found;
    KeyEntry *k = keyOf(serial, super, key, &found);
    if (!found)
        return -1;
    return k ? int(k->nodes.size()) : 0;
}

// Returns 0 for a missing super node or key too, with out unwritten.
int MatrixManagergetNodes(QString serial, int super, int key, unsigned int *out, int max)
{
    bool found;
    KeyEntry *k = keyOf(serial, super, key, &found);
    if (!found)
        return -1;
    if (k)
        copyValues(k->nodes, out, max);
    return 0;
}

// ---- Static rules --------------------------------------------------------------------

int MatrixManageraddRule(QString serial, int rule)
{
    MatrixEntry *entry = entryOf(serial);
    // The null test must stand first, since the second operand dereferences entry. A duplicate
    // rule is refused and its node lists stay as they are.
    if (!entry || QMatrixManager::findRule(*entry, rule))
        return -1;
    entry->rules.emplace_back();
    entry->rules.back().id = rule;
    return 0;
}

int MatrixManagerremoveRule(QString serial, int rule)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    // Unlike the super node and key removals, this one reports a missing rule as -1.
    return eraseById(entry->rules, rule) ? 0 : -1;
}

int MatrixManagerclearRule(QString serial)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    entry->rules.clear();
    return 0;
}

int MatrixManagergetRuleNum(QString serial)
{
    MatrixEntry *entry = entryOf(serial);
    return entry ? int(entry->rules.size()) : -1;
}

int MatrixManagergetRules(QString serial, unsigned int *out, int max)
{
    MatrixEntry *entry = entryOf(serial);
    if (!entry)
        return -1;
    copyIds(entry->rules, out, max);
    return 0;
}

int MatrixManageraddSrcNode(QString serial, int rule, unsigned int node)
{
    return addSide(serial, rule, node, &RuleEntry::src);
}

int MatrixManagerremoveSrcNode(QString serial, int rule, unsigned int node)
{
    return removeSide(serial, rule, node, &RuleEntry::src);
}

int MatrixManagerclearSrcNode(QString serial, int rule)
{
    return clearSide(serial, rule, &RuleEntry::src);
}

// Answers as sideNum does: 0 for an unknown matrix, -1 for a known matrix without the rule.
int MatrixManagerGetSrcNodeNum(QString serial, int rule)
{
    return sideNum(serial, rule, &RuleEntry::src);
}

int MatrixManagerGetSrcNodes(QString serial, int rule, unsigned int *out, int max)
{
    return sideNodes(serial, rule, out, max, &RuleEntry::src);
}

int MatrixManageraddDstNode(QString serial, int rule, unsigned int node)
{
    return addSide(serial, rule, node, &RuleEntry::dst);
}

int MatrixManagerremoveDstNode(QString serial, int rule, unsigned int node)
{
    return removeSide(serial, rule, node, &RuleEntry::dst);
}

int MatrixManagerclearDstNode(QString serial, int rule)
{
    return clearSide(serial, rule, &RuleEntry::dst);
}

int MatrixManagerGetDstNodeNum(QString serial, int rule)
{
    return sideNum(serial, rule, &RuleEntry::dst);
}

int MatrixManagerGetDstNodes(QString serial, int rule, unsigned int *out, int max)
{
    return sideNodes(serial, rule, out, max, &RuleEntry::dst);
}

// A callback passed before the registry exists is dropped, not remembered, so registration has to
// follow MatrixManagerInitial.
void MatrixManagerregisterReportMatrixCallback(void (*callback)(QString))
{
    if (matrixManager())
        matrixManager()->registerCallback(callback);
}

void MatrixManagerreportMatrix(QString serial)
{
    if (matrixManager())
        matrixManager()->reportMatrix(serial);
}
