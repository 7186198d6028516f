#include "qsetmanagerdlg.h"
#include "ui_QSetManagerDlg.h"

#include "confirm.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "references.h"
#include "statusline.h"
#include "storeresult.h"
#include "listops.h"

#include "halvex_store.h"

namespace {

constexpr int NameColumn = 1;
constexpr int FirstSet = 1;
constexpr int LastSet = 2999;

} // namespace

QSetManagerDlg::QSetManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSetManagerDlg)
{
    m_ui->setupUi(this);
    ListEditorKit::setupTable(m_ui->m_tableSetList, { tr("编号"), tr("名字"), tr("操作") },
                              ListEditorKit::Editing::InPlace);
    ListEditorKit::fillWhenShown(this, m_ui->m_tableSetList, [this] { refreshList(); });
}

QSetManagerDlg::~QSetManagerDlg() = default;

void QSetManagerDlg::appendRow(int id, const QString &name)
{
    placeRow(ListEditorKit::insertRow(m_ui->m_tableSetList), id, name);
}

void QSetManagerDlg::placeRow(int row, int id, const QString &name)
{
    QTableWidget *table = m_ui->m_tableSetList;
    // The set page alone shows set numbers in hexadecimal; the content pages use decimal.
    ListEditorKit::placeIdentifier(table, row, 0, QString::number(id, 16), id);
    ListEditorKit::placeName(table, row, NameColumn, name, id);
    ListEditorKit::placeRowWidgetWhenSeen(table, row, [=] {
        auto *ops = new QSetManagerListOps(id, ListEditorKit::cellParent(table));
        connect(ops, &QSetManagerListOps::deleteSet, this, &QSetManagerDlg::on_deleteSetSig);
        return ops;
    });
}

void QSetManagerDlg::refreshList()
{
    ListEditorKit::clearRows(m_ui->m_tableSetList, this);
    ListEditorKit::fillRows(m_ui->m_tableSetList, MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo,
                                 MatrixDbSetGetInfoFree,
                                 [this](const SET_LIST_INFO &set) { appendRow(int(set.id), *set.name); });
}

void QSetManagerDlg::on_m_btnAdd_clicked()
{
    using namespace inputcheck;
    QLineEdit *idField = m_ui->m_lineID;
    QLineEdit *nameField = m_ui->m_lineName;
    unmark(idField);
    unmark(nameField);
    // Decimal only: "0x10" is refused with the other numbers out of range.
    qint64 number = 0;
    if (!parseDecimal(idField->text(), FirstSet, LastSet, &number)) {
        refuse(idField,
               tr("集合编号“%1”无效：应为 %2 到 %3 的十进制数").arg(idField->text()).arg(FirstSet).arg(LastSet));
        return;
    }
    const int id = int(number);
    const QString name = nameField->text();
    const QString problem = name.isEmpty() ? tr("请输入集合名字") : nameProblem(name);
    if (!problem.isEmpty()) {
        refuse(nameField, problem);
        return;
    }
    const QString taken = MatrixDbSetGetName(uint(id));
    if (!taken.isEmpty()) {
        refuse(idField, tr("集合编号 %1 已被“%2”占用").arg(id).arg(taken));
        return;
    }
    const int result = MatrixDbSetAdd(uint(id), name);
    emit addSetSig(id);
    if (result == 0)
        insertRowOf(id);
    else
        refreshList();
    storeresult::report(this, result, tr("已添加集合 %1“%2”").arg(id).arg(name));
}

void QSetManagerDlg::on_deleteSetSig(int ID)
{
    const QList<References::Place> places = References::placesOf(ListEditorKit::SetKind, uint(ID));
    if (!places.isEmpty()) {
        const QString question
            = tr("集合 %1“%2”仍被使用。删除它，并从这些地方移除？").arg(ID).arg(MatrixDbSetGetName(uint(ID)));
        if (!Confirm::askDestroy(this, question, References::describe(places), tr("删除并移除")))
            return;
        if (!References::removeAllOrReport(this, places, tr("集合 %1").arg(ID)))
            return;
    }
    if (MatrixDbSetDelete(uint(ID)) == 0)
        removeRowOf(ID);
    else
        refreshList();
    emit deleteSetSig(ID);
}

// An add or a delete changes the one row it touches, once the set list read
// back shows that nothing else changed it; otherwise the table is rebuilt.
bool QSetManagerDlg::onlyThisChanged(int id, bool added, QString *name) const
{
    std::vector<qint64> stored;
    ListEditorKit::forEachStored(MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo,
                                 MatrixDbSetGetInfoFree, [&](const SET_LIST_INFO &set) {
                                     stored.push_back(set.id);
                                     if (int(set.id) == id && name)
                                         *name = *set.name;
                                 });
    return ListEditorKit::rowsMatchAfterEdit(m_ui->m_tableSetList, stored, id, added);
}

void QSetManagerDlg::insertRowOf(int id)
{
    QTableWidget *table = m_ui->m_tableSetList;
    QString name;
    if (!onlyThisChanged(id, true, &name)) {
        refreshList();
        return;
    }
    placeRow(ListEditorKit::insertRowAt(table, ListEditorKit::sortedRowFor(table, id)), id, name);
}

void QSetManagerDlg::removeRowOf(int id)
{
    QTableWidget *table = m_ui->m_tableSetList;
    const int row = ListEditorKit::rowOf(table, id);
    if (row < 0 || !onlyThisChanged(id, false, nullptr)) {
        refreshList();
        return;
    }
    ListEditorKit::removeRow(table, this, row);
}

void QSetManagerDlg::on_m_tableSetList_cellChanged(int row, int column)
{
    const bool renamed = ListEditorKit::renameChecked(
        m_ui->m_tableSetList, row, column, NameColumn, [](uint id) { return MatrixDbSetGetName(id); },
        [](uint id, const QString &name) { return MatrixDbSetChangeName(id, name); }, inputcheck::NameRule::Plain,
        tr("集合 %1"));
    // Identifier 0 names no set: it only asks the main window to rebuild its set branch.
    if (renamed)
        emit addSetSig(0);
}
