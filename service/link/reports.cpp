// The two report handlers: what a matrix announces becomes registry content.

#include "halvex_registry.h"
#include "qwxap.h"
#include "registry/qmatrixmanager.h"
#include "textreport.h"

void QWxap::handleTextReport(const char *payload, int length)
{
    TextReportScan report;
    if (!report.scan(payload, length))
        return;
    char serialText[TextReportScan::SerialMax + 1];
    report.serial(serialText);
    const QString serial = QString::fromLatin1(serialText);
    // Each part is taken in only while its flag is clear; the repeated report
    // of a matrix with all three set (the usual case) changes nothing.
    const QMatrixManager *registry = matrixManager();
    const MatrixEntry *known = registry ? registry->find(serial) : nullptr;
    if (known && known->baseInfoGetFlag && known->ruleGetFlag && known->superGetFlag)
        return;

    MatrixManageraddMatrix(serial);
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
    if (MatrixManagergetBaseInfoGetFlag(serial) && !MatrixManagergetSuperGetFlag(serial)) {
        MatrixManagerGetMatrixSuperNode(serial);
        MatrixManagersetSuperGetFlag(serial);
    }
}

void QWxap::handleSuperNodeReport(unsigned int sender, const char *payload, int length)
{
    // The matrix is known by the address it stated in its text report; when
    // several stated the same one, the last in registry order takes it.
    QMatrixManager *registry = matrixManager();
    if (!registry)
        return;
    const MatrixEntry *entry = registry->lastWithSrcIp(sender);
    if (!entry)
        return;
    MatrixManagerreportMatrixSuperNode(entry->serial, const_cast<char *>(payload), length);
}
