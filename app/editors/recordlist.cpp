/*
 * Shows records in a table with sorting, searching, renaming in place and one painted button per
 * row. RecordModel keeps the rows in the order it was given, RowFilter sorts and filters them for
 * the view, OperationDelegate paints the button and follows the mouse, and RecordList joins them
 * to a QTableView and hands a clicked or deleted row to the page's operation. View indexes have to
 * be mapped through the filter before they name a model row. Operations and renames may refill the
 * model, so they work on copies and rows are found again by id. The last part delays a page's
 * first fill until the page is shown.
 */
#include "recordlist.h"

#include "nameorder.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace ListEditorKit {

namespace {

// A second list on the same page finds the first one's shortcut by this name and adds none.
const char *const findShortcutName = "listEditorKitFind";

constexpr int CellAlignment = Qt::AlignHCenter | Qt::AlignVCenter;

QFont headerFont()
{
    QFont font = QApplication::font();
    font.setPointSize(9);
    font.setWeight(QFont::Bold);
    font.setFamily(QStringLiteral("HarmonyOS Sans SC"));
    return font;
}

// How one kind of button looks. The text is the untranslated UTF-8 source; when it is empty, only
// the picture is drawn, at its own width.
struct Look {
    const char *normal;
    const char *pressed;
    QSize size;
    const char *text;
};

Look lookOf(OperationLook look)
{
    switch (look) {
    case OperationLook::DeleteButton:
        return { "btnDeleteNormal.png", "btnDeletePress.png", QSize(75, 26),
                 QT_TRANSLATE_NOOP("RecordList", "   删除") };
    case OperationLook::DeleteIcon:
        return { "btnDeleteIconNormal.png", "btnDeleteIconPress.png", QSize(14, 14), "" };
    case OperationLook::AddIcon:
        // Leaves the switch so that the function ends in a return on every path, and without a
        // default the compiler can still warn of a look that is not handled.
        break;
    }
    return { "btnAddIconNormal.png", "btnAddIconPress.png", QSize(14, 14), "" };
}

const QPixmap &picture(const char *name)
{
    // A handful of pictures, painted for every visible row: loaded once.
    static QHash<const char *, QPixmap> pictures;
    // The key is the pointer, not the characters: name must stay valid and unchanged for the whole
    // run, as the literals in lookOf() do. A name built in a buffer could find another picture.
    auto found = pictures.find(name);
    if (found == pictures.end())
        found = pictures.insert(name, QPixmap(QStringLiteral(":/image/source/%1").arg(QLatin1String(name))));
    return *found;
}

} // namespace

// ---- RecordModel -------------------------------------------------------------

RecordModel::RecordModel(const QStringList &titles, QObject *parent)
    : QAbstractTableModel(parent)
    , m_titles(titles)
{
}

// Both parts are needed for editing: with an empty rename the column stays read-only, since
// flags() and setData() check for it.
void RecordModel::setNameColumn(int column, Rename rename)
{
    m_nameColumn = column;
    m_rename = std::move(rename);
}

void RecordModel::setRows(QVector<Row> rows)
{
    // A fill still waiting for the page to be shown would only replace these rows again, so it is
    // dropped.
    dropPendingFill(this);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Refreshes the texts without a model reset, so that selection and scroll position survive. It
// works only when the same records stand in the same order; otherwise it returns false and the
// caller has to use setRows().
bool RecordModel::updateSameRows(const QVector<Row> &rows)
{
    if (rows.size() != m_rows.size())
        return false;
    // All rows are compared before the first is changed, so a false return leaves the model
    // untouched.
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).id != m_rows.at(row).id || rows.at(row).kind != m_rows.at(row).kind)
            return false;
    }
    for (int row = 0; row < rows.size(); ++row) {
        Row &shown = m_rows[row];
        const Row &stored = rows.at(row);
        if (shown.texts == stored.texts && shown.roles == stored.roles)
            continue;
        shown = stored;
        emit dataChanged(index(row, 0), index(row, operationColumn()));
    }
    return true;
}

