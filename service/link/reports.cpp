// The two report handlers: what a matrix announces becomes registry content.

#include "halvex_platform.h"
#include "halvex_registry.h"
#include "qwxap.h"
#include "registry/qmatrixmanager.h"
#include "textreport.h"

namespace {

const unsigned int FirstSuperNode = 0xFFFFFE01u;
const unsigned int SuperNodeCount = 32;

} // namespace

void QWxap::handleTextReport(unsigned int sender, unsigned int local, const char *payload, int length)
{
    TextReportScan report;
    if (!report.scan(payload, length))
        return;
    char serialText[TextReportScan::SerialMax + 1];
    report.serial(serialText);
    const QString serial = QString::fromLatin1(serialText);
    QMatrixManager *registry = matrixManager();
    if (!registry)
        return;
    // The datagram's source is the witness: a report is believed only for the
    // address it came from, and a serial already heard from another address is
    // not taken in from this one.
    Witness witness;
    witness.sender = sender;
    witness.stated = ntohl(report.statedAddress());
    witness.local = local;
    witness.nowMs = trustClockMs();
    if (registry->hear(serial, witness) != Heard::Taken)
        return;
    // Each part is taken in only while its flag is clear; the repeated report
    // of a matrix with all three set (the usual case) changes nothing.
    const MatrixEntry *known = registry->find(serial);
    if (known && known->baseInfoGetFlag && known->ruleGetFlag && known->superGetFlag)
        return;

    if (!MatrixManagergetBaseInfoGetFlag(serial)) {
        MATRIX_BASE_CFG base;
        report.baseCfg(&base);
        MatrixManagerReportBaseCfg(serial, &base);
        MatrixManagersetBaseInfoGetFlag(serial);
    }
    if (!MatrixManagergetRuleGetFlag(serial)) {
        char channelList[TextReportScan::ChannelListMax + 1];
        report.channelList(channelList);
        MatrixManagerReportRulesString(serial, channelList);
        MatrixManagersetRuleGetFlag(serial);
    }
    // Nothing goes out on behalf of a matrix whose address is in doubt; the
    // queries wait until its reports and their source agree.
    if (MatrixManagergetBaseInfoGetFlag(serial) && !MatrixManagergetSuperGetFlag(serial)
        && registry->sendRefusal(serial) == 0) {
        MatrixManagerGetMatrixSuperNode(serial);
        MatrixManagersetSuperGetFlag(serial);
    }
}

void QWxap::handleSuperNodeReport(unsigned int sender, const char *payload, int length)
{
    // A record is taken only from the address a matrix is registered from, and
    // only for a super node it was asked about; when several matrices share
    // that address, the last in registry order takes it.
    QMatrixManager *registry = matrixManager();
    if (!registry || length < 6 || !payload)
        return;
    MatrixEntry *entry = registry->lastFromSender(sender);
    if (!entry)
        return;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(payload);
    const unsigned int super = unsigned(bytes[2]) | (unsigned(bytes[3]) << 8) | (unsigned(bytes[4]) << 16)
        | (unsigned(bytes[5]) << 24);
    const unsigned int n = super - FirstSuperNode;
    if (n >= SuperNodeCount || !(entry->hearing.askedSupers & (1u << n)))
        return;
    MatrixManagerreportMatrixSuperNode(entry->serial, const_cast<char *>(payload), length);
}
