/*
 * Words the registry's doubts about one matrix from a single health record. A failed lookup or a
 * record without flags gives an empty string.
 */
#include "mtxtrust.h"

#include "halvex.h"
#include "nodetexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace MtxTrust {

QString warning(const QString &serial)
{
    MATRIX_HEALTH_INFO health = {};
    if (MatrixManagerGetHealth(serial, &health) != 0 || health.flags == 0)
        return QString();
    QStringList lines;
    // The flags are tested one by one, so a matrix with both doubts gets both lines, the conflict
    // first.
    if (health.flags & MATRIX_TRUST_CONFLICT)
        lines << QCoreApplication::translate(
                     "MtxTrust", "序列号冲突：同时收到来自 %1 和 %2 的报告，只剩一个发送方之前不向它下载配置。")
                     .arg(NodeTexts::address(health.senderIp), NodeTexts::address(health.otherSenderIp));
    if (health.flags & MATRIX_TRUST_ADDRESS_MISMATCH)
        lines << QCoreApplication::translate(
                     "MtxTrust", "地址不一致：报告来自 %1，报告中的地址却是 %2，两者一致之前不向它发送任何数据。")
                     .arg(NodeTexts::address(health.senderIp), NodeTexts::address(health.statedIp));
    // A local address of 0 leaves this line out.
    if (health.localIp != 0)
        lines
            << QCoreApplication::translate("MtxTrust", "经本机地址 %1 收到。").arg(NodeTexts::address(health.localIp));
    return lines.join(QLatin1Char('\n'));
}

} // namespace MtxTrust
