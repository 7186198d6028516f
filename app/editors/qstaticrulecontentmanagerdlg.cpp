#include "qstaticrulecontentmanagerdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"
#include "ui_QStaticRuleContentManagerDlg.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "nodetexts.h"
#include "recordlist.h"

#include "halvex_store.h"
#include "statusline.h"
#include "storedrecords.h"

#include <QEvent>
#include <QTableView>

#include <algorithm>

namespace {

// Rule members and candidates are common nodes only; the candidates carry this
// kind, which the rule's add slots do not use.
constexpr uint CandidateKind = 0;

using MemberCount = int (*)(unsigned int);
using MemberFill = int (*)(unsigned int, unsigned int *, int);

// Rebuilds one member list of the rule. Both text cells carry the node
// identifier, and a node deleted since it was added keeps its row with an empty name.
void refreshMembers(ListEditorKit::RecordList *list, uint rule, MemberCount count, MemberFill fill)
{
    QVector<ListEditorKit::Row> rows;
    StoredRecords::forEachStored(
        count(rule), MatrixDbStaticRuleListMalloc,
        [rule, fill](unsigned int *ids, int n) { return fill(rule, ids, n); },
        [](unsigned int *ids, int) { return MatrixDbStaticRuleListFree(ids); },
        [&](uint node) {
            rows.append(ListEditorKit::Row(
                node, CandidateKind, { NodeTexts::nodeId(node), MatrixDbCommDevGetNameByID(node) }, { node, node }));
        });
    list->model()->setRows(std::move(rows));
}

bool holds(uint rule, MemberCount count, MemberFill fill, uint node)
{
    const std::vector<unsigned int> members = StoredRecords::readIdList(
        [rule, count] { return count(rule); }, [rule, fill](unsigned int *ids, int n) { return fill(rule, ids, n); });
    return std::find(members.cbegin(), members.cend(), node) != members.cend();
}

} // namespace

QStaticRuleContentManagerDlg::QStaticRuleContentManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QStaticRuleContentManagerDlg)
{
    m_ui->setupUi(this);
    using namespace ListEditorKit;
    const QStringList titles { tr("编号"), tr("名称"), tr("操作") };
    const auto list = [this, &titles](QTableView *view, OperationLook look) {
        return new RecordList(this, view, titles, Editing::None, look);
    };
    m_sources = list(m_ui->m_tableSrc, OperationLook::DeleteIcon);
    m_sourceChoices = list(m_ui->m_tableComSrc, OperationLook::AddIcon);
    m_destinations = list(m_ui->m_tableDst, OperationLook::DeleteIcon);
    m_destinationChoices = list(m_ui->m_tableComDst, OperationLook::AddIcon);
    m_sources->setOperation([this](const Row &row) { on_srcDeleteSig(uint(row.id)); }, true);
    m_destinations->setOperation([this](const Row &row) { on_dstDeleteSig(uint(row.id)); }, true);
    m_sourceChoices->setOperation([this](const Row &row) { on_comSrcAddSig(uint(row.id), row.kind); }, false);
    m_destinationChoices->setOperation([this](const Row &row) { on_comDstAddSig(uint(row.id), row.kind); }, false);
    m_meter = addMeter(this, m_ui->verticalLayout, 0, QStringLiteral("m_meterRules"), [this] { updateMeter(); });
    m_sourceChoices->keepSearchShown();
    m_destinationChoices->keepSearchShown();
    m_ui->m_tableSrc->installEventFilter(this);
    m_ui->m_tableDst->installEventFilter(this);
}

bool QStaticRuleContentManagerDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_ui->m_tableSrc)
            m_ui->m_tabChoices->setCurrentWidget(m_ui->m_pageSourceChoices);
        else if (watched == m_ui->m_tableDst)
            m_ui->m_tabChoices->setCurrentWidget(m_ui->m_pageDestinationChoices);
    }
    return QWidget::eventFilter(watched, event);
}

void QStaticRuleContentManagerDlg::updateMeter()
{
    CapacityTexts::showRules(m_meter, Capacity::rules());
}

// A member that would push the rule list past what one frame (or the
// matrix's report) carries is refused here, while the user can still choose
// otherwise, instead of at download time.
bool QStaticRuleContentManagerDlg::refuseOverflow(QTableView *members, uint id, bool source)
{
    inputcheck::unmark(members);
    const QList<unsigned int> added { id };
    const Capacity::RuleFill after
        = Capacity::rulesWith(m_rule, source ? added : QList<unsigned int>(), source ? QList<unsigned int>() : added);
    const QString why = CapacityTexts::ruleRefusal(Capacity::rules(), after);
    if (why.isEmpty())
        return false;
    inputcheck::refuse(members, why);
    return true;
}

