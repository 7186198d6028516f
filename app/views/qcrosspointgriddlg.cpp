/*
 * Connects the crosspoint grid to the project's rules. refresh reads a snapshot into m_project,
 * and the zone choices, the grid and the rule menu are all filled from it. A click on an empty
 * crosspoint passes through the chooser to addCrosspoint, which checks the pair and the capacity,
 * writes through ProjectHistory and reads everything again. The snapshot is replaced as a whole,
 * so no iterator or reference into it may be kept across refresh.
 */
#include "qcrosspointgriddlg.h"

#include "projectcommands.h"
#include "projecthistory.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "crosspointgrid.h"
#include "halvex.h"
#include "inputcheck.h"
#include "nodetexts.h"
#include "statusline.h"
#include "ui_QCrosspointGridDlg.h"

#include <QInputDialog>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The menu names at most this many rules; the rest are a list away.
const int kRulesInMenu = 12;

bool routesFrom(const RoutingData::Rule &rule, unsigned int source, unsigned int destination)
{
    // One matching side is enough, and sides are not mixed: a rule that has the source node among
    // its destinations does not match on that account.
    return rule.sources.contains(source) || rule.destinations.contains(destination);
}

} // namespace

QCrosspointGridDlg::QCrosspointGridDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QCrosspointGridDlg)
{
    m_ui->setupUi(this);
    auto *layout = new QVBoxLayout(m_ui->m_widgetGrid);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new CrosspointGrid(m_ui->m_widgetGrid);
    layout->addWidget(m_grid);
    m_meter = new CapacityMeter(this);
    m_meter->setObjectName(QStringLiteral("m_meterRules"));
    m_ui->verticalLayout->insertWidget(1, m_meter);
    // The default chooser; setRuleChooser swaps it for another that answers without the menu.
    m_chooser = [this](unsigned int source, unsigned int destination, const QPoint &pos) {
        return askForRule(source, destination, pos);
    };

    connect(m_grid, &CrosspointGrid::ruleClicked, this, [this](unsigned int rule) { emit openRuleSig(rule); });
    connect(m_grid, &CrosspointGrid::emptyCrosspointClicked, this, &QCrosspointGridDlg::onEmptyCrosspoint);
    connect(m_ui->m_btnZoomIn, &QPushButton::clicked, m_grid, &CrosspointGrid::zoomIn);
    connect(m_ui->m_btnZoomOut, &QPushButton::clicked, m_grid, &CrosspointGrid::zoomOut);
    connect(m_ui->m_lineSearch, &QLineEdit::textChanged, this, &QCrosspointGridDlg::applyFilter);
    for (QComboBox *combo : { m_ui->m_comSourceZone, m_ui->m_comDestinationZone })
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &QCrosspointGridDlg::applyFilter);
}

QCrosspointGridDlg::~QCrosspointGridDlg() = default;

// The grid is read again whenever the page comes into view: the rule pages
// and the node pages change the project behind it.
void QCrosspointGridDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void QCrosspointGridDlg::refresh()
{
    m_project = RoutingData::read();
    // Filled before applyFilter, which reads the zones from the boxes. The boxes are silent while
    // being filled, so the filter has to be applied here explicitly.
    fillZoneChoices();
    m_grid->setProject(m_project);
    applyFilter();
    CapacityTexts::showRules(m_meter, Capacity::rules());
}

void QCrosspointGridDlg::fillZoneChoices()
{
    // Zones that have a name come first, then those that only a node uses, so a nameless zone can
    // be chosen too.
    QList<int> zones = m_project.zoneNames.keys();
    for (const RoutingData::Node &node : m_project.nodes) {
        if (!zones.contains(node.zone))
            zones.append(node.zone);
    }
    std::sort(zones.begin(), zones.end());
    for (QComboBox *combo : { m_ui->m_comSourceZone, m_ui->m_comDestinationZone }) {
        const QVariant chosen = combo->currentData();
        // Clearing and filling a box changes its current index, which would otherwise run
        // applyFilter on half-filled boxes.
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(tr("全部区域"), CrosspointGrid::AllZones);
        for (const int zone : zones) {
            const QString name = m_project.zoneNames.value(zone);
            combo->addItem(name.isEmpty() ? QString::number(zone) : QStringLiteral("%1 %2").arg(zone).arg(name), zone);
        }
        // The choice is restored by zone number, not by position. If the zone is gone, findData
        // gives -1 and the box falls back to item 0, all zones.
        combo->setCurrentIndex(std::max(0, combo->findData(chosen)));
    }
}

void QCrosspointGridDlg::applyFilter()
{
    m_grid->setFilter(m_ui->m_comSourceZone->currentData().toInt(), m_ui->m_comDestinationZone->currentData().toInt(),
                      m_ui->m_lineSearch->text());
}

void QCrosspointGridDlg::onEmptyCrosspoint(unsigned int source, unsigned int destination, const QPoint &globalPos)
{
    // Nothing to ask for a pair that no rule may hold.
    if (source == destination && refusedCrosspoint(source, destination, nullptr))
        return;
    const long long choice = m_chooser(source, destination, globalPos);
    if (choice < 0)
        return;
    addCrosspoint(source, destination, static_cast<unsigned int>(choice));
}

