#ifndef RECORDLIST_H
#define RECORDLIST_H

// The tables of the editor pages as Qt model/view: a RecordModel holds the
// rows read from the store, a RowFilter (a QSortFilterProxyModel) sorts them
// by the clicked column and keeps those that contain the searched text, and
// an OperationDelegate paints the button of the operation column and turns a
// click on it into one signal. A RecordList sets the three up on a page's
// QTableView, with the keys every list honours (Delete, Ctrl+F, Escape).
//
// No widget is made per row, so a table of thousands of records costs what
// its visible cells cost to paint.
//
// Everything here runs on the GUI thread.

#include <QAbstractTableModel>
#include <QFont>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QVector>

#include <functional>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

namespace ListEditorKit {

// One record as a row: what each cell shows and carries, and the values its
// operation button hands on.
struct Row {
    Row() = default;
    Row(qint64 rowId, uint rowKind, QVector<QString> cellTexts, QVector<QVariant> cellRoles)
        : id(rowId)
        , kind(rowKind)
        , texts(std::move(cellTexts))
        , roles(std::move(cellRoles))
    {
    }

    qint64 id = 0;
    uint kind = 0;
    QVector<QString> texts; // one per column before the operation column
    QVector<QVariant> roles; // what each cell carries in Qt::UserRole (missing: nothing)
    QString toolTip; // shown over the text cells
    bool warning = false; // red text, a warning sign before the second cell
};

// The rows of one table. Cells show their text centred; the header shows the
// titles in the pages' bold 9-point font. One column may be edited: its
// setData asks the page's rename first and keeps the typed text only when the
// page took it.
class RecordModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // What the row filter sorts by: the identifier of the leading identifier
    // columns, the text of the others.
    static const int SortRole = Qt::UserRole + 1;
    // True in the columns whose texts sort by their characters (codes), not
    // as names.
    static const int CodeOrderRole = Qt::UserRole + 2;

    // Called with the row as it is and the typed text; returns whether the
    // row now shows that text (stored, or unchanged in the store).
    using Rename = std::function<bool(const Row &row, const QString &text)>;

    explicit RecordModel(const QStringList &titles, QObject *parent = nullptr);

    void setNameColumn(int column, Rename rename);
    // How many leading columns show the identifier (sorted by number).
    void setIdentifierColumns(int count) { m_identifierColumns = count; }
    // A column of codes (hex identifiers written out), sorted by characters.
    void setCodeColumn(int column) { m_codeColumn = column; }
    int operationColumn() const { return int(m_titles.size()) - 1; }

    // Replaces every row at once.
    void setRows(QVector<Row> rows);
    // When rows lists the same identifiers in the same order as the model,
    // writes the texts and roles that differ and returns true; otherwise
    // changes nothing and returns false.
    bool updateSameRows(const QVector<Row> &rows);
    void insertRecord(int at, Row row);
    void removeRecord(int at);

    const Row &record(int row) const { return m_rows.at(row); }
    const QVector<Row> &records() const { return m_rows; }
    // The row whose record has id, or -1.
    int rowOf(qint64 id) const;
    // Where a record with id goes among rows in ascending identifier.
    int sortedRowFor(qint64 id) const;
    // Whether the rows' identifiers, with id added (or taken out), are stored,
    // in order. An edit reads the store's list back and changes its one row
    // only when this holds; otherwise something else changed the list too,
    // and the page reads it all again.
    bool rowsMatchAfterEdit(const std::vector<qint64> &stored, qint64 id, bool added) const;
    // One add or delete as the one row it changes, in ascending identifier,
    // when stored (the store's list read back) shows that nothing else changed;
    // false, and nothing done, otherwise: the page then reads the list again.
    bool insertIfOnlyChange(const std::vector<qint64> &stored, Row row);
    bool removeIfOnlyChange(const std::vector<qint64> &stored, qint64 id);
    void setText(int row, int column, const QString &text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QStringList m_titles;
    QVector<Row> m_rows;
    int m_nameColumn = -1;
    int m_identifierColumns = 1;
    int m_codeColumn = -1;
    Rename m_rename;
};

// Sorts by the clicked column (identifiers by number, names in the
// interface language's order, nameorder.h) and keeps the rows one of whose
// cells contains the search text, ignoring case. Other pages' pickers use it
// over their own models too.
class RowFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit RowFilter(QObject *parent = nullptr);
    // Keeps the rows that contain text in any column; empty text keeps all.
    void setSearchText(const QString &text);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

// How the operation column's button looks: the list rows' "   删除" button,
// or the member tables' small delete and add icons.
enum class OperationLook { DeleteButton, DeleteIcon, AddIcon };

// Paints the operation column's button as the pages' push buttons look
// (normal picture, the pressed one while the cell is hovered or the button
// held) and emits clicked once per click that was pressed and released on it.
class OperationDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OperationDelegate(OperationLook look, QObject *parent = nullptr);

