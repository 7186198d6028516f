// bench_pages [--quick]
//
// On the large-site sample project (tools/largesite), inside the program's
// main window: the time from the click that opens each page to the end of
// the window's repaint, against a bare window holding bare QTableWidgets with
// the same rows, columns and texts (built, shown and painted from scratch),
// and the time of one add, rename and delete on the common node page with 300
// and with 3,000 nodes. Each figure is the median of several runs; --quick
// uses a smaller project and fewer runs, as a smoke test. --only NAME runs
// one page's figures ("static rules", ...) or the edits ("edits"), for a
// profiler. "meters" times, on the rule, key and set member pages of the
// receivable large site (3,000 common nodes offered beside each list), one
// add and one delete of a member against the update of the page's meters
// alone, which each such edit includes.

#include "benchsupport.h"
#include "largesite.h"
#include "largesitefixture.h"
#include "mainwindowmenu.h"

#include "capacitymeter.h"
#include "halvex.h"
#include "mainwindow.h"
#include "qcommonnodemanagerdlg.h"
#include "qsetcontentmanagerdlg.h"
#include "qstaticrulecontentmanagerdlg.h"
#include "qstaticrulemanagerdlg.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "recordlist.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::timedMs;

// The rows of one table as the bare baseline rebuilds them.
struct TableShape {
    int columns = 0;
    QVector<QStringList> rows;
};

QVector<TableShape> visibleTables(QWidget *page)
{
    QVector<TableShape> shapes;
    for (QTableView *table : page->findChildren<QTableView *>()) {
        const QAbstractItemModel *model = table->model();
        TableShape shape;
        shape.columns = model->columnCount();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < shape.columns; ++column)
                texts << model->index(row, column).data().toString();
            shape.rows << texts;
        }
        shapes << shape;
    }
    return shapes;
}

// A bare window of the main window's size with bare tables of the same rows,
// built, shown and painted.
double bareTables(const QVector<TableShape> &shapes, QSize size)
{
    return timedMs([&] {
        QWidget window;
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        for (const TableShape &shape : shapes) {
            auto *table = new QTableWidget(shape.rows.size(), shape.columns, &window);
            for (int row = 0; row < shape.rows.size(); ++row) {
                for (int column = 0; column < shape.columns; ++column)
                    table->setItem(row, column, new QTableWidgetItem(shape.rows.at(row).at(column)));
            }
            layout->addWidget(table);
        }
        window.show();
        window.repaint();
    });
}

using benchsupport::menuButton;

// The index-th entry under parent. A long branch shows rows that page
// through it ("▲ 上面还有 0 项"), which carry no identifier and are skipped.
QTreeWidgetItem *entryOf(QTreeWidgetItem *parent, int index)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QTreeWidgetItem *item = parent->child(i);
        if (item->data(0, Qt::UserRole).isValid() && index-- == 0)
            return item;
    }
    return nullptr;
}

QTreeWidgetItem *treeItem(MainWindow &window, int entry, int child, int grandChild = -1)
{
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    QTreeWidgetItem *item = entryOf(tree->topLevelItem(entry), child);
    return grandChild < 0 ? item : entryOf(item, grandChild);
}

struct PageOpen {
    const char *name;
    std::function<void(MainWindow &)> open;
};

// The page shown after open() ran: the one visible page of the content area.
QWidget *shownPage(MainWindow &window)
{
    auto *stack = window.findChild<QStackedWidget *>(QStringLiteral("m_stackPages"));
    return stack->currentWidget();
}

bool failed = false;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "aim missed: %s\n", what);
        failed = true;
    }
}

QString only;

