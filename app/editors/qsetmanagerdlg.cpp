#include "qsetmanagerdlg.h"
#include "ui_QSetManagerDlg.h"

#include "confirm.h"
#include "listeditorkit.h"
#include "references.h"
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
    ListEditorKit::setupTable(m_ui->m_tableSetList,
                              { QStringLiteral("编号"), QStringLiteral("名字"), QStringLiteral("操作") },
                              ListEditorKit::Editing::InPlace);
    ListEditorKit::fillWhenShown(this, m_ui->m_tableSetList, [this] { refreshList(); });
}

QSetManagerDlg::~QSetManagerDlg() = default;

void QSetManagerDlg::appendRow(int id, const QString &name)
{
    QTableWidget *table = m_ui->m_tableSetList;
    const int row = ListEditorKit::insertRow(table);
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
    const QString name = m_ui->m_lineName->text();
    // Decimal only: "0x10" reads as 0 and is refused with the other out-of-range numbers.
    const int id = m_ui->m_lineID->text().toInt();
    if (id < FirstSet || id > LastSet)
        return;
    if (!ListEditorKit::isFree(name, MatrixDbSetGetName(uint(id))))
        return;
    MatrixDbSetAdd(uint(id), name);
    emit addSetSig(id);
    refreshList();
}

void QSetManagerDlg::on_deleteSetSig(int ID)
{
    const QList<References::Place> places = References::placesOf(ListEditorKit::SetKind, uint(ID));
    if (!places.isEmpty()) {
        const QString question = QStringLiteral("集合 %1“%2”仍被使用。删除它，并从这些地方移除？")
                                     .arg(ID)
                                     .arg(MatrixDbSetGetName(uint(ID)));
        if (!Confirm::askDestroy(this, question, References::describe(places), QStringLiteral("删除并移除")))
            return;
        if (!References::removeAllOrReport(this, places, QStringLiteral("集合 %1").arg(ID)))
            return;
    }
    MatrixDbSetDelete(uint(ID));
    refreshList();
    emit deleteSetSig(ID);
}

void QSetManagerDlg::on_m_tableSetList_cellChanged(int row, int column)
{
    const bool renamed = ListEditorKit::renameCell(
        m_ui->m_tableSetList, row, column, NameColumn, [](uint id) { return MatrixDbSetGetName(id); },
        [](uint id, const QString &name) { MatrixDbSetChangeName(id, name); });
    // Identifier 0 names no set: it only asks the main window to rebuild its set branch.
    if (renamed)
        emit addSetSig(0);
}
