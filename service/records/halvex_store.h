#ifndef HALVEX_STORE_H
#define HALVEX_STORE_H

// The project store: the project list in "MatrixMs.db" and one SQLite database
// per project ("matrix_system_<id>.db"), both in the data directory (see
// MatrixDbDataDirectory).
//
// Result codes of every writing, count and fill function:
//    0 / n >= 0  success, or the number of rows counted or records filled
//   -1           the store's connection could not be opened (for the matrix
//                table also: the statement failed)
//   -2           a statement failed: SQL error, missing table, duplicate id
//   -3           the row was written (or deleted) but creating or dropping
//                what belongs to it failed: the project database of a new
//                project, the removal of a deleted project's file, the key
//                table of a super node, the member tables of a key, a set or a
//                static rule. The call still did every other step.
// Lookups returning a QString give an empty string when the row is absent or
// any step fails; lookups returning a type give 0. Nothing throws.
// Names and serials are bound parameters: any text is stored as given. Table
// names carry only the decimal rendering of the unsigned identifiers.
// The database files lie in the data directory ("MatrixMs.db" and
// "matrix_system_<id>.db"); no configuration is read.
// All functions must be called from the thread that called MatrixDbInitial.

#include "halvex_records.h"

#include <QString>

// ---- Projects --------------------------------------------------------------

// The data directory: where the database files and the export files live.
// It is the running executable's own directory when the user may create files
// there (a portable copy, the build folder); otherwise (an installed program)
// the user's application data directory, QStandardPaths::AppDataLocation of
// the running application (for the program ~/.local/share/Corvane on Linux),
// created with its parents when missing. Decided at the first call of this or
// any store function and kept for the life of the process. Needs the
// QCoreApplication object to exist. Returns the absolute path, without a
// trailing separator; it is returned even when it could not be created, and
// the store's statements then fail.
HALVEX_API QString MatrixDbDataDirectory();
// Creates the project list store for "MatrixMs.db" in the data directory; opens
// no connection. A data directory without "MatrixMs.db" gets one holding an
// empty matrix_system_list; an existing file is never changed. Returns 0.
HALVEX_API int MatrixDbInitial();
// Creates the project's store objects for matrix_system_<id>.db (opening the
// matrix, key, key content, static rule and zone connections now). Creates no
// tables; a missing file is created empty. A second call releases the previous
// project's objects and connections first. Returns 0.
HALVEX_API int MatrixDbReload(unsigned int id);
// Inserts the project row, then creates the project database with its six fixed
// tables (keeping a file that exists, and its tables), all or nothing. 0; -1,
// -2 (no database is created); -3 (the database could not be completed: the
// row is taken out again, and a file the call created is removed).
HALVEX_API int MatrixDbSystemAdd(unsigned int id, QString name);
// Checks the project file of id before it is loaded, without creating or
// changing it: it must exist, pass SQLite's "PRAGMA quick_check" and hold the
// six fixed tables. 0 when it does; -1 when there is no such file; -2 when it
// cannot be read as a database, the check reports damage or a fixed table is
// missing. Call it before MatrixDbReload: a damaged file loaded as a project
// shows as an empty one and fails every later write.
HALVEX_API int MatrixDbSystemCheck(unsigned int id);
// Deletes the project row, then removes the project's database file if there
// is one. 0; -1, -2 (nothing deleted); -3 (the row is gone, the file stayed).
// Deleting an id that is not listed succeeds.
HALVEX_API int MatrixDbSystemDelete(unsigned int id);
// Renames a project; an absent id changes nothing and succeeds. 0, -1, -2.
HALVEX_API int MatrixDbSystemChangeName(unsigned int id, QString name);
// The project's name; empty when it is not listed (the project dialog takes an
// empty name for a free id).
HALVEX_API QString MatrixDbSystemGetName(unsigned int id);
// The project list through the list query protocol of halvex_records.h, in
// ascending id: count (n, -1, -2), allocate, fill (records filled, -1, -2),
// release.
HALVEX_API int MatrixDbSystemGetNum();
HALVEX_API int MatrixDbSystemGetInfo(MATRIX_SYSTEM_INFO *info, int num);
HALVEX_API MATRIX_SYSTEM_INFO *MatrixDbSystemGetInfoMalloc(int num);
HALVEX_API int MatrixDbSystemGetInfoFree(MATRIX_SYSTEM_INFO *info, int num);

