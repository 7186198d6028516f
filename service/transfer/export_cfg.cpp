/*
 * Writes the super node programming the registry holds for one matrix to a text file, with keys
 * indented under their super node and nodes under their key. The functions at the end choose a
 * path in the data directory from the serial and the current time, and writeTo produces the
 * content. The file is opened before the registry is asked, so a returned path tells that the file
 * could be opened, not that it has lines in it.
 */
#include "transfer/downloads.h"
#include "transfer/qexportcfg.h"

#include "domain/constants.h"
#include "store/datadir.h"

#include "registry/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QByteArray hexLine(const char *prefix, unsigned int value)
{
    return prefix + halvex::domain::nodeHex(value) + '\n';
}

} // namespace

QString QExportCfg::writeFile(const QString &dir, const QString &serial, const QDateTime &when) const
{
    const QString path = QDir(dir).filePath(fileName(serial, when));
    return writeTo(path, serial) ? path : QString();
}

bool QExportCfg::writeTo(const QString &path, const QString &serial) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The file has already been created or emptied by now. Having nothing to write still counts as
    // success; only a failed open gives false.
    if (serial.isEmpty())
        return true;
    const MatrixEntry *matrix = halvex::registry::readEntry(serial);
    if (!matrix)
        return true;
    // The registry keeps its identifiers as int; their bit patterns are what is written.
    for (const SuperEntry &super : matrix->supers) {
        file.write(hexLine("SuperNode:", static_cast<unsigned int>(super.id)));
        for (const KeyEntry &key : super.keys) {
            file.write(hexLine("    Key:", static_cast<unsigned int>(key.id)));
            for (const unsigned int node : key.nodes)
                file.write(hexLine("        Node:", node));
        }
    }
    return true;
}

namespace transfer {

void exportConfiguration(const QString &serial)
{
    // The same data directory the store keeps its databases in.
    QExportCfg().writeFile(halvex::store::dataDirectory(), serial, QDateTime::currentDateTime());
}

QString exportConfigurationFile(const QString &serial)
{
    // The path is put together here because writeFile would use fileName, whose names have blanks
    // and no extension.
    const QString path
        = QDir(halvex::store::dataDirectory()).filePath(QExportCfg::textFileName(serial, QDateTime::currentDateTime()));
    return QExportCfg().writeTo(path, serial) ? path : QString();
}

} // namespace transfer
