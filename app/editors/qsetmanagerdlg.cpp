#include "qsetmanagerdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"
#include "ui_QSetManagerDlg.h"

#include "confirm.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "membertexts.h"
#include "recordlist.h"
#include "references.h"
#include "statusline.h"
#include "storedrecords.h"
#include "storeresult.h"

#include "halvex_store.h"

namespace {

constexpr int NameColumn = 1;
// Both limits are themselves valid numbers. Keeping 0 out of the range leaves it free as the
// special value emitted after a rename.
constexpr int FirstSet = 1;
constexpr int LastSet = 2999;

} // namespace

QSetManagerDlg::QSetManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSetManagerDlg)
{
    m_ui->setupUi(this);
    using namespace ListEditorKit;
    m_list = new RecordList(this, m_ui->m_tableSetList, { tr("编号"), tr("名字"), tr("操作") }, Editing::InPlace,
                            OperationLook::DeleteButton);
    // Identifier 0 names no set: it only asks the main window to rebuild its set branch.
    m_list->model()->setNameColumn(
        NameColumn,
        checkedRename(
            m_ui->m_tableSetList, [](uint id) { return MatrixDbSetGetName(id); },
            [](uint id, const QString &name) { return ProjectHistory::run(ProjectSteps::renameSet(id, name)); },
            inputcheck::NameRule::Plain, tr("集合 %1"), [this] { emit addSetSig(0); }));
    m_list->setOperation([this](const Row &row) { on_deleteSetSig(int(row.id)); }, true);
    commitOnEnter(m_ui->m_btnAdd, { m_ui->m_lineID, m_ui->m_lineName });
    m_list->fillWhenShown([this] { refreshList(); });
}

QSetManagerDlg::~QSetManagerDlg() = default;

namespace {

ListEditorKit::Row setRow(int id, const QString &name)
{
    // The set page alone shows set numbers in hexadecimal; the content pages use decimal.
    return { id, 0, { QString::number(id, 16), name }, { id, id } };
}

} // namespace

void QSetManagerDlg::appendRow(int id, const QString &name)
{
    m_list->model()->insertRecord(m_list->model()->rowCount(), setRow(id, name));
}

void QSetManagerDlg::refreshList()
{
    QVector<ListEditorKit::Row> rows;
    StoredRecords::forEachStored(MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo,
                                 MatrixDbSetGetInfoFree,
                                 [&](const SET_LIST_INFO &set) { rows.append(setRow(int(set.id), *set.name)); });
    m_list->model()->setRows(std::move(rows));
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
    if (ListEditorKit::refuseName(nameField, tr("请输入集合名字")))
        return;
    const QString taken = MatrixDbSetGetName(uint(id));
    if (!taken.isEmpty()) {
        refuse(idField, tr("集合编号 %1 已被“%2”占用").arg(id).arg(taken));
        return;
    }
    const int result = ProjectHistory::run(ProjectSteps::addSet(uint(id), name));
    emit addSetSig(id);
    if (result == 0)
        insertRowOf(id);
    else
        refreshList();
    storeresult::report(this, result, tr("已添加集合 %1“%2”").arg(id).arg(name));
}

void QSetManagerDlg::on_deleteSetSig(int ID)
{
    const QList<References::Place> places = References::placesOf(MemberKind::Set, uint(ID));
    if (!places.isEmpty()) {
        const QString question
            = tr("集合 %1“%2”仍被使用。删除它，并从这些地方移除？").arg(ID).arg(MatrixDbSetGetName(uint(ID)));
        if (!Confirm::askDestroy(this, question, References::describe(places), tr("删除并移除")))
            return;
    }
    if (ProjectHistory::run(ProjectSteps::deleteSet(uint(ID)), this, tr("集合 %1未删除").arg(ID)) == 0)
        removeRowOf(ID);
    else
        refreshList();
    emit deleteSetSig(ID);
}

// An add or a delete changes the one row it touches, once the set list read
// back shows that nothing else changed it; otherwise the table is rebuilt.
std::vector<qint64> QSetManagerDlg::storedIds(int id, QString *name) const
{
    std::vector<qint64> stored;
    StoredRecords::forEachStored(MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo,
                                 MatrixDbSetGetInfoFree, [&](const SET_LIST_INFO &set) {
                                     stored.push_back(set.id);
                                     if (int(set.id) == id && name)
                                         *name = *set.name;
                                 });
    return stored;
}

void QSetManagerDlg::insertRowOf(int id)
{
    QString name;
    const std::vector<qint64> stored = storedIds(id, &name);
    if (!m_list->model()->insertIfOnlyChange(stored, setRow(id, name)))
        refreshList();
}

void QSetManagerDlg::removeRowOf(int id)
{
    if (!m_list->model()->removeIfOnlyChange(storedIds(id, nullptr), id))
        refreshList();
}
