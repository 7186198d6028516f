#ifndef LISTEDITORKIT_H
#define LISTEDITORKIT_H

// The procedures every configuration editor shares, written once here.
//
// A list page (one table over one store table, an input row, rename in place):
//   constructor:  m_ui->setupUi(this);  // binds on_<object>_<signal> slots
//                 ListEditorKit::setupTable(m_ui->m_table, {titles}, ListEditorKit::Editing::InPlace);
//                 refreshList();
//   refreshList:  ListEditorKit::clearRows(m_ui->m_table, this);
//                 ListEditorKit::forEachStored(MatrixDbXGetNum(), MatrixDbXGetInfoMalloc, MatrixDbXGetInfo,
//                                              MatrixDbXGetInfoFree, [this](const X_INFO &r) { appendRow(...); });
//   appendRow:    const int row = ListEditorKit::insertRow(table);
//                 ListEditorKit::placeIdentifier(table, row, 0, text, id);
//                 ListEditorKit::placeName(table, row, 1, name, id);   // fires the rename slot
//                 auto *ops = new QXxxListOps(id, ListEditorKit::cellParent(table));
//                 connect(ops, &QXxxListOps::deleteSig, this, &Page::onDelete);
//                 ListEditorKit::placeRowWidget(table, row, ops);
//   rename slot:  if (ListEditorKit::renameCell(table, row, column, 1, storedName, storeName)) emit ...;
//   add:          check the typed fields with inputcheck (refuse() says why), then add, refreshList, emit.
//   delete:       store delete, refreshList, emit (order per page).
// A content page sets up its tables with setUpContentLists, fills its member
// list with appendMemberRow and its source lists with refreshCommonNodeSources,
// refreshSuperNodeSources and refreshSetSources.
//
// Everything here runs on the GUI thread.

#include "inputcheck.h"
#include "listops.h"
#include "recordlist.h"
#include "storedrecords.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class CapacityMeter;
class QBoxLayout;
class QObject;
class QTableView;
class QTableWidget;

