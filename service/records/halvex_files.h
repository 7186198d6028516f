#ifndef HALVEX_FILES_H
#define HALVEX_FILES_H

// Whole projects as files: the project document (JSON) in and out, snapshots
// of a project's database in "backups/" beside the data files, duplicating and
// restoring projects, and common nodes read from a CSV file.
//
// Like every store function these run on the thread that called MatrixDbInitial,
// and need MatrixDbInitial to have run (they add to and read the project list).
// None needs a project to be loaded: each names the project it works on, reads
// that project's file through a connection of its own and leaves the loaded
// project's store objects alone. Identifiers of new projects are chosen by the
// caller, as for MatrixDbSystemAdd.
//
// Result codes shared by these functions:
//    0 (or a count)  success
//   -1  the source (project, document, snapshot or CSV file) could not be read
//   -2  the source was read but refused: *error (when given) says why, naming
//       the line and the field at fault
//   -3  the result could not be written: the new id is listed already, its
//       file exists, or a write failed; nothing was left behind
//   -4  the work was done but a secondary step failed (see each function)
// A null error pointer is allowed wherever one is taken.

#include "halvex_records.h"

#include <QList>
#include <QString>
#include <QStringList>

// ---- Project document -------------------------------------------------------

// Writes project id as one versioned JSON document (UTF-8) to filePath,
// replacing the file as a whole only once the document is complete: every
// zone, common node, super node with its keys and key members, set with its
// members, static rule with its sources and destinations, and matrix, each
// list in ascending id. The project's name comes from the project list.
// 0; -1 (the project's file is missing or unreadable); -3 (filePath could not
// be written). *error describes a failure.
HALVEX_API int MatrixDbProjectExport(unsigned int id, QString filePath, QString *error);

// Reads a project document and adds it as the new project newId, named name
// (the document's own name when name is empty). Every record is checked
// against the ranges the editors enforce (zones from 1, common node groups 0 to
// 32, super node numbers 6 to 32 with 8 keys on a wireless and 32 on a wired
// one, member types 1 to 3, sets 1 to 2999, matrices 1 to 999, dotted-quad
// addresses, unique ids in every list) before anything is written. The database
// is built aside and takes the project's file name only when complete.
// 0; -1 (unreadable file); -2 (refused: *error gives line and field, nothing is
// written); -3 (newId is taken or the project could not be written).
HALVEX_API int MatrixDbProjectImport(QString filePath, unsigned int newId, QString name, QString *error);

// ---- Snapshots ------------------------------------------------------------------

// Takes a consistent snapshot of project id's database (SQLite's VACUUM INTO)
// into "backups/matrix_system_<id>_<UTC yyyyMMdd-hhmmss-zzz>.db" beside the data
// files, then removes all but the newest ten snapshots of that project.
// 0; -1 (no project file); -3 (the snapshot could not be written); -4 (taken,
// but an old snapshot could not be removed).
HALVEX_API int MatrixDbBackupCreate(unsigned int id);

// Empties *names and fills it with the file names (no directory) of project
// id's snapshots, newest first. Returns their number; -1 for a null names.
HALVEX_API int MatrixDbBackupGetList(unsigned int id, QStringList *names);

// Adds the snapshot backupName (a name as MatrixDbBackupGetList gives it; any
// other form, such as a path, is refused with -1) as the new project newId
// named name. 0; -1 (no such snapshot, or not a database); -3 (newId taken or
// not writable).
HALVEX_API int MatrixDbBackupRestore(QString backupName, unsigned int newId, QString name);

// Adds a consistent copy of project id as the new project newId named name.
// 0; -1 (no project file); -3 (newId taken or not writable).
HALVEX_API int MatrixDbSystemDuplicate(unsigned int id, unsigned int newId, QString name);

// ---- Common nodes from CSV ---------------------------------------------------------

// Reads a CSV file of common nodes, one per line: zone, group, name (UTF-8,
// with or without a byte-order mark, or UTF-16 with its mark; fields may be
// quoted; a first line whose zone is not a number is a heading and skipped;
// empty lines are skipped).
// Checks each line against project id: the zone must exist, the group be 0 to
// 32, the name not be empty, the line hold no NUL and leave no quote open, and
// the node ((zone << 8) | group) be neither in the project nor on an earlier
// line. Writes nothing. Empties the given lists and fills ids and names (in
// file order) with the good lines and problems with one text per bad line,
// naming its line number. Null lists are skipped.
// Returns the number of good lines; -1 (unreadable CSV or project); -2 (the
// bytes are not UTF-8 text: the file is refused and *problems holds only the
// reason, naming the first line concerned).
HALVEX_API int MatrixDbCommDevCsvCheck(unsigned int id, QString csvPath, QList<unsigned int> *ids,
                                       QStringList *names, QStringList *problems);

// Takes a snapshot of project id (MatrixDbBackupCreate), checks the file as
// MatrixDbCommDevCsvCheck does and adds the good lines' nodes to the project
// in one transaction; bad lines are left out and listed in *problems.
// Returns the number of nodes added; -1 (unreadable CSV or project; no
// snapshot possible); -2 (not UTF-8 text, as above; no snapshot is taken);
// -3 (the write failed, nothing was added).
HALVEX_API int MatrixDbCommDevCsvImport(unsigned int id, QString csvPath, QStringList *problems);

// The same, reading a file without a byte-order mark in the named encoding
// (a QTextCodec name such as "GB18030", which the spreadsheets of Chinese
// Windows write; empty for UTF-8). A byte-order mark still decides. -2 when
// the bytes are not text in that encoding, or the encoding is unknown.
HALVEX_API int MatrixDbCommDevCsvCheckAs(unsigned int id, QString csvPath, QString encoding, QList<unsigned int> *ids,
                                         QStringList *names, QStringList *problems);
HALVEX_API int MatrixDbCommDevCsvImportAs(unsigned int id, QString csvPath, QString encoding, QStringList *problems);

#endif // HALVEX_FILES_H
