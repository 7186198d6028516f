#ifndef HALVEX_TRANSFER_H
#define HALVEX_TRANSFER_H

// Downloads that send a matrix its configuration, and the export file.
//
// Every download sends to the address the matrix last reported (the registry's
// srcIp, 0 for a serial the registry does not know) and is fire-and-forget: what
// the matrix took in is learnt from its next reports. After a download that went
// out, the registry has forgotten the part that was sent and its flag is clear,
// so the matrix's next report refreshes exactly that part. A payload that cannot
// travel whole in one frame is never sent in part: nothing goes out, the debug
// log says what did not fit, and the registry keeps that part and its flag.
//
// Nothing is sent for a matrix whose address is in doubt (see MATRIX_TRUST_FLAG
// in the registry header): neither to it nor to the groups. Such a download says
// so in the debug log, leaves the registry as it was (the base settings download
// still clears the base-info flag, as whenever it sends nothing) and, where the
// function has a result, returns
//   -4  the serial is heard from two source addresses (MATRIX_TRUST_CONFLICT)
//   -5  its reports state another address than they come from
//       (MATRIX_TRUST_ADDRESS_MISMATCH)
// A serial the registry does not know is no such case: it goes out as described
// below.
// Call from the thread that called WxapInitial, like every registry function.

#include "halvex_records.h"

#include <QList>
#include <QString>

// ---- Static rules ------------------------------------------------------------
// Sends the project's static rules as one channel list text (0xA0, to the group
// and to the matrix): "Serial:<serial>\nMtxChannelList:", per rule with sources
// and destinations "%08X," per source, "EEEEEEEE,", "%08X," per destination and
// "0,", then "0,0,\n". Rules lacking either side are left out; failed store reads
// count as no rules. The serial is written in Latin-1.
// Returns 0 when sent, after which the registry holds no rules for the matrix and
// its rule flag is clear. Returns -2 when the list does not fit (see Capacity
// below: the text over 1459 characters, or the matrix's report stating it back
// over one frame), with the reason in MatrixDbDownloadRefusal, and -1 when the
// serial holds a line feed or NUL; then nothing is sent and the registry's rules
// and flag are as they were; -4 and -5 as above, with the same outcome. Another
// negative value is the transport's refusal, likewise.
HALVEX_API int MatrixDbDownloadStaticRule(QString serial);

// The same text built from the rules the registry holds for the matrix, in
// registry order, sent back to it; then its rules and rule flag are cleared.
// Sends nothing and changes nothing when the text would not fit (see above).
HALVEX_API void MatrixManagerDownloadMatrixRule(QString serial);

// ---- Super nodes ---------------------------------------------------------------
// Empties *out and fills it with the members of the project's set, expanded to
// common nodes and super nodes: each node once, in depth-first order of first
// appearance. Every set is expanded once, so sets listing each other or
// themselves end. A null out does nothing; a failed store read counts as empty.
HALVEX_API void CommunicationSetExpanseToNode(int set, QList<unsigned int> *out);

// Programs the matrix with every super node of the project, each in one 0x51
// frame to the matrix alone, after the clear-all frame. A super node's record
// holds a key block for each of its keys 0 to 31 with members, the key's members
// expanded (sets to nodes) in ascending key order; keys without members give the
// 6-byte record, which clears the super node; a super node without keys is not
// sent. Each sent record is shown in the debug log (category halvex.transfer).
// Every record is built and measured before the first frame goes out.
// Returns 0 when everything went out; the registry then holds no super nodes for
// the matrix and its super flag is clear (with no super nodes in the project only
// the clear-all frame goes out and the flag stays as it was).
// Returns -2 when some super node does not fit (a record over 1460 bytes, or a
// key of more than 63 expanded members, which a key block cannot state): nothing
// at all is sent, not even the clear-all frame, the registry's super nodes and
// the flag are as they were, and MatrixDbDownloadRefusal says which super node,
// how big, and its largest key; -4 and -5 as above, with the same outcome.
HALVEX_API int MatrixDbDownloadSuperNode(QString serial);

