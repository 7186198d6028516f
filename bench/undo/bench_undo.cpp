// bench_undo [--quick]
//
// On the large-site sample project (tools/largesite) with 300 and with 3,000
// common nodes, inside the program's main window: a common node named in 300
// places (keys and sets) is deleted on the common node page, as a user does
// it (the row's delete button, the question answered), then the delete is
// undone with Ctrl+Z and redone with Ctrl+Shift+Z, each timed to the end of
// the window's repaint, the pages read again included. Each is held to 30 ms
// and to the page's own delete, the floor, whose ratio is printed; the
// history's write alone (the step's rows put back or taken away in one
// transaction) is printed beside it. Medians of several runs; --quick uses
// fewer runs, as a smoke test.

#include "benchsupport.h"
#include "largesite.h"
#include "largesitefixture.h"
#include "mainwindowmenu.h"

#include "confirm.h"
#include "halvex.h"
#include "mainwindow.h"
#include "projecthistory.h"
#include "qcommonnodemanagerdlg.h"
#include "recordlist.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <cstdio>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::timedMs;

constexpr int Cascade = 300;
constexpr double AimMs = 30;
constexpr double AimRatio = 1.5;

bool failed = false;

// Names node in keys until it is named in Cascade places, in one write.
int nameInPlaces(const largesite::Shape &shape, unsigned int node)
{
    int count = 0;
    MATRIX_DB_PLACE_INFO *places = MatrixDbPlacesOf(1, &node, 1, &count);
    MatrixDbPlacesFree(places);
    QVector<MATRIX_DB_ROW_INFO> rows;
    for (unsigned int s = 0; s < shape.superNodes && count + rows.size() < Cascade; ++s) {
        for (unsigned int k = 0; k < shape.keysPerSuperNode && count + rows.size() < Cascade; ++k) {
            MATRIX_DB_ROW_INFO row {};
            row.table = MATRIX_DB_ROW_KEY_MEMBER;
            row.owner = 0xFFFFFE06u + s;
            row.key = k;
            row.member = node;
            MatrixDbRowsRead(&row, 1);
            if (row.present)
                continue;
            row.present = 1;
            row.type = memberKindValue(MemberKind::CommonNode);
            rows.append(row);
        }
    }
    if (MatrixDbRowsWrite(rows.constData(), rows.size()) != 0)
        return -1;
    places = MatrixDbPlacesOf(1, &node, 1, &count);
    MatrixDbPlacesFree(places);
    return count;
}

// Answers the delete's question the way a user does, from inside its loop.
class Answer
{
public:
    Answer()
    {
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QLatin1String(Confirm::BoxName))
                return;
            if (auto *goOn = box->findChild<QAbstractButton *>(QLatin1String(Confirm::GoOnName)))
                goOn->click();
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

using benchsupport::menuButton;

void keys(MainWindow &window, Qt::KeyboardModifiers modifiers)
{
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_Z, modifiers);
    window.repaint();
}

void measure(const largesite::Shape &shape, int runs)
{
    benchsupport::LargeSite site(shape, QStringLiteral("bench_undo.XXXXXX"));
    if (!site.ok()) {
        failed = true;
        return;
    }
    const unsigned int node = largesite::commonNode(shape, 0);
    const int places = nameInPlaces(shape, node);
    if (places < Cascade) {
        std::fprintf(stderr, "the node is named in %d places only\n", places);
        failed = true;
        return;
    }
    MainWindow window;
    window.show();
    menuButton(window, MainWindow::MenuCommonNode)->click();
    window.repaint();
    auto *table
        = window.findChild<QCommonNodeManagerDlg *>()->findChild<QTableView *>(QStringLiteral("m_tableCommonNodeList"));
    auto *operations = qobject_cast<ListEditorKit::OperationDelegate *>(table->itemDelegateForColumn(2));
    QUndoStack *stack = ProjectHistory::current()->stack();
    const int rows = table->model()->rowCount();
    std::vector<double> deletes, undos, redos, undoWrites, redoWrites, commits;
    const unsigned int other = largesite::commonNode(shape, 1);
    for (int run = 0; run < runs; ++run) {
        // The node sorts first.
        const QModelIndex first = table->model()->index(0, 2);
        table->scrollTo(first);
        const QPoint button = operations->buttonRect(table->visualRect(first)).center();
        {
            Answer answer;
            deletes.push_back(timedMs([&] {
                QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, button);
                window.repaint();
            }));
        }
        if (!MatrixDbCommDevGetNameByID(node).isEmpty()) {
            std::fprintf(stderr, "the page did not delete the node\n");
            failed = true;
            return;
        }
        undos.push_back(timedMs([&] { keys(window, Qt::ControlModifier); }));
        redos.push_back(timedMs([&] { keys(window, Qt::ControlModifier | Qt::ShiftModifier); }));
        // The write alone: the pages are read again afterwards, untimed.
        undoWrites.push_back(timedMs([&] { stack->undo(); }));
        QCoreApplication::processEvents();
        redoWrites.push_back(timedMs([&] { stack->redo(); }));
        QCoreApplication::processEvents();
        stack->undo();
        QCoreApplication::processEvents();
        // The least any durable write costs on this disk: one row renamed by
        // the store's own function, one commit.
        commits.push_back(timedMs([&] { MatrixDbCommDevChangeName(other, QStringLiteral("bench %1").arg(run)); }));
        if (MatrixDbCommDevGetNameByID(node).isEmpty()) {
            std::fprintf(stderr, "the undo did not bring the node back\n");
            failed = true;
            return;
        }
    }
    const double d = median(deletes), u = median(undos), r = median(redos);
    const double uw = median(undoWrites), rw = median(redoWrites), c = median(commits);
    std::printf("  %5d rows, %d places: page delete %7.2f ms; undo %7.2f ms (%.2fx), redo %7.2f ms (%.2fx); "
                "history write alone: undo %6.2f ms, redo %6.2f ms; one store write of one row %6.2f ms "
                "(aim: keys <= %.0f ms and <= %.1fx)\n",
                rows, places, d, u, u / d, r, r / d, uw, rw, c, AimMs, AimRatio);
    // The keys' path also reads the page on show again and repaints, as the
    // page's own delete does: it is held to that floor as well.
    if (u > AimMs || r > AimMs || u > AimRatio * d || r > AimRatio * d) {
        std::fprintf(stderr, "aim missed at %d rows\n", rows);
        failed = true;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    MatrixManagerInitial();
    const int runs = quick ? 2 : 9;
    std::printf("undo and redo of a delete with a %d-place cascade on the common node page (keys to repainted "
                "window), median of %d\n",
                Cascade, runs);
    largesite::Shape shape;
    for (unsigned int zones : { 10u, 100u }) {
        if (quick && zones > 10)
            break;
        shape.zones = zones;
        measure(shape, runs);
    }
    // Aims are reported, not enforced, in the smoke run: the machine is shared.
    return quick ? 0 : (failed ? 1 : 0);
}