// The SQLite driver's text for the most recent statement of any store that
// failed in this process (such as "database or disk is full" or "attempt to
// write a readonly database"), for telling the user why a write returned a
// negative code. Empty while none has failed. Not cleared by later successes,
// so read it right after the failing call.
HALVEX_API QString MatrixDbGetLastError();

// Why name may not be stored as the name of a project, zone, node, super node,
// key, set or matrix; empty when it may. The project import judges names by
// the same rule. Refused: control characters (NUL, ESC, tab, CR, LF), line
// and paragraph separators, the direction controls (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069), surrogates not in a pair, names of
// blanks only and names over 32,767 characters; with keyName non-zero also
// "=" (key names travel as "index=name" lines). An empty name is not judged.
HALVEX_API QString MatrixDbNameProblem(QString name, int keyName);

// ---- Matrices (matrix_list) -------------------------------------------------
// The connection is opened once by MatrixDbReload, so every failure is -1.

// Registers a matrix; ip is in host order. 0, or -1 (also for an id present).
HALVEX_API int MatrixDbMatrixAdd(unsigned int id, QString name, QString serial, unsigned int ip);
// Deletes the matrix's row; an absent id succeeds. 0 or -1.
HALVEX_API int MatrixDbMatrixDelete(unsigned int id);
// Re-registers matrix id: deletes its row and inserts the row (id, name,
// serial, ip) with the same statements as MatrixDbMatrixDelete and
// MatrixDbMatrixAdd, inside one transaction. ip is in host order; an id with
// no row is simply added. 0 when both took effect; -1 when either failed, and
// then the table is exactly as it was before the call.
HALVEX_API int MatrixDbMatrixReplace(unsigned int id, QString name, QString serial, unsigned int ip);
// Sets the registered address of matrix id (host order) and nothing else:
// "update matrix_list set ip=:ip where id=:id". An absent id changes nothing
// and succeeds. 0 or -1.
HALVEX_API int MatrixDbMatrixChangeIp(unsigned int id, unsigned int ip);
// Id of the first row (ascending id) with exactly this serial; 0 when none; -1 on failure.
HALVEX_API int MatrixDbMatrixGetID(QString serial);
// Host-order address; 0 when absent; 0xFFFFFFFF on failure.
HALVEX_API unsigned int MatrixDbMatrixGetIp(unsigned int id);
// Name and serial of the row; empty when absent or on failure.
HALVEX_API QString MatrixDbMatrixGetName(unsigned int id);
HALVEX_API QString MatrixDbMatrixGetSerial(unsigned int id);
// The matrices through the list query protocol (two strings per record).
HALVEX_API int MatrixDbMatrixGetNum();
HALVEX_API int MatrixDbMatrixGetInfo(MATRIX_DB_INFO *info, int num);
HALVEX_API MATRIX_DB_INFO *MatrixDbMatrixGetInfoMalloc(int num);
HALVEX_API int MatrixDbMatrixGetInfoFree(MATRIX_DB_INFO *info, int num);

// ---- Zones (proxy_list) -------------------------------------------------------
// The connection is opened once by MatrixDbReload, so every failure is -2.