// Programs the matrix with the super nodes the registry holds for it, keys and
// members in registry order: a super node without keys is cleared (6-byte
// record), one whose keys have no members is not sent. No clear-all frame goes
// first and the super flag is not touched. Afterwards the registry holds no super
// nodes for the matrix. A super node with a key over 63 members is left out; a
// record over 1460 bytes means nothing is sent and the registry keeps them all.
HALVEX_API void MatrixManagerDownloadMatrixSuperNode(QString serial);

// Sends the 6-byte record 01 04 <super, little-endian>: the matrix forgets the
// programming of that one super node.
HALVEX_API void MatrixManagerDownloadMatrixSuperNodeClear(QString serial, unsigned int super);

// Sends the 2-byte payload 00 00: the matrix forgets all super node programming.
HALVEX_API void MatrixManagerDownloadClearAllSuperNode(QString serial);

// Writes a sent programming record to the debug log, one message each:
// "\n check send ...", "Super ID <decimal>", and per key block "Key ID <k>",
// "Node num <count>", "Node id" and per member four spaces and the member in
// decimal. Only records starting with tag 1 are shown; bytes past length are
// never read. serial is not used.
HALVEX_API void MatrixManagerDownloadSuperNodeCheck(QString serial, char *record, int length);

// Why the latest MatrixDbDownloadStaticRule or MatrixDbDownloadSuperNode call
// returned -2, in the words the program and the command line show, e.g.
// "超级节点 3 的配置 1,612 字节，超过一帧的 1,460 字节；最大的键 7 有 41 个成员（集合 12 展开 35 个）"
// or "静态规则 1,500 字符，超过一帧的 1,459 字符；最大的规则 4 有 40 个成员"
// (MatrixDbCapacityRuleText, MatrixDbCapacitySuperText). Empty after a call that
// did not return -2, and before any.
HALVEX_API QString MatrixDbDownloadRefusal();

// ---- Capacity -------------------------------------------------------------------
// How full each frame of a download of the open project would be. The static
// rules travel as one text of at most 1459 characters, and the matrix repeats the
// whole list in its own text report, one frame too (1459 characters and a NUL),
// beside its DevType, Serial, address, Version and JBDepth lines: the binding
// limit of the list is the smaller of the two. Each super node travels as one
// record of 6 + the sum over its keys with members of (5 + 4 x members) bytes,
// at most 1460, and a key states at most 63 members. Members are counted after
// set expansion exactly as the downloads expand them: nested sets, each node
// once, a cycle of sets ends, a set that no longer exists adds nothing. These
// functions compute what MatrixDbDownloadStaticRule and MatrixDbDownloadSuperNode
// decide by, so a part the meters show within its limit is one the download sends.
//
// "Would this edit overflow?": the ...With functions answer for the project as
// stored plus the members an edit would add, without writing anything; compare
// the answer's fits (or size and limit) before making the edit. Each call reads
// the store afresh (a few statements); the whole project takes well under 5 ms
// for 27 super nodes of 32 keys, 300 sets and 1000 rules.
// Store reads that fail count as empty, as they do for the downloads. Call from
// the thread that called MatrixDbInitial.

// The limits, for meters and messages.
#define MATRIX_CAPACITY_TEXT_CHARS 1459 // a configuration text or report, without its NUL
#define MATRIX_CAPACITY_FRAME_BYTES 1460 // one frame's payload: a super node record
#define MATRIX_CAPACITY_KEY_MEMBERS 63 // members one key block can state

