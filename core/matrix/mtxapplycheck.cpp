/*
 * Works out, before anything is sent, which parts of the project each matrix would get and whether
 * they can go. check() and checkOne() load the project for comparison and pass each serial to
 * checkWith(). That method first rules out matrices that are offline or whose sender is in doubt,
 * then gathers the differences, masks them with the options, tests the remaining parts against the
 * capacity and sets the verdict. One Capacity object serves a whole check, so the limits shared by
 * the matrices are read once.
 */
#include "mtxapplycheck.h"

#include "nodetexts.h"
#include "projectmatrices.h"

#include <QStringList>
#include <QVector>

// The project's capacity, read when first needed and then kept for the rest
// of one check: it is the same for every matrix but the rules' report limit,
// which depends on what each matrix states beside its list.
struct MtxApplyCheck::Capacity {
    bool rulesRead = false;
    MATRIX_RULE_CAPACITY tightestRules = {};
    bool supersRead = false;
    QString supersRefusal; // the first super node that does not fit; empty when all fit

    // Empty when the rules fit serial's frames, else the download's refusal.
    QString rulesRefusal(const QString &serial)
    {
        if (!rulesRead) {
            MatrixDbCapacityRules(QString(), &tightestRules);
            rulesRead = true;
        }
        // If the rules fit the tightest matrix they fit the others too, so no read per matrix is
        // needed.
        if (tightestRules.fits)
            return QString();
        // The tightest registered matrix has no room; this one may.
        MATRIX_RULE_CAPACITY own = {};
        MatrixDbCapacityRules(serial, &own);
        return own.fits ? QString() : MatrixDbCapacityRuleText(&own);
    }

    QString superRefusal()
    {
        if (supersRead)
            return supersRefusal;
        // Set before the read, so that a count of zero or an error is remembered as well and not
        // asked for again.
        supersRead = true;
        const int n = MatrixDbCapacitySupers(nullptr, 0);
        if (n <= 0)
            return supersRefusal;
        QVector<MATRIX_SUPER_CAPACITY> all(n);
        // The second call may report another count than the first; the smaller one keeps the loop
        // within the array and off unfilled entries.
        const int filled = qMin(n, MatrixDbCapacitySupers(all.data(), n));
        for (int i = 0; i < filled; ++i) {
            if (!all.at(i).fits) {
                supersRefusal = MatrixDbCapacitySuperText(&all.at(i));
                break;
            }
        }
        return supersRefusal;
    }
};

namespace {

// Gives 0 for a serial that is not registered.
unsigned int registeredIpOf(const QString &serial)
{
    const int id = MatrixDbMatrixGetID(serial);
    return id > 0 ? MatrixDbMatrixGetIp(unsigned(id)) : 0;
}

} // namespace

QString MtxApplyCheck::verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ready:
        return tr("就绪");
    case Verdict::Warning:
        return tr("注意");
    case Verdict::Blocked:
        break;
    }
    return tr("受阻");
}

QString MtxApplyCheck::partsText(int parts)
{
    QStringList names;
    if (parts & Rules)
        names << tr("静态规则");
    if (parts & SuperNodes)
        names << tr("超级节点配置");
    if (parts & BaseSettings)
        names << tr("基本设置");
    return names.join(tr("、"));
}

QList<MtxApplyCheck::Row> MtxApplyCheck::check(const Options &options)
{
    // Must come before the summaries in checkWith(), which compare against the project as loaded
    // here.
    MatrixManagerDiffLoadProject();
    Capacity capacity;
    QList<Row> rows;
    for (const ProjectMatrices::Matrix &matrix : ProjectMatrices::read())
        rows << checkWith(matrix.serial, matrix.name, matrix.ip, options, capacity);
    return rows;
}

MtxApplyCheck::Row MtxApplyCheck::checkOne(const QString &serial, const Options &options)
{
    MatrixManagerDiffLoadProject();
    Capacity capacity;
    const int id = MatrixDbMatrixGetID(serial);
    const QString name = id > 0 ? MatrixDbMatrixGetName(unsigned(id)) : QString();
    return checkWith(serial, name, registeredIpOf(serial), options, capacity);
}