void measurePages(const largesite::Shape &shape, int runs)
{
    benchsupport::LargeSite site(shape, QStringLiteral("bench_pages.XXXXXX"));
    if (!site.ok()) {
        failed = true;
        return;
    }
    const std::vector<PageOpen> pages = {
        {"matrices", [](MainWindow &w) { menuButton(w, MainWindow::MenuMatrix)->click(); }},
        {"zones", [](MainWindow &w) { menuButton(w, MainWindow::MenuZone)->click(); }},
        {"common nodes", [](MainWindow &w) { menuButton(w, MainWindow::MenuCommonNode)->click(); }},
        {"super nodes", [](MainWindow &w) { menuButton(w, MainWindow::MenuSuperNode)->click(); }},
        {"keys", [](MainWindow &w) {
             auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
             emit tree->itemClicked(treeItem(w, MainWindow::MenuSuperNode, 0), 0);
         }},
        {"key members", [](MainWindow &w) {
             auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
             emit tree->itemClicked(treeItem(w, MainWindow::MenuSuperNode, 0, 0), 0);
         }},
        {"sets", [](MainWindow &w) { menuButton(w, MainWindow::MenuSet)->click(); }},
        {"set members", [](MainWindow &w) {
             auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
             emit tree->itemClicked(treeItem(w, MainWindow::MenuSet, 0), 0);
         }},
        {"static rules", [](MainWindow &w) { menuButton(w, MainWindow::MenuStaticRule)->click(); }},
        {"rule members", [](MainWindow &w) {
             auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
             emit tree->itemClicked(treeItem(w, MainWindow::MenuStaticRule, 0), 0);
         }},
    };
    std::printf("page open (click to repainted window), median of %d fresh windows; baseline: bare tables of the "
                "same rows\n",
                runs);
    for (const PageOpen &page : pages) {
        if (!only.isEmpty() && only != QLatin1String(page.name))
            continue;
        std::vector<double> first, again, bare;
        for (int run = 0; run < runs; ++run) {
            MainWindow window;
            window.show();
            window.repaint();
            // The pages below a menu entry are reached with the entry open.
            if (QByteArray(page.name).contains("key"))
                menuButton(window, MainWindow::MenuSuperNode)->click();
            else if (QByteArray(page.name) == "set members")
                menuButton(window, MainWindow::MenuSet)->click();
            else if (QByteArray(page.name) == "rule members")
                menuButton(window, MainWindow::MenuStaticRule)->click();
            window.repaint();
            first.push_back(timedMs([&] {
                page.open(window);
                window.repaint();
            }));
            menuButton(window, MainWindow::MenuZone == 1 && QByteArray(page.name) == "zones" ? MainWindow::MenuMatrix
                                                                                              : MainWindow::MenuZone)
                ->click();
            window.repaint();
            if (QByteArray(page.name).contains("key"))
                menuButton(window, MainWindow::MenuSuperNode)->click();
            else if (QByteArray(page.name) == "set members")
                menuButton(window, MainWindow::MenuSet)->click();
            else if (QByteArray(page.name) == "rule members")
                menuButton(window, MainWindow::MenuStaticRule)->click();
            again.push_back(timedMs([&] {
                page.open(window);
                window.repaint();
            }));
            bare.push_back(bareTables(visibleTables(shownPage(window)), window.size()));
        }
        const double f = median(first), a = median(again), b = median(bare);
        std::printf("  %-13s first %7.2f ms, again %7.2f ms; bare %7.2f ms; ratios %5.2f, %5.2f (aim <= 3, <= 50 ms)\n",
                    page.name, f, a, b, f / b, a / b);
        check(std::max(f, a) <= 50 && std::max(f, a) <= 3 * b, page.name);
    }
}