QStaticRuleContentManagerDlg::~QStaticRuleContentManagerDlg() = default;

void QStaticRuleContentManagerDlg::selectStaticRule(uint rule)
{
    m_rule = rule;
    // Rules are known to the user by their place in the list, as the tree shows them.
    int place = 0;
    int shown = 0;
    StoredRecords::forEachStored(
        MatrixDbStaticRuleListGetNum(), MatrixDbStaticRuleListMalloc, MatrixDbStaticRuleListGetInfo,
        [](unsigned int *rules, int) { MatrixDbStaticRuleListFree(rules); },
        [&](unsigned int stored) {
            ++place;
            if (stored == rule)
                shown = place;
        });
    const QString name = shown > 0 ? tr("规则 %1 的").arg(shown) : QString();
    m_ui->label->setText(name + tr("源成员："));
    m_ui->label_5->setText(name + tr("目的成员："));
    inputcheck::unmark(m_ui->m_tableSrc);
    inputcheck::unmark(m_ui->m_tableDst);
    refreshSources();
    refreshDestinations();
    refreshSourceChoices();
    refreshDestinationChoices();
    updateMeter();
}

void QStaticRuleContentManagerDlg::refreshSources()
{
    refreshMembers(m_sources, m_rule, MatrixDbStaticRuleGetSrcNum, MatrixDbStaticRuleGetSrcInfo);
}

void QStaticRuleContentManagerDlg::refreshDestinations()
{
    refreshMembers(m_destinations, m_rule, MatrixDbStaticRuleGetDstNum, MatrixDbStaticRuleGetDstInfo);
}

void QStaticRuleContentManagerDlg::refreshSourceChoices()
{
    ListEditorKit::refreshCommonNodeSources(m_sourceChoices, CandidateKind, ListEditorKit::SourceNameRole::Identifier);
}

void QStaticRuleContentManagerDlg::refreshDestinationChoices()
{
    ListEditorKit::refreshCommonNodeSources(m_destinationChoices, CandidateKind,
                                            ListEditorKit::SourceNameRole::Identifier);
}

void QStaticRuleContentManagerDlg::on_srcDeleteSig(uint id)
{
    ProjectHistory::run(ProjectSteps::deleteRuleSource(m_rule, id));
    inputcheck::unmark(m_ui->m_tableSrc);
    refreshSources();
    updateMeter();
}

void QStaticRuleContentManagerDlg::on_dstDeleteSig(uint id)
{
    ProjectHistory::run(ProjectSteps::deleteRuleDestination(m_rule, id));
    inputcheck::unmark(m_ui->m_tableDst);
    refreshDestinations();
    updateMeter();
}

// A node that talks to itself through a rule, or is listed twice, is refused
// with the reason rather than left to the store's silent refusal.
bool QStaticRuleContentManagerDlg::refusedMember(uint id, bool asSource)
{
    const bool same = asSource ? holds(m_rule, MatrixDbStaticRuleGetSrcNum, MatrixDbStaticRuleGetSrcInfo, id)
                               : holds(m_rule, MatrixDbStaticRuleGetDstNum, MatrixDbStaticRuleGetDstInfo, id);
    const bool other = asSource ? holds(m_rule, MatrixDbStaticRuleGetDstNum, MatrixDbStaticRuleGetDstInfo, id)
                                : holds(m_rule, MatrixDbStaticRuleGetSrcNum, MatrixDbStaticRuleGetSrcInfo, id);
    const QString node = NodeTexts::nodeId(id);
    const QString side = asSource ? tr("源") : tr("目的");
    if (same)
        statusline::post(this, tr("节点 %1 已是本规则的%2成员").arg(node, side), statusline::Kind::Error);
    else if (other)
        statusline::post(
            this,
            tr("节点 %1 已是本规则的%2成员，不能同时作为%3成员").arg(node, asSource ? tr("目的") : tr("源"), side),
            statusline::Kind::Error);
    return same || other;
}

void QStaticRuleContentManagerDlg::on_comSrcAddSig(uint id, uint type)
{
    Q_UNUSED(type)
    if (refusedMember(id, true) || refuseOverflow(m_ui->m_tableSrc, id, true))
        return;
    ProjectHistory::run(ProjectSteps::addRuleSource(m_rule, id));
    refreshSources();
    updateMeter();
}

void QStaticRuleContentManagerDlg::on_comDstAddSig(uint id, uint type)
{
    Q_UNUSED(type)
    if (refusedMember(id, false) || refuseOverflow(m_ui->m_tableDst, id, false))
        return;
    ProjectHistory::run(ProjectSteps::addRuleDestination(m_rule, id));
    refreshDestinations();
    updateMeter();
}
