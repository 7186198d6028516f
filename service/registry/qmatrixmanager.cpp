#include "qmatrixmanager.h"

#include "registry/registry.h"

#include <algorithm>

QMatrixManager::QMatrixManager(QObject *parent) : QObject(parent) {}

QMatrixManager::~QMatrixManager() = default;

int QMatrixManager::addMatrix(const QString &serial)
{
    if (m_index.contains(serial))
        return -1;
    auto entry = std::make_unique<MatrixEntry>();
    entry->serial = serial;
    halvex::registry::touch(*entry);
    entry->order = ++m_nextOrder;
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
    unlinkSender(*entry);
    ++m_removals;
    m_matrices.erase(std::find_if(m_matrices.begin(), m_matrices.end(),
                                  [entry](const auto &item) { return item.get() == entry; }));
    return 0;
}

int QMatrixManager::clearMatrix()
{
    m_index.clear();
    m_bySender.clear();
    m_indexed = 0;
    ++m_removals;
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
    // Looping over a copy lets a callback register another one without disturbing the iteration.
    for (ReportMatrixCallback callback : callbacks) {
        const MatrixEntry *entry = find(serial);
        if (entry && entry->baseInfoGetFlag && entry->ruleGetFlag)
            callback(QString(serial));
    }
}
