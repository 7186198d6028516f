#ifndef PROJECTREPORT_H
#define PROJECTREPORT_H

// The printed sheets of the loaded project: key sheets for the crews (each
// super node with its keys, their names and the members each key reaches,
// sets expanded), the routing table (static rules with member names) and the
// matrix list with its states. Built from the library's exported functions as
// one rich-text document, so the PDF file and the print preview show the same.

#include <QHash>
#include <QImage>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QTextDocument;

namespace ProjectReport {

enum Sheet {
    KeySheets = 0x1,
    RoutingTable = 0x2,
    MatrixList = 0x4,
    AllSheets = KeySheets | RoutingTable | MatrixList,
};

// What the report says about each matrix, by serial; serials left out are
// shown as not checked.
using MatrixStates = QHash<QString, QString>;

// The font family the sheets are set in: the program's own, which holds the
// Chinese characters.
QString fontFamily();

// The sheets as HTML, for QTextDocument.
QString html(const QString &projectName, int sheets, const MatrixStates &states);

// A document of the sheets, laid out for device's pages; the caller owns it.
QTextDocument *document(const QString &projectName, int sheets, const MatrixStates &states);

// What the sheets say, read from the project (on the store's thread), apart
// from laying it out and printing it, which may then run on any thread.
struct Content {
    QString projectName;
    QString html;
    QHash<QString, QImage> pictures; // by the URL the html names them under
};
Content read(const QString &projectName, int sheets, const MatrixStates &states);
QTextDocument *document(const Content &content);

// A4 with 15 mm margins. The PDF file and the print preview lay the sheets out
// on this same page, so that both have the same pages.
void setUpPage(QPagedPaintDevice *device);

// Writes the sheets to a PDF file at path. False, with *error set, when the
// file cannot be written; the file is replaced only once complete.
bool writePdf(const QString &path, const QString &projectName, int sheets, const MatrixStates &states,
              QString *error);

// writePdf's laying out and printing of content read before; may run on a
// worker thread. When cancelled (may be empty) says so after printing,
// nothing is written and false returned with *error empty.
bool printPdf(const Content &content, const QString &path, QString *error, const std::function<bool()> &cancelled = {});

} // namespace ProjectReport

#endif // PROJECTREPORT_H