// Add (-2 also for an id present), delete and rename (an absent id succeeds);
// a failed delete also writes the SQL error to the debug output.
HALVEX_API int MatrixDbProxyAdd(int id, QString name);
HALVEX_API int MatrixDbProxyDelete(int id);
HALVEX_API int MatrixDbProxyChangeName(int id, QString name);
HALVEX_API QString MatrixDbProxyGetName(int id);
// The zones through the list query protocol, in ascending (signed) id.
HALVEX_API int MatrixDbProxyGetNum();
HALVEX_API int MatrixDbProxyGetInfo(PROXY_DB_INFO *info, int num);
HALVEX_API PROXY_DB_INFO *MatrixDbProxyGetInfoMalloc(int num);
HALVEX_API int MatrixDbProxyGetInfoFree(PROXY_DB_INFO *info, int num);

// ---- Common nodes (comm_device_list) -----------------------------------------

// Add (-2 also for an id present), delete and rename (an absent id succeeds):
// 0, -1, -2. The name of an absent node is empty; the list is in ascending id.
HALVEX_API int MatrixDbCommDevAdd(unsigned int id, QString name);
HALVEX_API int MatrixDbCommDevDelete(unsigned int id);
HALVEX_API int MatrixDbCommDevChangeName(unsigned int id, QString name);
HALVEX_API QString MatrixDbCommDevGetNameByID(unsigned int id);
HALVEX_API int MatrixDbCommDevGetDeviceNum();
HALVEX_API int MatrixDbCommDevGetDeviceInfo(COMM_DEVICE_DB_INFO *info, int num);
HALVEX_API COMM_DEVICE_DB_INFO *MatrixDbCommDevGetInfoMalloc(int num);
HALVEX_API int MatrixDbCommDevGetInfoFree(COMM_DEVICE_DB_INFO *info, int num);

// ---- Super nodes, keys, key members --------------------------------------------

// Inserts the super node row, then creates its key table. 0; -1, -2 (nothing
// added; an existing super node keeps its keys); -3 (no key table).
HALVEX_API int MatrixDbSuperDevAdd(unsigned int id, QString name, SUPER_DEVICE_TYPE type);
// Drops the member tables of keys 0..31 and the key table, then deletes the row.
// 0; -1, -2 (the row stays); -3 (the row is gone, a table could not be dropped).
HALVEX_API int MatrixDbSuperDevDelete(unsigned int id);
// Name (empty) and type (0) of a super node, or of none.
HALVEX_API QString MatrixDbSuperDevGetNameByID(unsigned int id);
HALVEX_API unsigned int MatrixDbSuperDevGetTypeByID(unsigned int id);
HALVEX_API int MatrixDbSuperDevChangeName(unsigned int id, QString name);
HALVEX_API int MatrixDbSuperDevGetDeviceNum();
HALVEX_API int MatrixDbSuperDevGetDeviceInfo(SUPER_DEVICE_DB_INFO *info, int num);
HALVEX_API SUPER_DEVICE_DB_INFO *MatrixDbSuperDevGetDeviceInfoMalloc(int num);
HALVEX_API int MatrixDbSuperDevGetDeviceInfoFree(SUPER_DEVICE_DB_INFO *info, int num);

// Inserts the key row, then creates its member table (also when the row could
// not be inserted). 0; -1, -2 (no row: an existing key keeps its name and
// members, a null name is refused); -3 (no member table).
HALVEX_API int MatrixDbSuperDevKeyAdd(unsigned int super, unsigned int key, QString name);
// Deletes the key row, then drops its member table. 0, -1, -2, -3.
HALVEX_API int MatrixDbSuperDevKeyDelete(unsigned int super, unsigned int key);
// The keys of one super node, by key number; -2 when the super node has no
// key table.
HALVEX_API QString MatrixDbSuperDevKeyGetName(unsigned int super, unsigned int key);
HALVEX_API int MatrixDbSuperDevKeyChangeName(unsigned int super, unsigned int key, QString name);
HALVEX_API int MatrixDbSuperDevKeyGetKeyNum(unsigned int super);
HALVEX_API int MatrixDbSuperDevKeyGetKeyInfo(unsigned int super, SUPER_DEVICE_KEY_INFO *info, int num);
HALVEX_API SUPER_DEVICE_KEY_INFO *MatrixDbSuperDevKeyGetKeyInfoMalloc(int num);
HALVEX_API int MatrixDbSuperDevKeyGetKeyInfoFree(SUPER_DEVICE_KEY_INFO *info, int num);

