#include "transfer/downloads.h"
#include "transfer/qexportcfg.h"

#include "domain/constants.h"
#include "store/datadir.h"

#include "halvex_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVector>

namespace {

QByteArray hexLine(const char *prefix, unsigned int value)
{
    return prefix + halvex::domain::nodeHex(value) + '\n';
}

// The registry's readers return 0, not the number copied: the count asked first
// is the length, and a failed read gives nothing.
template<typename Read> QVector<unsigned int> registryIds(int count, Read read)
{
    QVector<unsigned int> ids(qMax(count, 0));
    if (!ids.isEmpty() && read(ids.data(), ids.size()) != 0)
        ids.clear();
    return ids;
}

} // namespace

QString QExportCfg::writeFile(const QString &dir, const QString &serial, const QDateTime &when) const
{
    const QString path = QDir(dir).filePath(fileName(serial, when));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    if (serial.isEmpty())
        return path;
    // The registry keeps its identifiers as int; their bit patterns are what is written.
    const QVector<unsigned int> supers = registryIds(MatrixManagergetSuperNum(serial), [&](unsigned int *out, int n) {
        return MatrixManagergetSupers(serial, out, n);
    });
    for (unsigned int super : supers) {
        const int s = static_cast<int>(super);
        file.write(hexLine("SuperNode:", super));
        const QVector<unsigned int> keys
            = registryIds(MatrixManagergetKeyNum(serial, s),
                          [&](unsigned int *out, int n) { return MatrixManagergetKeys(serial, s, out, n); });
        for (unsigned int key : keys) {
            const int k = static_cast<int>(key);
            file.write(hexLine("    Key:", key));
            const QVector<unsigned int> nodes
                = registryIds(MatrixManagergetNodeNum(serial, s, k),
                              [&](unsigned int *out, int n) { return MatrixManagergetNodes(serial, s, k, out, n); });
            for (unsigned int node : nodes)
                file.write(hexLine("        Node:", node));
        }
    }
    return path;
}

namespace transfer {

void exportConfiguration(const QString &serial)
{
    // The same data directory the store keeps its databases in.
    QExportCfg().writeFile(halvex::store::dataDirectory(), serial, QDateTime::currentDateTime());
}

} // namespace transfer
