#ifndef MTXTRUST_H
#define MTXTRUST_H

#include <QString>

// What the matrix page tells the user about a matrix whose reports the
// registry doubts: its stated address is not the one its reports come from,
// or its serial is heard from two addresses. Nothing is sent to such a matrix
// until the doubt clears, so the page says why and names every address heard.
namespace MtxTrust {

// The warning for serial, one sentence per doubt; empty when the registry
// trusts the matrix or does not know it. Only addresses are quoted, never the
// serial, so the text is safe wherever Qt guesses at rich text.
QString warning(const QString &serial);

} // namespace MtxTrust

#endif // MTXTRUST_H
