/*
 * Grows one super node, one set and one rule in three steps and pictures the editing pages after
 * each. renderMeters adds the members; renderStage then opens a new MainWindow, walks through the
 * pages and saves them with the stage in the file name. Nothing is taken away between stages, so
 * each contains the one before, and green, amber and red must run in that order.
 */
#include "meters.h"

#include "domain/constants.h"
#include "halvex.h"
#include "mainwindow.h"
#include "save.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Number 9 keeps clear of what the other steps use: super nodes 6 and 7, rules 1 to 6, sets 1 and
// 2, zones 1 to 4.
const unsigned int kSuper = halvex::domain::superNodeId(9);
const unsigned int kRule = 9;
const unsigned int kSet = 9;
const unsigned int kZone = 9;

// Group 5 gives 0x905. The group has to fit in the low byte, or it would change the zone.
unsigned int node(unsigned int group)
{
    return (kZone << 8) | group;
}

// Adds the key and count consecutive nodes from first: addKey(1, 10, 20) takes groups 10 to 29 and
// is labelled 2.
void addKey(unsigned int key, unsigned int first, unsigned int count)
{
    MatrixDbSuperDevKeyAdd(kSuper, key, QStringLiteral("键%1").arg(key + 1));
    for (unsigned int i = first; i < first + count; ++i)
        MatrixDbSuperDevKeyContentAdd(kSuper, key, node(i), KEY_CONTENT_TYPE_COMM_DEVICE);
}

void addRuleSources(unsigned int first, unsigned int count)
{
    for (unsigned int i = first; i < first + count; ++i)
        MatrixDbStaticRuleAddSrc(kRule, node(i));
}

// Accepts a null parent and returns null when no child has the id, so lookups can be chained.
QTreeWidgetItem *childWithId(QTreeWidgetItem *parent, unsigned int id)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (parent->child(i)->data(0, Qt::UserRole).toUInt() == id)
            return parent->child(i);
    }
    return nullptr;
}

// The pages with meters, in one fresh window of a small laptop's screen.
bool renderStage(const QString &out, const QString &stage)
{
    MainWindow window;
    window.setProjectId(1);
    window.resize(1366, 768);
    window.show();
    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>(QStringLiteral("m_btn"));
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    // Opens an entry's page, or with key >= 0 the page one level deeper. False means the item is
    // missing; the && at the call then skips the picture and fails the stage.
    const auto open = [&](MainWindow::MenuEntry entry, unsigned int id, int key = -1) {
        buttons.value(entry)->click();
        QTreeWidgetItem *item = childWithId(tree->topLevelItem(entry), id);
        if (item && key >= 0) {
            item->setExpanded(true);
            item = childWithId(item, unsigned(key));
        }
        if (item)
            emit tree->itemClicked(item, 0);
        return item != nullptr;
    };
    const QString prefix = QStringLiteral("meters-%1-").arg(stage);
    bool ok = open(MainWindow::MenuSuperNode, kSuper, 1) && save(&window, out, prefix + QStringLiteral("key-content"));
    ok = open(MainWindow::MenuSuperNode, kSuper) && save(&window, out, prefix + QStringLiteral("keys")) && ok;
    buttons.value(MainWindow::MenuSuperNode)->click();
    auto *supers = window.findChild<QTableWidget *>(QStringLiteral("m_tabelSuperNodeList"));
    // Makes the row of kSuper current, so that the picture is taken with this super node selected.
    for (int row = 0; supers && row < supers->rowCount(); ++row) {
        if (supers->item(row, 0) && supers->item(row, 0)->data(Qt::UserRole).toUInt() == kSuper)
            supers->setCurrentCell(row, 1);
    }
    ok = save(&window, out, prefix + QStringLiteral("super-nodes")) && ok;
    ok = open(MainWindow::MenuSet, kSet) && save(&window, out, prefix + QStringLiteral("set-content")) && ok;
    ok = open(MainWindow::MenuStaticRule, kRule) && save(&window, out, prefix + QStringLiteral("rule-content")) && ok;
    buttons.value(MainWindow::MenuStaticRule)->click();
    ok = save(&window, out, prefix + QStringLiteral("rules")) && ok;
    buttons.value(MainWindow::MenuMatrix)->click();
    return save(&window, out, prefix + QStringLiteral("matrices")) && ok;
}

} // namespace

// A super node, a set on one of its keys and a rule, grown from a few
// members (green) past 90 % (amber) to more than one frame holds (red, as
// an older project or an import can be).
bool renderMeters(const QString &out)
{
    MatrixDbProxyAdd(int(kZone), QString::fromUtf8("九区"));
    for (unsigned int group = 0; group < 256; ++group)
        MatrixDbCommDevAdd(node(group), QString::fromUtf8("九区节点%1").arg(group));
    MatrixDbSuperDevAdd(kSuper, QString::fromUtf8("总控台"), SUPER_DEVICE_TYPE_WIRED);
    MatrixDbSetAdd(kSet, QString::fromUtf8("九区广播"));
    for (unsigned int group = 200; group < 210; ++group)
        MatrixDbSetContentAdd(kSet, node(group), SET_TYPE_COMM_DEVICE);
    addKey(0, 0, 10);
    addKey(1, 10, 20);
    // The set counts with its ten nodes: 20 + 10 = 30 members now, and the 27 added for amber make
    // 57.
    MatrixDbSuperDevKeyContentAdd(kSuper, 1, kSet, KEY_CONTENT_TYPE_SET);
    MatrixDbStaticRuleListAdd(kRule);
    MatrixDbStaticRuleAddDst(kRule, node(255));
    addRuleSources(0, 20);
    bool ok = renderStage(out, QStringLiteral("green"));

    // Keys of 10, 57 (one set of 10 among them), 4 x 60 and 17 members:
    // 1,337 of 1,460 bytes, and the key shown at 57 of 63 members.
    for (unsigned int group = 30; group < 57; ++group)
        MatrixDbSuperDevKeyContentAdd(kSuper, 1, node(group), KEY_CONTENT_TYPE_COMM_DEVICE);
    for (unsigned int key = 2; key < 6; ++key)
        addKey(key, 0, 60);
    addKey(6, 100, 17);
    // Sources until the rule list fills 93 % of its binding limit.
    MATRIX_RULE_CAPACITY rules = {};
    unsigned int next = 20;
    // Capacity is asked again before each source, as one node may add more or less text.
    // Multiplying compares percentages without integer division. A failed query or group 250 ends
    // the loop, short of group 255, the destination; next is then the first unused source.
    while (MatrixDbCapacityRules(QString(), &rules) == 0 && rules.textSize * 100 < rules.limit * 93 && next < 250)
        MatrixDbStaticRuleAddSrc(kRule, node(next++));
    ok = renderStage(out, QStringLiteral("amber")) && ok;

    // 70 members exceed the 63 a key may hold.
    addKey(7, 0, 70);
    addRuleSources(next, 20);
    return renderStage(out, QStringLiteral("red")) && ok;
}