// One add, rename and delete of a common node on the page, each with the
// table rebuilt as the page does it.
void measureEdits(const largesite::Shape &shape, int runs)
{
    benchsupport::LargeSite site(shape, QStringLiteral("bench_pages.XXXXXX"));
    if (!site.ok()) {
        failed = true;
        return;
    }
    MainWindow window;
    window.show();
    menuButton(window, MainWindow::MenuCommonNode)->click();
    window.repaint();
    auto *page = window.findChild<QCommonNodeManagerDlg *>();
    auto *table = page->findChild<QTableView *>(QStringLiteral("m_tableCommonNodeList"));
    QAbstractItemModel *model = table->model();
    auto *operations = qobject_cast<ListEditorKit::OperationDelegate *>(table->itemDelegateForColumn(2));
    auto *zone = page->findChild<QComboBox *>(QStringLiteral("m_comZone"));
    auto *group = page->findChild<QComboBox *>(QStringLiteral("m_comGroupID"));
    auto *name = page->findChild<QLineEdit *>(QStringLiteral("m_lineName"));
    auto *add = page->findChild<QPushButton *>(QStringLiteral("m_btnAdd"));
    // "全部区域" with a free group: the sample uses zones 1 and up only.
    zone->setCurrentIndex(zone->count() - 1);
    name->setText(QStringLiteral("bench"));
    std::vector<double> adds, renames, deletes;
    const int rows = model->rowCount();
    for (int run = 0; run < runs; ++run) {
        group->setCurrentIndex(run % group->count());
        adds.push_back(timedMs([&] {
            add->click();
            window.repaint();
        }));
        renames.push_back(timedMs([&] {
            // What the cell editor does when Enter commits it.
            model->setData(model->index(0, 1), QStringLiteral("renamed %1").arg(run));
            window.repaint();
        }));
        // The added node sorts last (0xFFFFFFxx).
        const QModelIndex last = model->index(model->rowCount() - 1, 2);
        table->scrollTo(last);
        if (!operations) {
            std::fprintf(stderr, "no delete button on the last row\n");
            failed = true;
            return;
        }
        const QPoint button = operations->buttonRect(table->visualRect(last)).center();
        deletes.push_back(timedMs([&] {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, button);
            window.repaint();
        }));
    }
    const double a = median(adds), r = median(renames), d = median(deletes);
    std::printf("  %5d rows: add %6.2f ms, rename %6.2f ms, delete %6.2f ms (aim <= 30 ms each)\n", rows, a, r, d);
    check(a <= 30 && r <= 30 && d <= 30, "edits");
}

struct MeterEdit {
    const char *name;
    std::function<bool(MainWindow &)> open; // false when the page did not open
    std::function<void()> add;
    std::function<void()> remove;
    std::function<void()> meters;
};

// One member added and taken away again on each member page, each edit to
// the repainted window, against the meters' own update and repaint.
void measureMeters(const largesite::Shape &shape, int runs)
{
    benchsupport::LargeSite site(shape, QStringLiteral("bench_pages.XXXXXX"));
    if (!site.ok()) {
        failed = true;
        return;
    }
    MainWindow window;
    window.show();
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
    // The last common node: in no rule, key or set of the sample.
    const uint node = largesite::commonNode(shape, shape.zones * shape.nodesPerZone - 1);
    // The pages exist once opened.
    QStaticRuleContentManagerDlg *rules = nullptr;
    QSuperNodeKeyContentManagerDlg *keys = nullptr;
    QSetContentManagerDlg *sets = nullptr;
    const auto clickTree = [&](MainWindow &w, int entry, int child, int grandChild) {
        menuButton(w, entry)->click();
        emit tree->itemClicked(treeItem(w, entry, child, grandChild), 0);
    };
    const std::vector<MeterEdit> edits = {
        { "rule members",
          [&](MainWindow &w) {
              clickTree(w, MainWindow::MenuStaticRule, 0, -1);
              rules = w.findChild<QStaticRuleContentManagerDlg *>();
              return rules != nullptr;
          },
          [&] { rules->on_comSrcAddSig(node, 0); }, [&] { rules->on_srcDeleteSig(node); },
          [&] {
              rules->updateMeter();
              rules->meter()->repaint();
          } },
        { "key members",
          [&](MainWindow &w) {
              clickTree(w, MainWindow::MenuSuperNode, 0, 0);
              keys = w.findChild<QSuperNodeKeyContentManagerDlg *>();
              return keys != nullptr;
          },
          [&] { keys->on_addSig(node, MemberKind::CommonNode); },
          [&] { keys->on_deleteContentSig(node, MemberKind::CommonNode); },
          [&] {
              keys->updateMeters();
              keys->superMeter()->repaint();
              keys->keyMeter()->repaint();
          } },
        { "set members",
          [&](MainWindow &w) {
              clickTree(w, MainWindow::MenuSet, 0, -1);
              sets = w.findChild<QSetContentManagerDlg *>();
              return sets != nullptr;
          },
          [&] { sets->on_addSig(node, MemberKind::CommonNode); },
          [&] { sets->on_deleteContentSig(node, MemberKind::CommonNode); },
          [&] {
              sets->updateMeter();
              sets->meter()->repaint();
          } },
    };
    std::printf("meters at %u common nodes beside each list, median of %d (edit: slot to repainted window, "
                "meters included)\n",
                shape.zones * shape.nodesPerZone, runs);
    for (const MeterEdit &edit : edits) {
        const bool opened = edit.open(window);
        window.repaint();
        if (!opened) {
            std::fprintf(stderr, "the %s page did not open\n", edit.name);
            failed = true;
            return;
        }
        std::vector<double> adds, removes, meters;
        for (int run = 0; run < runs; ++run) {
            adds.push_back(timedMs([&] {
                edit.add();
                window.repaint();
            }));
            removes.push_back(timedMs([&] {
                edit.remove();
                window.repaint();
            }));
            // The sizes are read afresh after any write to the project, as
            // after an edit; a rename changes no size.
            MatrixDbCommDevChangeName(node, QStringLiteral("bench %1").arg(run));
            meters.push_back(timedMs(edit.meters));
        }
        const double a = median(adds), r = median(removes), m = median(meters);
        std::printf("  %-13s add %6.2f ms, delete %6.2f ms; meters alone %5.2f ms, %4.0f %% of an add "
                    "(aim <= 16 ms)\n",
                    edit.name, a, r, m, 100 * m / a);
        check(m <= 16, edit.name);
    }
}