// The static rule list as a download to one matrix would send it.
typedef struct MATRIX_RULE_CAPACITY {
    int textSize; // characters of the download text (header, rules, trailer; no NUL)
    int textLimit; // MATRIX_CAPACITY_TEXT_CHARS
    int reportSize; // characters of the text report that states this list back (no NUL)
    int reportLimit; // MATRIX_CAPACITY_TEXT_CHARS
    int reportHeard; // 1: the report's other lines are those last heard of the matrix;
                     // 0: never heard, the longest they can be (addresses 15, numbers 11 characters)
    int limit; // the binding limit, as a textSize: the largest textSize both texts allow
    int limitedByReport; // 1 when limit comes from the report (it is then below textLimit)
    int fits; // 1 when textSize <= limit
    int rules; // rules sent: those with sources and destinations
    int members; // their sources and destinations
    unsigned int largestRule; // the sent rule with most members (first of equals); 0 when none
    unsigned int largestPosition; // its 1-based place in the rule list, as the editor shows it
    int largestMembers; // its members
} MATRIX_RULE_CAPACITY;

// One super node's record as the super node download would send it.
typedef struct MATRIX_SUPER_CAPACITY {
    unsigned int super; // identifier (0xFFFFFE00 | n)
    int sent; // 1 when a download sends a record (it has at least one key)
    int size; // bytes of that record; 0 when not sent
    int limit; // MATRIX_CAPACITY_FRAME_BYTES
    int keys; // keys with members: the record's key blocks
    unsigned int largestKey; // index 0 to 31 of the key with most members (lowest of equals)
    int largestKeyMembers; // its members after expansion
    int keyLimit; // MATRIX_CAPACITY_KEY_MEMBERS
    int keysOver; // keys of more than keyLimit members
    unsigned int largestSet; // the set among largestKey's members expanding to most nodes; 0 when none
    int largestSetMembers; // the nodes it expands to
    int fits; // 1 when size <= limit and keysOver is 0
    unsigned int key; // ...With calls: the key asked about; otherwise 0
    int keyMembers; // ...With calls: that key's members after expansion; otherwise 0
    // Members of its keys that name what the project no longer has: sets,
    // which add nothing, and (sets expanded) common or super nodes, which a
    // download still sends and size therefore counts. Each once per key.
    int missing;
} MATRIX_SUPER_CAPACITY;

// What one set adds to one super node whose keys use it.
typedef struct MATRIX_SET_CAPACITY {
    unsigned int super; // the super node
    int adds; // bytes its record would lose if the set expanded to nothing
    MATRIX_SUPER_CAPACITY capacity; // that super node's record (with the set's added members, for ...With)
} MATRIX_SET_CAPACITY;

// The static rules to serial: its report's other lines from what the registry
// last heard of it, its serial in both texts. An empty serial means the tightest
// of the project's registered matrices (the least room left), or, when none is
// registered, a never-heard matrix with the longest serial (27 characters).
// out: must not be null. Returns 0; -1 for a null out.
HALVEX_API int MatrixDbCapacityRules(QString serial, MATRIX_RULE_CAPACITY *out);
// The same with sources and destinations added to rule (0 or an unknown
// identifier: a new rule holding just them). Members the rule already holds
// count once; a rule without sources or without destinations is not sent and
// adds nothing. Nothing is written. Returns 0; -1 for a null out.
HALVEX_API int MatrixDbCapacityRulesWith(QString serial, unsigned int rule, QList<unsigned int> sources,
                                         QList<unsigned int> destinations, MATRIX_RULE_CAPACITY *out);

// Every super node of the project, in store order. Fills at most n records and
// returns how many there are (which may exceed n: call again with more room);
// 0 for none; info may be null when n is 0. Returns -1 for n < 0 or a null info
// with n > 0.
HALVEX_API int MatrixDbCapacitySupers(MATRIX_SUPER_CAPACITY *info, int n);
// One super node, reading only its own keys and sets. A super node that does
// not exist, or has no keys, is not sent (size 0, fits 1). Returns 0; -1 for a
// null out.
HALVEX_API int MatrixDbCapacitySuper(unsigned int super, MATRIX_SUPER_CAPACITY *out);
// The super node with common or super nodes (nodes) and sets (sets) added to
// key (0 to 31; a key the super node does not have yet counts as added). key and
// keyMembers of *out tell that key's members after the edit. Nothing is
// written. Returns 0; -1 for a null out or a key over 31.
HALVEX_API int MatrixDbCapacitySuperWith(unsigned int super, unsigned int key, QList<unsigned int> nodes,
                                         QList<unsigned int> sets, MATRIX_SUPER_CAPACITY *out);

