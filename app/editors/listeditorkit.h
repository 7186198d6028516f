#ifndef LISTEDITORKIT_H
#define LISTEDITORKIT_H

// The procedures every configuration editor shares, written once here; the
// tables themselves are record lists (recordlist.h).
//
// A list page (one table over one store table, an input row, rename in place):
//   constructor:  m_ui->setupUi(this);  // binds on_<object>_<signal> slots
//                 m_list = new RecordList(this, m_ui->m_table, {titles}, Editing::InPlace, look);
//                 m_list->model()->setNameColumn(1, checkedRename(...));
//                 m_list->setOperation([this](const Row &row) { onDelete(row.id); }, true);
//                 commitOnEnter(m_ui->m_btnAdd, {the input row's fields});
//                 m_list->fillWhenShown([this] { refreshList(); });
//   refreshList:  StoredRecords::forEachStored(MatrixDbXGetNum(), MatrixDbXGetInfoMalloc, MatrixDbXGetInfo,
//                                              MatrixDbXGetInfoFree, [&](const X_INFO &r) { rows.append(...); });
//                 m_list->model()->setRows(rows);
//   add:          check the typed fields with inputcheck (refuse() says why), then add and show the row
//                 (insertIfOnlyChange, or refreshList), emit.
//   delete:       store delete, removeIfOnlyChange or refreshList, emit (order per page).
// A content page sets up its tables with setUpContentLists, fills its member
// list with appendMemberRow and its source lists with refreshCommonNodeSources,
// refreshSuperNodeSources and refreshSetSources.
//
// Everything here runs on the GUI thread.

#include "inputcheck.h"
#include "membertexts.h"
#include "recordlist.h"
#include "storedrecords.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CapacityMeter;
class QBoxLayout;
class QLineEdit;
class QTableView;

namespace ListEditorKit {

// ---- Styles ----------------------------------------------------------------

enum class ComboStyle { Base, Arrow, ArrowScrollBar };

// The gradient style sheet of the pages' selectors in one of its variants.
QString comboStyleSheet(ComboStyle variant);

// ---- Lists -----------------------------------------------------------------

// The rename of a list page's model: the typed name is checked first (a
// refused name leaves the stored one shown, the reason goes to the message
// line of where's window) and the store's result is told there too: "renamed"
// with what, or why the project file could not be written. store returns the
// store's code; what names the record, its "%1" replaced by the text of the
// row's first cell. afterWrite runs once the store took the new name.
RecordModel::Rename checkedRename(QWidget *where, const std::function<QString(uint)> &storedName,
                                  const std::function<int(uint, const QString &)> &store, inputcheck::NameRule rule,
                                  const QString &what, const std::function<void()> &afterWrite = {});

// The input row's name check: an empty name is refused at field with
// emptyText, a name the library would not store with its reason. Returns
// whether it refused.
bool refuseName(QLineEdit *field, const QString &emptyText, inputcheck::NameRule rule = inputcheck::NameRule::Plain);

// ---- Content pages -----------------------------------------------------------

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
void refreshCommonNodeSources(RecordList *list, uint kind = memberKindValue(MemberKind::CommonNode),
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
using MemberAction = std::function<void(uint id, MemberKind kind)>;
ContentLists setUpContentLists(QWidget *page, QTableView *members, QTableView *commonNodes, QTableView *superNodes,
                               QTableView *sets, const MemberAction &remove, const MemberAction &add);

// A capacity meter named objectName, placed at position at of layout (-1:
// the end). update runs each time page is shown, since what the meter
// counts is edited on other pages too.
CapacityMeter *addMeter(QWidget *page, QBoxLayout *layout, int at, const QString &objectName,
                        const std::function<void()> &update);

} // namespace ListEditorKit

#endif // LISTEDITORKIT_H
