#include "membertexts.h"

#include "nodetexts.h"

#include "halvex_store.h"

#include <QCoreApplication>

namespace MemberTexts {

bool isKnownKind(unsigned int kind)
{
    return kind == CommonNodeKind || kind == SuperNodeKind || kind == SetKind;
}

QString kindText(unsigned int kind)
{
    switch (kind) {
    case CommonNodeKind:
        return QCoreApplication::translate("MemberTexts", "普通节点");
    case SuperNodeKind:
        return QCoreApplication::translate("MemberTexts", "超级节点");
    case SetKind:
        return QCoreApplication::translate("MemberTexts", "集合");
    default:
        return QCoreApplication::translate("MemberTexts", "不明节点");
    }
}

QString memberName(unsigned int kind, unsigned int id)
{
    switch (kind) {
    case CommonNodeKind:
        return MatrixDbCommDevGetNameByID(id);
    case SuperNodeKind:
        return MatrixDbSuperDevGetNameByID(id);
    case SetKind:
        return MatrixDbSetGetName(id);
    default:
        return QString();
    }
}

QString memberIdText(unsigned int kind, unsigned int id)
{
    switch (kind) {
    case CommonNodeKind:
        return NodeTexts::nodeId(id);
    case SuperNodeKind:
        return QString::number(id & 0xFFu);
    default:
        return QString::number(id);
    }
}

} // namespace MemberTexts
