/*
 * Lets the user list, add, rename and delete common nodes. Each change runs as a project step
 * through ProjectHistory; after an addition or deletion the table is compared with the ids read
 * back from the store and either patched by one row or rebuilt. The zone selector and m_zoneIds
 * are parallel lists, so they must be refilled together.
 */
#include "qcommonnodemanagerdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"

#include "confirm.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "membertexts.h"
#include "nodetexts.h"
#include "references.h"
#include "statusline.h"
#include "storedrecords.h"
#include "storeresult.h"
#include "ui_QCommonNodeManagerDlg.h"

#include "halvex_store.h"

namespace {
// Position of the name in the column titles and in the texts made by nodeRow; the three must
// agree.
constexpr int NameColumn = 1;
// The largest value that fits the 24 zone bits of a node id, 16,777,215.
constexpr uint AllZones = 0xFFFFFFu;
// Groups run from 0 to 32; both the selector's entries and the check on adding depend on this
// count.
constexpr int GroupCount = 33;
} // namespace

QCommonNodeManagerDlg::QCommonNodeManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QCommonNodeManagerDlg)
{
    // Must come first: it creates the widgets that the rest of the constructor uses.
    m_ui->setupUi(this);
    m_ui->m_comZone->setStyleSheet(ListEditorKit::comboStyleSheet(ListEditorKit::ComboStyle::Base));
    m_ui->m_comGroupID->setStyleSheet(ListEditorKit::comboStyleSheet(ListEditorKit::ComboStyle::ArrowScrollBar));
    using namespace ListEditorKit;
    m_list = new RecordList(this, m_ui->m_tableCommonNodeList, { tr("编号"), tr("名字"), tr("操作") }, Editing::InPlace,
                            OperationLook::DeleteButton);
    // Renaming goes through ProjectHistory rather than straight to the store, like adding and
    // deleting.
    m_list->model()->setNameColumn(
        NameColumn,
        checkedRename(
            m_ui->m_tableCommonNodeList, MatrixDbCommDevGetNameByID,
            [](uint id, const QString &text) { return ProjectHistory::run(ProjectSteps::renameCommonNode(id, text)); },
            inputcheck::NameRule::Plain, tr("节点 %1")));
    m_list->setOperation([this](const Row &row) { on_deleteNodeSig(uint(row.id)); }, true);
    commitOnEnter(m_ui->m_btnAdd, { m_ui->m_lineName });
    refreshZoneChoices();
    // The entries are added in order from 0, so the selector's index is the group number and is
    // later used as such.
    for (int group = 0; group < GroupCount; ++group)
        m_ui->m_comGroupID->addItem(QString::number(group));
    m_list->fillWhenShown([this] { refreshList(); });
}

QCommonNodeManagerDlg::~QCommonNodeManagerDlg() = default;

// Clears and refills both lists. The all-zones entry comes last, so with no stored zone it is the
// one selected by index 0.
void QCommonNodeManagerDlg::refreshZoneChoices()
{
    m_zoneIds.clear();
    m_ui->m_comZone->clear();
    StoredRecords::forEachStored(MatrixDbProxyGetNum(), MatrixDbProxyGetInfoMalloc, MatrixDbProxyGetInfo,
                                 MatrixDbProxyGetInfoFree, [this](const PROXY_DB_INFO &zone) {
                                     m_ui->m_comZone->addItem(*zone.name);
                                     m_zoneIds.append(uint(zone.id));
                                 });
    m_ui->m_comZone->addItem(tr("全部区域"));
    m_zoneIds.append(AllZones);
    m_ui->m_comZone->setCurrentIndex(0);
}

namespace {

// Shared by the full refresh and the single insertion, so both give identical rows. Both cells
// carry the node id, and the kind is 0 because this page does not use it.
ListEditorKit::Row nodeRow(uint id, const QString &name)
{
    return { id, 0, { NodeTexts::nodeId(id), name }, { id, id } };
}

} // namespace

void QCommonNodeManagerDlg::refreshList()
{
    QVector<ListEditorKit::Row> rows;
    StoredRecords::forEachStored(MatrixDbCommDevGetDeviceNum(), MatrixDbCommDevGetInfoMalloc,
                                 MatrixDbCommDevGetDeviceInfo, MatrixDbCommDevGetInfoFree,
                                 [&](const COMM_DEVICE_DB_INFO &node) { rows.append(nodeRow(node.id, *node.name)); });
    m_list->model()->setRows(std::move(rows));
}

void QCommonNodeManagerDlg::appendRow(uint id, const QString &name)
{
    m_list->model()->insertRecord(m_list->model()->rowCount(), nodeRow(id, name));
}

