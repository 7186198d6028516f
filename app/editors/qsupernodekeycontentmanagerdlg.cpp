#include "qsupernodekeycontentmanagerdlg.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "nodetexts.h"
#include "ui_QSuperNodeKeyContentManagerDlg.h"

#include "halvex_store.h"

QSuperNodeKeyContentManagerDlg::QSuperNodeKeyContentManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSuperNodeKeyContentManagerDlg)
{
    m_ui->setupUi(this);
    const QStringList sourceTitles { tr("编号"), tr("名称"), tr("操作") };
    ListEditorKit::setupTable(m_ui->m_tableKeyContent, { tr("编号"), tr("名称"), tr("类型"), tr("操作") },
                              ListEditorKit::Editing::None);
    ListEditorKit::setupTable(m_ui->m_tableCommonNode, sourceTitles, ListEditorKit::Editing::None);
    ListEditorKit::setupTable(m_ui->m_tableSuperNode, sourceTitles, ListEditorKit::Editing::None);
    ListEditorKit::setupTable(m_ui->m_tableSet, sourceTitles, ListEditorKit::Editing::None);
    m_superMeter = new CapacityMeter(this);
    m_superMeter->setObjectName(QStringLiteral("m_meterSuperNode"));
    m_keyMeter = new CapacityMeter(this);
    m_keyMeter->setObjectName(QStringLiteral("m_meterKey"));
    m_ui->verticalLayout_4->insertWidget(1, m_superMeter);
    m_ui->verticalLayout_4->insertWidget(2, m_keyMeter);
}

void QSuperNodeKeyContentManagerDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateMeters();
}

void QSuperNodeKeyContentManagerDlg::updateMeters()
{
    if (m_superId == 0) {
        m_superMeter->clear();
        m_keyMeter->clear();
        return;
    }
    const QString missing = CapacityTexts::missingSetsNote(m_memberSets);
    CapacityTexts::showSuperNode(m_superMeter, Capacity::superNode(m_superId));
    CapacityTexts::showKey(m_keyMeter, m_keyId, Capacity::keyMembers(m_superId, m_keyId), missing);
}

// A member that would push the super node's record past one frame, or the
// key past what a key block states, is refused here, while the user can
// still choose otherwise, instead of at download time.
bool QSuperNodeKeyContentManagerDlg::refuseOverflow(uint id, uint type)
{
    QTableWidget *members = m_ui->m_tableKeyContent;
    inputcheck::unmark(members);
    const Capacity::SuperFill after = Capacity::superNodeWith(m_superId, m_keyId, { id, type });
    const QString why = CapacityTexts::superRefusal(Capacity::superNode(m_superId), after);
    if (why.isEmpty())
        return false;
    inputcheck::refuse(members, why);
    return true;
}

QSuperNodeKeyContentManagerDlg::~QSuperNodeKeyContentManagerDlg() = default;

void QSuperNodeKeyContentManagerDlg::selectKey(uint superId, uint keyId)
{
    m_superId = superId;
    m_keyId = keyId;
    // The heading names the super node and the key being edited.
    m_ui->label_4->setText(tr("按键内容列表：%1（超级节点 %2）按键 %3“%4”")
                               .arg(MatrixDbSuperDevGetNameByID(superId))
                               .arg(superId & 0xFFu)
                               .arg(keyId + 1)
                               .arg(MatrixDbSuperDevKeyGetName(superId, keyId)));
    refreshCommonNodes();
    refreshContent();
    refreshSets();
    refreshSuperNodes();
    inputcheck::unmark(m_ui->m_tableKeyContent);
    updateMeters();
}

void QSuperNodeKeyContentManagerDlg::refreshContent()
{
    const uint superId = m_superId;
    const uint keyId = m_keyId;
    QTableWidget *table = m_ui->m_tableKeyContent;
    ListEditorKit::clearRows(table, this);
    m_memberSets.clear();
    const auto makeOps = [this, table](uint carriedId, uint kind) {
        auto *ops = new QSuperNodeKeyContentManagerListOps(carriedId, SUPER_DEVICE_KEY_CONTENT_TYPE(kind),
                                                           ListEditorKit::cellParent(table));
        connect(ops, &QSuperNodeKeyContentManagerListOps::deleteSig, this,
                &QSuperNodeKeyContentManagerDlg::on_deleteContentSig);
        return ops;
    };
    ListEditorKit::fillRows(
        table, MatrixDbSuperDevKeyContentGetNum(superId, keyId), MatrixDbSuperDevKeyContentGetInfoMalloc,
        [superId, keyId](SUPER_DEVICE_KEY_CONTENT_INFO *info, int n) {
            return MatrixDbSuperDevKeyContentGetInfo(superId, keyId, info, n);
        },
        MatrixDbSuperDevKeyContentGetInfoFree,
        [&](const SUPER_DEVICE_KEY_CONTENT_INFO &member) {
            if (member.type == KEY_CONTENT_TYPE_SET)
                m_memberSets.append(member.id);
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

void QSuperNodeKeyContentManagerDlg::on_addSig(uint id, uint type)
{
    if (refuseOverflow(id, type))
        return;
    MatrixDbSuperDevKeyContentAdd(m_superId, m_keyId, id, SUPER_DEVICE_KEY_CONTENT_TYPE(type));
    refreshContent();
    updateMeters();
}

void QSuperNodeKeyContentManagerDlg::on_deleteContentSig(uint id, SUPER_DEVICE_KEY_CONTENT_TYPE type)
{
    const uint storeId = type == KEY_CONTENT_TYPE_SUPER_DEVICE ? id | NodeTexts::SuperNodeBits : id;
    MatrixDbSuperDevKeyContentDelete(m_superId, m_keyId, storeId);
    inputcheck::unmark(m_ui->m_tableKeyContent);
    refreshContent();
    updateMeters();
}
