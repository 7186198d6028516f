#ifndef QEXPORTCFG_H
#define QEXPORTCFG_H

// The exporter of one matrix's reported super node programming to a text file.

#include <QDateTime>
#include <QObject>
#include <QString>

class QExportCfg : public QObject
{
public:
    explicit QExportCfg(QObject *parent = nullptr);

    // "<serial>_Config_<yyyy-MM-dd hh-mm-ss>" with every character of the serial
    // that could leave the directory or upset a file system replaced by '_':
    // path separators, control characters, the characters Windows reserves
    // (: * ? " < > |) and every dot of a run of two or more dots. The serial
    // comes from the network, so it must never steer where the file lands.
    static QString fileName(const QString &serial, const QDateTime &when);
    // The name the program writes: "<serial>_Config_<yyyyMMdd-hhmmss>.txt",
    // the serial made safe as above; no blanks, and an extension that tells
    // a file manager it is text.
    static QString textFileName(const QString &serial, const QDateTime &when);

    // Writes the export of serial into directory dir, named for the time when,
    // overwriting a file of the same name. Returns the path written, or an empty
    // string when the file could not be opened.
    //
    // Content, UTF-8, each line ended by a line feed, in registry order:
    //   "SuperNode:%08X"        per super node of the matrix
    //   "    Key:%08X"          per key of that super node (four spaces)
    //   "        Node:%08X"     per member of that key (eight spaces)
    // An empty serial, a serial the registry does not know, or a matrix without
    // super nodes leaves the file empty.
    QString writeFile(const QString &dir, const QString &serial, const QDateTime &when) const;
    // The same content into the file at path; false when it cannot be opened.
    bool writeTo(const QString &path, const QString &serial) const;
};

#endif // QEXPORTCFG_H
