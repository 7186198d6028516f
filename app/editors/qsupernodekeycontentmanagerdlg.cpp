/*
 * Edits the members of one key of a super node. selectKey stores the two identifiers that the
 * later reads, adds and deletes work on, then fills the tables and meters. An add is measured by
 * refuseOverflow first; adds and deletes run as ProjectHistory steps, after which the member table
 * is read back from the store instead of being patched. refreshContent also collects the set
 * identifiers that updateMeters needs, so it has to run before the meters are updated.
 */
#include "qsupernodekeycontentmanagerdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "nodetexts.h"
#include "recordlist.h"
#include "storedrecords.h"
#include "ui_QSuperNodeKeyContentManagerDlg.h"

#include "halvex_store.h"

#include <QTableView>

QSuperNodeKeyContentManagerDlg::QSuperNodeKeyContentManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSuperNodeKeyContentManagerDlg)
{
    m_ui->setupUi(this);
    m_lists = ListEditorKit::setUpContentLists(
        this, m_ui->m_tableKeyContent, m_ui->m_tableCommonNode, m_ui->m_tableSuperNode, m_ui->m_tableSet,
        [this](uint id, MemberKind kind) { on_deleteContentSig(id, kind); },
        [this](uint id, MemberKind kind) { on_addSig(id, kind); });
    m_superMeter = ListEditorKit::addMeter(this, m_ui->verticalLayout_4, 1, QStringLiteral("m_meterSuperNode"),
                                           [this] { updateMeters(); });
    // The callback given to addMeter above updates both meters, so this one has none of its own.
    // Index 2 puts it directly below the super node's meter.
    m_keyMeter = new CapacityMeter(this);
    m_keyMeter->setObjectName(QStringLiteral("m_meterKey"));
    m_ui->verticalLayout_4->insertWidget(2, m_keyMeter);
}

void QSuperNodeKeyContentManagerDlg::updateMeters()
{
    // Super node 0 stands for no selection, and both meters are then emptied.
    if (m_superId == 0) {
        m_superMeter->clear();
        m_keyMeter->clear();
        return;
    }
    // The note depends on m_memberSets, which is as old as the last refreshContent.
    const QString missing = CapacityTexts::missingSetsNote(m_memberSets);
    CapacityTexts::showSuperNode(m_superMeter, Capacity::superNode(m_superId));
    CapacityTexts::showKey(m_keyMeter, m_keyId, Capacity::keyMembers(m_superId, m_keyId), missing);
}

// A member that would push the super node's record past one frame, or the
// key past what a key block states, is refused here, while the user can
// still choose otherwise, instead of at download time.
bool QSuperNodeKeyContentManagerDlg::refuseOverflow(uint id, MemberKind kind)
{
    QTableView *members = m_ui->m_tableKeyContent;
    // A mark from an earlier refusal is taken off first, so it does not linger when this member
    // fits.
    inputcheck::unmark(members);
    // This is the fill as if the member were already in the key; nothing is stored yet. An empty
    // refusal text means the add may go ahead.
    const Capacity::SuperFill after = Capacity::superNodeWith(m_superId, m_keyId, { id, kind });
    const QString why = CapacityTexts::superRefusal(Capacity::superNode(m_superId), after);
    if (why.isEmpty())
        return false;
    inputcheck::refuse(members, why);
    return true;
}

QSuperNodeKeyContentManagerDlg::~QSuperNodeKeyContentManagerDlg() = default;

void QSuperNodeKeyContentManagerDlg::selectKey(uint superId, uint keyId)
{
    // Both fields are set before any refresh, because refreshContent and updateMeters take the key
    // from them and not from arguments.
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
    // A refusal mark left here would belong to the key shown before.
    inputcheck::unmark(m_ui->m_tableKeyContent);
    updateMeters();
}

void QSuperNodeKeyContentManagerDlg::refreshContent()
{
    const uint superId = m_superId;
    const uint keyId = m_keyId;
    // Emptied together with the rows, or the sets of the previous read would pile up.
    m_memberSets.clear();
    QVector<ListEditorKit::Row> rows;
    StoredRecords::forEachStored(
        MatrixDbSuperDevKeyContentGetNum(superId, keyId), MatrixDbSuperDevKeyContentGetInfoMalloc,
        [superId, keyId](SUPER_DEVICE_KEY_CONTENT_INFO *info, int n) {
            return MatrixDbSuperDevKeyContentGetInfo(superId, keyId, info, n);
        },
        MatrixDbSuperDevKeyContentGetInfoFree,
        [&](const SUPER_DEVICE_KEY_CONTENT_INFO &member) {
            const std::optional<MemberKind> kind = memberKindOf(member.type);
            if (kind == MemberKind::Set)
                m_memberSets.append(member.id);
            // A super node whose identifier ends in 0x0C is carried as 12; other kinds keep their
            // whole identifier. on_deleteContentSig has to undo exactly this.
            const uint carried = kind == MemberKind::SuperNode ? member.id & 0xFFu : member.id;
            ListEditorKit::appendMemberRow(rows, member.id, member.type, carried);
        });
    m_lists.members->model()->setRows(std::move(rows));
}

void QSuperNodeKeyContentManagerDlg::refreshCommonNodes()
{
    ListEditorKit::refreshCommonNodeSources(m_lists.commonNodes);
}

void QSuperNodeKeyContentManagerDlg::refreshSuperNodes()
{
    ListEditorKit::refreshSuperNodeSources(m_lists.superNodes);
}

void QSuperNodeKeyContentManagerDlg::refreshSets()
{
    ListEditorKit::refreshSetSources(m_lists.sets);
}

void QSuperNodeKeyContentManagerDlg::on_addSig(uint id, MemberKind kind)
{
    if (refuseOverflow(id, kind))
        return;
    // The table is read back whatever the step returns, so it shows what the store holds.
    ProjectHistory::run(ProjectSteps::addKeyMember(m_superId, m_keyId, id, kind));
    refreshContent();
    updateMeters();
}

void QSuperNodeKeyContentManagerDlg::on_deleteContentSig(uint id, MemberKind kind)
{
    // The step gets no kind, so the identifier must be the stored one: 12 from a super node row
    // becomes 12 with SuperNodeBits set again.
    const uint storeId = kind == MemberKind::SuperNode ? id | NodeTexts::SuperNodeBits : id;
    ProjectHistory::run(ProjectSteps::deleteKeyMember(m_superId, m_keyId, storeId));
    // A delete changes the fill that an earlier refusal was based on, so its mark goes.
    inputcheck::unmark(m_ui->m_tableKeyContent);
    refreshContent();
    updateMeters();
}
