#ifndef HALVEX_FILES_H
#define HALVEX_FILES_H

// Whole projects as files: the project document (JSON) in and out, snapshots
// of a project's database in "backups/" beside the data files, duplicating and
// restoring projects, a project read back from a matrix, and common nodes read
// from a CSV file.
//
// Like every store function these run on the thread that called MatrixDbInitial,
// and need MatrixDbInitial to have run (they add to and read the project list).
// None needs a project to be loaded: each names the project it works on, reads
// that project's file through a connection of its own and leaves the loaded
// project's store objects alone.
//
// New projects (import, restore, duplicate, pull) take the id the caller names, or,
// for newId 0, the lowest id from 1 to 3000 that is neither listed nor has a
// project file; that id is then the result. The new database is built in a
// file of its own under a temporary name, and takes its project file name and
// its list row together, in one transaction of the project list, so that
// several processes adding projects at once each get an id of their own.
// Temporaries that a killed process left are removed by MatrixDbInitial. A new
// project's name is never empty: an empty or blank name is replaced (see each
// function).
//
// Result codes shared by these functions:
//    0 (a count, or the id chosen for newId 0)  success
//   -1  the source (project, document, snapshot or CSV file) could not be read
//   -2  the source was read but refused: *error (when given) says why, naming
//       the line and the field at fault
//   -3  the result could not be written: the new id is listed already, its
//       file exists, no id is free, or a write failed; nothing was left behind
//   -4  the work was done but a secondary step failed (see each function)
//   -5  the source is damaged: a snapshot that was cut off while being
//       written, or fails SQLite's quick_check, or holds no project
//   -6  cancelled by the caller: nothing was written or left behind
// A null error pointer is allowed wherever one is taken.

#include "halvex_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// ---- Project document -------------------------------------------------------

// Writes project id as one versioned JSON document (UTF-8) to filePath,
// replacing the file as a whole only once the document is complete: every
// zone, common node, super node with its keys and key members, set with its
// members, static rule with its sources and destinations, and matrix, each
// list in ascending id. The project's name comes from the project list.
// 0; -1 (the project's file is missing or unreadable); -3 (filePath could not
// be written). *error describes a failure.
HALVEX_API int MatrixDbProjectExport(unsigned int id, QString filePath, QString *error);

// Reads a project document and adds it as the new project newId (0: the
// lowest free id), named name (when blank: the document's own name, else the
// file's base name, else "导入的项目"). Every record is checked against what
// the editors enforce (zones 1 to 16777215, common node groups 0 to 32 in a
// zone of the document or the all-zones 0xFFFFFF, super node numbers 6 to 32
// with 8 keys on a wireless and 32 on a wired one, member types 1 to 3 naming
// a record of the document and never 0, static rule members naming common
// nodes, sets 1 to 2999 none of which contains itself directly or through
// other sets, matrices 1 to 999 with distinct serials, dotted-quad addresses
// other than 0.0.0.0 and 255.255.255.255, unique ids in every list, no member
// named twice in one object, every name and serial passing
// MatrixDbNameProblem) before anything is written. The database
// is built aside and takes the project's file name only when complete.
// 0 or the chosen id; -1 (unreadable file); -2 (refused: *error gives line and
// field, nothing is written); -3 (newId is taken, no id is free, or the
// project could not be written).
HALVEX_API int MatrixDbProjectImport(QString filePath, unsigned int newId, QString name, QString *error);

// ---- Off the store's thread -------------------------------------------------

// A large document takes seconds to read and build. The reading, checking and
// building may run on any thread (through connections of their own); only the
// listing of the new project runs on the store's thread. A prepared project
// holds its database under a temporary name; it is removed with the object
// unless it was listed, so dropping one (a cancelled import) leaves nothing.
struct MatrixDbPreparedProject;
HALVEX_API MatrixDbPreparedProject *MatrixDbPreparedMalloc();
// Removes the prepared file unless it was listed. Null is allowed.
HALVEX_API void MatrixDbPreparedFree(MatrixDbPreparedProject *prepared);
// True once built and until listed.
HALVEX_API bool MatrixDbPreparedIsReady(const MatrixDbPreparedProject *prepared);
// The name it will be listed under.
HALVEX_API QString MatrixDbPreparedName(const MatrixDbPreparedProject *prepared);

// Polled between the steps of the work; true stops it with -6.
using MatrixDbCancelled = std::function<bool()>;

// MatrixDbProjectImport's reading, checking and building into *prepared, on
// any thread. 0; -1; -2; -3 (not buildable); -6.
HALVEX_API int MatrixDbProjectImportPrepare(QString filePath, QString name, MatrixDbPreparedProject *prepared,
                                            QString *error, MatrixDbCancelled cancelled);

