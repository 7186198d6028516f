// Pages in the main window filled when first shown, and the matrix page's
// table filled with rows reserved at once and row widgets made only for rows
// that come on screen: a row widget with a style sheet is parsed again for
// every widget, so with thousands of rows making them all up front costs
// seconds, while a screenful costs a few milliseconds.

#include "tablefill.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <algorithm>
#include <vector>

namespace ListEditorKit {

namespace {

const char *const pageHostProperty = "listEditorKitPageHost";
const char *const batchNextProperty = "listEditorKitBatchNext";
const char *const batchEndProperty = "listEditorKitBatchEnd";
const char *const pendingRowsName = "listEditorKitPendingRows";
const char *const pendingFillName = "listEditorKitPendingFill";
const char *const batchInHostProperty = "listEditorKitBatchInHost";

// Where a table's fill keeps its notes: its model. A property lookup first
// searches the object's class for a declared property of that name, which
// for a table is a long walk and, once per row, a large part of a fill; a
// model declares almost none.
QObject *notes(const QTableWidget *table)
{
    return table->model();
}

// Rows beyond the last one on screen that get their widget too, so that a
// short scroll finds them ready.
const int rowsAhead = 8;

// The row widgets of one table that are not made yet, by row. It makes them
// when their rows come into view: on scrolling, and when the viewport is
// shown or resized. Rows inserted or removed above a pending row move its
// entry with it, so an edit that touches one row keeps the others' widgets
// in step.
class PendingRowWidgets : public QObject
{
public:
    explicit PendingRowWidgets(QTableWidget *table) : QObject(table), m_table(table)
    {
        setObjectName(QLatin1String(pendingRowsName));
        table->viewport()->installEventFilter(this);
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeSeen(); });
        QAbstractItemModel *model = table->model();
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { rowsInserted(first, last); });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { rowsRemoved(first, last); });
    }

    static PendingRowWidgets *of(QTableWidget *table, bool create)
    {
        auto *pending = table->findChild<PendingRowWidgets *>(QLatin1String(pendingRowsName), Qt::FindDirectChildrenOnly);
        if (!pending && create)
            pending = new PendingRowWidgets(table);
        return pending;
    }

    void add(int row, PlaceRowWidgets place)
    {
        if (row >= int(m_place.size()))
            m_place.resize(size_t(row) + 1);
        if (!m_place[size_t(row)])
            ++m_count;
        m_place[size_t(row)] = std::move(place);
    }

    // Makes the widgets of the rows now on screen (none while the table is hidden).
    void makeSeen()
    {
        if (m_count == 0 || !m_table->isVisible())
            return;
        const int rows = std::min(m_table->rowCount(), int(m_place.size()));
        if (rows == 0)
            return;
        // A viewport not laid out yet shows nothing; its resize comes later.
        const int height = m_table->viewport()->height();
        if (height <= 0)
            return;
        int first = m_table->rowAt(0);
        int last = m_table->rowAt(height - 1);
        if (first < 0)
            first = 0;
        if (last < 0)
            last = rows - 1;
        last = std::min(rows - 1, last + rowsAhead);
        for (int row = first; row <= last; ++row) {
            PlaceRowWidgets &place = m_place[size_t(row)];
            if (!place)
                continue;
            const PlaceRowWidgets pending = std::move(place);
            place = nullptr;
            --m_count;
            pending(row);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
            makeSeen();
        return QObject::eventFilter(watched, event);
    }

private:
    void rowsInserted(int first, int last)
    {
        if (first < int(m_place.size()))
            m_place.insert(m_place.begin() + first, size_t(last - first + 1), PlaceRowWidgets());
    }

    void rowsRemoved(int first, int last)
    {
        if (first >= int(m_place.size()))
            return;
        const auto begin = m_place.begin() + first;
        const auto end = m_place.begin() + std::min(last + 1, int(m_place.size()));
        m_count -= int(std::count_if(begin, end, [](const PlaceRowWidgets &place) { return bool(place); }));
        m_place.erase(begin, end);
    }

    QTableWidget *m_table;
    std::vector<PlaceRowWidgets> m_place;
    int m_count = 0;
};