// The wider signed type holds -1 for cancel beside every unsigned rule number.
long long QCrosspointGridDlg::askForRule(unsigned int source, unsigned int destination, const QPoint &globalPos)
{
    QMenu menu(this);
    menu.addSection(QStringLiteral("%1 → %2").arg(NodeTexts::nodeId(source), NodeTexts::nodeId(destination)));
    QAction *create = menu.addAction(tr("新建规则"));
    // The rules that already hold one of the two nodes come first: adding to
    // them routes the fewest other pairs along.
    int listed = 0;
    for (const RoutingData::Rule &rule : m_project.rules) {
        if (listed == kRulesInMenu || !routesFrom(rule, source, destination))
            continue;
        menu.addAction(tr("加入规则 %1（源 %2，目标 %3）")
                           .arg(rule.number)
                           .arg(rule.sources.size())
                           .arg(rule.destinations.size()))
            ->setData(rule.number);
        ++listed;
    }
    // Stays null in a project without rules. The comparison with picked below still works, as
    // picked is not null by then.
    QAction *other = m_project.rules.isEmpty() ? nullptr : menu.addAction(tr("加入其他规则…"));
    QAction *picked = menu.exec(globalPos);
    if (!picked)
        return -1;
    if (picked == create)
        return 0;
    if (picked != other)
        return picked->data().toUInt();

    // Built in the order of m_project.rules, so the position of the picked name is also the
    // position of its rule. The list is not editable, so the answer is one of these names.
    QStringList names;
    for (const RoutingData::Rule &rule : m_project.rules)
        names << tr("规则 %1").arg(rule.number);
    bool ok = false;
    const QString name = QInputDialog::getItem(this, tr("加入规则"), tr("规则："), names, 0, false, &ok);
    if (!ok)
        return -1;
    return m_project.rules.at(names.indexOf(name)).number;
}

// A node routed to itself, or made source and destination of one rule, is
// refused with the reason; nothing is written then.
bool QCrosspointGridDlg::refusedCrosspoint(unsigned int source, unsigned int destination, const RoutingData::Rule *rule)
{
    // The first reason that applies is the one shown. With a null rule the two membership checks
    // are skipped.
    QString why;
    if (source == destination)
        why = tr("节点 %1 不能与自己交叉连接").arg(NodeTexts::nodeId(source));
    else if (rule && rule->destinations.contains(source))
        why = tr("节点 %1 已是规则 %2 的目的成员，不能同时作为源成员").arg(NodeTexts::nodeId(source)).arg(rule->number);
    else if (rule && rule->sources.contains(destination))
        why = tr("节点 %1 已是规则 %2 的源成员，不能同时作为目的成员")
                  .arg(NodeTexts::nodeId(destination))
                  .arg(rule->number);
    if (!why.isEmpty())
        statusline::post(this, why, statusline::Kind::Error);
    return !why.isEmpty();
}

unsigned int QCrosspointGridDlg::addCrosspoint(unsigned int source, unsigned int destination, unsigned int rule)
{
    // An unknown number gives cend, which must not be dereferenced; the checks below pass a null
    // rule in that case.
    const auto existing = std::find_if(m_project.rules.cbegin(), m_project.rules.cend(),
                                       [rule](const RoutingData::Rule &r) { return r.number == rule; });
    if (refusedCrosspoint(source, destination, rule != 0 && existing != m_project.rules.cend() ? &*existing : nullptr))
        return 0;
    // A number that no rule has is treated as a new rule under that same number; only 0 asks for
    // the lowest free one.
    const bool isNew = rule == 0 || existing == m_project.rules.cend();
    if (rule == 0)
        rule = RoutingData::lowestFreeRule(m_project.rules);
    // isNew is tested first because existing points to no rule when it is true.
    const bool hasSource = !isNew && existing->sources.contains(source);
    const bool hasDestination = !isNew && existing->destinations.contains(destination);
    // A crosspoint that would push the rule list past its frame is refused
    // before anything is written, as the rule pages refuse a member.
    inputcheck::unmark(m_grid);
    // Only members the rule lacks are counted. If it already holds the source, the source list is
    // empty and just the destination adds to the total.
    const QString why = CapacityTexts::ruleRefusal(
        Capacity::rules(),
        Capacity::rulesWith(rule, hasSource ? QList<unsigned int>() : QList<unsigned int> { source },
                            hasDestination ? QList<unsigned int>() : QList<unsigned int> { destination }));
    if (!why.isEmpty()) {
        inputcheck::refuse(m_grid, why);
        return 0;
    }
    // The rule (when new), its source and its destination are one step.
    const bool written = ProjectHistory::run(ProjectSteps::addCrosspoint(rule, source, destination)) == 0;
    // A new rule that was not written leaves the page as it is. A failed step on an existing rule
    // still goes on to reload and emit changeSig, and then returns 0.
    if (!written && isNew)
        return 0;
    // Replaces m_project, so existing is no longer valid from here on.
    refresh();
    emit changeSig();
    return written ? rule : 0;
}
