#ifndef HALVEX_QMATRIXMANAGER_H
#define HALVEX_QMATRIXMANAGER_H

// The registry of matrices heard during the run. One instance lives behind the
// MatrixManager... functions; tests may create their own.

#include "halvex_records.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct KeyEntry {
    int id = 0;
    QList<unsigned int> nodes;
};

struct SuperEntry {
    int id = 0;
    std::vector<std::unique_ptr<KeyEntry>> keys;
};

struct RuleEntry {
    int id = 0;
    QList<unsigned int> src;
    QList<unsigned int> dst;
};

struct MatrixEntry {
    QString serial;
    MATRIX_BASE_CFG baseCfg = {0, 0, 0, 0, 0, 0, 0};
    bool ruleGetFlag = false;
    bool superGetFlag = false;
    bool baseInfoGetFlag = false;
    unsigned int srcIp = 0;
    std::vector<std::unique_ptr<RuleEntry>> rules;
    std::vector<std::unique_ptr<SuperEntry>> supers;
};

using ReportMatrixCallback = void (*)(QString);

class QMatrixManager : public QObject
{
    Q_OBJECT
public:
    explicit QMatrixManager(QObject *parent = nullptr);
    ~QMatrixManager() override;

    // Matrices, in the order they were added.
    int addMatrix(const QString &serial);
    int removeMatrix(const QString &serial);
    int clearMatrix();
    int matrixNum() const { return int(m_matrices.size()); }
    QStringList matrixSerials() const;

    // The entry with that serial, or null. The index spares the report path a
    // walk over hundreds of entries for every datagram.
    MatrixEntry *find(const QString &serial) const { return m_index.value(serial, nullptr); }
    // The last entry in registry order whose srcIp is address, or null.
    MatrixEntry *lastWithSrcIp(unsigned int address) const;

    static SuperEntry *findSuper(const MatrixEntry &matrix, int super);
    static KeyEntry *findKey(const SuperEntry &super, int key);
    static RuleEntry *findRule(const MatrixEntry &matrix, int rule);

    // Appends callback unless present; calls them for a matrix (see registry header).
    void registerCallback(ReportMatrixCallback callback);
    void reportMatrix(const QString &serial);

private:
    std::vector<std::unique_ptr<MatrixEntry>> m_matrices;
    QHash<QString, MatrixEntry *> m_index;
    QList<ReportMatrixCallback> m_callbacks;
};

// The registry behind the exported functions; null before MatrixManagerInitial.
QMatrixManager *matrixManager();
// Creates it unless it exists (MatrixManagerInitial).
void createMatrixManager();

// Copies at most max values of list into out (nothing when out is null or max <= 0).
template <typename List>
void copyIds(const List &list, unsigned int *out, int max)
{
    if (!out || max <= 0)
        return;
    int i = 0;
    for (auto it = list.begin(); it != list.end() && i < max; ++it, ++i)
        out[i] = static_cast<unsigned int>((*it)->id);
}

inline void copyValues(const QList<unsigned int> &list, unsigned int *out, int max)
{
    if (!out || max <= 0)
        return;
    const int n = qMin(max, list.size());
    for (int i = 0; i < n; ++i)
        out[i] = list.at(i);
}

#endif // HALVEX_QMATRIXMANAGER_H
