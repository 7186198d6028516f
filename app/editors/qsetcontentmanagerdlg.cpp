#include "qsetcontentmanagerdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"
#include "ui_QSetContentManagerDlg.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "recordlist.h"
#include "storedrecords.h"

#include "halvex_store.h"

#include <QHash>
#include <QSet>
#include <QTableView>
#include <QVector>

namespace {

// Whether set from reaches set target through the sets it lists, itself
// included: adding from to target would then make target contain itself.
bool reachesSet(uint from, uint target)
{
    QSet<uint> seen;
    QVector<uint> open { from };
    while (!open.isEmpty()) {
        const uint set = open.takeLast();
        if (set == target)
            return true;
        if (seen.contains(set))
            continue;
        seen.insert(set);
        const int count = MatrixDbSetContentGetNum(set);
        if (count <= 0)
            continue;
        SET_INFO *members = MatrixDbSetContentGetInfoMalloc(count);
        if (!members)
            continue;
        const int filled = MatrixDbSetContentGetInfo(set, members, count);
        for (int i = 0; i < filled && i < count; ++i) {
            if (memberKindOf(members[i].type) == MemberKind::Set)
                open.append(members[i].id);
        }
        MatrixDbSetContentGetInfoFree(members, count);
    }
    return false;
}

} // namespace

QSetContentManagerDlg::QSetContentManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSetContentManagerDlg)
{
    m_ui->setupUi(this);
    m_lists = ListEditorKit::setUpContentLists(
        this, m_ui->m_tableSetContent, m_ui->m_tableCommonNode, m_ui->m_tableSuperNode, m_ui->m_tableSet,
        [this](uint id, MemberKind kind) { on_deleteContentSig(id, kind); },
        [this](uint id, MemberKind kind) { on_addSig(id, kind); });
    m_lists.members->fillWhenShown([this] { refreshContent(); });
    m_lists.commonNodes->fillWhenShown([this] { refreshCommonNodes(); });
    m_lists.superNodes->fillWhenShown([this] { refreshSuperNodes(); });
    m_lists.sets->fillWhenShown([this] { refreshSets(); });
    m_meter = ListEditorKit::addMeter(this, m_ui->verticalLayout_5, 1, QStringLiteral("m_meterSet"),
                                      [this] { updateMeter(); });
}

void QSetContentManagerDlg::updateMeter()
{
    if (m_setId == 0) {
        m_meter->clear();
        return;
    }
    CapacityTexts::showSet(m_meter, m_setId, Capacity::setShares(m_setId),
                           CapacityTexts::missingSetsNote(m_memberSets));
}

// A member that would push any super node using the set past one frame, or
// one of its keys past what a key block states, is refused here.
bool QSetContentManagerDlg::refuseOverflow(uint id, MemberKind kind)
{
    QTableView *members = m_ui->m_tableSetContent;
    inputcheck::unmark(members);
    const QVector<Capacity::SuperFill> after = Capacity::superNodesWithSetMember(m_setId, { id, kind });
    if (after.isEmpty())
        return false;
    QHash<uint, Capacity::SuperFill> before;
    for (const Capacity::SetShare &share : Capacity::setShares(m_setId))
        before.insert(share.fill.super, share.fill);
    for (const Capacity::SuperFill &fill : after) {
        const QString why = CapacityTexts::superRefusal(before.value(fill.super), fill);
        if (!why.isEmpty())
            return !inputcheck::refuse(members, why);
    }
    return false;
}

QSetContentManagerDlg::~QSetContentManagerDlg() = default;

void QSetContentManagerDlg::selectSet(uint setId)
{
    m_setId = setId;
    // The heading names the set being edited.
    m_ui->label_4->setText(tr("集合编辑：集合 %1“%2”").arg(setId).arg(MatrixDbSetGetName(setId)));
    refreshContent();
    refreshCommonNodes();
    refreshSuperNodes();
    refreshSets();
    inputcheck::unmark(m_ui->m_tableSetContent);
    updateMeter();
}

void QSetContentManagerDlg::refreshContent()
{
    m_memberSets.clear();
    QVector<ListEditorKit::Row> rows;
    StoredRecords::forEachStored(
        MatrixDbSetContentGetNum(m_setId), MatrixDbSetContentGetInfoMalloc,
        [this](SET_INFO *members, int n) { return MatrixDbSetContentGetInfo(m_setId, members, n); },
        MatrixDbSetContentGetInfoFree,
        [&](const SET_INFO &member) {
            if (memberKindOf(member.type) == MemberKind::Set)
                m_memberSets.append(member.id);
            ListEditorKit::appendMemberRow(rows, member.id, member.type, member.id);
        });
    m_lists.members->model()->setRows(std::move(rows));
}

void QSetContentManagerDlg::refreshCommonNodes()
{
    ListEditorKit::refreshCommonNodeSources(m_lists.commonNodes);
}

void QSetContentManagerDlg::refreshSuperNodes()
{
    ListEditorKit::refreshSuperNodeSources(m_lists.superNodes);
}

void QSetContentManagerDlg::refreshSets()
{
    ListEditorKit::refreshSetSources(m_lists.sets);
}

void QSetContentManagerDlg::on_addSig(uint id, MemberKind kind)
{
    // Duplicates are the store's to judge. A set that would contain itself,
    // directly or through other sets, means nothing a user can read, and the
    // project import refuses it.
    if (kind == MemberKind::Set && reachesSet(id, m_setId)) {
        inputcheck::refuse(
            m_ui->m_tableSetContent,
            id == m_setId
                ? tr("集合 %1 不能包含它自己").arg(id)
                : tr("集合 %1 已经（直接或经由其他集合）包含集合 %2，不能再反过来包含它").arg(id).arg(m_setId));
        return;
    }
    if (refuseOverflow(id, kind))
        return;
    ProjectHistory::run(ProjectSteps::addSetMember(m_setId, id, kind));
    refreshContent();
    updateMeter();
}

void QSetContentManagerDlg::on_deleteContentSig(uint id, MemberKind kind)
{
    // A set holds each identifier once, whatever its kind, so the identifier alone names the member.
    Q_UNUSED(kind)
    ProjectHistory::run(ProjectSteps::deleteSetMember(m_setId, id));
    inputcheck::unmark(m_ui->m_tableSetContent);
    refreshContent();
    updateMeter();
}
