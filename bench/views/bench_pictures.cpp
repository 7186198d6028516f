// bench_pictures [--quick]
//
// The crosspoint grid, the key panel and the network picture on the
// large-site sample project, against painting an empty widget of the same
// size in the same run: the time to open the grid (read the project and paint
// it once), one scroll step and one zoom step, each painted into an image as
// the screen would get it. --quick uses a small site so CTest's smoke run
// stays brief.

#include "benchsupport.h"
#include "crosspointgrid.h"
#include "halvex.h"
#include "keypanelwidget.h"
#include "largesite.h"
#include "qcrosspointgriddlg.h"
#include "store/datadir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QSize kWindow(1280, 720);

double paintMs(QWidget *widget)
{
    QImage image(widget->size() * widget->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget->devicePixelRatioF());
    QElapsedTimer timer;
    timer.start();
    widget->render(&image);
    return timer.nsecsElapsed() / 1e6;
}

using benchsupport::median;

double medianOf(int runs, const std::function<double()> &run)
{
    std::vector<double> values;
    for (int i = 0; i < runs; ++i)
        values.push_back(run());
    return median(values);
}

void report(const char *what, double ms, double baseline, double aimMs)
{
    std::printf("%-34s %8.2f ms   empty widget %6.2f ms   ratio %6.1fx   aim <= %.0f ms%s\n", what, ms, baseline,
                baseline > 0 ? ms / baseline : 0.0, aimMs, ms <= aimMs ? "" : "   MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const int runs = quick ? 5 : 41;

    largesite::Shape shape = largesite::overCapacity();
    if (quick) {
        shape.zones = 5;
        shape.nodesPerZone = 20;
        shape.rules = 50;
        shape.sets = 20;
        shape.superNodes = 3;
        shape.matrices = 5;
    }
    QTemporaryDir dir;
    QString error;
    if (!dir.isValid() || !largesite::writeSite(dir.path(), QStringLiteral("bench"), shape, &error)) {
        std::fprintf(stderr, "bench_pictures: cannot write the sample project: %s\n", qPrintable(error));
        return 1;
    }
    halvex::store::setDataDirectoryForTesting(dir.path());
    if (MatrixDbInitial() != 0 || MatrixDbReload(1) != 0) {
        std::fprintf(stderr, "bench_pictures: cannot open the sample project\n");
        return 1;
    }
    std::printf("site: %u common nodes, %u rules of %u members, %u super nodes x %u keys\n",
                shape.zones * shape.nodesPerZone, shape.rules, shape.membersPerRule, shape.superNodes,
                shape.keysPerSuperNode);

    QWidget empty;
    empty.setAutoFillBackground(true); // a paint that at least fills every pixel
    empty.resize(kWindow);
    empty.show();
    const double emptyPaint = medianOf(runs, [&] { return paintMs(&empty); });

    // Opening: a new page reads the project and paints for the first time.
    const double open = medianOf(quick ? 3 : 7, [&] {
        QElapsedTimer timer;
        timer.start();
        QCrosspointGridDlg page;
        page.resize(kWindow);
        page.show();
        paintMs(&page);
        return timer.nsecsElapsed() / 1e6;
    });

    QCrosspointGridDlg page;
    page.resize(kWindow);
    page.show();
    const double firstPaint = paintMs(&page);
    CrosspointGrid *grid = page.grid();
    const double read = medianOf(quick ? 3 : 7, [&] {
        QElapsedTimer timer;
        timer.start();
        page.refresh();
        return timer.nsecsElapsed() / 1e6;
    });

    QScrollBar *vertical = grid->verticalScrollBar();
    QScrollBar *horizontal = grid->horizontalScrollBar();
    const double scroll = medianOf(runs, [&] {
        vertical->setValue(vertical->value() + vertical->singleStep() * 3);
        horizontal->setValue(horizontal->value() + horizontal->singleStep() * 3);
        return paintMs(&page);
    });
    int zoomStep = 0;
    const double zoom = medianOf(runs, [&] {
        (zoomStep++ % 8 < 4) ? grid->zoomOut() : grid->zoomIn();
        return paintMs(&page);
    });
    grid->setCellSize(4); // the whole site at a glance: the most crosspoints on screen
    const double smallest = medianOf(runs, [&] { return paintMs(&page); });

    KeyPanelWidget panel;
    panel.setSuperNode(0xFFFFFE06u);
    panel.resize(kWindow.width(), panel.heightForWidth(kWindow.width()));
    panel.show();
    const double keyPanel = medianOf(runs, [&] { return paintMs(&panel); });

    std::printf("grid %d x %d crosspoints\n", grid->rowCount(), grid->columnCount());
    report("grid: open (read + first paint)", open, emptyPaint, 100);
    report("grid: first paint", firstPaint, emptyPaint, 100);
    report("grid: project read", read, emptyPaint, 100);
    report("grid: scroll step", scroll, emptyPaint, 16);
    report("grid: zoom step", zoom, emptyPaint, 16);
    report("grid: paint at the smallest zoom", smallest, emptyPaint, 16);
    report("key panel: paint (32 keys)", keyPanel, emptyPaint, 16);
    return 0;
}
