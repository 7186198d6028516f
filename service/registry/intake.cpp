#include "registry/intake.h"

#include "domain/constants.h"
#include "halvex_platform.h"
#include "registry/registry.h"
#include "wire/superrecord.h"
#include "wire/textreport.h"
#include "wire/tokenizer.h"

#include <cstring>

namespace halvex {
namespace registry {

namespace {

const unsigned int RuleSeparator = 0xEEEEEEEEu;
// 224.0.0.100, where a group-only frame goes whatever address it is given.
const unsigned int QWxapGroup = 0xE0000064u;
using domain::FirstQueriedSuperNode;
using domain::LastQueriedSuperNode;

// The query for one super node: its record's first six bytes alone.
void sendQuery(link::FrameSender &sender, unsigned int address, unsigned int id, link::Route route)
{
    const char query[6]
        = { 1, 4, char(id & 0xFF), char((id >> 8) & 0xFF), char((id >> 16) & 0xFF), char((id >> 24) & 0xFF) };
    sender.querySuperNode(address, query, sizeof query, route);
}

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

// Adds what a record holds to one matrix; members of a key go in once each.
class RecordReader
{
public:
    explicit RecordReader(MatrixEntry &matrix)
        : m_matrix(matrix)
    {
    }

    void super(unsigned int id)
    {
        m_super = int(id);
        addSuper(m_matrix, m_super);
    }
    void key(int key)
    {
        m_key = key;
        addKey(superEntry(), key);
    }
    void count(int) { }
    void member(unsigned int node) { insertNode(keyEntry().nodes, node); }

private:
    // Found afresh each time: appending to a list may move its elements.
    SuperEntry &superEntry() { return addSuper(m_matrix, m_super); }
    KeyEntry &keyEntry() { return addKey(superEntry(), m_key); }