void RecordModel::insertRecord(int at, Row row)
{
    // An out-of-range position is moved to the nearest end: with five rows, -1 becomes 0 and 99
    // becomes 5, which appends.
    at = std::max(0, std::min(at, int(m_rows.size())));
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(at, std::move(row));
    endInsertRows();
}

void RecordModel::removeRecord(int at)
{
    if (at < 0 || at >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), at, at);
    m_rows.remove(at);
    endRemoveRows();
}

// Gives the model's row, not the view's, or -1 when the record is not there. With duplicate ids
// the first one is found.
int RecordModel::rowOf(qint64 id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == id)
            return row;
    }
    return -1;
}

int RecordModel::sortedRowFor(qint64 id) const
{
    // Binary search, valid only while the rows ascend by id. With ids 3, 7 and 9, id 8 gives row 2
    // and id 10 gives 3, the end.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), id,
                                     [](const Row &row, qint64 value) { return row.id < value; });
    return int(at - m_rows.begin());
}

// Tells whether adding or removing this one id turns the shown list into the stored one. With 3,
// 7, 9 shown and 8 added the result is 3, 7, 8, 9; if stored holds anything else, more than this
// record has changed and a single-row update would leave the table wrong.
bool RecordModel::rowsMatchAfterEdit(const std::vector<qint64> &stored, qint64 id, bool added) const
{
    std::vector<qint64> shown;
    shown.reserve(size_t(m_rows.size()) + 1);
    for (const Row &row : m_rows) {
        // For a removal the id is left out here; for an addition all rows are kept and the id is
        // put in below.
        if (added || row.id != id)
            shown.push_back(row.id);
    }
    if (added)
        shown.insert(std::upper_bound(shown.begin(), shown.end(), id), id);
    return shown == stored;
}

bool RecordModel::insertIfOnlyChange(const std::vector<qint64> &stored, Row row)
{
    // False means that nothing was touched and the list needs a full refill. An id already shown
    // is refused, as it would appear twice.
    if (rowOf(row.id) >= 0 || !rowsMatchAfterEdit(stored, row.id, true))
        return false;
    // The position is taken first, because row is given away by the move in the next step.
    const int at = sortedRowFor(row.id);
    insertRecord(at, std::move(row));
    return true;
}

bool RecordModel::removeIfOnlyChange(const std::vector<qint64> &stored, qint64 id)
{
    const int at = rowOf(id);
    if (at < 0 || !rowsMatchAfterEdit(stored, id, false))
        return false;
    removeRecord(at);
    return true;
}

// Positions outside the row's texts are ignored, and an unchanged text sends no signal, so the
// view is not repainted for nothing.
void RecordModel::setText(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row).texts.size()
        || m_rows.at(row).texts.at(column) == text)
        return;
    m_rows[row].texts[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

int RecordModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below a cell; Qt asks with a valid parent to find out.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant RecordModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A row may have fewer texts than there are titles. The operation column relies on this
        // and gets an empty value.
        return column < row.texts.size() ? row.texts.at(column) : QVariant();
    case Qt::TextAlignmentRole:
        return CellAlignment;
    case Qt::UserRole:
        return column < row.roles.size() ? row.roles.at(column) : QVariant();
    case SortRole:
        // The number itself, so that decimal and hexadecimal columns sort alike and 10 follows 9.
        if (column < m_identifierColumns)
            return row.id;
        return column < row.texts.size() ? row.texts.at(column) : QString();
    case CodeOrderRole:
        // Tells RowFilter::lessThan() to compare this column by plain character codes.
        return column == m_codeColumn;
    case Qt::ToolTipRole:
        // Columns without a text, such as the one with the button, show no tool tip.
        return column < row.texts.size() && !row.toolTip.isEmpty() ? QVariant(row.toolTip) : QVariant();
    case Qt::ForegroundRole:
        return row.warning && column < row.texts.size() ? QVariant(QColor(200, 30, 30)) : QVariant();
    case Qt::DecorationRole:
        return row.warning && column == 1 ? QVariant(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning))
                                          : QVariant();
    default:
        return QVariant();
    }
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_titles.at(section);
    case Qt::FontRole:
        return headerFont();
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    default:
        return QVariant();
    }
}

