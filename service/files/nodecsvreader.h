#ifndef HALVEX_FILES_NODECSVREADER_H
#define HALVEX_FILES_NODECSVREADER_H

// The reading of a CSV file of common nodes, apart from the files and the
// database around it, so that it can be driven with any bytes.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace halvex {
namespace files {

struct NodeCsv {
    QList<unsigned int> ids; // the good lines' nodes, in file order
    QStringList names; // their names
    QStringList problems; // one text per bad line, or the reason the file is refused
};

// Reads bytes as MatrixDbCommDevCsvCheckAs describes, against a project with
// these zones and nodes. FilesOk, or FilesRefused when the bytes are no text
// in the encoding (the reason is then the only problem).
int readNodeCsv(const QByteArray &bytes, const QString &encoding, const QSet<int> &zones,
                const QSet<unsigned int> &nodes, NodeCsv *result);

} // namespace files
} // namespace halvex

#endif // HALVEX_FILES_NODECSVREADER_H
