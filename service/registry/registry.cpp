#include "registry/registry.h"

#include "registry/intake.h"
#include "store/matrixlistdb.h"

#include <algorithm>

namespace halvex {
namespace registry {

namespace {

// The one registry of the library, created by MatrixManagerInitial and kept
// until the process ends.
QMatrixManager *g_registry = nullptr;

// Identifiers are unique within each list, and the lists are a few dozen long.
template<typename Vector> auto findById(Vector &list, int id) -> decltype(&list.front())
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const auto &item) { return item.id == id; });
    // Taking the element's address yields a const pointer for a const list, so one template serves
    // both kinds of overload.
    return it == list.end() ? nullptr : &*it;
}

// An element already present is returned with its contents, which keeps identifiers unique. The
// reference holds only until the list next changes.
template<typename Vector> auto &addById(Vector &list, int id)
{
    if (auto *found = findById(list, id))
        return *found;
    list.emplace_back();
    list.back().id = id;
    return list.back();
}

template<typename Vector> bool eraseById(Vector &list, int id)
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const auto &item) { return item.id == id; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

QMatrixManager *instance()
{
    return g_registry;
}

void create()
{
    if (g_registry)
        return;
    g_registry = new QMatrixManager;
    g_registry->setRegisteredCheck(&store::isRegisteredSerial);
    createIntake(*g_registry);
}

MatrixEntry *entry(const QString &serial)
{
    MatrixEntry *found = g_registry ? g_registry->find(serial) : nullptr;
    if (found)
        touch(*found);
    return found;
}

const MatrixEntry *readEntry(const QString &serial)
{
    const QMatrixManager *registry = g_registry;
    return registry ? registry->find(serial) : nullptr;
}

void touch(MatrixEntry &matrix)
{
    // One clock for every entry: an entry removed and made again under the
    // same serial never repeats a revision its predecessor had.
    static quint64 clock = 0;
    matrix.revision = ++clock;
}

SuperEntry *findSuper(MatrixEntry &matrix, int super)
{
    return findById(matrix.supers, super);
}

const SuperEntry *findSuper(const MatrixEntry &matrix, int super)
{
    return findById(matrix.supers, super);
}

KeyEntry *findKey(SuperEntry &super, int key)
{
    return findById(super.keys, key);
}

const KeyEntry *findKey(const SuperEntry &super, int key)
{
    return findById(super.keys, key);
}

RuleEntry *findRule(MatrixEntry &matrix, int rule)
{
    return findById(matrix.rules, rule);
}

const RuleEntry *findRule(const MatrixEntry &matrix, int rule)
{
    return findById(matrix.rules, rule);
}

SuperEntry &addSuper(MatrixEntry &matrix, int super)
{
    touch(matrix);
    return addById(matrix.supers, super);
}

KeyEntry &addKey(SuperEntry &super, int key)
{
    return addById(super.keys, key);
}

RuleEntry *addRule(MatrixEntry &matrix, int rule)
{
    touch(matrix);
    if (findRule(matrix, rule))
        return nullptr;
    return &addById(matrix.rules, rule);
}

bool removeSuper(MatrixEntry &matrix, int super)
{
    touch(matrix);
    return eraseById(matrix.supers, super);
}

bool removeKey(SuperEntry &super, int key)
{
    return eraseById(super.keys, key);
}

bool removeRule(MatrixEntry &matrix, int rule)
{
    touch(matrix);
    return eraseById(matrix.rules, rule);
}

void reportBaseCfg(MatrixEntry &matrix, const MATRIX_BASE_CFG &cfg)
{
    touch(matrix);
    matrix.baseCfg = cfg;
    // ipAddress holds the octets in transmission order; srcIp wants the first
    // octet in the most significant byte.
    const unsigned char *octets = reinterpret_cast<const unsigned char *>(&cfg.ipAddress);
    matrix.srcIp
        = (unsigned(octets[0]) << 24) | (unsigned(octets[1]) << 16) | (unsigned(octets[2]) << 8) | unsigned(octets[3]);
}

} // namespace registry
} // namespace halvex

QMatrixManager *matrixManager()
{
    return halvex::registry::instance();
}