// A page's first fill of one table, run when the page is first shown.
class PendingFill : public QObject
{
public:
    PendingFill(QWidget *page, QObject *owner, std::function<void()> fill)
        : QObject(owner)
        , m_page(page)
        , m_fill(std::move(fill))
    {
        setObjectName(QLatin1String(pendingFillName));
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page && event->type() == QEvent::Show) {
            // The fill's own refresh would delete this object mid-call.
            const std::function<void()> fill = std::move(m_fill);
            m_page->removeEventFilter(this);
            deleteLater();
            setObjectName(QString());
            fill();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_page;
    std::function<void()> m_fill;
};

} // namespace

void markAsPageHost(QWidget *container)
{
    container->setProperty(pageHostProperty, true);
}

bool isInPageHost(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(pageHostProperty).toBool())
            return true;
    }
    return false;
}

void fillWhenShown(QWidget *page, QObject *owner, const std::function<void()> &fill)
{
    if (!isInPageHost(page) || page->isVisible()) {
        fill();
        return;
    }
    new PendingFill(page, owner, fill);
}

void dropPendingFill(QObject *owner)
{
    delete owner->findChild<PendingFill *>(QLatin1String(pendingFillName), Qt::FindDirectChildrenOnly);
}

bool fillPending(QObject *owner)
{
    return owner->findChild<PendingFill *>(QLatin1String(pendingFillName), Qt::FindDirectChildrenOnly) != nullptr;
}

// The table's own setting is what a batch restores, not what it inherits: a
// page shown by a QStackedWidget is filled while the stack has paused its
// own updates, and restoring that paused state would leave the table
// switched off for good once the stack resumes.
RowBatch::RowBatch(QTableWidget *table, int expectedRows)
    : m_table(table)
    , m_updatesWereEnabled(!table->testAttribute(Qt::WA_ForceUpdatesDisabled))
{
    table->setUpdatesEnabled(false);
    const int first = table->rowCount();
    if (expectedRows > 0)
        table->setRowCount(first + expectedRows);
    QObject *batch = notes(table);
    batch->setProperty(batchNextProperty, first);
    batch->setProperty(batchEndProperty, first + std::max(expectedRows, 0));
    batch->setProperty(batchInHostProperty, isInPageHost(table));
}

RowBatch::~RowBatch()
{
    QObject *batch = notes(m_table);
    const int next = batch->property(batchNextProperty).toInt();
    batch->setProperty(batchNextProperty, QVariant());
    batch->setProperty(batchEndProperty, QVariant());
    batch->setProperty(batchInHostProperty, QVariant());
    if (next < m_table->rowCount())
        m_table->setRowCount(next);
    m_table->setUpdatesEnabled(m_updatesWereEnabled);
    if (PendingRowWidgets *pending = PendingRowWidgets::of(m_table, false))
        pending->makeSeen();
}

int insertRow(QTableWidget *table)
{
    QObject *batch = notes(table);
    const QVariant next = batch->property(batchNextProperty);
    if (next.isValid()) {
        const int row = next.toInt();
        batch->setProperty(batchNextProperty, row + 1);
        if (row < batch->property(batchEndProperty).toInt())
            return row;
        batch->setProperty(batchEndProperty, row + 1);
    }
    const int row = table->rowCount();
    table->insertRow(row);
    return row;
}

void placeRowWidgetsWhenSeen(QTableWidget *table, int row, PlaceRowWidgets place)
{
    // Inside a batch the batch has looked up the page host once for all its rows.
    const QVariant batchInHost = notes(table)->property(batchInHostProperty);
    const bool inBatch = batchInHost.isValid();
    if (!(inBatch ? batchInHost.toBool() : isInPageHost(table))) {
        place(row);
        return;
    }
    PendingRowWidgets *pending = PendingRowWidgets::of(table, true);
    pending->add(row, std::move(place));
    // Outside a batch the row may already be on screen.
    if (!inBatch)
        pending->makeSeen();
}

} // namespace ListEditorKit
