#include "qstaticrulecontentmanagerdlg.h"
#include "ui_QStaticRuleContentManagerDlg.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "listops.h"

#include "halvex_store.h"
#include "statusline.h"
#include "storedrecords.h"

#include <algorithm>

namespace {

// Rule members and candidates are common nodes only; the candidates carry this
// kind, which the rule's add slots do not use.
constexpr uint CandidateKind = 0;

using MemberCount = int (*)(unsigned int);
using MemberFill = int (*)(unsigned int, unsigned int *, int);
using DeleteSlot = void (QStaticRuleContentManagerDlg::*)(uint);

// Rebuilds one member table of the rule. Both text cells carry the node
// identifier, and a node deleted since it was added keeps its row with an empty name.
void refreshMembers(QTableWidget *table, QStaticRuleContentManagerDlg *page, uint rule, MemberCount count,
                    MemberFill fill, DeleteSlot onDelete)
{
    ListEditorKit::clearRows(table, page);
    ListEditorKit::fillRows(table,
        count(rule), MatrixDbStaticRuleListMalloc,
        [rule, fill](unsigned int *ids, int n) { return fill(rule, ids, n); },
        [](unsigned int *ids, int) { return MatrixDbStaticRuleListFree(ids); },
        [&](uint node) {
            const int row = ListEditorKit::insertRow(table);
            ListEditorKit::placeFixed(table, row, 0, ListEditorKit::nodeIdText(node), node);
            ListEditorKit::placeFixed(table, row, 1, MatrixDbCommDevGetNameByID(node), node);
            ListEditorKit::placeRowWidgetWhenSeen(table, row, [table, page, onDelete, node] {
                auto *ops = new QStaticRuleContentManagerListOps(node, ListEditorKit::cellParent(table));
                QObject::connect(ops, &QStaticRuleContentManagerListOps::deleteSig, page, onDelete);
                return ops;
            });
        });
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
    const QStringList titles { tr("编号"), tr("名称"), tr("操作") };
    for (QTableWidget *table : { m_ui->m_tableSrc, m_ui->m_tableComSrc, m_ui->m_tableDst, m_ui->m_tableComDst })
        ListEditorKit::setupTable(table, titles, ListEditorKit::Editing::None);
    m_meter = new CapacityMeter(this);
    m_meter->setObjectName(QStringLiteral("m_meterRules"));
    m_ui->verticalLayout_7->insertWidget(0, m_meter);
}

void QStaticRuleContentManagerDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateMeter();
}

void QStaticRuleContentManagerDlg::updateMeter()
{
    CapacityTexts::showRules(m_meter, Capacity::rules());
}

// A member that would push the rule list past what one frame (or the
// matrix's report) carries is refused here, while the user can still choose
// otherwise, instead of at download time.
bool QStaticRuleContentManagerDlg::refuseOverflow(QTableWidget *members, uint id, bool source)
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
    ListEditorKit::forEachStored(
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
    refreshMembers(m_ui->m_tableSrc, this, m_rule, MatrixDbStaticRuleGetSrcNum, MatrixDbStaticRuleGetSrcInfo,
                   &QStaticRuleContentManagerDlg::on_srcDeleteSig);
}

void QStaticRuleContentManagerDlg::refreshDestinations()
{
    refreshMembers(m_ui->m_tableDst, this, m_rule, MatrixDbStaticRuleGetDstNum, MatrixDbStaticRuleGetDstInfo,
                   &QStaticRuleContentManagerDlg::on_dstDeleteSig);
}

void QStaticRuleContentManagerDlg::refreshSourceChoices()
{
    ListEditorKit::refreshCommonNodeSources(
        m_ui->m_tableComSrc, this, ListEditorKit::connectAddTo(this, &QStaticRuleContentManagerDlg::on_comSrcAddSig),
        CandidateKind, ListEditorKit::SourceNameRole::Identifier);
}

void QStaticRuleContentManagerDlg::refreshDestinationChoices()
{
    ListEditorKit::refreshCommonNodeSources(
        m_ui->m_tableComDst, this, ListEditorKit::connectAddTo(this, &QStaticRuleContentManagerDlg::on_comDstAddSig),
        CandidateKind, ListEditorKit::SourceNameRole::Identifier);
}

void QStaticRuleContentManagerDlg::on_srcDeleteSig(uint id)
{
    MatrixDbStaticRuleDeleteSrc(m_rule, id);
    inputcheck::unmark(m_ui->m_tableSrc);
    refreshSources();
    updateMeter();
}

void QStaticRuleContentManagerDlg::on_dstDeleteSig(uint id)
{
    MatrixDbStaticRuleDeleteDst(m_rule, id);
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
    const QString node = ListEditorKit::nodeIdText(id);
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
    MatrixDbStaticRuleAddSrc(m_rule, id);
    refreshSources();
    updateMeter();
}

void QStaticRuleContentManagerDlg::on_comDstAddSig(uint id, uint type)
{
    Q_UNUSED(type)
    if (refusedMember(id, false) || refuseOverflow(m_ui->m_tableDst, id, false))
        return;
    MatrixDbStaticRuleAddDst(m_rule, id);
    refreshDestinations();
    updateMeter();
}
