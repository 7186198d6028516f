#ifndef MATRIXREPORTS_H
#define MATRIXREPORTS_H

// A matrix registered in the open project, and what a matrix reported put
// straight into the registry the way the library's report handlers do, so
// that a test needs no transport to have a matrix heard. Rules and keys are
// written in the notation of mtxnotation.h.

#include "mtxnotation.h"

#include "halvex.h"
#include "halvex_platform.h"
#include "registry/qmatrixmanager.h"

#include <QString>

namespace mtxtest {

inline unsigned int hostOrder(const char *dotted)
{
    return ntohl(inet_addr(dotted));
}

// The store's answer.
inline int registerMatrix(unsigned int id, const QString &serial, const char *ip,
                          const QString &name = QStringLiteral("M"))
{
    return MatrixDbMatrixAdd(id, name, serial, hostOrder(ip));
}

// What the text report handler does for a matrix's first report.
inline void reportOnline(const QString &serial, const char *ip)
{
    MatrixManageraddMatrix(serial);
    MATRIX_BASE_CFG cfg = {};
    cfg.ipAddress = inet_addr(ip);
    MatrixManagerReportBaseCfg(serial, &cfg);
    MatrixManagersetBaseInfoGetFlag(serial);
}

// What the text report handler does for a report of serial that came from
// sender and states the address stated.
inline void reportFrom(const QString &serial, const char *sender, const char *stated)
{
    const Witness witness { hostOrder(sender), hostOrder(stated), 0, trustClockMs() };
    if (matrixManager()->hear(serial, witness) != Heard::Taken)
        return;
    MATRIX_BASE_CFG cfg = {};
    cfg.ipAddress = inet_addr(stated);
    MatrixManagerReportBaseCfg(serial, &cfg);
    MatrixManagersetBaseInfoGetFlag(serial);
}

// The matrix as the registry holds it once it has reported its base
// settings from ip, its channel list (rules) and its super node records
// (keys): what a project is read back from.
inline void reportEverything(const QString &serial, const char *ip, const QString &rules, const QString &keys)
{
    reportOnline(serial, ip);
    reportRules(serial, rules);
    MatrixManagersetRuleGetFlag(serial);
    reportKeys(serial, keys);
    MatrixManagersetSuperGetFlag(serial);
}

} // namespace mtxtest

#endif // MATRIXREPORTS_H
