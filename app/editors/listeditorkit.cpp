/*
 * Supplies the configuration pages with selector style sheets, name checks, member and source
 * rows, and capacity meters. For a source list, the records are first copied out of the store into
 * a vector, then turned into rows, and the list's model either takes over changed names or gets
 * all its rows replaced. Renames and deletions travel the other way: a row's id and kind reach the
 * page or the store through callbacks. Nothing is remembered between calls except in those
 * callbacks and in the objects created for a page.
 */
#include "listeditorkit.h"

#include "capacitymeter.h"
#include "halvex_store.h"
#include "nodetexts.h"
#include "statusline.h"
#include "storeresult.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <vector>

namespace ListEditorKit {

namespace {

// Every variant starts with these rules. While the list is open, the :on rule shifts the text: the
// top padding grows from 1px to 3px and the left from 3px to 4px.
const char *const comboBase = R"(QComboBox {
    border: 1px solid gray;
    border-radius: 3px;
    padding: 1px 18px 1px 3px;
    min-width: 6em;
}

QComboBox:editable {
    background: white;
}

QComboBox:!editable, QComboBox::drop-down:editable {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 #E1E1E1, stop: 0.4 #DDDDDD,
                                stop: 0.5 #D8D8D8, stop: 1.0 #D3D3D3);
}

QComboBox:!editable:on, QComboBox::drop-down:editable:on {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 #D3D3D3, stop: 0.4 #D8D8D8,
                                stop: 0.5 #DDDDDD, stop: 1.0 #E1E1E1);
}

QComboBox:on {
    padding-top: 3px;
    padding-left: 4px;
}

QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: top right;
    width: 15px;
    border-left-width: 1px;
    border-left-color: darkgray;
    border-left-style: solid;
    border-top-right-radius: 3px;
    border-bottom-right-radius: 3px;
}
)";

// Added for ComboStyle::Base alone; with the other variants the popup list keeps the look it gets
// from elsewhere.
const char *const comboPopupList = R"(
QComboBox QAbstractItemView {
    border: 2px solid darkgray;
    selection-background-color: lightgray;
}
)";

// The arrow is one of the program's own images: the desktop icon theme path
// such styles usually name exists on no machine the program runs on.
const char *const comboArrow = R"(
QComboBox::down-arrow {
    image: url(:/image/source/comboDownArrow.png);
}

QComboBox::down-arrow:on {
    image: url(:/image/source/comboDownArrowOpen.png);
    top: 1px;
    left: 1px;
}
)";

// The leading QComboBox in each selector limits these colours to a scroll bar inside a selector's
// popup, so other scroll bars of the page are untouched.
const char *const comboScrollBar = R"(
QComboBox QScrollBar:vertical {
    background: rgb(255, 236, 225);
    padding-top: 18px;
    padding-bottom: 18px;
}

QComboBox QScrollBar::handle:vertical {
    background: rgb(167, 167, 157);
}

QComboBox QScrollBar::add-line:vertical {
    background: rgb(167, 167, 157);
}

QComboBox QScrollBar::sub-line:vertical {
    background: rgb(167, 167, 157);
}
)";

} // namespace

// Builds the sheet by joining text blocks. Despite its name, ComboStyle::Base is not the shortest
// variant: it adds the popup rules and the arrow, while Arrow adds the arrow only.
QString comboStyleSheet(ComboStyle variant)
{
    QString sheet = QString::fromLatin1(comboBase);
    // There is no default branch: a newly added variant without a case of its own would get
    // comboBase alone, with no arrow image.
    switch (variant) {
    case ComboStyle::Base:
        // A styled drop-down without an arrow image shows no arrow at all.
        sheet += QString::fromLatin1(comboPopupList) + QString::fromLatin1(comboArrow);
        break;
    case ComboStyle::Arrow:
        sheet += QString::fromLatin1(comboArrow);
        break;
    case ComboStyle::ArrowScrollBar:
        sheet += QString::fromLatin1(comboArrow) + QString::fromLatin1(comboScrollBar);
        break;
    }
    return sheet;
}