// The super nodes whose keys use set, directly or through other sets, in store
// order, each with what the set adds to it; with nodes and sets (members an edit
// would add to the set, either list may be empty) each record is as after that
// edit. Fills at most n records and returns how many there are (at most the
// number of super nodes); 0 when no key uses the set. info may be null when n is
// 0. Nothing is written. Returns -1 for n < 0 or a null info with n > 0.
HALVEX_API int MatrixDbCapacitySetWith(unsigned int set, QList<unsigned int> nodes, QList<unsigned int> sets,
                                       MATRIX_SET_CAPACITY *info, int n);

// The refusal a download would give for the part, in the program's words, or
// an empty string when it fits (a null capacity gives an empty string too).
// Static rules: "静态规则 1,500 字符，超过一帧的 1,459 字符；最大的规则 4 有 40 个成员",
// or, when the report binds, "静态规则 1,350 字符，矩阵上报时为 1,480 字符，超过
// 一帧的 1,459 字符（规则最多 1,328 字符）；…". Super nodes: "超级节点 3 的配置
// 1,612 字节，超过一帧的 1,460 字节；最大的键 7 有 41 个成员（集合 12 展开 35 个）",
// or "超级节点 3 的键 7 有 70 个成员，超过一个键最多的 63 个（…）". Key numbers are
// shown from 1, super nodes by their number n, sets by identifier.
HALVEX_API QString MatrixDbCapacityRuleText(const MATRIX_RULE_CAPACITY *capacity);
HALVEX_API QString MatrixDbCapacitySuperText(const MATRIX_SUPER_CAPACITY *capacity);

// ---- Base settings ----------------------------------------------------------------
// Sends the settings the registry holds for the matrix (as stored by
// MatrixManagerSetBaseCfg) in one 0xA0 frame, as seven lines: "Serial:<serial>",
// "IPAddress:", "Netmask:", "Gateway:", "ManagerIp:", "BackupMsIp:" with dotted
// quads, and "JBDepth:<decimal>", each ended by a line feed. Then clears the
// matrix's base-info flag, so its next report puts back what it really holds;
// that happens also when nothing could be sent (a text over 1023 characters, or a
// serial holding a line feed or NUL, which the debug log reports, or a matrix in
// doubt, above). A serial the registry does not know: nothing is sent and
// nothing changes. When the settings went out with another address, the
// matrix's reports from that address are its own from then on (no conflict).
HALVEX_API void MatrixManagerDownloadBaseInfo(QString serial);

// ---- Export -------------------------------------------------------------------------
// The export needs no set-up: this does nothing, and may be called any number
// of times, or not at all, before MatrixExportCfgGenericFile.
HALVEX_API void MatrixExportCfgInitialize();
// Does nothing; the export holds nothing to release.
HALVEX_API void MatrixExportCfgDeinitialize();
// Writes the super node programming the registry holds for the matrix to the file
// "<serial>_Config_<yyyy-MM-dd hh-mm-ss>" (local time) in the data
// directory (MatrixDbDataDirectory), overwriting a file of that name. Characters of the serial that could
// lead elsewhere (path separators, runs of dots, control and reserved characters)
// become '_', so the file always lands in that directory. Lines, UTF-8, each ended
// by a line feed: "SuperNode:%08X" per super node, "    Key:%08X" per key,
// "        Node:%08X" per key member. An empty or unknown serial gives an empty
// file; a file that cannot be opened gives nothing. Nothing is reported.
HALVEX_API void MatrixExportCfgGenericFile(QString serial);
// The same content, to the file "<serial>_Config_<yyyyMMdd-hhmmss>.txt" in the
// data directory (the serial made safe as above): no blanks, and an extension
// a file manager opens as text. Returns the path written; an empty string when
// the file could not be opened.
HALVEX_API QString MatrixExportCfgWriteFile(QString serial);

#endif // HALVEX_TRANSFER_H