// The members of one key, in ascending member id. A member id occurs once
// per key whatever its type: adding it again is -2. Deleting an absent member
// succeeds; the type of an absent member is 0; a key without a member table
// gives -2.
HALVEX_API int MatrixDbSuperDevKeyContentAdd(unsigned int super, unsigned int key, unsigned int member,
                                             SUPER_DEVICE_KEY_CONTENT_TYPE type);
HALVEX_API int MatrixDbSuperDevKeyContentDelete(unsigned int super, unsigned int key, unsigned int member);
HALVEX_API int MatrixDbSuperDevKeyContentGetType(unsigned int super, unsigned int key, unsigned int member);
HALVEX_API int MatrixDbSuperDevKeyContentGetNum(unsigned int super, unsigned int key);
HALVEX_API int MatrixDbSuperDevKeyContentGetInfo(unsigned int super, unsigned int key,
                                                 SUPER_DEVICE_KEY_CONTENT_INFO *info, int num);
HALVEX_API SUPER_DEVICE_KEY_CONTENT_INFO *MatrixDbSuperDevKeyContentGetInfoMalloc(int num);
// The records hold no strings: num is ignored.
HALVEX_API int MatrixDbSuperDevKeyContentGetInfoFree(SUPER_DEVICE_KEY_CONTENT_INFO *info, int num);

// ---- Sets and set members -------------------------------------------------------

// Inserts the set row, then creates its member table (also when the row could
// not be inserted). 0; -1, -2 (no row: an existing set keeps its name and
// members); -3 (no member table).
HALVEX_API int MatrixDbSetAdd(unsigned int id, QString name);
// Drops the member table, then deletes the row. 0, -1, -2, -3.
HALVEX_API int MatrixDbSetDelete(unsigned int id);
// The name of a set (empty when there is none), renaming, and the set list
// in ascending id.
HALVEX_API QString MatrixDbSetGetName(unsigned int id);
HALVEX_API int MatrixDbSetChangeName(unsigned int id, QString name);
HALVEX_API int MatrixDbSetGetNum();
HALVEX_API int MatrixDbSetGetInfo(SET_LIST_INFO *info, int num);
HALVEX_API SET_LIST_INFO *MatrixDbSetGetInfoMalloc(int num);
HALVEX_API int MatrixDbSetGetInfoFree(SET_LIST_INFO *info, int num);

// The members of one set, in ascending member id, as for key members above.
HALVEX_API int MatrixDbSetContentAdd(unsigned int set, unsigned int member, SET_TYPE type);
HALVEX_API int MatrixDbSetContentDelete(unsigned int set, unsigned int member);
HALVEX_API int MatrixDbSetContentGetType(unsigned int set, unsigned int member);
HALVEX_API int MatrixDbSetContentGetNum(unsigned int set);
HALVEX_API int MatrixDbSetContentGetInfo(unsigned int set, SET_INFO *info, int num);
HALVEX_API SET_INFO *MatrixDbSetContentGetInfoMalloc(int num);
// The records hold no strings: num is ignored.
HALVEX_API int MatrixDbSetContentGetInfoFree(SET_INFO *info, int num);

// ---- Static rules -------------------------------------------------------------------