    MatrixEntry &m_matrix;
    int m_super = 0;
    int m_key = 0;
};

Intake *g_intake = nullptr;

} // namespace

void readChannelList(MatrixEntry *matrix, char *text)
{
    int rule = 1;
    bool destinations = false;
    if (matrix) {
        touch(*matrix);
        addRule(*matrix, rule);
    }
    if (text) {
        Tokenizer tokens(text);
        while (const char *token = tokens.next(", ")) {
            const size_t length = std::strlen(token);
            unsigned int value;
            if (length == 8 && parseNodeId(token, &value)) {
                RuleEntry *open = matrix ? findRule(*matrix, rule) : nullptr;
                if (value == RuleSeparator)
                    destinations = true;
                else if (open)
                    insertNode(destinations ? open->dst : open->src, value);
            } else if (length == 1 && token[0] == '0') {
                if (!destinations)
                    break;
                ++rule;
                if (matrix)
                    addRule(*matrix, rule);
                destinations = false;
            }
        }
    }
    // The rule still open when the list stops is incomplete: drop it.
    if (matrix)
        removeRule(*matrix, rule);
}

void readSuperRecord(MatrixEntry &matrix, const char *record, int length)
{
    touch(matrix);
    wire::walkSuperRecord(record, length, RecordReader(matrix));
}

GroupQueries::GroupQueries(link::FrameSender &sender)
    : m_sender(sender)
    , m_next(int(LastQueriedSuperNode - FirstQueriedSuperNode) + 1)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
}

void GroupQueries::request()
{
    m_wanted = true;
    // A round under way or due covers this matrix, or is followed by one that does.
    if (m_timer.isActive())
        return;
    const qint64 wait = m_sinceRound.isValid() ? RoundMs - m_sinceRound.elapsed() : 0;
    m_timer.start(int(qBound<qint64>(0, wait, RoundMs)));
}

void GroupQueries::cancel()
{
    m_timer.stop();
    m_wanted = false;
    m_next = int(LastQueriedSuperNode - FirstQueriedSuperNode) + 1;
}

void GroupQueries::step()
{
    const int queries = int(LastQueriedSuperNode - FirstQueriedSuperNode) + 1;
    if (m_next >= queries) {
        if (!m_wanted)
            return;
        // Whoever asks from now on was not covered by what this round has sent.
        m_wanted = false;
        m_next = 0;
        m_sinceRound.start();
    }
    sendQuery(m_sender, QWxapGroup, FirstQueriedSuperNode + unsigned(m_next), link::Route::GroupOnly);
    ++m_next;
    if (m_next < queries)
        m_timer.start(0);
    else if (m_wanted)
        m_timer.start(int(qBound<qint64>(0, RoundMs - m_sinceRound.elapsed(), RoundMs)));
}

Intake::Intake(QMatrixManager &registry, link::FrameSender &sender)
    : m_registry(registry)
    , m_sender(sender)
    , m_groupQueries(sender)
{
}

void Intake::takeFrame(const link::Frame &frame)
{
    if (frame.command == link::SuperNodeQuery)
        superNodeReport(frame.sender, frame.payload, frame.length);
    else if (frame.command == link::TextReport)
        textReport(frame.sender, frame.local, frame.payload, frame.length);
}

void Intake::caughtUp()
{
    m_registry.expireSilent(trustClockMs());
}

void Intake::textReport(unsigned int sender, unsigned int local, const char *payload, int length)
{
    TextReportScan report;
    if (!report.scan(payload, length))
        return;
    char serialText[TextReportScan::SerialMax + 1];
    report.serial(serialText);
    const QString serial = QString::fromLatin1(serialText);
    // The datagram's source is the witness: a report is believed only for the
    // address it came from, and a serial already heard from another address is
    // not taken in from this one.
    Witness witness;
    witness.sender = sender;
    witness.stated = ntohl(report.statedAddress());
    witness.local = local;
    witness.nowMs = trustClockMs();
    if (m_registry.hear(serial, witness) != Heard::Taken)
        return;
    MatrixEntry *matrix = m_registry.find(serial);
    if (!matrix)
        return;
    // Each part is taken in while its flag is clear, and again from every
    // report for a while after a download of it (QMatrixManager::retakeUntil);
    // the repeated report of a matrix with all three set (the usual case)
    // changes nothing.
    const bool retakeBase = matrix->baseInfoGetFlag && witness.nowMs < matrix->hearing.retakeBaseUntilMs;
    const bool retakeRules = matrix->ruleGetFlag && witness.nowMs < matrix->hearing.retakeRulesUntilMs;
    if (matrix->baseInfoGetFlag && matrix->ruleGetFlag && matrix->superGetFlag && !retakeBase && !retakeRules)
        return;
    touch(*matrix);

    if (!matrix->baseInfoGetFlag || retakeBase) {
        MATRIX_BASE_CFG base;
        report.baseCfg(&base);
        reportBaseCfg(*matrix, base);
        matrix->baseInfoGetFlag = true;
    }
    if (!matrix->ruleGetFlag || retakeRules) {
        char channelList[TextReportScan::ChannelListMax + 1];
        report.channelList(channelList);
        // The list read in adds to the rules held: the earlier report's go.
        if (retakeRules)
            matrix->rules.clear();
        readChannelList(matrix, channelList);
        matrix->ruleGetFlag = true;
    }
    // Nothing goes out on behalf of a matrix whose address is in doubt; the
    // queries wait until its reports and their source agree.
    if (matrix->baseInfoGetFlag && !matrix->superGetFlag && m_registry.sendRefusal(serial) == 0) {
        querySupers(*matrix);
        matrix->superGetFlag = true;
    }
}

void Intake::superNodeReport(unsigned int sender, const char *payload, int length)
{
    // When several matrices share the sender's address, the last in registry
    // order takes the record.
    if (length < 6 || !payload)
        return;
    MatrixEntry *matrix = m_registry.lastFromSender(sender);
    if (!matrix)
        return;
    const unsigned int super = wire::readLe32(reinterpret_cast<const unsigned char *>(payload) + 2);
    const unsigned int n = super - FirstQueriedSuperNode;
    if (super < FirstQueriedSuperNode || super > LastQueriedSuperNode || !(matrix->hearing.askedSupers & (1u << n)))
        return;
    readSuperRecord(*matrix, payload, length);
}

void Intake::querySupers(MatrixEntry &matrix)
{
    for (unsigned int id = FirstQueriedSuperNode; id <= LastQueriedSuperNode; ++id)
        sendQuery(m_sender, matrix.srcIp, id, link::Route::AddressOnly);
    matrix.hearing.askedSupers = 0xFFFFFFFFu;
    m_groupQueries.request();
}

void querySupers(link::FrameSender &sender, MatrixEntry *matrix)
{
    const unsigned int address = matrix ? matrix->srcIp : 0;
    for (unsigned int id = FirstQueriedSuperNode; id <= LastQueriedSuperNode; ++id)
        sendQuery(sender, address, id, link::Route::ByCommand);
    // Records are taken in only for what was asked.
    if (matrix)
        matrix->hearing.askedSupers = 0xFFFFFFFFu;
}

Intake *intake()
{
    return g_intake;
}

void createIntake(QMatrixManager &registry)
{
    if (g_intake)
        return;
    g_intake = new Intake(registry, link::sender());
    link::setFrameSink(g_intake);
}

} // namespace registry
} // namespace halvex
