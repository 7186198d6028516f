#ifndef HALVEX_REGISTRY_H
#define HALVEX_REGISTRY_H

// The registry of matrices heard on the network during this run, kept by serial
// (exact, case-sensitive). Every list keeps insertion order. Readers that copy
// into a caller's array copy at most max values and return 0; the caller asks
// the matching count first. "Not found" means no entry has the serial.
// Must be used from the thread that called MatrixManagerInitial, readers too:
// the transport's reports are taken in on that thread's event loop, and every
// call remembers where it found its entry, to start there next time.

#include "halvex_records.h"

#include <QString>
#include <QStringList>

// Creates the empty registry. Returns 0.
HALVEX_API int MatrixManagerInitial();

// ---- Matrices ------------------------------------------------------------------
HALVEX_API int MatrixManageraddMatrix(QString serial);    // 0; -1 when already present
HALVEX_API int MatrixManagerremoveMatrix(QString serial); // 0; -1 when not found
HALVEX_API int MatrixManagerclearMatrix();                // 0
HALVEX_API int MatrixManagergetMatrixNum();
HALVEX_API QStringList MatrixManagergetMatrixs();

// ---- Base settings and address --------------------------------------------------
HALVEX_API int MatrixManagerGetBaseCfg(QString serial, MATRIX_BASE_CFG *out);
// Stores the chosen settings; srcIp is not changed. 0; -1 when not found.
HALVEX_API int MatrixManagerSetBaseCfg(QString serial, MATRIX_BASE_CFG *cfg);
// Stores what the matrix reported and sets srcIp from its ipAddress. 0; -1.
HALVEX_API int MatrixManagerReportBaseCfg(QString serial, MATRIX_BASE_CFG *cfg);
// The address the matrix stated ("IPAddress") in host order; 0 when not found.
// Where its reports come from is MATRIX_HEALTH_INFO.senderIp.
HALVEX_API unsigned int MatrixManagerGetSrcIP(QString serial);

// ---- Flags (getters answer false when not found; setters then do nothing) -------
// A part is taken in from a report while its flag is clear, and the flag set.
// A download of the static rules or the base settings clears the part and its
// flag; for 10 s after it (or three report intervals of a matrix that reports
// more slowly) every report fills that part afresh, so that one that left the
// matrix before it took the download in is replaced by the next.
HALVEX_API bool MatrixManagergetBaseInfoGetFlag(QString serial);
HALVEX_API void MatrixManagersetBaseInfoGetFlag(QString serial);
HALVEX_API void MatrixManagerclearBaseInfoGetFlag(QString serial);
HALVEX_API bool MatrixManagergetRuleGetFlag(QString serial);
HALVEX_API void MatrixManagersetRuleGetFlag(QString serial);
HALVEX_API void MatrixManagerclearRuleGetFlag(QString serial);
HALVEX_API bool MatrixManagergetSuperGetFlag(QString serial);
HALVEX_API void MatrixManagersetSuperGetFlag(QString serial);
HALVEX_API void MatrixManagerclearSuperGetFlag(QString serial);

// ---- Super nodes, keys, key members (-1 when the serial is not found) ----------
HALVEX_API int MatrixManageraddSuper(QString serial, int super);
HALVEX_API int MatrixManagerremoveSuper(QString serial, int super);
HALVEX_API int MatrixManagerclearSuper(QString serial);
HALVEX_API int MatrixManagergetSuperNum(QString serial);
HALVEX_API int MatrixManagergetSupers(QString serial, unsigned int *out, int max);
HALVEX_API int MatrixManageraddKey(QString serial, int super, int key);
HALVEX_API int MatrixManagerremoveKey(QString serial, int super, int key);
HALVEX_API int MatrixManagerclearKey(QString serial, int super);
HALVEX_API int MatrixManagergetKeyNum(QString serial, int super);
HALVEX_API int MatrixManagergetKeys(QString serial, int super, unsigned int *out, int max);
HALVEX_API int MatrixManageraddNode(QString serial, int super, int key, int node);
HALVEX_API int MatrixManagerremoveNode(QString serial, int super, int key, int node);
HALVEX_API int MatrixManagerclearNode(QString serial, int super, int key);
HALVEX_API int MatrixManagergetNodeNum(QString serial, int super, int key);
HALVEX_API int MatrixManagergetNodes(QString serial, int super, int key, unsigned int *out, int max);