Qt::ItemFlags RecordModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == m_nameColumn && m_rename)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RecordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Returning false tells the view that the edit was not taken, and the cell keeps its old text.
    if (role != Qt::EditRole || !index.isValid() || index.column() != m_nameColumn || !m_rename)
        return false;
    const int row = index.row();
    const QString text = value.toString();
    // The row is copied: the rename may read the list again.
    const Row before = m_rows.at(row);
    if (!m_rename(before, text))
        return false;
    // The rename may have refilled the model, so the old row number may now belong to another
    // record or lie past the end. The id finds the record again, and if it is gone there is no
    // cell left to change.
    const int at = rowOf(before.id);
    if (at < 0 || m_rows.at(at).texts.size() <= m_nameColumn)
        return false;
    m_rows[at].texts[m_nameColumn] = text;
    emit dataChanged(this->index(at, m_nameColumn), this->index(at, m_nameColumn));
    return true;
}

// ---- RowFilter ---------------------------------------------------------------

RowFilter::RowFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(RecordModel::SortRole);
    // -1 searches all columns, so a search text may match an identifier or a name.
    setFilterKeyColumn(-1);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void RowFilter::setSearchText(const QString &text)
{
    // A fixed string is matched literally: a typed * or . finds that character. An empty text
    // shows all rows again.
    setFilterFixedString(text);
}

bool RowFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    // Plain comparison by character code, in which "Z" comes before "a". Only strings take this
    // way; numbers from identifier columns go on to nameorder.
    if (left.data(RecordModel::CodeOrderRole).toBool() && a.type() == QVariant::String)
        return a.toString() < b.toString();
    return nameorder::lessThan(a, b);
}

// ---- OperationDelegate -------------------------------------------------------

OperationDelegate::OperationDelegate(OperationLook look, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_look(look)
{
}

namespace {

// Where the button's text goes: the picture has its bin at the left, and the
// text stands where the Chinese source, leading spaces and all, centred on
// the picture, puts it in font. A longer translation keeps that left edge and
// the right margin the Chinese has, and widens the button.
struct ButtonText {
    // Translated, without the leading spaces of the source; left replaces them as the distance
    // from the button's left edge.
    QString text;
    int left = 0;
    int width = 0; // of the whole button
};

ButtonText buttonText(const Look &look, const QFont &font)
{
    ButtonText laid;
    if (!*look.text) {
        laid.width = look.size.width();
        return laid;
    }
    const QFontMetrics metrics(font);
    const QString source = QString::fromUtf8(look.text);
    const QString glyphs = source.trimmed();
    const int sourceWidth = metrics.horizontalAdvance(source);
    // The space left on each side when the source is centred on the picture, but at least one
    // space wide. With a picture of 75, a source of 45 and glyphs of 30, margin is 15 and left is
    // 15 + 45 - 30 = 30. A translation 50 wide then needs 30 + 50 + 15 = 95, while the source
    // itself fits the 75 exactly.
    const int margin = std::max((look.size.width() - sourceWidth) / 2, metrics.horizontalAdvance(QLatin1Char(' ')));
    laid.text = QCoreApplication::translate("RecordList", look.text).trimmed();
    laid.left = margin + sourceWidth - metrics.horizontalAdvance(glyphs);
    laid.width = std::max(look.size.width(), laid.left + metrics.horizontalAdvance(laid.text) + margin);
    return laid;
}

// The picture at width: as it is when it is that wide, else its left part
// as it is, its right end (the rounded corners) at the far end, and one
// column of its middle drawn across the gap.
void drawButton(QPainter *painter, const QRect &button, const QPixmap &picture)
{
    // The width of the right end, at most half the picture. For a picture 75 wide on a button of
    // 95 the parts are 67 from the left, 20 of stretched middle and 8 of right end.
    const int cap = std::min(8, picture.width() / 2);
    if (button.width() <= picture.width() || picture.width() <= 2 * cap) {
        painter->drawPixmap(button.topLeft(), picture);
        return;
    }
    const int height = picture.height();
    const int body = picture.width() - cap;
    painter->drawPixmap(QRect(button.left(), button.top(), body, height), picture, QRect(0, 0, body, height));
    painter->drawPixmap(QRect(button.left() + body, button.top(), button.width() - body - cap, height), picture,
                        QRect(body - 1, 0, 1, height));
    // QRect::right() is the last column inside the rectangle, hence the + 1.
    painter->drawPixmap(QRect(button.right() + 1 - cap, button.top(), cap, height), picture,
                        QRect(body, 0, cap, height));
}

} // namespace

// Painting and mouse handling both take the rectangle from here, so the area that answers a click
// is the one that is drawn. In a cell smaller than the button it shrinks to the cell.
QRect OperationDelegate::buttonRect(const QRect &cell, const QFont &font) const
{
    const Look look = lookOf(m_look);
    const QSize size(buttonText(look, font).width, look.size.height());
    QRect button(QPoint(0, 0), size.boundedTo(cell.size()));
    button.moveCenter(cell.center());
    return button;
}

void OperationDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Look look = lookOf(m_look);
    const QRect button = buttonRect(option.rect, option.font);
    const bool held = m_pressed.isValid() && m_pressed == index;
    // The mouse-over state belongs to the cell, so the pressed picture appears before the pointer
    // reaches the button itself.
    const bool hot = held || (option.state & QStyle::State_MouseOver);
    // The view uses one painter for many cells; clip, pen and font must not reach the next one.
    painter->save();
    painter->setClipRect(button);
    // Drawn as the buttons' style sheets draw their background: the picture
    // from the button's top left corner, cut to the button.
    drawButton(painter, button, picture(hot ? look.pressed : look.normal));
    if (*look.text) {
        const ButtonText laid = buttonText(look, option.font);
        painter->setPen(Qt::white);
        painter->setFont(option.font);
        painter->drawText(button.adjusted(laid.left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, laid.text);
    }
    painter->restore();
}

QSize OperationDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const Look look = lookOf(m_look);
    // The button is centred in its cell, so the extra 4 leaves 2 pixels free on each side.
    return QSize(buttonText(look, option.font).width, look.size.height()) + QSize(4, 4);
}

