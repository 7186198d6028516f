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
// All of it in one line, for the details dialog's heading; unsent is the
// number of unsentRules(), which the comparison cannot see.
QString summaryText(const MATRIX_DIFF_SUMMARY &summary, int unsent = 0);

// The project's rules that lack sources or destinations, one line each by the
// rule's place in the list. A download leaves them out and the comparison
// never sees them, so a matrix can agree with the project while the project
// holds a rule the user thinks is sent.
QStringList unsentRules();

} // namespace MtxDiffWords

#endif // MTXDIFFWORDS_H
