#include "qzonemanagerdlg.h"
#include "framelesswindow.h"

#include "confirm.h"
#include "listeditorkit.h"
#include "references.h"
#include "ui_QZoneManagerAddDlg.h"
#include "ui_QZoneManagerDlg.h"

#include "halvex_store.h"


namespace {
constexpr int NameColumn = 2;
}

QZoneManagerDlg::QZoneManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QZoneManagerDlg)
{
    m_ui->setupUi(this);
    ListEditorKit::setupTable(m_ui->m_tableZoneWidget,
                              {QStringLiteral("区域ID"), QStringLiteral("区域ID(十六进制)"), QStringLiteral("区域名字"),
                               QStringLiteral("操作")},
                              ListEditorKit::Editing::InPlace);
    ListEditorKit::fillWhenShown(this, m_ui->m_tableZoneWidget, [this] { refreshList(); });
}

QZoneManagerDlg::~QZoneManagerDlg() = default;

void QZoneManagerDlg::refreshList()
{
    ListEditorKit::clearRows(m_ui->m_tableZoneWidget, this);
    ListEditorKit::fillRows(m_ui->m_tableZoneWidget, MatrixDbProxyGetNum(), MatrixDbProxyGetInfoMalloc, MatrixDbProxyGetInfo,
                                 MatrixDbProxyGetInfoFree,
                                 [this](const PROXY_DB_INFO &zone) { appendRow(zone.id, *zone.name); });
}

void QZoneManagerDlg::appendRow(int id, const QString &name)
{
    QTableWidget *table = m_ui->m_tableZoneWidget;
    const uint zone = uint(id);
    const int row = ListEditorKit::insertRow(table);
    ListEditorKit::placeIdentifier(table, row, 0, QString::number(zone), zone);
    ListEditorKit::placeIdentifier(table, row, 1, ListEditorKit::nodeIdText(zone), zone);
    ListEditorKit::placeName(table, row, NameColumn, name, zone);
    ListEditorKit::placeRowWidgetWhenSeen(table, row, [=] {
        auto *ops = new QZoneManagerListOpIcon(zone, ListEditorKit::cellParent(table));
        connect(ops, &QZoneManagerListOpIcon::deleteClicked, this, &QZoneManagerDlg::on_deleteClicked);
        return ops;
    });
}

void QZoneManagerDlg::on_deleteClicked(uint ID)
{
    const int zone = int(ID);
    const QList<References::Place> places = References::placesOfZone(zone);
    if (!places.isEmpty()) {
        const QString question = QStringLiteral("区域 %1“%2”下还有节点。删除区域，同时删除这些节点，并从使用它们的地方移除？")
                                     .arg(zone)
                                     .arg(MatrixDbProxyGetName(zone));
        if (!Confirm::askDestroy(this, question, References::describe(places), QStringLiteral("删除并移除")))
            return;
        if (!References::removeAllOrReport(this, places, QStringLiteral("区域 %1").arg(zone)))
            return;
    }
    MatrixDbProxyDelete(zone);
    refreshList();
}

void QZoneManagerDlg::on_m_btnAdd_clicked()
{
    {
        QZoneManagerAddDlg dialog;
        dialog.exec();
    }
    refreshList();
}

void QZoneManagerDlg::on_m_tableZoneWidget_cellChanged(int row, int column)
{
    ListEditorKit::renameCell(
        m_ui->m_tableZoneWidget, row, column, NameColumn, [](uint id) { return MatrixDbProxyGetName(int(id)); },
        [](uint id, const QString &text) { MatrixDbProxyChangeName(int(id), text); });
}

QZoneManagerAddDlg::QZoneManagerAddDlg(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QZoneManagerAddDlg)
{
    m_ui->setupUi(this);
    makeFramelessShadowed(this, Qt::Dialog);
}

QZoneManagerAddDlg::~QZoneManagerAddDlg() = default;

void QZoneManagerAddDlg::on_m_btnAdd_clicked()
{
    // The number is read unsigned and then taken as the store's signed zone
    // number, so 4294967295 arrives as -1 and is refused like any value below 1.
    const uint typed = m_ui->m_lineID->text().toUInt();
    const int id = int(typed);
    const QString name = m_ui->m_lineName->text();
    if (id <= 0 || name.isEmpty())
        return;
    MatrixDbProxyAdd(id, name);
    accept();
}

void QZoneManagerAddDlg::on_m_btnClose_clicked()
{
    reject();
}
