// The two report handlers: what a matrix announces becomes registry content.

#include "halvex_registry.h"
#include "qwxap.h"
#include "registry/qmatrixmanager.h"
#include "textreport.h"

void QWxap::handleTextReport(const char *payload, int length)
{
    TextReport report;
    if (!parseTextReport(payload, length, &report))
        return;
    const QString serial = QString::fromLatin1(report.serial);
    MatrixManageraddMatrix(serial);
    // Each part is taken in once; a download clears its flag to have the next
    // report refresh it.
    if (!MatrixManagergetBaseInfoGetFlag(serial)) {
        MatrixManagerReportBaseCfg(serial, &report.base);
        MatrixManagersetBaseInfoGetFlag(serial);
    }
    if (!MatrixManagergetRuleGetFlag(serial)) {
        MatrixManagerReportRulesString(serial, report.channelList);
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
