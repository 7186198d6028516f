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
// its rule flag is clear. Returns -2 when the text exceeds 1459 characters and -1
// when the serial holds a line feed or NUL; then nothing is sent and the
// registry's rules and flag are as they were; -4 and -5 as above, with the same
// outcome. Another negative value is the transport's refusal, likewise.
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
// sent. Each sent record is shown in the debug log.
// Returns 0 when everything went out; the registry then holds no super nodes for
// the matrix and its super flag is clear (with no super nodes in the project only
// the clear-all frame goes out and the flag stays as it was).
// Returns -3 when some super node had a key of more than 63 expanded members,
// which a key block cannot state: that super node was left out (the debug log
// names it and the key) and the others went out as above.
// Returns -2 when a record would exceed 1460 bytes: nothing at all is sent, the
// registry's super nodes and the flag are as they were; -4 and -5 as above, with
// the same outcome.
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

#endif // HALVEX_TRANSFER_H