// Creates the rule's source and destination tables, then inserts the row.
// 0; -1, -2 (no row; an existing rule keeps its members); -3 (the row is in,
// a member table is missing).
HALVEX_API int MatrixDbStaticRuleListAdd(unsigned int rule);
// Drops the rule's member tables, then deletes the row. 0, -1, -2, -3.
HALVEX_API int MatrixDbStaticRuleListDelete(unsigned int rule);
// The rule numbers in ascending order.
HALVEX_API int MatrixDbStaticRuleListGetNum();
HALVEX_API int MatrixDbStaticRuleListGetInfo(unsigned int *ids, int num);
// An array of num unsigned ints; interchangeable with MatrixDbStaticRuleMalloc.
HALVEX_API unsigned int *MatrixDbStaticRuleListMalloc(int num);
HALVEX_API int MatrixDbStaticRuleListFree(unsigned int *ids);

// Sources and destinations of one rule, in ascending node id. A node occurs
// once per list (adding it again is -2) and may be in both; deleting an absent
// node succeeds; a rule without member tables gives -2.
HALVEX_API int MatrixDbStaticRuleAddSrc(unsigned int rule, unsigned int node);
HALVEX_API int MatrixDbStaticRuleDeleteSrc(unsigned int rule, unsigned int node);
HALVEX_API int MatrixDbStaticRuleGetSrcNum(unsigned int rule);
HALVEX_API int MatrixDbStaticRuleGetSrcInfo(unsigned int rule, unsigned int *ids, int num);
HALVEX_API int MatrixDbStaticRuleAddDst(unsigned int rule, unsigned int node);
HALVEX_API int MatrixDbStaticRuleDeleteDst(unsigned int rule, unsigned int node);
HALVEX_API int MatrixDbStaticRuleGetDstNum(unsigned int rule);
HALVEX_API int MatrixDbStaticRuleGetDstInfo(unsigned int rule, unsigned int *ids, int num);
// The same operations as MatrixDbStaticRuleListMalloc and ...ListFree.
HALVEX_API unsigned int *MatrixDbStaticRuleMalloc(int num);
HALVEX_API int MatrixDbStaticRuleFree(unsigned int *ids);

// ---- Where members are named ------------------------------------------------------

// What holds a place that names a member.
enum MATRIX_DB_PLACE_HOLDER {
    MATRIX_DB_PLACE_RULE_SOURCES = 1,
    MATRIX_DB_PLACE_RULE_DESTINATIONS = 2,
    MATRIX_DB_PLACE_KEY = 3,
    MATRIX_DB_PLACE_SET = 4,
};

// One place that names a member. Fields a holder does not use are 0.
typedef struct MATRIX_DB_PLACE_INFO {
    unsigned int holder;   // a MATRIX_DB_PLACE_HOLDER value
    unsigned int owner;    // the rule number, super node or set
    unsigned int position; // rules: the rule's 1-based place in the rule list
    unsigned int key;      // keys: the key number within the super node
    unsigned int member;   // the identifier the place holds
} MATRIX_DB_PLACE_INFO;

// Every place of the open project that names one of ids[0..n) as a member of
// kind (a MemberKind value, memberKindValue). The order is the sources, then the destinations, of each rule
// in rule list order (rules hold common nodes only); then the members of each
// key, super nodes and keys in list order; then the members of each set in
// ascending set id; within one table in ascending member id. A super node's
// own keys and a set's own member table are not places of that super node or
// set: they go with it. A member table that is missing or cannot be read
// holds no places. The answer takes a few statements however many tables the
// project has.
// ids: n identifiers; may be null when n <= 0. count: must not be null; set
// to the number of records returned, 0 when there are none (or ids is empty),
// -1 when out of memory.
// Returns an array of *count records obtained with malloc, to be released
// with MatrixDbPlacesFree; null when *count is 0 or -1, or count is null.
HALVEX_API MATRIX_DB_PLACE_INFO *MatrixDbPlacesOf(unsigned int kind, const unsigned int *ids, int n, int *count);
// Frees an array from MatrixDbPlacesOf; a null array is accepted. Returns 0.
HALVEX_API int MatrixDbPlacesFree(MATRIX_DB_PLACE_INFO *places);

