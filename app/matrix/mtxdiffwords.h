#ifndef MTXDIFFWORDS_H
#define MTXDIFFWORDS_H

#include "halvex.h"

#include <QString>
#include <QStringList>

// The library's comparison of a matrix with the project, put into words with
// the names the project gives its nodes, super nodes and keys.
namespace MtxDiffWords {

// A node as lists show it: "00000105 一区节点5" for a common node,
// "超级节点 6 主控台" for a super node; the name is left out when the project
// has none.
QString nodeText(unsigned int node);

// One line per difference, against the picture of the project the library
// holds (the last check's); empty when the matrix agrees or is not heard.
QStringList lines(const QString &serial);

// What the page's icons say when pointed at.
QString rulesTip(const MATRIX_DIFF_SUMMARY &summary);
QString supersTip(const MATRIX_DIFF_SUMMARY &summary);
// All of it in one line, for the details dialog's heading.
QString summaryText(const MATRIX_DIFF_SUMMARY &summary);

} // namespace MtxDiffWords

#endif // MTXDIFFWORDS_H