// The returned callback holds copies of all arguments, so it can run long after this call. The
// where pointer is copied too, but not the widget, which must therefore outlive the callback. True
// means the new text may stand, false that it was refused or not stored.
RecordModel::Rename checkedRename(QWidget *where, const std::function<QString(uint)> &storedName,
                                  const std::function<int(uint, const QString &)> &store, inputcheck::NameRule rule,
                                  const QString &what, const std::function<void()> &afterWrite)
{
    return [=](const Row &row, const QString &text) {
        const uint id = uint(row.id);
        // Unchanged text succeeds before any check: nothing is written, no message appears and
        // afterWrite does not run. A stored name that would fail today's rule can thus be left as
        // it is.
        if (storedName(id) == text)
            return true;
        const QString problem = inputcheck::nameProblem(text, rule);
        if (!problem.isEmpty()) {
            statusline::post(where, problem, statusline::Kind::Error);
            return false;
        }
        // With what "节点 %1" and a first cell "00000105" this gives "节点 00000105"; a row without
        // texts is named by its decimal id.
        const QString shownWhat = what.arg(row.texts.isEmpty() ? QString::number(id) : row.texts.first());
        // The two-argument arg() replaces both places in one pass, so a "%1" or "%2" inside the
        // typed name stays literal. Two chained calls would substitute into it.
        if (!storeresult::report(where, store(id, text),
                                 QCoreApplication::translate("ListEditorKit", "%1 已改名为“%2”").arg(shownWhat, text)))
            return false;
        // Calling an empty std::function throws, and the default argument is an empty one.
        if (afterWrite)
            afterWrite();
        return true;
    };
}

// True means refused, so a caller returns at once on true. The field has then been handed to
// inputcheck::refuse with the reason.
bool refuseName(QLineEdit *field, const QString &emptyText, inputcheck::NameRule rule)
{
    const QString name = field->text();
    // Emptiness is tested first so that the user reads the caller's own wording instead of the
    // general reason from nameProblem.
    const QString problem = name.isEmpty() ? emptyText : inputcheck::nameProblem(name, rule);
    if (problem.isEmpty())
        return false;
    inputcheck::refuse(field, problem);
    return true;
}

using namespace MemberTexts;

// The two identifiers have separate uses: storeId finds the name and the shown text, carriedId
// becomes the row's id. With storeId 5 and carriedId 9, the row describes member 5 but its
// operation receives 9.
bool appendMemberRow(QVector<Row> &rows, uint storeId, uint kind, uint carriedId)
{
    // Checked before anything is appended, so an unknown kind leaves rows as it was.
    if (!memberKindOf(kind))
        return false;
    const QString name = memberName(kind, storeId);
    rows.append(Row(carriedId, kind, { memberIdText(kind, storeId), name, kindText(kind) }, { carriedId, name }));
    return true;
}

namespace {

// An own copy of a record's id and name, so that the rows can be built after the walk over the
// store has ended.
struct SourceRecord {
    uint id;
    QString name;
};

// Source lists are refreshed at every selection of a key, a set or a rule,
// with thousands of rows that rarely change in between: the model keeps its
// rows when the identifiers are the same, and writes only changed names.
void refreshSources(RecordList *list, const std::vector<SourceRecord> &records,
                    const std::function<QString(uint)> &idText, uint kind, SourceNameRole nameRole)
{
    QVector<Row> rows;
    rows.reserve(int(records.size()));
    for (const SourceRecord &record : records) {
        // Both branches are wrapped in QVariant because the conditional operator needs one common
        // type for a string and a number.
        const QVariant nameRoleValue
            = nameRole == SourceNameRole::NameText ? QVariant(record.name) : QVariant(record.id);
        rows.append(Row(record.id, kind, { idText(record.id), record.name }, { record.id, nameRoleValue }));
    }
    // The rows are moved only in the second call, so updateSameRows still sees them whole and a
    // false result loses nothing.
    if (!list->model()->updateSameRows(rows))
        list->model()->setRows(std::move(rows));
}

} // namespace

// The kind goes into each row as given. In a list made by setUpContentLists, a kind that
// memberKindOf does not know makes the add icon do nothing.
void refreshCommonNodeSources(RecordList *list, uint kind, SourceNameRole nameRole)
{
    std::vector<SourceRecord> records;
    StoredRecords::forEachStored(MatrixDbCommDevGetDeviceNum(), MatrixDbCommDevGetInfoMalloc,
                                 MatrixDbCommDevGetDeviceInfo, MatrixDbCommDevGetInfoFree,
                                 [&](const COMM_DEVICE_DB_INFO &node) {
                                     records.push_back({ node.id, *node.name });
                                 });
    refreshSources(list, records, NodeTexts::nodeId, kind, nameRole);
}

