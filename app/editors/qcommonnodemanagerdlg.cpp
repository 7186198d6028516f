#include "qcommonnodemanagerdlg.h"

#include "confirm.h"
#include "listeditorkit.h"
#include "references.h"
#include "ui_QCommonNodeManagerDlg.h"

#include "halvex_store.h"

namespace {
constexpr int NameColumn = 1;
constexpr uint AllZones = 0xFFFFFFu;
constexpr int GroupCount = 33;
} // namespace

QCommonNodeManagerDlg::QCommonNodeManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QCommonNodeManagerDlg)
{
    m_ui->setupUi(this);
    m_ui->m_comZone->setStyleSheet(ListEditorKit::comboStyleSheet(ListEditorKit::ComboStyle::Base));
    m_ui->m_comGroupID->setStyleSheet(ListEditorKit::comboStyleSheet(ListEditorKit::ComboStyle::ArrowScrollBar));
    ListEditorKit::setupTable(m_ui->m_tableCommonNodeList,
                              {QStringLiteral("编号"), QStringLiteral("名字"), QStringLiteral("操作")},
                              ListEditorKit::Editing::InPlace);
    refreshZoneChoices();
    for (int group = 0; group < GroupCount; ++group)
        m_ui->m_comGroupID->addItem(QString::number(group));
    ListEditorKit::fillWhenShown(this, m_ui->m_tableCommonNodeList, [this] { refreshList(); });
}

QCommonNodeManagerDlg::~QCommonNodeManagerDlg() = default;

void QCommonNodeManagerDlg::refreshZoneChoices()
{
    m_zoneIds.clear();
    m_ui->m_comZone->clear();
    ListEditorKit::forEachStored(MatrixDbProxyGetNum(), MatrixDbProxyGetInfoMalloc, MatrixDbProxyGetInfo,
                                 MatrixDbProxyGetInfoFree, [this](const PROXY_DB_INFO &zone) {
                                     m_ui->m_comZone->addItem(*zone.name);
                                     m_zoneIds.append(uint(zone.id));
                                 });
    m_ui->m_comZone->addItem(QStringLiteral("全部区域"));
    m_zoneIds.append(AllZones);
    m_ui->m_comZone->setCurrentIndex(0);
}

void QCommonNodeManagerDlg::refreshList()
{
    ListEditorKit::clearRows(m_ui->m_tableCommonNodeList, this);
    ListEditorKit::fillRows(m_ui->m_tableCommonNodeList, MatrixDbCommDevGetDeviceNum(), MatrixDbCommDevGetInfoMalloc,
                                 MatrixDbCommDevGetDeviceInfo, MatrixDbCommDevGetInfoFree,
                                 [this](const COMM_DEVICE_DB_INFO &node) { appendRow(node.id, *node.name); });
}

void QCommonNodeManagerDlg::appendRow(uint id, const QString &name)
{
    QTableWidget *table = m_ui->m_tableCommonNodeList;
    const int row = ListEditorKit::insertRow(table);
    ListEditorKit::placeIdentifier(table, row, 0, ListEditorKit::nodeIdText(id), id);
    ListEditorKit::placeName(table, row, NameColumn, name, id);
    ListEditorKit::placeRowWidgetWhenSeen(table, row, [=] {
        auto *ops = new QCommonNodeManagerListOps(id, ListEditorKit::cellParent(table));
        connect(ops, &QCommonNodeManagerListOps::deleteNodeSig, this, &QCommonNodeManagerDlg::on_deleteNodeSig);
        return ops;
    });
}

void QCommonNodeManagerDlg::on_deleteNodeSig(uint ID)
{
    const QList<References::Place> places = References::placesOf(ListEditorKit::CommonNodeKind, ID);
    if (!places.isEmpty()) {
        const QString question = QStringLiteral("普通节点 %1“%2”仍被使用。删除它，并从这些地方移除？")
                                     .arg(ListEditorKit::nodeIdText(ID), MatrixDbCommDevGetNameByID(ID));
        if (!Confirm::askDestroy(this, question, References::describe(places), QStringLiteral("删除并移除")))
            return;
        if (!References::removeAllOrReport(this, places, QStringLiteral("普通节点 %1").arg(ListEditorKit::nodeIdText(ID))))
            return;
    }
    MatrixDbCommDevDelete(ID);
    refreshList();
}

void QCommonNodeManagerDlg::on_m_btnAdd_clicked()
{
    const QString name = m_ui->m_lineName->text();
    const int zoneIndex = m_ui->m_comZone->currentIndex();
    if (name.isEmpty() || zoneIndex < 0 || zoneIndex >= m_zoneIds.size())
        return;
    const uint zone = m_zoneIds.at(zoneIndex);
    const uint group = uint(m_ui->m_comGroupID->currentIndex());
    const uint id = (zone << 8) | group;
    if (!ListEditorKit::isFree(name, MatrixDbCommDevGetNameByID(id)))
        return;
    MatrixDbCommDevAdd(id, name);
    refreshList();
}

void QCommonNodeManagerDlg::on_m_tableCommonNodeList_cellChanged(int row, int column)
{
    ListEditorKit::renameCell(m_ui->m_tableCommonNodeList, row, column, NameColumn, MatrixDbCommDevGetNameByID,
                              [](uint id, const QString &text) { MatrixDbCommDevChangeName(id, text); });
}