// ---- Static rules ------------------------------------------------------------------
// The source and destination readers answer 0 (not -1) for a serial not found,
// and -1 for a rule the matrix does not have.
HALVEX_API int MatrixManageraddRule(QString serial, int rule);
HALVEX_API int MatrixManagerremoveRule(QString serial, int rule);
HALVEX_API int MatrixManagerclearRule(QString serial);
HALVEX_API int MatrixManagergetRuleNum(QString serial);
HALVEX_API int MatrixManagergetRules(QString serial, unsigned int *out, int max);
HALVEX_API int MatrixManageraddSrcNode(QString serial, int rule, unsigned int node);
HALVEX_API int MatrixManagerremoveSrcNode(QString serial, int rule, unsigned int node);
HALVEX_API int MatrixManagerclearSrcNode(QString serial, int rule);
HALVEX_API int MatrixManagerGetSrcNodeNum(QString serial, int rule);
HALVEX_API int MatrixManagerGetSrcNodes(QString serial, int rule, unsigned int *out, int max);
HALVEX_API int MatrixManageraddDstNode(QString serial, int rule, unsigned int node);
HALVEX_API int MatrixManagerremoveDstNode(QString serial, int rule, unsigned int node);
HALVEX_API int MatrixManagerclearDstNode(QString serial, int rule);
HALVEX_API int MatrixManagerGetDstNodeNum(QString serial, int rule);
HALVEX_API int MatrixManagerGetDstNodes(QString serial, int rule, unsigned int *out, int max);

// ---- Report intake and notification --------------------------------------------------
// Reads a NUL-terminated channel list into the matrix's rules, numbered from 1
// in list order; text is overwritten. Tokens are separated by commas and
// spaces: 8 hexadecimal digits are a node (EEEEEEEE the source/destination
// separator), "0" closes a rule (or ends the list before a separator), anything
// else, including 8 characters that are not all hexadecimal digits, is skipped.
// The rule still open when the list ends is removed. Adds to what the matrix
// holds; nothing happens for a serial not found. Returns 0.
HALVEX_API int MatrixManagerReportRulesString(QString serial, char *text);
// Sends the 32 super node queries (0xFFFFFE01..0xFFFFFE20) to the matrix's srcIp.
HALVEX_API void MatrixManagerGetMatrixSuperNode(QString serial);
// Reads one super node record of length bytes into the matrix's super nodes,
// keys and members; only adds. Records not starting with tag 1 or shorter than
// 6 bytes are ignored; no byte at or beyond length is read.
HALVEX_API void MatrixManagerreportMatrixSuperNode(QString serial, char *record, int length);
// Appends callback to the callback list unless it is already there.
HALVEX_API void MatrixManagerregisterReportMatrixCallback(void (*callback)(QString));
// Calls every callback with serial when the matrix's base-info and rule flags are set.
HALVEX_API void MatrixManagerreportMatrix(QString serial);

// ---- Trust: what the network itself tells about a matrix -------------------------
// A matrix is believed only for the address its reports come from. Its entry
// leaves the registry when it has not been heard for 10 s, or for five of its
// report intervals when it reports more slowly, and its next report admits it
// afresh (flags clear, 32 queries); entries made with MatrixManageraddMatrix and
// never heard stay. One source address holds at most 8 serials and the registry
// at most 4,096; reports of further serials are not admitted, except that a
// matrix registered in the open project always finds room: in a full registry
// it takes the place of the heard, unregistered matrix heard least recently.
// A report stating another "IPAddress" than its source is taken in, but the
// matrix is marked and no query or download goes out for it until the two
// agree. A serial heard from a second source within the silence window is in
// conflict: only reports from the first source are taken in, downloads send
// nothing, and once one source alone has been heard for the window it is the
// matrix (when that is the second one, its next report fills the entry
// afresh). Super node records count only from the source a matrix is
// registered from, and only for the super nodes it was asked about.

/* Trust flags of a heard matrix (bit mask). */
enum MATRIX_TRUST_FLAG {
    MATRIX_TRUST_ADDRESS_MISMATCH = 1, /* its reports state another "IPAddress" than the one they come from */
    MATRIX_TRUST_CONFLICT = 2          /* its serial is heard from two source addresses */
};

struct MATRIX_HEALTH_INFO {
    unsigned int flags;          /* MATRIX_TRUST_FLAG bits; 0 when the matrix is trusted */
    unsigned int senderIp;       /* host order: source address of the reports it is registered from */
    unsigned int statedIp;       /* host order: "IPAddress" stated in its latest report */
    unsigned int otherSenderIp;  /* host order: the second sender while in conflict, else 0 */
    unsigned int localIp;        /* host order: local address its latest report arrived on, 0 when unknown */
    long long lastHeardMs;       /* QDateTime::currentMSecsSinceEpoch() of its latest report */
    int reportIntervalMs;        /* smoothed interval between its reports; 0 until two were heard */
};

// Copies what the registry knows about how a matrix is heard into *out.
//   serial  the matrix's serial (exact, case-sensitive)
//   out     filled on success; untouched on failure
// Returns 0; -1 when the serial is not found or out is null. An entry made with
// MatrixManageraddMatrix and never heard answers all fields 0.
HALVEX_API int MatrixManagerGetHealth(QString serial, MATRIX_HEALTH_INFO *out);

// The number of distinct serials heard since start that were not admitted
// because their source address already held 8 serials or the registry was full
// (past some hundred thousand such serials, repeats may be counted again).
HALVEX_API int MatrixManagerGetIgnoredCount();

#endif // HALVEX_REGISTRY_H