// The lambda handed to refreshSources fixes the kind, because memberIdText needs a kind as well as
// an id while refreshSources passes the id alone.
void refreshSuperNodeSources(RecordList *list)
{
    std::vector<SourceRecord> records;
    StoredRecords::forEachStored(MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc,
                                 MatrixDbSuperDevGetDeviceInfo, MatrixDbSuperDevGetDeviceInfoFree,
                                 [&](const SUPER_DEVICE_DB_INFO &node) {
                                     records.push_back({ node.id, *node.name });
                                 });
    refreshSources(
        list, records, [](uint id) { return memberIdText(memberKindValue(MemberKind::SuperNode), id); },
        memberKindValue(MemberKind::SuperNode), SourceNameRole::NameText);
}

// Works like refreshSuperNodeSources, with the set kind deciding both the identifier format and
// what the add action receives.
void refreshSetSources(RecordList *list)
{
    std::vector<SourceRecord> records;
    StoredRecords::forEachStored(MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo,
                                 MatrixDbSetGetInfoFree, [&](const SET_LIST_INFO &set) {
                                     records.push_back({ set.id, *set.name });
                                 });
    refreshSources(
        list, records, [](uint id) { return memberIdText(memberKindValue(MemberKind::Set), id); },
        memberKindValue(MemberKind::Set), SourceNameRole::NameText);
}

// The returned struct holds plain pointers and frees nothing. The lists are still empty here: the
// page fills them with appendMemberRow and the refresh functions.
ContentLists setUpContentLists(QWidget *page, QTableView *members, QTableView *commonNodes, QTableView *superNodes,
                               QTableView *sets, const MemberAction &remove, const MemberAction &add)
{
    const QStringList sourceTitles { QCoreApplication::translate("ListEditorKit", "编号"),
                                     QCoreApplication::translate("ListEditorKit", "名称"),
                                     QCoreApplication::translate("ListEditorKit", "操作") };
    ContentLists lists { new RecordList(page, members,
                                        { QCoreApplication::translate("ListEditorKit", "编号"),
                                          QCoreApplication::translate("ListEditorKit", "名称"),
                                          QCoreApplication::translate("ListEditorKit", "类型"),
                                          QCoreApplication::translate("ListEditorKit", "操作") },
                                        Editing::None, OperationLook::DeleteIcon),
                         new RecordList(page, commonNodes, sourceTitles, Editing::None, OperationLook::AddIcon),
                         new RecordList(page, superNodes, sourceTitles, Editing::None, OperationLook::AddIcon),
                         new RecordList(page, sets, sourceTitles, Editing::None, OperationLook::AddIcon) };
    // A row's kind is the number the store or the source list gave it; only
    // a known kind reaches the page.
    const auto withKind = [](const MemberAction &action) {
        // The action is captured by copy, since the callback outlives the reference it came from.
        return [action](const Row &row) {
            if (const std::optional<MemberKind> kind = memberKindOf(row.kind))
                action(uint(row.id), *kind);
        };
    };
    // The member list passes true, which goes with its deleting operation and the Delete key; the
    // source lists only add and pass false.
    lists.members->setOperation(withKind(remove), true);
    for (RecordList *source : { lists.commonNodes, lists.superNodes, lists.sets }) {
        source->setOperation(withKind(add), false);
        source->keepSearchShown();
    }
    return lists;
}

namespace {

// Runs a callback at each show event of a page without the page having to override showEvent.
// Being a child of the page, it is deleted together with it.
class UpdateWhenShown : public QObject
{
public:
    UpdateWhenShown(QWidget *page, std::function<void()> update)
        : QObject(page)
        , m_update(std::move(update))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An event filter runs before the watched object handles the event, so the update is done
        // before the page's own show handling. The event is then passed on, not swallowed.
        if (watched == parent() && event->type() == QEvent::Show)
            m_update();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_update;
};

} // namespace

// Does not call update itself: the meter gets its first values when the page is next shown. A
// caller adding one to a visible page has to update it once.
CapacityMeter *addMeter(QWidget *page, QBoxLayout *layout, int at, const QString &objectName,
                        const std::function<void()> &update)
{
    auto *meter = new CapacityMeter(page);
    meter->setObjectName(objectName);
    layout->insertWidget(at, meter);
    // No pointer is kept because the page owns the helper.
    new UpdateWhenShown(page, update);
    return meter;
}

} // namespace ListEditorKit