namespace ListEditorKit {

// ---- Styles ----------------------------------------------------------------

enum class ComboStyle { Base, Arrow, ArrowScrollBar };

// The gradient style sheet of the pages' selectors in one of its variants.
QString comboStyleSheet(ComboStyle variant);

// ---- Tables ----------------------------------------------------------------

// Column titles with bold 9-point headers, fixed 40 px header height, equal
// stretched columns, no vertical header, whole-row selection.
void setupTable(QTableWidget *table, const QStringList &titles, Editing editing);

// Text alignment of every cell: AlignHCenter | AlignVCenter.
constexpr int CellAlignment = 132;

// Appends an empty row and returns its index; inside a RowBatch, hands out
// the batch's reserved rows in order first.
int insertRow(QTableWidget *table);

// Rows appended in one go. Each insertRow on a visible table makes Qt re-lay
// out every row widget already in it, so filling n rows one by one costs n²;
// the batch sets the expected row count once, with the table's updates off,
// and removes the reserved rows left unused when it ends.
class RowBatch
{
public:
    RowBatch(QTableWidget *table, int expectedRows);
    ~RowBatch();
    RowBatch(const RowBatch &) = delete;
    RowBatch &operator=(const RowBatch &) = delete;

private:
    QTableWidget *m_table;
    bool m_updatesWereEnabled;
};

// Whether a RowBatch of table is filling it now.
bool inRowBatch(const QTableWidget *table);

// The list query protocol run into a table: one RowBatch of count rows
// around forEachStored.
template <typename Allocate, typename Fill, typename Release, typename Each>
void fillRows(QTableWidget *table, int count, Allocate allocate, Fill fill, Release release, Each each)
{
    RowBatch batch(table, count);
    StoredRecords::forEachStored(count, allocate, fill, release, each);
}

// Inside a page host (see recordlist.h), row operation widgets are made only
// for rows on screen; pages on their own make every row widget at once.

// List pages: places an identifier cell, then clears its editable flag.
void placeIdentifier(QTableWidget *table, int row, int column, const QString &text, const QVariant &userRole);

// List pages: places an editable name cell. Its user role is set before the
// item is placed, because placing it fires the table's cellChanged, and the
// rename slot reads the identifier from that role.
void placeName(QTableWidget *table, int row, int column, const QString &name, const QVariant &userRole);

// A cell that is never edited (kind cells; every cell of a content page).
void placeFixed(QTableWidget *table, int row, int column, const QString &text, const QVariant &userRole);

// Puts a row operation widget into the last column; the table owns it then.
void placeRowWidget(QTableWidget *table, int row, QWidget *widget);

// Makes the row's operation widget with make() and places it: at once, or,
// inside a page host, once the row is first scrolled or resized into view.
// make() builds the widget on cellParent(table) and connects it to the page.
using MakeRowWidget = std::function<QWidget *()>;
void placeRowWidgetWhenSeen(QTableWidget *table, int row, MakeRowWidget make);

// The same for a row with widgets in several cells: place(row) makes and
// places all of them, row being the row's index at that time (rows inserted
// or removed above it since move it).
using PlaceRowWidgets = std::function<void(int row)>;
void placeRowWidgetsWhenSeen(QTableWidget *table, int row, PlaceRowWidgets place);

// The parent to build a row operation widget with: the widget the table
// gives its cell widgets (its viewport). A widget born there takes the
// page's style from the start, so its button's style sheet is not parsed and
// applied once more when the table adopts it; built without a parent, every
// row would pay for that again in placeRowWidget.
QWidget *cellParent(QTableWidget *table);

// One-row edits. A list shows its records in the store's order, ascending
// identifier (the user role of the identifier cell in column 0); an add or
// a delete changes the one row it touches instead of rebuilding thousands.

// The row whose identifier cell carries id, or -1.
int rowOf(const QTableWidget *table, qint64 id);
// Where a record with identifier id goes among rows in ascending identifier.
int sortedRowFor(const QTableWidget *table, qint64 id);
// Whether the rows' identifiers, with id added (or taken out), are stored,
// in order. An edit reads the store's list back and changes its one row only
// when this holds; otherwise something else changed the list too, and the
// page rebuilds the table.
bool rowsMatchAfterEdit(const QTableWidget *table, const std::vector<qint64> &stored, qint64 id, bool added);
// Inserts an empty row at row (the end when row is out of range) and returns it.
int insertRowAt(QTableWidget *table, int row);
// Takes one row out: its operation widget is disconnected from page, and
// deleted once control is back in the event loop, since the click that asked
// for this is often still being handled by it.
void removeRow(QTableWidget *table, QObject *page, int row);

// Empties the table: for each row, the widget of its last column is
// disconnected from the page and deleted; then the rows are removed at once.
// Row widgets not made yet are forgotten.
void clearRows(QTableWidget *table, QObject *page);

// The list query protocol: count, allocate, fill, release.
using StoredRecords::forEachStored;

// The rename step of a list page's cellChanged slot. Acts only on nameColumn:
// reads the identifier from the cell's user role (as unsigned), and writes the
// cell's text through store(id, text) only when storedName(id) differs from it.
// Returns true when it wrote, so the page can emit its refresh signal.
bool renameCell(QTableWidget *table, int row, int column, int nameColumn,
                const std::function<QString(uint)> &storedName,
                const std::function<void(uint, const QString &)> &store);

// renameCell for the pages: the typed name is checked first (a refused name
// is put back to the stored one, the reason goes to the message line of
// page's window) and the store's result is told there too: "renamed" with
// what, or why the project file could not be written. store returns the
// store's code; what names the record, its "%1" replaced by the text of the
// row's first cell. Returns true when the store took the new name.
bool renameChecked(QTableWidget *table, int row, int column, int nameColumn,
                   const std::function<QString(uint)> &storedName,
                   const std::function<int(uint, const QString &)> &store, inputcheck::NameRule rule,
                   const QString &what);

// The rename of a list page's model: the typed name is checked first (a
// refused name leaves the stored one shown, the reason goes to the message
// line of where's window) and the store's result is told there too: "renamed"
// with what, or why the project file could not be written. store returns the
// store's code; what names the record, its "%1" replaced by the text of the
// row's first cell. afterWrite runs once the store took the new name.
RecordModel::Rename checkedRename(QWidget *where, const std::function<QString(uint)> &storedName,
                                  const std::function<int(uint, const QString &)> &store, inputcheck::NameRule rule,
                                  const QString &what, const std::function<void()> &afterWrite = {});

// ---- Content pages -----------------------------------------------------------

// Member kinds shared by sets and keys.
enum MemberKind : uint { CommonNodeKind = 1, SuperNodeKind = 2, SetKind = 3 };

bool isKnownKind(uint kind);
// "普通节点", "超级节点", "集合", or "不明节点" for any other value.
QString kindText(uint kind);
// The name of a member, looked up in the store by its kind; empty for unknown kinds.
QString memberName(uint kind, uint id);
// The identifier as a member or source table shows it: "%08X" for common
// nodes, the decimal number (low 8 bits) for super nodes, decimal for sets.
QString memberIdText(uint kind, uint id);
// NodeTexts::nodeId and NodeTexts::appendNodeId, for the pages.
QString nodeIdText(uint id);
void appendNodeIdText(QString &text, uint id);

// Appends a member row (identifier, name, kind text) to rows. The identifier
// cell shows storeId in the kind's format and carries carriedId, which the
// row's operation hands on with the kind; the name cell carries its own text.
// Returns false (and appends nothing) for unknown kinds.
bool appendMemberRow(QVector<Row> &rows, uint storeId, uint kind, uint carriedId);

// What the name cell of a source row carries: the name text (key and set
// contents) or the node identifier (static rule contents).
enum class SourceNameRole { NameText, Identifier };

// Refresh a source list from the store: every common node ("%08X"), super
// node (its number) or set (decimal), in store order. When the store lists
// the same identifiers as the list's rows, in the same order, the rows stay
// and only changed names are written; otherwise the list is replaced.
void refreshCommonNodeSources(RecordList *list, uint kind = CommonNodeKind,
                              SourceNameRole nameRole = SourceNameRole::NameText);
void refreshSuperNodeSources(RecordList *list);
void refreshSetSources(RecordList *list);

// The four tables of a key's or a set's content page: the members, whose
// delete icons (and the Delete key) call remove(carried identifier, kind),
// and the common nodes, super nodes and sets offered, whose add icons call
// add(identifier, kind).
struct ContentLists {
    RecordList *members;
    RecordList *commonNodes;
    RecordList *superNodes;
    RecordList *sets;
};
using MemberAction = std::function<void(uint id, uint kind)>;
ContentLists setUpContentLists(QWidget *page, QTableView *members, QTableView *commonNodes, QTableView *superNodes,
                               QTableView *sets, const MemberAction &remove, const MemberAction &add);

// A capacity meter named objectName, placed at position at of layout (-1:
// the end). update runs each time page is shown, since what the meter
// counts is edited on other pages too.
CapacityMeter *addMeter(QWidget *page, QBoxLayout *layout, int at, const QString &objectName,
                        const std::function<void()> &update);

} // namespace ListEditorKit

#endif // LISTEDITORKIT_H
