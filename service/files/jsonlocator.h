#ifndef HALVEX_FILES_JSONLOCATOR_H
#define HALVEX_FILES_JSONLOCATOR_H

// Finds where in a JSON text a value lies, so that a fault found after
// parsing can still be reported by line, as a person editing the file sees it.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace halvex {
namespace files {

// One step into a JSON value: a member name, or an array index when key is null.
struct JsonStep {
    QString key;
    int index = -1;
};
using JsonPath = QVector<JsonStep>;

// The 1-based line on which the value at path starts in text; the line of the
// deepest value found when the path leads nowhere further.
int jsonLineOf(const QByteArray &text, const JsonPath &path);

// The 1-based line holding byte offset in text.
int lineAtOffset(const QByteArray &text, int offset);

// The path written the way the document's fields are named: keys[3].members[0].id
QString jsonPathText(const JsonPath &path);

// Whether an object of text names one member twice; if so *key is that name
// and *line the 1-based line of its second appearance. Qt's parser keeps one
// of the two values and loses the memory of the other, and which one a reader
// meant is anybody's guess, so such a document is refused before it is
// parsed. One pass over the bytes; text that is not well formed is stepped
// through all the same and left to the parser to refuse.
bool jsonRepeatedKey(const QByteArray &text, int *line, QString *key);

} // namespace files
} // namespace halvex

#endif // HALVEX_FILES_JSONLOCATOR_H
