/*
 * Gives a key or set member its kind word, name and identifier text. Each function turns the
 * stored number into a MemberKind and branches on it, falling through to its last return when
 * nothing matches.
 */
#include "membertexts.h"

#include "nodetexts.h"

#include "halvex_store.h"

#include <QCoreApplication>

namespace MemberTexts {

QString kindText(unsigned int kind)
{
    // An empty optional equals none of the kinds, so an unknown number needs no test of its own.
    const std::optional<MemberKind> known = memberKindOf(kind);
    if (known == MemberKind::CommonNode)
        return QCoreApplication::translate("MemberTexts", "普通节点");
    if (known == MemberKind::SuperNode)
        return QCoreApplication::translate("MemberTexts", "超级节点");
    if (known == MemberKind::Set)
        return QCoreApplication::translate("MemberTexts", "集合");
    return QCoreApplication::translate("MemberTexts", "不明节点");
}

QString memberName(unsigned int kind, unsigned int id)
{
    const std::optional<MemberKind> known = memberKindOf(kind);
    if (known == MemberKind::CommonNode)
        return MatrixDbCommDevGetNameByID(id);
    if (known == MemberKind::SuperNode)
        return MatrixDbSuperDevGetNameByID(id);
    if (known == MemberKind::Set)
        return MatrixDbSetGetName(id);
    return QString();
}

QString memberIdText(unsigned int kind, unsigned int id)
{
    const std::optional<MemberKind> known = memberKindOf(kind);
    if (known == MemberKind::CommonNode)
        return NodeTexts::nodeId(id);
    // Only the low 8 bits are shown: 0x0106 reads as 6.
    if (known == MemberKind::SuperNode)
        return QString::number(id & 0xFFu);
    // Sets and unknown kinds both end here, with the whole identifier in decimal.
    return QString::number(id);
}

} // namespace MemberTexts
