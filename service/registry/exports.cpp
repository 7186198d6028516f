// The registry's exported functions: thin wrappers that find the entry, rule,
// super node or key and answer with the result codes of the registry header.
// Nothing inside the library calls them; it uses registry.h and intake.h.

#include "halvex_registry.h"
#include "link/link.h"
#include "registry/intake.h"
#include "registry/registry.h"

#include <QDateTime>

using namespace halvex;

namespace {

// Callers outside ask about one matrix thousands of times in a row, walking
// each list in order: the matrix page reads every list of every online matrix
// every two seconds, one identifier list per call. Where the last call found
// its entry and elements is remembered, so that such a walk costs neither a
// hash nor a search per call. Identifiers are unique within each list, so a
// hit near the remembered place is the element a search from the front finds.
class Lookup
{
public:
    MatrixEntry *matrix(const QString &serial)
    {
        const QMatrixManager *r = registry::instance();
        if (!r)
            return nullptr;
        if (m_matrix && m_removals == r->removals()) {
            // A copy of the string asked for last shares its characters, so
            // the same address and length mean the same text.
            if (serial.constData() == m_serial.constData() && serial.size() == m_serial.size())
                return m_matrix;
            if (m_matrix->serial == serial) {
                m_serial = serial;
                return m_matrix;
            }
        }
        // Found for reading: the mutators among the callers touch the entry
        // themselves (changing).
        MatrixEntry *found = const_cast<MatrixEntry *>(registry::readEntry(serial));
        if (found) {
            m_matrix = found;
            m_serial = serial;
            m_removals = r->removals();
            m_rule = m_super = m_key = 0;
        }
        return found;
    }

    SuperEntry *super(MatrixEntry &matrix, int id) { return near(matrix.supers, id, m_super); }
    // One key hint serves all super nodes of the matrix. After a change of super node it may point
    // anywhere in the new key list, or past its end, and near() then searches from the front.
    KeyEntry *key(SuperEntry &super, int id) { return near(super.keys, id, m_key); }
    RuleEntry *rule(MatrixEntry &matrix, int id) { return near(matrix.rules, id, m_rule); }

private:
    // Looks at the hinted element and the one after it, then at the whole list. With hint 4,
    // asking again for the element at 4 or going on to the one at 5 takes at most two comparisons,
    // and the hint follows to 5. An id that is not found gives null and leaves the hint as it was.
    template<typename Vector> static auto near(Vector &list, int id, size_t &hint) -> decltype(&list.front())
    {
        const size_t size = list.size();
        // The test against size matters because lists shrink without the hints being told: with
        // hint 7 and 3 elements left, this loop does nothing and the full search takes over.
        for (size_t i = hint; i < size && i < hint + 2; ++i) {
            if (list[i].id == id) {
                hint = i;
                return &list[i];
            }
        }
        for (size_t i = 0; i < size; ++i) {
            if (list[i].id == id) {
                hint = i;
                return &list[i];
            }
        }
        return nullptr;
    }

