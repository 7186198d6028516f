#include "qstaticrulemanagerdlg.h"
#include "ui_QStaticRuleManagerDlg.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "listeditorkit.h"
#include "listops.h"
#include "storedrecords.h"

#include "halvex_store.h"

#include <QColor>
#include <QSet>
#include <QStyle>
#include <QTableWidgetItem>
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
        ListEditorKit::appendNodeIdText(text, id);
        text += QLatin1Char(' ');
    }
    return text;
}

// The lowest rule number from 1 that no rule uses. An unreadable count gives 1,
// which the store then refuses if rule 1 exists.
uint lowestFreeRule()
{
    QSet<uint> used;
    ListEditorKit::forEachStored(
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
    // Rules have no names, so nothing in the table is edited in place.
    ListEditorKit::setupTable(m_ui->m_tableStaticRule, { tr("序号"), tr("规则"), tr("操作") },
                              ListEditorKit::Editing::None);
    ListEditorKit::fillWhenShown(this, m_ui->m_tableStaticRule, [this] { refreshList(); });
    // The meter sits above the table, which keeps the rest of the row.
    m_meter = new CapacityMeter(this);
    m_meter->setObjectName(QStringLiteral("m_meterRules"));
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayoutTable"));
    m_ui->horizontalLayout->removeWidget(m_ui->m_tableStaticRule);
    column->addWidget(m_meter);
    column->addWidget(m_ui->m_tableStaticRule);
    m_ui->horizontalLayout->insertLayout(0, column);
}

void QStaticRuleManagerDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateMeter();
}

void QStaticRuleManagerDlg::updateMeter()
{
    CapacityTexts::showRules(m_meter, Capacity::rules());
}

QStaticRuleManagerDlg::~QStaticRuleManagerDlg() = default;

void QStaticRuleManagerDlg::refreshList()
{
    ListEditorKit::clearRows(m_ui->m_tableStaticRule, this);
    int position = 0;
    ListEditorKit::fillRows(m_ui->m_tableStaticRule, 
        MatrixDbStaticRuleListGetNum(), MatrixDbStaticRuleListMalloc, MatrixDbStaticRuleListGetInfo,
        [](unsigned int *ids, int) { return MatrixDbStaticRuleListFree(ids); },
        [&](uint rule) { appendRow(++position, rule, ruleText(rule)); });
}

void QStaticRuleManagerDlg::appendRow(int position, uint rule, const QString &text)
{
    placeRow(ListEditorKit::insertRow(m_ui->m_tableStaticRule), position, rule, text);
}

void QStaticRuleManagerDlg::placeRow(int row, int position, uint rule, const QString &text)
{
    QTableWidget *table = m_ui->m_tableStaticRule;
    // Rows are numbered by position, as the main window numbers its tree entries;
    // the rule number itself is only carried.
    ListEditorKit::placeFixed(table, row, 0, QString::number(position), int(rule));
    ListEditorKit::placeFixed(table, row, 1, text, int(rule));
    markIfIncomplete(row, text);
    ListEditorKit::placeRowWidgetWhenSeen(table, row, [=] {
        auto *ops = new QStaticRuleManagerListOps(rule, ListEditorKit::cellParent(table));
        connect(ops, &QStaticRuleManagerListOps::deleteSig, this, &QStaticRuleManagerDlg::on_deleteSig);
        return ops;
    });
}

// A rule without sources or destinations is neither sent to the matrices nor
// compared with what they report; the row says so, so that it does not pass
// for a route that works. The text itself stays as it is.
void QStaticRuleManagerDlg::markIfIncomplete(int row, const QString &text)
{
    const QString arrow = QStringLiteral("=> ");
    const bool noSources = text.startsWith(arrow);
    const bool noDestinations = text.endsWith(arrow);
    if (!noSources && !noDestinations)
        return;
    const QString missing = noSources && noDestinations ? tr("没有源和目标")
        : noSources                                     ? tr("没有源")
                                                        : tr("没有目标");
    const QString tip = tr("规则不完整：%1。它不会下发到矩阵，也不参与比较。").arg(missing);
    QTableWidget *table = m_ui->m_tableStaticRule;
    for (int column = 0; column < 2; ++column) {
        if (QTableWidgetItem *item = table->item(row, column)) {
            item->setToolTip(tip);
            item->setForeground(QColor(200, 30, 30));
        }
    }
    if (QTableWidgetItem *item = table->item(row, 1))
        item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void QStaticRuleManagerDlg::on_m_btnAdd_clicked()
{
    const uint rule = lowestFreeRule();
    if (MatrixDbStaticRuleListAdd(rule) == 0)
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
bool QStaticRuleManagerDlg::onlyThisChanged(uint rule, bool added) const
{
    const std::vector<unsigned int> rules
        = StoredRecords::readIdList(MatrixDbStaticRuleListGetNum, MatrixDbStaticRuleListGetInfo);
    return ListEditorKit::rowsMatchAfterEdit(m_ui->m_tableStaticRule, std::vector<qint64>(rules.begin(), rules.end()),
                                             rule, added);
}

void QStaticRuleManagerDlg::insertRowOf(uint rule)
{
    QTableWidget *table = m_ui->m_tableStaticRule;
    if (ListEditorKit::rowOf(table, rule) >= 0 || !onlyThisChanged(rule, true)) {
        refreshList();
        return;
    }
    const int row = ListEditorKit::insertRowAt(table, ListEditorKit::sortedRowFor(table, rule));
    placeRow(row, row + 1, rule, ruleText(rule));
    renumberFrom(row + 1);
}

void QStaticRuleManagerDlg::removeRowOf(uint rule)
{
    QTableWidget *table = m_ui->m_tableStaticRule;
    const int row = ListEditorKit::rowOf(table, rule);
    if (row < 0 || !onlyThisChanged(rule, false)) {
        refreshList();
        return;
    }
    ListEditorKit::removeRow(table, this, row);
    renumberFrom(row);
}

void QStaticRuleManagerDlg::renumberFrom(int row)
{
    QTableWidget *table = m_ui->m_tableStaticRule;
    for (; row < table->rowCount(); ++row) {
        if (QTableWidgetItem *item = table->item(row, 0))
            item->setText(QString::number(row + 1));
    }
}

void QStaticRuleManagerDlg::on_m_btnCrosspoints_clicked()
{
    emit crosspointsSig();
}

void QStaticRuleManagerDlg::on_deleteSig(uint ID)
{
    if (MatrixDbStaticRuleListDelete(ID) == 0)
        removeRowOf(ID);
    else
        refreshList();
    updateMeter();
    emit changeSig();
}
