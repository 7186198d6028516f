#include "qstaticrulemanagerdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"
#include "ui_QStaticRuleManagerDlg.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "listeditorkit.h"
#include "nodetexts.h"
#include "recordlist.h"
#include "storedrecords.h"

#include "halvex_store.h"

#include <QSet>
#include <QVBoxLayout>

#include <vector>

namespace {

using MemberCount = int (*)(unsigned int);
using MemberFill = int (*)(unsigned int, unsigned int *, int);

// One "%08X " per member, in the store's (ascending) order.
QString memberText(uint rule, MemberCount count, MemberFill fill)
{
    const std::vector<unsigned int> ids = StoredRecords::readIdList(
        [rule, count] { return count(rule); }, [rule, fill](unsigned int *out, int n) { return fill(rule, out, n); });
    QString text;
    text.reserve(9 * int(ids.size()));
    for (const unsigned int id : ids) {
        NodeTexts::appendNodeId(text, id);
        text += QLatin1Char(' ');
    }
    return text;
}

// The lowest rule number from 1 that no rule uses. An unreadable count gives 1,
// which the store then refuses if rule 1 exists.
uint lowestFreeRule()
{
    QSet<uint> used;
    StoredRecords::forEachStored(
        MatrixDbStaticRuleListGetNum(), MatrixDbStaticRuleListMalloc, MatrixDbStaticRuleListGetInfo,
        [](unsigned int *ids, int) { return MatrixDbStaticRuleListFree(ids); }, [&used](uint id) { used.insert(id); });
    uint rule = 1;
    while (used.contains(rule))
        ++rule;
    return rule;
}

} // namespace

QString QStaticRuleManagerDlg::ruleText(uint rule)
{
    QString text = memberText(rule, MatrixDbStaticRuleGetSrcNum, MatrixDbStaticRuleGetSrcInfo);
    text += QLatin1String("=> ");
    text += memberText(rule, MatrixDbStaticRuleGetDstNum, MatrixDbStaticRuleGetDstInfo);
    return text;
}

QStaticRuleManagerDlg::QStaticRuleManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QStaticRuleManagerDlg)
{
    m_ui->setupUi(this);
    using namespace ListEditorKit;
    // Rules have no names, so nothing in the table is edited in place.
    m_list = new RecordList(this, m_ui->m_tableStaticRule, { tr("序号"), tr("规则"), tr("操作") }, Editing::None,
                            OperationLook::DeleteButton);
    // The rule's text is its members' hex identifiers.
    m_list->model()->setCodeColumn(1);
    m_list->setOperation([this](const Row &row) { on_deleteSig(uint(row.id)); }, true);
    m_list->fillWhenShown([this] { refreshList(); });
    // The meter sits above the table, which keeps the rest of the row.
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayoutTable"));
    m_ui->horizontalLayout->removeWidget(m_ui->m_tableStaticRule);
    column->addWidget(m_ui->m_tableStaticRule);
    m_ui->horizontalLayout->insertLayout(0, column);
    m_meter = addMeter(this, column, 0, QStringLiteral("m_meterRules"), [this] { updateMeter(); });
}

void QStaticRuleManagerDlg::updateMeter()
{
    CapacityTexts::showRules(m_meter, Capacity::rules());
}

QStaticRuleManagerDlg::~QStaticRuleManagerDlg() = default;

void QStaticRuleManagerDlg::refreshList()
{
    QVector<ListEditorKit::Row> rows;
    StoredRecords::forEachStored(
        MatrixDbStaticRuleListGetNum(), MatrixDbStaticRuleListMalloc, MatrixDbStaticRuleListGetInfo,
        [](unsigned int *ids, int) { return MatrixDbStaticRuleListFree(ids); },
        [&](uint rule) { rows.append(ruleRow(rows.size() + 1, rule, ruleText(rule))); });
    m_list->model()->setRows(std::move(rows));
}

void QStaticRuleManagerDlg::appendRow(int position, uint rule, const QString &text)
{
    m_list->model()->insertRecord(m_list->model()->rowCount(), ruleRow(position, rule, text));
}

// Rows are numbered by position, as the main window numbers its tree entries;
// the rule number itself is only carried.
ListEditorKit::Row QStaticRuleManagerDlg::ruleRow(int position, uint rule, const QString &text)
{
    ListEditorKit::Row row { rule, 0, { QString::number(position), text }, { int(rule), int(rule) } };
    markIfIncomplete(row);
    return row;
}

// A rule without sources or destinations is neither sent to the matrices nor
// compared with what they report; the row says so, so that it does not pass
// for a route that works. The text itself stays as it is.
void QStaticRuleManagerDlg::markIfIncomplete(ListEditorKit::Row &row)
{
    const QString arrow = QStringLiteral("=> ");
    const QString &text = row.texts.at(1);
    const bool noSources = text.startsWith(arrow);
    const bool noDestinations = text.endsWith(arrow);
    if (!noSources && !noDestinations)
        return;
    const QString missing = noSources && noDestinations ? tr("没有源和目标")
        : noSources                                     ? tr("没有源")
                                                        : tr("没有目标");
    row.toolTip = tr("规则不完整：%1。它不会下发到矩阵，也不参与比较。").arg(missing);
    row.warning = true;
}

void QStaticRuleManagerDlg::on_m_btnAdd_clicked()
{
    const uint rule = lowestFreeRule();
    if (ProjectHistory::run(ProjectSteps::addRule(rule)) == 0)
        insertRowOf(rule);
    else
        refreshList();
    updateMeter();
    emit changeSig();
}

// An add or a delete changes its own row and the positions below it; the
// other rule texts, a thousand store reads, stay as they are. The rule list
// is read back first: when it holds anything but the table's rules with that
// one change (rules added or deleted elsewhere), the table is rebuilt.
namespace {

std::vector<qint64> storedRules()
{
    const std::vector<unsigned int> rules
        = StoredRecords::readIdList(MatrixDbStaticRuleListGetNum, MatrixDbStaticRuleListGetInfo);
    return std::vector<qint64>(rules.begin(), rules.end());
}

} // namespace

void QStaticRuleManagerDlg::insertRowOf(uint rule)
{
    ListEditorKit::RecordModel *model = m_list->model();
    const int at = model->sortedRowFor(rule);
    if (!model->insertIfOnlyChange(storedRules(), ruleRow(at + 1, rule, ruleText(rule)))) {
        refreshList();
        return;
    }
    renumberFrom(at + 1);
}

void QStaticRuleManagerDlg::removeRowOf(uint rule)
{
    ListEditorKit::RecordModel *model = m_list->model();
    const int at = model->rowOf(rule);
    if (!model->removeIfOnlyChange(storedRules(), rule)) {
        refreshList();
        return;
    }
    renumberFrom(at);
}

void QStaticRuleManagerDlg::renumberFrom(int row)
{
    ListEditorKit::RecordModel *model = m_list->model();
    for (; row < model->rowCount(); ++row)
        model->setText(row, 0, QString::number(row + 1));
}

void QStaticRuleManagerDlg::on_m_btnCrosspoints_clicked()
{
    emit crosspointsSig();
}

void QStaticRuleManagerDlg::on_deleteSig(uint ID)
{
    if (ProjectHistory::run(ProjectSteps::deleteRule(ID)) == 0)
        removeRowOf(ID);
    else
        refreshList();
    updateMeter();
    emit changeSig();
}