    MatrixEntry *m_matrix = nullptr;
    // Held, so that its characters stay put while they are compared by address.
    QString m_serial;
    // The registry's removal count when m_matrix was stored. Additions do not invalidate the
    // pointer, so this relies on entries staying in place until removals() changes.
    quint64 m_removals = 0;
    size_t m_rule = 0;
    size_t m_super = 0;
    size_t m_key = 0;
};

// Shared by every export that goes through entry(). Functions that merely read a matrix change it
// too, since each lookup may move the remembered serial and hints.
Lookup lookup;

MatrixEntry *entry(const QString &serial)
{
    return lookup.matrix(serial);
}

// The entry of serial, about to be changed: it takes a new revision.
MatrixEntry *changing(const QString &serial)
{
    MatrixEntry *matrix = lookup.matrix(serial);
    if (matrix)
        registry::touch(*matrix);
    return matrix;
}

// A null result has two meanings, and found tells them apart: false for an unknown serial, true
// for a known matrix without this super node. Nothing is created on the way.
SuperEntry *superOf(const QString &serial, int super, bool *found)
{
    MatrixEntry *matrix = entry(serial);
    *found = matrix != nullptr;
    return matrix ? lookup.super(*matrix, super) : nullptr;
}

KeyEntry *keyOf(const QString &serial, int super, int key, bool *found)
{
    // found still speaks of the matrix alone, so a missing super node and a missing key look the
    // same to the caller: null with found true.
    SuperEntry *s = superOf(serial, super, found);
    return s ? lookup.key(*s, key) : nullptr;
}

// Which side of a rule an operation works on.
using Side = NodeList RuleEntry::*;

RuleEntry *ruleOf(const QString &serial, int rule, bool *found)
{
    MatrixEntry *matrix = entry(serial);
    *found = matrix != nullptr;
    return matrix ? lookup.rule(*matrix, rule) : nullptr;
}

int addSide(const QString &serial, int rule, unsigned int node, Side side)
{
    changing(serial);
    bool found;
    RuleEntry *r = ruleOf(serial, rule, &found);
    if (!r)
        return -1;
    insertNode(r->*side, node);
    return 0;
}

int removeSide(const QString &serial, int rule, unsigned int node, Side side)
{
    changing(serial);
    bool found;
    RuleEntry *r = ruleOf(serial, rule, &found);
    if (!r)
        return -1;
    removeNode(r->*side, node);
    return 0;
}

int clearSide(const QString &serial, int rule, Side side)
{
    changing(serial);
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
    if (!found)
        return 0;
    // With an unknown serial answered above, -1 here means a known matrix without this rule. A
    // result of 0 can therefore mean an unknown serial or an empty side.
    return r ? int((r->*side).size()) : -1;
}

// Returns a status, not the number of values written; that number has to come from sideNum. When
// the serial or rule is missing, out is left untouched.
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

// Has to run before the other exports can do anything: while there is no registry they answer with
// -1, 0, false or an empty list, or do nothing.
int MatrixManagerInitial()
{
    registry::create();
    return 0;
}

int MatrixManageraddMatrix(QString serial)
{
    QMatrixManager *r = registry::instance();
    return r ? r->addMatrix(serial) : -1;
}

// The lookup is not reset here. It notices the removal through removals(), so any path that drops
// an entry must change that count.
int MatrixManagerremoveMatrix(QString serial)
{
    QMatrixManager *r = registry::instance();
    return r ? r->removeMatrix(serial) : -1;
}

int MatrixManagerclearMatrix()
{
    QMatrixManager *r = registry::instance();
    if (!r)
        return 0;
    // A round of group queries due for the matrices just forgotten would
    // still go out, asking for nobody the registry holds.
    if (registry::Intake *in = registry::intake())
        in->registryCleared();
    return r->clearMatrix();
}

int MatrixManagergetMatrixNum()
{
    QMatrixManager *r = registry::instance();
    return r ? r->matrixNum() : 0;
}

QStringList MatrixManagergetMatrixs()
{
    QMatrixManager *r = registry::instance();
    return r ? r->matrixSerials() : QStringList();
}

// A null out is accepted and turns the call into a test of whether the serial is known.
int MatrixManagerGetBaseCfg(QString serial, MATRIX_BASE_CFG *out)
{
    MatrixEntry *matrix = entry(serial);
    if (!matrix)
        return -1;
    if (out)
        *out = matrix->baseCfg;
    return 0;
}

int MatrixManagerSetBaseCfg(QString serial, MATRIX_BASE_CFG *cfg)
{
    MatrixEntry *matrix = changing(serial);
    if (!matrix)
        return -1;
    if (cfg)
        matrix->baseCfg = *cfg;
    return 0;
}

int MatrixManagerReportBaseCfg(QString serial, MATRIX_BASE_CFG *cfg)
{
    MatrixEntry *matrix = changing(serial);
    if (!matrix)
        return -1;
    if (cfg)
        registry::reportBaseCfg(*matrix, *cfg);
    return 0;
}

unsigned int MatrixManagerGetSrcIP(QString serial)
{
    MatrixEntry *matrix = entry(serial);
    return matrix ? matrix->srcIp : 0;
}

#define HALVEX_FLAG_FUNCTIONS(Name, field)                                                                             \
    bool MatrixManagerget##Name(QString serial)                                                                        \
    {                                                                                                                  \
        MatrixEntry *matrix = entry(serial);                                                                           \
        return matrix && matrix->field;                                                                                \
    }                                                                                                                  \
    void MatrixManagerset##Name(QString serial)                                                                        \
    {                                                                                                                  \
        if (MatrixEntry *matrix = changing(serial))                                                                    \
            matrix->field = true;                                                                                      \
    }                                                                                                                  \
    void MatrixManagerclear##Name(QString serial)                                                                      \
    {                                                                                                                  \
        if (MatrixEntry *matrix = changing(serial))                                                                    \
            matrix->field = false;                                                                                     \
    }

HALVEX_FLAG_FUNCTIONS(BaseInfoGetFlag, baseInfoGetFlag)
HALVEX_FLAG_FUNCTIONS(RuleGetFlag, ruleGetFlag)
HALVEX_FLAG_FUNCTIONS(SuperGetFlag, superGetFlag)
#undef HALVEX_FLAG_FUNCTIONS

// ---- Super nodes, keys and members ------------------------------------------------

int MatrixManageraddSuper(QString serial, int super)
{
    MatrixEntry *matrix = changing(serial);
    if (!matrix)
        return -1;
    registry::addSuper(*matrix, super);
    return 0;
}

int MatrixManagerremoveSuper(QString serial, int super)
{
    MatrixEntry *matrix = changing(serial);
    if (!matrix)
        return -1;
    registry::removeSuper(*matrix, super);
    return 0;
}

int MatrixManagerclearSuper(QString serial)
{
    MatrixEntry *matrix = changing(serial);
    if (!matrix)
        return -1;
    matrix->supers.clear();
    return 0;
}

int MatrixManagergetSuperNum(QString serial)
{
    MatrixEntry *matrix = entry(serial);
    return matrix ? int(matrix->supers.size()) : -1;
}

// Identifiers are stored as int but handed out as unsigned. Super node 0xFFFFFE01 is stored as
// -511, the value to pass as super in the other calls, and reads as 0xFFFFFE01 again in out.
int MatrixManagergetSupers(QString serial, unsigned int *out, int max)
{
    MatrixEntry *matrix = entry(serial);
    if (!matrix)
        return -1;
    copyIds(matrix->supers, out, max);
    return 0;
}

int MatrixManageraddKey(QString serial, int super, int key)
{
    changing(serial);
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    if (s)
        registry::addKey(*s, key);
    return 0;
}

int MatrixManagerremoveKey(QString serial, int super, int key)
{
    changing(serial);
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    if (s)
        registry::removeKey(*s, key);
    return 0;
}

int MatrixManagerclearKey(QString serial, int super)
{
    changing(serial);
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    if (s)
        s->keys.clear();
    return 0;
}

int MatrixManagergetKeyNum(QString serial, int super)
{
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    // A missing super node counts as one without keys.
    return s ? int(s->keys.size()) : 0;
}

int MatrixManagergetKeys(QString serial, int super, unsigned int *out, int max)
{
    bool found;
    SuperEntry *s = superOf(serial, super, &found);
    if (!found)
        return -1;
    // When the super node is missing, out keeps its old contents although the result is 0, so the
    // number of valid values has to be taken from MatrixManagergetKeyNum.
    if (s)
        copyIds(s->keys, out, max);
    return 0;
}

int MatrixManageraddNode(QString serial, int super, int key, int node)
{
    changing(serial);
    bool found;
    KeyEntry *k = keyOf(serial, super, key, &found);
    if (!found)
        return -1;
    if (k)
        insertNode(k->nodes, static_cast<unsigned int>(node));
    return 0;
}

int MatrixManagerremoveNode(QString serial, int super, int key, int node)
{
    changing(serial);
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
    changing(serial);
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
    MatrixEntry *matrix = changing(serial);
    return matrix && registry::addRule(*matrix, rule) ? 0 : -1;
}

int MatrixManagerremoveRule(QString serial, int rule)
{
    MatrixEntry *matrix = changing(serial);
    return matrix && registry::removeRule(*matrix, rule) ? 0 : -1;
}

int MatrixManagerclearRule(QString serial)
{
    MatrixEntry *matrix = changing(serial);
    if (!matrix)
        return -1;
    matrix->rules.clear();
    return 0;
}

int MatrixManagergetRuleNum(QString serial)
{
    MatrixEntry *matrix = entry(serial);
    return matrix ? int(matrix->rules.size()) : -1;
}

int MatrixManagergetRules(QString serial, unsigned int *out, int max)
{
    MatrixEntry *matrix = entry(serial);
    if (!matrix)
        return -1;
    copyIds(matrix->rules, out, max);
    return 0;
}

int MatrixManageraddSrcNode(QString serial, int rule, unsigned int node)
{
    // The member pointer is all that separates the source functions from the destination functions
    // below; a change in the shared helpers affects both.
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

// ---- Report intake and notification --------------------------------------------------

int MatrixManagerReportRulesString(QString serial, char *text)
{
    registry::readChannelList(changing(serial), text);
    return 0;
}

void MatrixManagerGetMatrixSuperNode(QString serial)
{
    // Marks the super nodes as asked but leaves superGetFlag alone, so a later text report may
    // send the queries once more.
    registry::querySupers(link::sender(), entry(serial));
}

void MatrixManagerreportMatrixSuperNode(QString serial, char *record, int length)
{
    if (MatrixEntry *matrix = changing(serial))
        registry::readSuperRecord(*matrix, record, length);
}

void MatrixManagerregisterReportMatrixCallback(void (*callback)(QString))
{
    // Without a registry the callback is dropped silently, so registering has to come after
    // MatrixManagerInitial.
    if (QMatrixManager *r = registry::instance())
        r->registerCallback(callback);
}

void MatrixManagerreportMatrix(QString serial)
{
    if (QMatrixManager *r = registry::instance())
        r->reportMatrix(serial);
}

// ---- Trust ---------------------------------------------------------------------------

int MatrixManagerGetHealth(QString serial, MATRIX_HEALTH_INFO *out)
{
    const MatrixEntry *matrix = entry(serial);
    // Here a null out is a failure, unlike in MatrixManagerGetBaseCfg.
    if (!matrix || !out)
        return -1;
    const Hearing &h = matrix->hearing;
    // Zeroed first, so a known matrix that has not been heard yet returns 0 with every field 0.
    MATRIX_HEALTH_INFO info = {};
    if (h.heard) {
        info.flags = QMatrixManager::trustFlags(*matrix);
        info.senderIp = h.senderIp;
        info.statedIp = h.statedIp;
        info.otherSenderIp = h.otherSenderIp;
        info.localIp = h.localIp;
        // lastHeardMs is on the trust clock, so its age is taken there and subtracted from the
        // wall clock. With the trust clock at 5000, a report heard at 3000 is 2000 ms old; at wall
        // time 1000000 the result is 998000. Subtracting lastHeardMs from wall time directly would
        // mix two clocks.
        info.lastHeardMs = QDateTime::currentMSecsSinceEpoch() - (trustClockMs() - h.lastHeardMs);
        info.reportIntervalMs = h.reportIntervalMs;
    }
    *out = info;
    return 0;
}

int MatrixManagerGetIgnoredCount()
{
    const QMatrixManager *r = registry::instance();
    return r ? r->ignoredCount() : 0;
}