// Asks only when the node is still used somewhere, listing those places; an unused node is deleted
// straight away.
void QCommonNodeManagerDlg::on_deleteNodeSig(uint ID)
{
    const QList<References::Place> places = References::placesOf(MemberKind::CommonNode, ID);
    if (!places.isEmpty()) {
        const QString question = tr("普通节点 %1“%2”仍被使用。删除它，并从这些地方移除？")
                                     .arg(NodeTexts::nodeId(ID), MatrixDbCommDevGetNameByID(ID));
        if (!Confirm::askDestroy(this, question, References::describe(places), tr("删除并移除")))
            return;
    }
    // Zero means success. After any other result the table is reloaded, so it shows what the store
    // really holds.
    if (ProjectHistory::run(ProjectSteps::deleteCommonNode(ID), this,
                            tr("普通节点 %1未删除").arg(NodeTexts::nodeId(ID)))
        == 0)
        removeRowOf(ID);
    else
        refreshList();
}

// An edit changes the row it touches. The node list is read back first, so
// the table still shows what the store holds: when the list differs from the
// rows by more than this one node (nodes of a deleted zone, say), the table
// is rebuilt instead.
std::vector<qint64> QCommonNodeManagerDlg::storedIds(uint id, QString *name) const
{
    std::vector<qint64> stored;
    StoredRecords::forEachStored(MatrixDbCommDevGetDeviceNum(), MatrixDbCommDevGetInfoMalloc,
                                 MatrixDbCommDevGetDeviceInfo, MatrixDbCommDevGetInfoFree,
                                 [&](const COMM_DEVICE_DB_INFO &node) {
                                     stored.push_back(node.id);
                                     // Name may be null when only the ids are wanted. If no node
                                     // has this id, *name keeps its earlier value.
                                     if (node.id == id && name)
                                         *name = *node.name;
                                 });
    return stored;
}

// The name is read back from the store, not taken from the input field, so the row shows what was
// stored.
void QCommonNodeManagerDlg::insertRowOf(uint id)
{
    QString name;
    const std::vector<qint64> stored = storedIds(id, &name);
    if (!m_list->model()->insertIfOnlyChange(stored, nodeRow(id, name)))
        refreshList();
}

// Call this after the deletion: the ids read here should already lack the node.
void QCommonNodeManagerDlg::removeRowOf(uint id)
{
    if (!m_list->model()->removeIfOnlyChange(storedIds(id, nullptr), id))
        refreshList();
}

// Old marks are cleared first, then the checks run in turn and the first failure ends the attempt
// before anything is written.
void QCommonNodeManagerDlg::on_m_btnAdd_clicked()
{
    using namespace inputcheck;
    QLineEdit *nameField = m_ui->m_lineName;
    unmark(nameField);
    unmark(m_ui->m_comZone);
    unmark(m_ui->m_comGroupID);
    const QString name = nameField->text();
    if (ListEditorKit::refuseName(nameField, tr("请输入节点名字")))
        return;
    const int zoneIndex = m_ui->m_comZone->currentIndex();
    // The index is -1 when nothing is selected, and at() needs a valid one.
    if (zoneIndex < 0 || zoneIndex >= m_zoneIds.size()) {
        refuse(m_ui->m_comZone, tr("请选择区域"));
        return;
    }
    const int group = m_ui->m_comGroupID->currentIndex();
    if (group < 0 || group >= GroupCount) {
        refuse(m_ui->m_comGroupID, tr("组号应为 0 到 %1").arg(GroupCount - 1));
        return;
    }
    const uint zone = m_zoneIds.at(zoneIndex);
    // A node keeps 24 bits of its zone: a larger zone, which an older program
    // let the user add, would give another zone's node (16,777,217 group 5 is
    // 00000105). The all-zones choice is 16,777,215 itself.
    if (zone > 0xFFFFFFu) {
        refuse(m_ui->m_comZone,
               tr("区域 %1 的编号大于 16777215，它的节点会与其他区域的节点编号相同；请改用新的区域").arg(zone));
        return;
    }
    // The zone fills the upper 24 bits and the group the lower 8: zone 1 with group 5 gives
    // 00000105. Groups up to 32 cannot spill into the zone bits.
    const uint id = (zone << 8) | uint(group);
    const QString idText = NodeTexts::nodeId(id);
    // An empty name is taken to mean that the id is free.
    const QString taken = MatrixDbCommDevGetNameByID(id);
    if (!taken.isEmpty()) {
        refuse(
            m_ui->m_comGroupID,
            tr("节点 %1（%2 的组 %3）已被“%4”占用").arg(idText, m_ui->m_comZone->currentText()).arg(group).arg(taken));
        return;
    }
    const int result = ProjectHistory::run(ProjectSteps::addCommonNode(id, name));
    if (result == 0)
        insertRowOf(id);
    else
        refreshList();
    // Runs for success and failure alike, after the table has been brought up to date.
    storeresult::report(this, result, tr("已添加节点 %1“%2”").arg(idText, name));
}