MtxApplyCheck::Row MtxApplyCheck::checkWith(const QString &serial, const QString &name, unsigned int ip,
                                            const Options &options, Capacity &capacity)
{
    Row row;
    row.serial = serial;
    row.name = name;
    row.registeredIp = ip;
    // Zeroed so that the addresses in the row read 0 when the health of this serial cannot be had.
    MATRIX_HEALTH_INFO health = {};
    const bool known = MatrixManagerGetHealth(serial, &health) == 0;
    row.heardIp = health.senderIp;
    row.otherSenderIp = health.otherSenderIp;
    row.online = known && MatrixManagergetBaseInfoGetFlag(serial);
    // This return and the ones for a doubtful sender or missing room leave the verdict at the
    // row's default, Blocked, and fill in only the texts.
    if (!row.online) {
        row.differsText = tr("未收到报告");
        row.reason = health.lastHeardMs > 0 ? tr("矩阵不在线") : tr("从未收到该矩阵的报告（不在线）");
        return row;
    }
    // Two senders claim the serial, so a comparison could be with the wrong device. No difference
    // is computed, and differs and toSend stay 0.
    if (health.flags & MATRIX_TRUST_CONFLICT) {
        row.sendersText
            = tr("%1 与 %2").arg(NodeTexts::address(health.senderIp), NodeTexts::address(health.otherSenderIp));
        row.differsText = tr("无法比较");
        row.reason = tr("序列号冲突：同时收到来自 %1 的报告").arg(row.sendersText);
        return row;
    }
    if (health.flags & MATRIX_TRUST_ADDRESS_MISMATCH) {
        row.differsText = tr("无法比较");
        row.reason = tr("地址不符：报告来自 %1，报告中的地址却是 %2")
                         .arg(NodeTexts::address(health.senderIp), NodeTexts::address(health.statedIp));
        return row;
    }

    MatrixManagerDiffGetSummary(serial, &row.summary);
    QStringList differs;
    // An unregistered matrix has no address in the project to compare with, so only a registered
    // one can differ here.
    if (row.summary.registered && !row.summary.addressAgrees) {
        row.differs |= BaseSettings;
        differs << tr("地址不同（登记 %1，矩阵 %2）")
                       .arg(NodeTexts::address(ip), NodeTexts::address(MatrixManagerGetSrcIP(serial)));
    }
    if (!row.summary.rulesAgree) {
        row.differs |= Rules;
        differs << tr("%n 条规则不同", nullptr, row.summary.ruleDiffs);
    }
    if (!row.summary.supersAgree) {
        row.differs |= SuperNodes;
        differs << tr("%1 个超级节点不同（%2 个按键）").arg(row.summary.superDiffs).arg(row.summary.keyDiffs);
    }
    row.differsText = differs.isEmpty() ? tr("与项目一致") : differs.join(tr("；"));
    // Without the base settings option the mask is 1 | 2 = 3: a matrix differing in rules and
    // address has differs = 1 | 4 = 5 and toSend = 1. With the option the mask is 7 and toSend is
    // 5.
    row.toSend = row.differs & (Rules | SuperNodes | (options.baseSettings ? BaseSettings : 0));

    QStringList refusals;
    if (row.toSend & Rules)
        refusals << capacity.rulesRefusal(serial);
    if (row.toSend & SuperNodes)
        refusals << capacity.superRefusal();
    // A part that fits adds an empty string; once those are gone, an empty list means that
    // everything fits.
    refusals.removeAll(QString());
    if (!refusals.isEmpty()) {
        row.fitsText = refusals.join(tr("；"));
        row.reason = tr("超出一帧的容量：%1").arg(row.fitsText);
        return row;
    }
    // Either nothing differs, or only the address does and the option is off. Both are warnings,
    // not refusals, so the matrix can still be chosen.
    if (row.toSend == 0) {
        row.verdict = Verdict::Warning;
        row.reason = row.differs == 0 ? tr("已与项目一致，无需发送") : tr("只有地址不同，未勾选基本设置，无需发送");
        return row;
    }
    row.fitsText = tr("放得下");
    // Bits that differ but stay unsent: with differs 5 and toSend 1 this leaves 4, the address.
    // Only BaseSettings can be left over, which is why the reason speaks of the address alone.
    if (row.differs & ~row.toSend) {
        row.verdict = Verdict::Warning;
        row.reason = tr("将发送%1；地址不同，但未勾选基本设置，不改地址").arg(partsText(row.toSend));
        return row;
    }
    row.verdict = Verdict::Ready;
    row.reason = tr("将发送%1").arg(partsText(row.toSend));
    return row;
}
