/*
 * Shows the stored zones in a table where the user can rename, delete and add them. Each of these
 * changes goes to the store as a ProjectSteps step run by ProjectHistory. A delete or the add
 * dialog is followed by refreshList(), which reads the whole list again, while a rename changes
 * only its own cell. The add dialog checks its input, runs its own step and stays open until that
 * succeeds or the user closes it.
 */
#include "qzonemanagerdlg.h"

#include "framelesswindow.h"
#include "projectcommands.h"
#include "projecthistory.h"

#include "confirm.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "nodetexts.h"
#include "recordlist.h"
#include "references.h"
#include "statusline.h"
#include "storedrecords.h"
#include "ui_QZoneManagerAddDlg.h"
#include "ui_QZoneManagerDlg.h"

#include "halvex_store.h"
#include "storeresult.h"

namespace {
constexpr int NameColumn = 2;
}

QZoneManagerDlg::QZoneManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QZoneManagerDlg)
{
    m_ui->setupUi(this);
    using namespace ListEditorKit;
    m_list = new RecordList(this, m_ui->m_tableZoneWidget,
                            { tr("区域ID"), tr("区域ID(十六进制)"), tr("区域名字"), tr("操作") }, Editing::InPlace,
                            OperationLook::DeleteButton);
    // Both identifier columns sort by the record's number instead of their text, so zone 10 comes
    // after zone 9.
    m_list->model()->setIdentifierColumns(2);
    m_list->model()->setNameColumn(
        NameColumn,
        checkedRename(
            m_ui->m_tableZoneWidget, [](uint id) { return MatrixDbProxyGetName(int(id)); },
            [](uint id, const QString &text) { return ProjectHistory::run(ProjectSteps::renameZone(int(id), text)); },
            inputcheck::NameRule::Plain, tr("区域 %1")));
    // The true lets the Delete key run the same operation on each selected row.
    m_list->setOperation([this](const Row &row) { on_deleteClicked(uint(row.id)); }, true);
    m_list->fillWhenShown([this] { refreshList(); });
}

QZoneManagerDlg::~QZoneManagerDlg() = default;

namespace {

ListEditorKit::Row zoneRow(uint zone, const QString &name)
{
    // Three texts for four titles: the operation column has no text of its own, its button is
    // painted by the delegate.
    return { zone, 0, { QString::number(zone), NodeTexts::nodeId(zone), name }, { zone, zone, zone } };
}

} // namespace

void QZoneManagerDlg::refreshList()
{
    QVector<ListEditorKit::Row> rows;
    StoredRecords::forEachStored(MatrixDbProxyGetNum(), MatrixDbProxyGetInfoMalloc, MatrixDbProxyGetInfo,
                                 MatrixDbProxyGetInfoFree,
                                 [&](const PROXY_DB_INFO &zone) { rows.append(zoneRow(uint(zone.id), *zone.name)); });
    m_list->model()->setRows(std::move(rows));
}

void QZoneManagerDlg::appendRow(int id, const QString &name)
{
    // The row goes to the end whatever its number is; the order by number returns with
    // refreshList().
    m_list->model()->insertRecord(m_list->model()->rowCount(), zoneRow(uint(id), name));
}

void QZoneManagerDlg::on_deleteClicked(uint ID)
{
    const int zone = int(ID);
    // A zone that nothing lies under is deleted without a question.
    const QList<References::Place> places = References::placesOfZone(zone);
    if (!places.isEmpty()) {
        const QString question = tr("区域 %1“%2”下还有节点。删除区域，同时删除这些节点，并从使用它们的地方移除？")
                                     .arg(zone)
                                     .arg(MatrixDbProxyGetName(zone));
        if (!Confirm::askDestroy(this, question, References::describe(places), tr("删除并移除")))
            return;
    }
    ProjectHistory::run(ProjectSteps::deleteZone(zone), this, tr("区域 %1未删除").arg(zone));
    // Runs after a failed delete too, so the table shows what the store holds. It replaces all
    // rows, which is why callers must not keep a reference to one.
    refreshList();
}

void QZoneManagerDlg::on_m_btnAdd_clicked()
{
    {
        // The inner block destroys the dialog before the list is read again, which happens after a
        // cancel as well.
        QZoneManagerAddDlg dialog;
        dialog.exec();
    }
    refreshList();
}

QZoneManagerAddDlg::QZoneManagerAddDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QZoneManagerAddDlg)
{
    m_ui->setupUi(this);
    makeFramelessShadowed(this, Qt::Dialog);
    // Enter in either field adds, whichever button had the focus last.
    m_ui->m_btnAdd->setDefault(true);
    // count() - 1 places the status line just before the layout's last item.
    m_ui->verticalLayout->insertWidget(m_ui->verticalLayout->count() - 1, new QStatusLineWidget(m_ui->m_centerWidget));
}

QZoneManagerAddDlg::~QZoneManagerAddDlg() = default;

void QZoneManagerAddDlg::on_m_btnAdd_clicked()
{
    using namespace inputcheck;
    QLineEdit *idField = m_ui->m_lineID;
    QLineEdit *nameField = m_ui->m_lineName;
    unmark(idField);
    unmark(nameField);
    // A common node's identifier keeps the zone in its upper 24 bits: a larger
    // zone's nodes would be another zone's (16,777,217 group 5 is 00000105).
    // The all-zones choice stands for the largest, 16,777,215.
    const qint64 lastZone = 0xFFFFFF;
    qint64 id = 0;
    // The upper bound also makes the int casts of id below lossless.
    if (!parseDecimal(idField->text(), 1, lastZone, &id)) {
        refuse(idField, tr("区域号“%1”无效：应为 1 到 %2 的十进制数").arg(idField->text()).arg(lastZone));
        return;
    }
    const QString name = nameField->text();
    if (ListEditorKit::refuseName(nameField, tr("请输入区域名字")))
        return;
    // A number counts as taken when the store gives a name for it.
    const QString taken = MatrixDbProxyGetName(int(id));
    if (!taken.isEmpty()) {
        refuse(idField, tr("区域号 %1 已被“%2”占用").arg(id).arg(taken));
        return;
    }
    const int result = ProjectHistory::run(ProjectSteps::addZone(int(id), name));
    // On failure the dialog stays open with what was typed, so the user can try again.
    if (!storeresult::report(this, result, QString()))
        return;
    // The dialog closes at once: the page's window tells the result.
    statusline::post(parentWidget(), tr("已添加区域 %1“%2”").arg(id).arg(name), statusline::Kind::Success);
    accept();
}

void QZoneManagerAddDlg::on_m_btnClose_clicked()
{
    reject();
}