    OperationLook look() const { return m_look; }
    // Where the button sits inside a cell of rect, its text in font (the
    // button is wider where a translation is longer).
    QRect buttonRect(const QRect &cell, const QFont &font = QFont()) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

signals:
    void clicked(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    OperationLook m_look;
    QPersistentModelIndex m_pressed;
};

// InPlace lets the name column be edited in place (double-click, F2 or
// typing); None edits nothing (content pages, the static rule list).
enum class Editing { InPlace, None };

// One page table set up: the model, the filter between it and the view, the
// operation delegate in the last column, equal stretched columns under a
// 40-pixel header, no vertical header, whole-row selection, sorting by a
// click on a header (the store's order until then). The operation handler
// runs for a click on a row's button and, where Delete is on, for each
// selected row when the Delete key is pressed on the table. Ctrl+F on the
// page opens a search field above the table with focus (else the first
// picker in sight, else the page's first table) that filters its rows;
// Escape there empties it and, but on a picker, closes it.
class RecordList : public QObject
{
    Q_OBJECT

public:
    using Operation = std::function<void(const Row &row)>;

    RecordList(QWidget *page, QTableView *view, const QStringList &titles, Editing editing, OperationLook look);

    RecordModel *model() const { return m_model; }
    RowFilter *filter() const { return m_filter; }
    QTableView *view() const { return m_view; }
    OperationDelegate *delegate() const { return m_delegate; }
    // The search field, made when first asked for (Ctrl+F).
    QLineEdit *searchField();
    // Shows the search field from the start and keeps it in sight, as a
    // picker of hundreds of rows needs: Escape there only empties it.
    void keepSearchShown();
    bool searchKeptShown() const { return m_searchKept; }

    void setOperation(Operation operation, bool onDeleteKey);
    // The record of the view's current row, or nullptr.
    const Row *currentRecord() const;
    // The records of the selected rows, top to bottom as shown.
    QVector<Row> selectedRecords() const;
    // Opens the search field and gives it the focus.
    void startSearch();

    // Runs fill now, or, when page sits in a page host and is not shown yet,
    // when it is first shown. setRows before then makes it moot.
    void fillWhenShown(const std::function<void()> &fill);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runOperation(const QModelIndex &viewIndex);
    void deleteSelected();

    QWidget *m_page;
    QTableView *m_view;
    RecordModel *m_model;
    RowFilter *m_filter;
    OperationDelegate *m_delegate;
    QLineEdit *m_search = nullptr;
    bool m_searchKept = false;
    Operation m_operation;
    bool m_onDeleteKey = false;
};

// A search field above view, hidden until shown, that filters filter's rows
// as it is typed in; Tab reaches it just before the view.
QLineEdit *addSearchField(QTableView *view, RowFilter *filter, const QString &placeholder);

// Enter in any of fields presses add, as the button would.
void commitOnEnter(QPushButton *add, const QList<QLineEdit *> &fields);

// Pages that live in a container showing one page at a time (the main
// window's content area, marked with markAsPageHost) fill their tables when
// first shown; pages on their own fill at once.
void markAsPageHost(QWidget *container);
bool isInPageHost(const QWidget *widget);

// Runs fill now, or, inside a page host, when page is first shown. Until
// then the fill waits on owner (a table or a model); dropPendingFill(owner),
// which a refresh of it calls, makes the pending fill moot and drops it.
void fillWhenShown(QWidget *page, QObject *owner, const std::function<void()> &fill);
void dropPendingFill(QObject *owner);
// Whether a fill still waits on owner for its page to be shown.
bool fillPending(QObject *owner);

} // namespace ListEditorKit

#endif // RECORDLIST_H
