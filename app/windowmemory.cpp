#include "windowmemory.h"

#include "halvex.h"
#include "mainwindow.h"
#include "programsettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>

namespace WindowMemory {

namespace {

const char geometryKey[] = "window/geometry";
const char maximisedKey[] = "window/maximised";
// Marks a page whose lists were given their remembered state.
const char restoredProperty[] = "windowMemoryRestored";

QString pageKey(unsigned int projectId)
{
    return QStringLiteral("projects/%1/page").arg(projectId);
}

// What is remembered of one list.
struct ListState {
    QList<int> widths;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};

// A list is known by its page's class and its own name, which stay the same
// from one run to the next; a list without a name is not remembered.
QString listKey(const QWidget *page, const QTableView *view)
{
    return QStringLiteral("lists/%1/%2").arg(QLatin1String(page->metaObject()->className()), view->objectName());
}

QList<QTableView *> namedLists(QWidget *page)
{
    QList<QTableView *> lists;
    const QList<QTableView *> views = page->findChildren<QTableView *>();
    for (QTableView *view : views) {
        if (!view->objectName().isEmpty())
            lists.append(view);
    }
    return lists;
}

QHash<QString, ListState> readLists(QSettings &settings)
{
    QHash<QString, ListState> lists;
    settings.beginGroup(QStringLiteral("lists"));
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        // The keys are "page/list/widths" and the like.
        const int slash = key.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            continue;
        ListState &state = lists[QStringLiteral("lists/") + key.left(slash)];
        const QString field = key.mid(slash + 1);
        if (field == QLatin1String("widths")) {
            const QStringList widths = settings.value(key).toStringList();
            for (const QString &width : widths)
                state.widths.append(width.toInt());
        } else if (field == QLatin1String("sortColumn")) {
            state.sortColumn = settings.value(key, -1).toInt();
        } else if (field == QLatin1String("sortOrder")) {
            state.sortOrder
                = settings.value(key).toInt() == Qt::DescendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
    }
    settings.endGroup();
    return lists;
}

// Only the columns the user may size take a remembered width, and only when
// the list still has the columns it had: a stretched column follows the
// window, and a width meant for another column would be wrong.
void applyList(QTableView *view, const ListState &state)
{
    QHeaderView *header = view->horizontalHeader();
    if (state.widths.size() == header->count()) {
        for (int column = 0; column < header->count(); ++column) {
            const bool last = column == header->count() - 1 && header->stretchLastSection();
            if (header->sectionResizeMode(column) == QHeaderView::Interactive && !last && state.widths.at(column) > 0)
                header->resizeSection(column, state.widths.at(column));
        }
    }
    if (view->isSortingEnabled() && state.sortColumn >= 0 && state.sortColumn < header->count())
        view->sortByColumn(state.sortColumn, state.sortOrder);
}

void applyLists(QWidget *page, const QHash<QString, ListState> &lists)
{
    if (!page || page->property(restoredProperty).toBool())
        return;
    page->setProperty(restoredProperty, true);
    const QList<QTableView *> views = namedLists(page);
    for (QTableView *view : views) {
        const auto state = lists.constFind(listKey(page, view));
        if (state != lists.constEnd())
            applyList(view, state.value());
    }
}

QRect fitSize(const QRect &saved, const QSize &minimum, const QRect &area)
{
    return QRect(saved.topLeft(), saved.size().boundedTo(area.size()).expandedTo(minimum));
}

} // namespace

QString settingsFile()
{
    return programSettingsFile();
}

QRect placeInside(const QRect &saved, const QSize &minimum, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return QRect(saved.topLeft(), saved.size().expandedTo(minimum));
    const QRect *best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect &area : areas) {
        const QRect overlap = area.intersected(saved);
        const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            best = &area;
        }
    }
    if (!best) {
        const QRect &area = areas.first();
        QRect placed = fitSize(saved, minimum, area);
        placed.moveTopLeft(QPoint(area.left() + qMax(0, (area.width() - placed.width()) / 2),
                                  area.top() + qMax(0, (area.height() - placed.height()) / 2)));
        return placed;
    }
    const QRect &area = *best;
    QRect placed = fitSize(saved, minimum, area);
    // Past the right or bottom edge first, so that a window larger than the
    // area ends at its top left edge.
    placed.moveRight(qMin(placed.right(), area.right()));
    placed.moveBottom(qMin(placed.bottom(), area.bottom()));
    placed.moveLeft(qMax(placed.left(), area.left()));
    placed.moveTop(qMax(placed.top(), area.top()));
    return placed;
}

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

bool restore(MainWindow *window, QSettings &settings, unsigned int projectId, const QList<QRect> &areas)
{
    const QHash<QString, ListState> lists = readLists(settings);
    QStackedWidget *pages = window->pageStack();
    QObject::connect(pages, &QStackedWidget::currentChanged, window,
                     [pages, lists](int index) { applyLists(pages->widget(index), lists); });
    const QString page = settings.value(pageKey(projectId)).toString();
    if (!page.isEmpty())
        window->showPageNamed(page);

    const QRect saved = settings.value(QLatin1String(geometryKey)).toRect();
    if (!saved.isValid())
        return false;
    window->setGeometry(placeInside(saved, window->minimumSize(), areas));
    if (settings.value(QLatin1String(maximisedKey)).toBool())
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void save(const MainWindow *window, QSettings &settings, unsigned int projectId)
{
    settings.setValue(QLatin1String(geometryKey), window->normalPlace());
    settings.setValue(QLatin1String(maximisedKey), window->isMaximized());
    if (window->shownPage().isEmpty())
        settings.remove(pageKey(projectId));
    else
        settings.setValue(pageKey(projectId), window->shownPage());

    const QStackedWidget *pages = window->pageStack();
    for (int i = 0; i < pages->count(); ++i) {
        // A page not shown in this run has its lists' widths as made, not as
        // the user left them.
        QWidget *page = pages->widget(i);
        if (!page->property(restoredProperty).toBool())
            continue;
        const QList<QTableView *> views = namedLists(page);
        for (const QTableView *view : views) {
            const QString key = listKey(page, view);
            const QHeaderView *header = view->horizontalHeader();
            QStringList widths;
            for (int column = 0; column < header->count(); ++column)
                widths.append(QString::number(header->sectionSize(column)));
            settings.setValue(key + QStringLiteral("/widths"), widths);
            if (view->isSortingEnabled()) {
                settings.setValue(key + QStringLiteral("/sortColumn"), header->sortIndicatorSection());
                settings.setValue(key + QStringLiteral("/sortOrder"), int(header->sortIndicatorOrder()));
            }
        }
    }
    settings.sync();
}

} // namespace WindowMemory