// MatrixDbBackupRestore's check and copy into *prepared, on any thread.
// 0; -1; -3; -5; -6.
HALVEX_API int MatrixDbBackupRestorePrepare(QString backupName, QString name, MatrixDbPreparedProject *prepared,
                                            MatrixDbCancelled cancelled);

// On the store's thread: lists a ready *prepared as the new project newId
// (0: the lowest free id), as MatrixDbProjectImport would. 0 or the chosen
// id; -3 (not ready, newId taken, no id free or not writable; the prepared
// file is removed with the object).
HALVEX_API int MatrixDbPreparedInstall(MatrixDbPreparedProject *prepared, unsigned int newId, QString *error);

// MatrixDbProjectExport on any thread, with the project's name given (as
// MatrixDbSystemGetName gives it on the store's thread). A cancelled export
// leaves filePath as it was. 0; -1; -3; -6.
HALVEX_API int MatrixDbProjectExportNamed(unsigned int id, QString name, QString filePath, QString *error,
                                          MatrixDbCancelled cancelled);

// ---- Snapshots ------------------------------------------------------------------

// Takes a consistent snapshot of project id's database (SQLite's online
// backup, page for page) into "backups/matrix_system_<id>_<UTC
// yyyyMMdd-hhmmss-zzz>.db" beside the data files, then removes all but the
// newest ten snapshots of that project. The copy is written under a temporary
// name ("....partial") and takes its snapshot name only once it is complete
// and passed SQLite's quick_check, so a snapshot cut off half way (the
// program killed, the disk full) is never listed, never counted among the ten
// and is removed by the next MatrixDbInitial. Uses no store connection, so it
// may run on any thread, also while the project is open and being edited.
// 0; -1 (no project file); -3 (the snapshot could not be written); -4 (taken,
// but an old snapshot could not be removed).
HALVEX_API int MatrixDbBackupCreate(unsigned int id);

// MatrixDbBackupCreate, but only when project id's file has been written since
// its newest snapshot was taken (judged by the file's size and modification
// time): 1, and nothing is written, when it has not.
HALVEX_API int MatrixDbBackupCreateIfChanged(unsigned int id);

// Empties *names and fills it with the file names (no directory) of project
// id's finished snapshots, newest first. Returns their number; -1 for a null
// names.
HALVEX_API int MatrixDbBackupGetList(unsigned int id, QStringList *names);

// Adds the snapshot backupName (a name as MatrixDbBackupGetList gives it; any
// other form, such as a path, is refused with -1) as the new project newId (0:
// the lowest free id) named name ("恢复的项目" when blank). The snapshot is
// checked first: -5 for one that was cut off while being written, fails
// SQLite's quick_check or lacks a project's tables; nothing is added then.
// 0 or the chosen id; -1 (no such snapshot); -3 (newId taken, no id free, or
// not writable); -5 (damaged).
HALVEX_API int MatrixDbBackupRestore(QString backupName, unsigned int newId, QString name);

// Adds a consistent copy of project id as the new project newId (0: the
// lowest free id) named name (when blank: project id's name followed by
// " 副本"). 0 or the chosen id; -1 (no project file); -3 (newId taken, no id
// free, or not writable).
HALVEX_API int MatrixDbSystemDuplicate(unsigned int id, unsigned int newId, QString name);

// ---- From a matrix ---------------------------------------------------------------

// Adds a new project newId (0: the lowest free id) holding what the matrix
// serial reported, as the registry holds it now, for a site whose project
// file is lost: its channel list as static rules (numbered as the matrix
// numbers them), each super node it holds programming for as a wired super
// node with its keys and their members, the common nodes and zones those
// reach and any other super node a key names, and the matrix itself at the
// address its reports come from. Every record is named by its identifier (a
// node by its eight hexadecimal digits, a super node and a zone by their
// numbers, a key by its number from 1, the matrix by its serial) for the user
// to rename. Applying the project back to the same matrix finds nothing to
// send, except what the editors cannot hold: a node outside zones 1 to
// 16777215 and groups 0 to 32, a super node numbered outside 6 to 32, a key
// past the 32nd. Those are left out, one text each in *leftOut (when given;
// emptied first). The result then meets the checks of MatrixDbProjectImport.
// name: when blank, "矩阵 <serial>", numbered " (2)", " (3)"... past the names
// listed; a name another listed project has (blanks around either aside) is
// refused. Runs on the thread of MatrixDbInitial, which must be the one of
// MatrixManagerInitial.
// 0 or the chosen id; -1 (the registry holds no report of serial's base
// settings and channel list, or it is heard from two addresses at once); -2
// (refused: the name is taken, or a record fails the import's checks; *error
// says which); -3 (newId taken, no id free, or not writable).
HALVEX_API int MatrixDbProjectPull(QString serial, unsigned int newId, QString name, QStringList *leftOut,
                                   QString *error);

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