// ---- Rows, as one change reads and writes them ------------------------------------
// For putting back what a change took away and taking away what it added:
// each row of the open project is named by its table and identifiers, and is
// read and written whole, the per-object tables that go with it included.

// The table a MATRIX_DB_ROW_INFO names, and which of its fields name the row.
enum MATRIX_DB_ROW_TABLE {
    MATRIX_DB_ROW_ZONE = 1, // owner: zone id (its bits); name
    MATRIX_DB_ROW_COMMON_NODE = 2, // owner: node; name
    MATRIX_DB_ROW_SUPER_NODE = 3, // owner: super node; name, type
    MATRIX_DB_ROW_KEY = 4, // owner: super node, key; name
    MATRIX_DB_ROW_KEY_MEMBER = 5, // owner: super node, key, member; type
    MATRIX_DB_ROW_SET = 6, // owner: set; name
    MATRIX_DB_ROW_SET_MEMBER = 7, // owner: set, member; type
    MATRIX_DB_ROW_RULE = 8, // owner: rule
    MATRIX_DB_ROW_RULE_SOURCE = 9, // owner: rule, member
    MATRIX_DB_ROW_RULE_DESTINATION = 10, // owner: rule, member
    MATRIX_DB_ROW_MATRIX = 11, // owner: matrix id; name, serial, ip
};

// One row and its state. table, owner, key and member name the row (fields
// the table does not use are 0); present says whether the row exists, and
// when it does, the value fields its table uses hold its values (the others
// are 0 or empty). ip is in host order. A caller-owned record: it holds
// QString values, not pointers, and nothing in it is released by the library.
typedef struct MATRIX_DB_ROW_INFO {
    unsigned int table; // a MATRIX_DB_ROW_TABLE value
    unsigned int owner;
    unsigned int key;
    unsigned int member;
    int present; // 1 the row exists, 0 it does not
    unsigned int type; // super node type, or member type
    unsigned int ip;
    QString name;
    QString serial;
} MATRIX_DB_ROW_INFO;

// Reads the state of rows[0..n) of the open project: sets present and the
// value fields of each from what the store holds now. A row whose table
// does not exist (the key table of a missing super node, say) is absent.
// rows may be null when n <= 0. Returns n; -1 when no project is open (the
// rows are left as they were); -2 when a statement failed (the rows after
// the failing one are left as they were).
HALVEX_API int MatrixDbRowsRead(MATRIX_DB_ROW_INFO *rows, int n);

// Brings rows[0..n) of the open project to the given states, in one
// transaction: all of it takes effect or none. A row given as absent is
// deleted when present, and takes its per-object tables with it (a super
// node its key table and the member tables of keys 0 to 31, a key its
// member table, a set its member table, a rule its source and destination
// tables); a row given as present is inserted when missing, creating the
// per-object tables its table's add function creates, or has its values
// updated when present. The absent rows are written first, members before
// keys before the records that hold them, then the present rows in the
// opposite order, each level in array order; a row already in its given
// state is not written (an absent row whose table is missing is absent).
// rows may be null when n <= 0. Returns 0 (also for n <= 0); -1 when no
// project is open; -2 when a statement failed or a present row's holder
// table is missing (nothing is written then).
HALVEX_API int MatrixDbRowsWrite(const MATRIX_DB_ROW_INFO *rows, int n);

// MatrixDbRowsWrite, but only when the rows hold exactly the states of
// expected[0..n) (the same rows in the same order as rows[0..n)): they are
// read and written in one transaction, so that no other writer can come in
// between. Returns what MatrixDbRowsWrite returns, or 1 when a row's state
// differs from what was expected, and then nothing is written.
HALVEX_API int MatrixDbRowsReplace(const MATRIX_DB_ROW_INFO *expected, const MATRIX_DB_ROW_INFO *rows, int n);

#endif // HALVEX_STORE_H