// A click is a left press and a release on the same row's button. Events answered with false are
// left to the view, which selects rows with them.
bool OperationDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click and has to count as a press, or
    // its release would be ignored.
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !buttonRect(option.rect, option.font).contains(mouse->pos()))
            return false;
        m_pressed = index;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // m_pressed is a persistent index: it follows its row when others are inserted or removed,
        // and turns invalid if the row goes, so the release cannot hit a neighbour.
        const bool wasPressed = m_pressed.isValid() && m_pressed == index;
        // Cleared before the signal, since the operation behind it may refill the model.
        m_pressed = QPersistentModelIndex();
        if (mouse->button() != Qt::LeftButton || !wasPressed)
            return false;
        if (buttonRect(option.rect, option.font).contains(mouse->pos()))
            emit clicked(index);
        // A release beside the button is used up without a click, which lets the user back out by
        // dragging away.
        return true;
    }
    default:
        return false;
    }
}

// ---- RecordList --------------------------------------------------------------

RecordList::RecordList(QWidget *page, QTableView *view, const QStringList &titles, Editing editing, OperationLook look)
    : QObject(page)
    , m_page(page)
    , m_view(view)
    , m_model(new RecordModel(titles, this))
    , m_filter(new RowFilter(this))
    , m_delegate(new OperationDelegate(look, this))
{
    m_filter->setSourceModel(m_model);
    view->setModel(m_filter);
    view->setItemDelegateForColumn(m_model->operationColumn(), m_delegate);
    QHeaderView *header = view->horizontalHeader();
    header->setFixedHeight(40);
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Stretch);
    view->verticalHeader()->setHidden(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing in place keeps the view's own edit triggers; the model's flags then decide which
    // cells open an editor.
    if (editing == Editing::None)
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate's hover picture depends on mouse moves being reported with no button held.
    view->setMouseTracking(true);
    view->viewport()->setAttribute(Qt::WA_Hover);
    // The store's order until the user clicks a header.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorts at once by the header's current indicator, so the indicator has to be set to
    // no column before this.
    view->setSortingEnabled(true);
    view->installEventFilter(this);
    connect(m_delegate, &OperationDelegate::clicked, this, &RecordList::runOperation);

    // One Find shortcut per page: two on one page would be ambiguous, and
    // neither would fire. It answers in the whole window, since a page just
    // opened from the menu holds no focus yet; the pages out of sight (the
    // main window shows one at a time) answer no key.
    if (!page->findChild<QShortcut *>(QLatin1String(findShortcutName), Qt::FindDirectChildrenOnly)) {
        auto *find = new QShortcut(QKeySequence::Find, page);
        find->setObjectName(QLatin1String(findShortcutName));
        find->setContext(Qt::WindowShortcut);
        // The shortcut serves all lists of the page, including those created later, so they are
        // looked up at each press. The list with the focus wins, then the first visible one whose
        // search field is kept shown, then the first of all.
        connect(find, &QShortcut::activated, page, [page] {
            const QList<RecordList *> lists = page->findChildren<RecordList *>(QString(), Qt::FindDirectChildrenOnly);
            if (lists.isEmpty())
                return;
            RecordList *chosen = nullptr;
            for (RecordList *list : lists) {
                if (!chosen && list->m_searchKept && list->view()->isVisible())
                    chosen = list;
            }
            const QWidget *focus = QApplication::focusWidget();
            for (RecordList *list : lists) {
                if (focus
                    && (list->view()->isAncestorOf(focus) || focus == list->view()
                        || (list->m_search && focus == list->m_search)))
                    chosen = list;
            }
            (chosen ? chosen : lists.first())->startSearch();
        });
    }
}

