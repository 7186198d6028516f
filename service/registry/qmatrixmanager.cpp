#include "qmatrixmanager.h"

#include <algorithm>

namespace {

// The one registry of the library, created by MatrixManagerInitial and kept
// until the process ends.
QMatrixManager *g_registry = nullptr;

template <typename Vector>
auto findById(Vector &list, int id, size_t &hint) -> decltype(&list.front())
{
    const size_t size = list.size();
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

} // namespace

QMatrixManager *matrixManager()
{
    return g_registry;
}

void createMatrixManager()
{
    if (!g_registry)
        g_registry = new QMatrixManager;
}

QMatrixManager::QMatrixManager(QObject *parent) : QObject(parent) {}

QMatrixManager::~QMatrixManager() = default;

int QMatrixManager::addMatrix(const QString &serial)
{
    if (m_index.contains(serial))
        return -1;
    auto entry = std::make_unique<MatrixEntry>();
    entry->serial = serial;
    m_index.insert(serial, entry.get());
    m_matrices.push_back(std::move(entry));
    return 0;
}

int QMatrixManager::removeMatrix(const QString &serial)
{
    MatrixEntry *entry = find(serial);
    if (!entry)
        return -1;
    m_index.remove(serial);
    if (entry->hearing.heard)
        countSender(entry->hearing.senderIp, -1);
    forgetLast();
    m_matrices.erase(std::find_if(m_matrices.begin(), m_matrices.end(),
                                  [entry](const auto &item) { return item.get() == entry; }));
    return 0;
}

int QMatrixManager::clearMatrix()
{
    m_index.clear();
    m_perSender.clear();
    forgetLast();
    m_matrices.clear();
    return 0;
}

QStringList QMatrixManager::matrixSerials() const
{
    QStringList serials;
    serials.reserve(int(m_matrices.size()));
    for (const auto &entry : m_matrices)
        serials.append(entry->serial);
    return serials;
}

MatrixEntry *QMatrixManager::lastWithSrcIp(unsigned int address) const
{
    for (auto it = m_matrices.rbegin(); it != m_matrices.rend(); ++it) {
        if ((*it)->srcIp == address)
            return it->get();
    }
    return nullptr;
}

SuperEntry *QMatrixManager::findSuper(MatrixEntry &matrix, int super)
{
    return findById(matrix.supers, super, matrix.superHint);
}

KeyEntry *QMatrixManager::findKey(SuperEntry &super, int key)
{
    return findById(super.keys, key, super.keyHint);
}

RuleEntry *QMatrixManager::findRule(MatrixEntry &matrix, int rule)
{
    return findById(matrix.rules, rule, matrix.ruleHint);
}

void QMatrixManager::forgetLast()
{
    m_last = nullptr;
    m_lastAsked = QString();
}

void QMatrixManager::registerCallback(ReportMatrixCallback callback)
{
    if (callback && !m_callbacks.contains(callback))
        m_callbacks.append(callback);
}

void QMatrixManager::reportMatrix(const QString &serial)
{
    // The flags are looked at again before each callback: a callback may
    // change them, or even remove the matrix.
    const QList<ReportMatrixCallback> callbacks = m_callbacks;
    for (ReportMatrixCallback callback : callbacks) {
        const MatrixEntry *entry = find(serial);
        if (entry && entry->baseInfoGetFlag && entry->ruleGetFlag)
            callback(QString(serial));
    }
}