// The rule list page of a site of 3,000 rules: one rule added and deleted
// with the page's "增加" and row delete, against the meter's update alone.
void measureRuleListMeter(largesite::Shape shape, int runs)
{
    shape.rules = 3000;
    benchsupport::LargeSite site(shape, QStringLiteral("bench_pages.XXXXXX"));
    if (!site.ok()) {
        failed = true;
        return;
    }
    MainWindow window;
    window.show();
    menuButton(window, MainWindow::MenuStaticRule)->click();
    window.repaint();
    auto *page = window.findChild<QStaticRuleManagerDlg *>();
    auto *add = page ? page->findChild<QPushButton *>(QStringLiteral("m_btnAdd")) : nullptr;
    if (!add) {
        std::fprintf(stderr, "the static rule page did not open\n");
        failed = true;
        return;
    }
    std::vector<double> adds, removes, meters;
    for (int run = 0; run < runs; ++run) {
        adds.push_back(timedMs([&] {
            add->click();
            window.repaint();
        }));
        removes.push_back(timedMs([&] {
            page->on_deleteSig(shape.rules + 1);
            window.repaint();
        }));
        MatrixDbCommDevChangeName(largesite::commonNode(shape, 0), QStringLiteral("bench %1").arg(run));
        meters.push_back(timedMs([&] {
            page->updateMeter();
            page->meter()->repaint();
        }));
    }
    const double a = median(adds), r = median(removes), m = median(meters);
    std::printf("  %-13s add %6.2f ms, delete %6.2f ms; meter alone %5.2f ms, %4.0f %% of an add (aim <= 16 ms)\n",
                "rule list", a, r, m, 100 * m / a);
    check(m <= 16, "rule list");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    MatrixManagerInitial();

    largesite::Shape large = largesite::overCapacity();
    if (quick) {
        large.zones = 10;
        large.nodesPerZone = 30;
        large.sets = 30;
        large.rules = 100;
        large.keysPerSuperNode = 8;
        large.matrices = 10;
    }
    const int onlyAt = app.arguments().indexOf(QStringLiteral("--only"));
    if (onlyAt > 0 && onlyAt + 1 < app.arguments().size())
        only = app.arguments().at(onlyAt + 1);
    if (only.isEmpty() || only == QLatin1String("meters")) {
        largesite::Shape receivable;
        if (quick)
            receivable.zones = 10;
        measureMeters(receivable, quick ? 3 : 15);
        measureRuleListMeter(receivable, quick ? 3 : 15);
    }
    if (only == QLatin1String("meters"))
        return failed ? 1 : 0;
    if (only != QLatin1String("edits"))
        measurePages(large, quick ? 1 : 7);
    if (!only.isEmpty() && only != QLatin1String("edits"))
        return failed ? 1 : 0;

    std::printf("one edit on the common node page (click or cell edit to repainted window), median of %d\n",
                quick ? 3 : 15);
    largesite::Shape small = large;
    small.zones = quick ? 3 : 10;
    measureEdits(small, quick ? 3 : 15);
    if (!quick)
        measureEdits(large, 15);
    // Aims are reported, not enforced, in the smoke run: its project is small
    // and the machine is shared.
    return quick ? 0 : (failed ? 1 : 0);
}