// Creates the field on the first call; until then m_search is null and lists that are never
// searched have no field. The event filter is what brings Escape to RecordList.
QLineEdit *RecordList::searchField()
{
    if (m_search)
        return m_search;
    m_search = addSearchField(m_view, m_filter, tr("搜索（编号或名字）"));
    m_search->installEventFilter(this);
    return m_search;
}

QLineEdit *addSearchField(QTableView *view, RowFilter *filter, const QString &placeholder)
{
    auto *search = new QLineEdit(view->parentWidget());
    search->setObjectName(view->objectName() + QStringLiteral("Search"));
    search->setPlaceholderText(placeholder);
    search->setClearButtonEnabled(true);
    search->hide();
    QObject::connect(search, &QLineEdit::textChanged, filter, &RowFilter::setSearchText);
    // Tab reaches it just before the table it searches.
    if (QWidget *before = view->previousInFocusChain())
        QWidget::setTabOrder(before, search);
    QWidget::setTabOrder(search, view);
    // Above the table, in whatever box holds it.
    QWidget *parent = view->parentWidget();
    // The parent's own layout is tried first, then the box layouts nested in it, because a
    // layout's items name only the widgets directly inside it.
    if (auto *box = parent ? qobject_cast<QBoxLayout *>(parent->layout()) : nullptr) {
        for (int i = 0; i < box->count(); ++i) {
            if (box->itemAt(i)->widget() == view) {
                box->insertWidget(i, search);
                return search;
            }
        }
    }
    for (QBoxLayout *box : parent ? parent->findChildren<QBoxLayout *>() : QList<QBoxLayout *>()) {
        const int at = box->indexOf(view);
        if (at >= 0) {
            box->insertWidget(at, search);
            break;
        }
    }
    return search;
}

void RecordList::keepSearchShown()
{
    // From now on Escape only empties the field and no longer hides it.
    m_searchKept = true;
    searchField()->show();
}

void RecordList::startSearch()
{
    QLineEdit *search = searchField();
    search->show();
    search->setFocus(Qt::ShortcutFocusReason);
    // Typing replaces the previous search text.
    search->selectAll();
}

void RecordList::setOperation(Operation operation, bool onDeleteKey)
{
    m_operation = std::move(operation);
    m_onDeleteKey = onDeleteKey;
}

// Points into the model's rows, so it holds only until they change; null when there is no current
// row.
const Row *RecordList::currentRecord() const
{
    const QModelIndex current = m_filter->mapToSource(m_view->currentIndex());
    return current.isValid() ? &m_model->record(current.row()) : nullptr;
}

