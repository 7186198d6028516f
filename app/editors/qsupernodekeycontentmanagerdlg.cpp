/*
 * Edits the members of one super node key: the left-hand data is the key's content, and three
 * further tables offer common nodes, super nodes and sets. selectKey stores the super node and key
 * index that the content refresh and both slots use, then fills all tables. Adding from any of the
 * three tables ends in on_addSig, deleting in on_deleteContentSig, and both rebuild the content
 * table from the store. Super node members travel through the delete button in a shortened form,
 * so refreshContent and on_deleteContentSig must agree on it.
 */
#include "qsupernodekeycontentmanagerdlg.h"

#include "listeditorkit.h"
#include "nodetexts.h"
#include "ui_QSuperNodeKeyContentManagerDlg.h"

#include "halvex_store.h"

QSuperNodeKeyContentManagerDlg::QSuperNodeKeyContentManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSuperNodeKeyContentManagerDlg)
{
    m_ui->setupUi(this);
    // Shared by the three source tables; the content table has an extra type column because its
    // rows mix all three kinds.
    const QStringList sourceTitles{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("操作")};
    ListEditorKit::setupTable(m_ui->m_tableKeyContent,
                              {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("类型"),
                               QStringLiteral("操作")},
                              ListEditorKit::Editing::None);
    ListEditorKit::setupTable(m_ui->m_tableCommonNode, sourceTitles, ListEditorKit::Editing::None);
    ListEditorKit::setupTable(m_ui->m_tableSuperNode, sourceTitles, ListEditorKit::Editing::None);
    ListEditorKit::setupTable(m_ui->m_tableSet, sourceTitles, ListEditorKit::Editing::None);
}

QSuperNodeKeyContentManagerDlg::~QSuperNodeKeyContentManagerDlg() = default;

// keyId is the index from 0, while the heading shows numbers from 1: index 3 reads as key 4. The
// super node is shown by the low byte of its identifier. Both fields are set before
// refreshContent, which reads them.
void QSuperNodeKeyContentManagerDlg::selectKey(uint superId, uint keyId)
{
    m_superId = superId;
    m_keyId = keyId;
    // The heading names the super node and the key being edited.
    m_ui->label_4->setText(QStringLiteral("按键内容列表：%1（超级节点 %2）按键 %3“%4”")
                               .arg(MatrixDbSuperDevGetNameByID(superId))
                               .arg(superId & 0xFFu)
                               .arg(keyId + 1)
                               .arg(MatrixDbSuperDevKeyGetName(superId, keyId)));
    refreshCommonNodes();
    refreshContent();
    refreshSets();
    refreshSuperNodes();
}

void QSuperNodeKeyContentManagerDlg::refreshContent()
{
    const uint superId = m_superId;
    const uint keyId = m_keyId;
    QTableWidget *table = m_ui->m_tableKeyContent;
    ListEditorKit::clearRows(table, this);
    // The kind arrives as a plain uint and is cast back to the enum, since deleteSig hands it to
    // on_deleteContentSig, which needs it to interpret the carried number.
    const auto makeOps = [this, table](uint carriedId, uint kind) {
        auto *ops = new QSuperNodeKeyContentManagerListOps(carriedId, SUPER_DEVICE_KEY_CONTENT_TYPE(kind),
                                                           ListEditorKit::cellParent(table));
        connect(ops, &QSuperNodeKeyContentManagerListOps::deleteSig, this,
                &QSuperNodeKeyContentManagerDlg::on_deleteContentSig);
        return ops;
    };
    ListEditorKit::fillRows(table,
        MatrixDbSuperDevKeyContentGetNum(superId, keyId), MatrixDbSuperDevKeyContentGetInfoMalloc,
        [superId, keyId](SUPER_DEVICE_KEY_CONTENT_INFO *info, int n) {
            return MatrixDbSuperDevKeyContentGetInfo(superId, keyId, info, n);
        },
        MatrixDbSuperDevKeyContentGetInfoFree, [&](const SUPER_DEVICE_KEY_CONTENT_INFO &member) {
            // Only the low byte of a super node identifier is carried, so one ending in 0x12 is
            // carried as 18. Other kinds carry the whole identifier. The row itself still gets the
            // full member.id.
            const uint carried = member.type == KEY_CONTENT_TYPE_SUPER_DEVICE ? member.id & 0xFFu : member.id;
            ListEditorKit::appendMemberRow(table, member.id, member.type, carried, makeOps);
        });
}

void QSuperNodeKeyContentManagerDlg::refreshCommonNodes()
{
    ListEditorKit::refreshCommonNodeSources(m_ui->m_tableCommonNode, this,
                                            ListEditorKit::connectAddTo(this, &QSuperNodeKeyContentManagerDlg::on_addSig));
}

void QSuperNodeKeyContentManagerDlg::refreshSuperNodes()
{
    ListEditorKit::refreshSuperNodeSources(m_ui->m_tableSuperNode, this,
                                           ListEditorKit::connectAddTo(this, &QSuperNodeKeyContentManagerDlg::on_addSig));
}

void QSuperNodeKeyContentManagerDlg::refreshSets()
{
    ListEditorKit::refreshSetSources(m_ui->m_tableSet, this,
                                     ListEditorKit::connectAddTo(this, &QSuperNodeKeyContentManagerDlg::on_addSig));
}

// One slot serves all three source tables; the type sent with the identifier tells the store which
// kind of member is added.
void QSuperNodeKeyContentManagerDlg::on_addSig(uint id, uint type)
{
    MatrixDbSuperDevKeyContentAdd(m_superId, m_keyId, id, SUPER_DEVICE_KEY_CONTENT_TYPE(type));
    refreshContent();
}

void QSuperNodeKeyContentManagerDlg::on_deleteContentSig(uint id, SUPER_DEVICE_KEY_CONTENT_TYPE type)
{
    // Undoes the masking done in refreshContent: 18 becomes SuperNodeBits | 0x12. This works only
    // while super node identifiers consist of SuperNodeBits and a number in the low byte. The
    // store's delete takes no type, so the identifier alone must pick out the member.
    const uint storeId = type == KEY_CONTENT_TYPE_SUPER_DEVICE ? id | NodeTexts::SuperNodeBits : id;
    MatrixDbSuperDevKeyContentDelete(m_superId, m_keyId, storeId);
    refreshContent();
}
