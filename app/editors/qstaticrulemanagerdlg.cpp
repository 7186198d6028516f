#include "qstaticrulemanagerdlg.h"
#include "ui_QStaticRuleManagerDlg.h"

#include "listeditorkit.h"
#include "listops.h"

#include "halvex_store.h"

#include <QColor>
#include <QSet>
#include <QStyle>
#include <QTableWidgetItem>

#include <algorithm>
#include <vector>

namespace {

using MemberCount = int (*)(unsigned int);
using MemberFill = int (*)(unsigned int, unsigned int *, int);

// One "%08X " per member, in the store's (ascending) order. The fill says
// how many it filled, so one read into an array larger than the side gives
// the whole side; only a side that fills the array is counted and read again.
// A refresh reads a thousand rules, and this halves its statements.
QString memberText(uint rule, MemberCount count, MemberFill fill)
{
    constexpr int FirstRead = 64;
    unsigned int first[FirstRead];
    std::vector<unsigned int> more;
    const unsigned int *ids = first;
    int filled = fill(rule, first, FirstRead);
    if (filled >= FirstRead) {
        const int n = count(rule);
        more.resize(size_t(std::max(n, 0)) + 1);
        filled = n > 0 ? fill(rule, more.data(), n) : 0;
        ids = more.data();
    }
    QString text;
    text.reserve(9 * std::max(filled, 0));
    for (int i = 0; i < filled; ++i) {
        ListEditorKit::appendNodeIdText(text, ids[i]);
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
    ListEditorKit::setupTable(m_ui->m_tableStaticRule,
                              { QStringLiteral("序号"), QStringLiteral("规则"), QStringLiteral("操作") },
                              ListEditorKit::Editing::None);
    ListEditorKit::fillWhenShown(this, m_ui->m_tableStaticRule, [this] { refreshList(); });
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
    QTableWidget *table = m_ui->m_tableStaticRule;
    const int row = ListEditorKit::insertRow(table);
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
    const QString missing = noSources && noDestinations ? QStringLiteral("没有源和目标")
        : noSources                                     ? QStringLiteral("没有源")
                                                        : QStringLiteral("没有目标");
    const QString tip = QStringLiteral("规则不完整：%1。它不会下发到矩阵，也不参与比较。").arg(missing);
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
    MatrixDbStaticRuleListAdd(lowestFreeRule());
    refreshList();
    emit changeSig();
}

void QStaticRuleManagerDlg::on_m_btnCrosspoints_clicked()
{
    emit crosspointsSig();
}

void QStaticRuleManagerDlg::on_deleteSig(uint ID)
{
    MatrixDbStaticRuleListDelete(ID);
    refreshList();
    emit changeSig();
}