QVector<Row> RecordList::selectedRecords() const
{
    QVector<Row> rows;
    if (!m_view->selectionModel())
        return rows;
    QModelIndexList selected = m_view->selectionModel()->selectedRows();
    // The selection comes in no set order; sorting by view row gives the records as the user sees
    // them, from top to bottom.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : selected) {
        const QModelIndex source = m_filter->mapToSource(index);
        if (source.isValid())
            rows.append(m_model->record(source.row()));
    }
    return rows;
}

void RecordList::fillWhenShown(const std::function<void()> &fill)
{
    // The model owns the waiting fill, which is how its setRows() finds and drops it.
    ListEditorKit::fillWhenShown(m_page, m_model, fill);
}

void RecordList::runOperation(const QModelIndex &viewIndex)
{
    const QModelIndex source = m_filter->mapToSource(viewIndex);
    if (!source.isValid() || !m_operation)
        return;
    // Copied: the operation usually reads the list again.
    const Row row = m_model->record(source.row());
    m_operation(row);
}

// Expects m_operation to be set, which eventFilter() checks before calling.
void RecordList::deleteSelected()
{
    // The identifiers are taken first; each delete may read the list again.
    const QVector<Row> rows = selectedRecords();
    for (const Row &row : rows) {
        // An earlier delete may have taken this record along; it is then skipped instead of being
        // deleted twice.
        if (m_model->rowOf(row.id) >= 0)
            m_operation(row);
    }
}

bool RecordList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Only the plain key deletes; with Shift or Ctrl held the event goes on to the view.
    if (watched == m_view && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && m_onDeleteKey
        && m_operation) {
        // An open editor has the focus, so this is never a key typed into a name.
        deleteSelected();
        return true;
    }
    if (watched == m_search && key->key() == Qt::Key_Escape) {
        // Clearing also empties the filter through textChanged, so all rows are back before the
        // field disappears.
        m_search->clear();
        if (!m_searchKept) {
            m_search->hide();
            m_view->setFocus(Qt::OtherFocusReason);
        }
        // Using up the key keeps Escape from also closing a dialog around the list.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Enter goes through the button's click, so it does nothing while the button is disabled.
void commitOnEnter(QPushButton *add, const QList<QLineEdit *> &fields)
{
    for (QLineEdit *field : fields)
        QObject::connect(field, &QLineEdit::returnPressed, add, &QPushButton::click);
}

// ---- Pages filled when first shown -------------------------------------------

namespace {

const char *const pageHostProperty = "listEditorKitPageHost";
// PendingFill has no Q_OBJECT, so findChild() cannot tell it from the owner's other children by
// type; this name alone does. No other child of an owner may carry it.
const char *const pendingFillName = "listEditorKitPendingFill";

// A page's first fill of one table, run when the page is first shown.
class PendingFill : public QObject
{
public:
    // Being the owner's child, the fill goes away with the table's model and cannot run for a
    // model that no longer exists.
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
            // The fill runs for the first show only; later shows leave the table as it is.
            m_page->removeEventFilter(this);
            deleteLater();
            // Without the name dropPendingFill() no longer finds this object, so setRows() inside
            // the fill does not delete it, and fillPending() already answers false. deleteLater()
            // removes it afterwards.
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

// Has to be called before the pages inside call fillWhenShown(), otherwise they are filled at
// once.
void markAsPageHost(QWidget *container)
{
    container->setProperty(pageHostProperty, true);
}

// The widget itself counts too. The search follows the parents, so a page must already sit in its
// container when this is asked.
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
    // A page outside a host, such as one in a dialog, is filled at once, as is one already on
    // screen, which might get no further show event to wait for.
    if (!isInPageHost(page) || page->isVisible()) {
        fill();
        return;
    }
    new PendingFill(page, owner, fill);
}

void dropPendingFill(QObject *owner)
{
    // With nothing waiting, findChild() gives null and the delete does nothing.
    delete owner->findChild<PendingFill *>(QLatin1String(pendingFillName), Qt::FindDirectChildrenOnly);
}

// True from fillWhenShown() until the page's first show begins or setRows() supplies the rows
// earlier.
bool fillPending(QObject *owner)
{
    return owner->findChild<PendingFill *>(QLatin1String(pendingFillName), Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace ListEditorKit
