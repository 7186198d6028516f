// What a matrix reports becomes registry content here: its channel list, its
// super node records, and the queries that ask for them.

#include "halvex_registry.h"
#include "link/tokenizer.h"
#include "registry/qmatrixmanager.h"
#include "link/wxap.h"

#include <cstring>

namespace {

const unsigned int RuleSeparator = 0xEEEEEEEEu;

// Reads an 8-digit hexadecimal token. Tokens with any other character are no
// identifier at all and are skipped like every other unknown token, rather than
// read as a partial number that would put a made-up node into a rule.
bool parseNodeId(const char *token, unsigned int *value)
{
    unsigned int v = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = token[i];
        unsigned int digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else
            return false;
        v = (v << 4) | digit;
    }
    *value = v;
    return true;
}

unsigned int readLe32(const unsigned char *p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24);
}

} // namespace

int MatrixManagerReportRulesString(QString serial, char *text)
{
    int rule = 1;
    bool destinations = false;
    MatrixManageraddRule(serial, rule);
    if (text) {
        Tokenizer tokens(text);
        while (const char *token = tokens.next(", ")) {
            const size_t length = std::strlen(token);
            unsigned int value;
            if (length == 8 && parseNodeId(token, &value)) {
                if (value == RuleSeparator)
                    destinations = true;
                else if (destinations)
                    MatrixManageraddDstNode(serial, rule, value);
                else
                    MatrixManageraddSrcNode(serial, rule, value);
            } else if (length == 1 && token[0] == '0') {
                if (!destinations)
                    break;
                ++rule;
                MatrixManageraddRule(serial, rule);
                destinations = false;
            }
        }
    }
    // The rule still open when the list stops is incomplete: drop it.
    MatrixManagerremoveRule(serial, rule);
    return 0;
}

void MatrixManagerGetMatrixSuperNode(QString serial)
{
    const unsigned int address = MatrixManagerGetSrcIP(serial);
    for (unsigned int id = 0xFFFFFE01u; id <= 0xFFFFFE20u; ++id) {
        const char query[6] = {1, 4, char(id & 0xFF), char((id >> 8) & 0xFF), char((id >> 16) & 0xFF),
                               char((id >> 24) & 0xFF)};
        WxapQuerySuperNode(address, query, sizeof query);
    }
    // Records are taken in only for what was asked.
    QMatrixManager *registry = matrixManager();
    if (MatrixEntry *entry = registry ? registry->find(serial) : nullptr)
        entry->hearing.askedSupers = 0xFFFFFFFFu;
}

void MatrixManagerreportMatrixSuperNode(QString serial, char *record, int length)
{
    if (!record || length < 6)
        return;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(record);
    if (bytes[0] != 1)
        return;
    const int super = int(readLe32(bytes + 2));
    MatrixManageraddSuper(serial, super);
    // Every read below is checked against length: the record comes off the wire.
    int start = 6;
    while (start < length - 1) {
        if (start + 2 >= length)
            return;
        const int key = bytes[start + 2];
        MatrixManageraddKey(serial, super, key);
        if (start + 4 >= length)
            return;
        const int n = bytes[start + 4];
        for (int i = 0; i < n / 4; ++i) {
            const int at = start + 5 + 4 * i;
            if (at + 4 > length)
                return;
            MatrixManageraddNode(serial, super, key, int(readLe32(bytes + at)));
        }
        start += 5 + n;
    }
}
