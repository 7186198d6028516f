/*
 * Lists the project's super nodes, adds, renames and deletes them, and shows the keys and record
 * size of the chosen one. An identifier is the visible number in the low byte combined with
 * SuperNodeBits; the page shows the number, while the store, the steps and the signals get the
 * whole identifier. Adds and deletes run through ProjectHistory, after which refreshList rereads
 * the store and has showChosenPanel bring the panel and meter into line. Signals then tell
 * listeners that the set of super nodes has changed.
 */
#include "qsupernodemanagerdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "confirm.h"
#include "inputcheck.h"
#include "keypanelwidget.h"
#include "listeditorkit.h"
#include "membertexts.h"
#include "nodetexts.h"
#include "recordlist.h"
#include "references.h"
#include "statusline.h"
#include "storedrecords.h"
#include "storeresult.h"
#include "ui_QSuperNodeManagerDlg.h"

#include <QCoreApplication>
#include <QLayout>

#include "halvex_store.h"

#include <algorithm>

namespace {
constexpr int NameColumn = 1;
// The two bounds fill the number box and also check the choice in on_m_btnAdd_clicked, so both
// follow a change here.
constexpr uint FirstNumber = 6;
constexpr uint LastNumber = 32;

QString wirelessText()
{
    return QCoreApplication::translate("QSuperNodeManagerDlg", "超级无线终端-VQ810");
}

QString wiredText()
{
    return QCoreApplication::translate("QSuperNodeManagerDlg", "超级有线终端-HN7650");
}

// The first column shows the low byte, so an identifier ending in 0x0C reads "12", while the row
// itself keeps the full identifier for rename and delete. A type other than wireless is shown as
// wired.
ListEditorKit::Row superNodeRow(uint id, const QString &name, uint type)
{
    return { id,
             0,
             { QString::number(id & 0xFFu), name, type == SUPER_DEVICE_TYPE_WIRELESS ? wirelessText() : wiredText() },
             { id, id, name } };
}
} // namespace

QSuperNodeManagerDlg::QSuperNodeManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSuperNodeManagerDlg)
{
    m_ui->setupUi(this);
    const QString arrowStyle = ListEditorKit::comboStyleSheet(ListEditorKit::ComboStyle::Arrow);
    m_ui->m_comID->setStyleSheet(arrowStyle);
    m_ui->m_comType->setStyleSheet(arrowStyle);
    using namespace ListEditorKit;
    m_list = new RecordList(this, m_ui->m_tabelSuperNodeList, { tr("编号"), tr("名字"), tr("类型"), tr("操作") },
                            Editing::InPlace, OperationLook::DeleteButton);
    // The tree shows super node names, so a rename asks the main window for a
    // rebuild; identifier 0 says that no particular node is meant.
    m_list->model()->setNameColumn(
        NameColumn,
        checkedRename(
            m_ui->m_tabelSuperNodeList, MatrixDbSuperDevGetNameByID,
            [](uint id, const QString &text) { return ProjectHistory::run(ProjectSteps::renameSuperNode(id, text)); },
            inputcheck::NameRule::Plain, tr("超级节点 %1"), [this] { emit deleteSuperNode(0); }));
    m_list->setOperation([this](const Row &row) { on_deleteSuperNodeSig(uint(row.id)); }, true);
    commitOnEnter(m_ui->m_btnAdd, { m_ui->m_lineName });
    for (uint number = FirstNumber; number <= LastNumber; ++number)
        m_ui->m_comID->addItem(QString::number(number));
    // The order of these entries matters: on_m_btnAdd_clicked adds 1 to the position to get the
    // type, so the first is stored as type 1 and the second as type 2.
    m_ui->m_comType->addItem(wirelessText());
    m_ui->m_comType->addItem(wiredText());

    m_panelMeter = new CapacityMeter(this);
    m_panelMeter->setObjectName(QStringLiteral("m_meterSuperNode"));
    layout()->addWidget(m_panelMeter);
    m_keyPanel = new KeyPanelWidget(this);
    layout()->addWidget(m_keyPanel);
    // A view gets a new selection model when a model is set on it, so this connection has to come
    // after the table's setup and would be lost if the model were replaced.
    connect(m_ui->m_tabelSuperNodeList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &QSuperNodeManagerDlg::showChosenPanel);
    connect(m_keyPanel, &KeyPanelWidget::keyClicked, this, &QSuperNodeManagerDlg::openKeySig);
    m_list->fillWhenShown([this] { refreshList(); });
}

QSuperNodeManagerDlg::~QSuperNodeManagerDlg() = default;

void QSuperNodeManagerDlg::refreshList()
{
    QVector<ListEditorKit::Row> rows;
    StoredRecords::forEachStored(
        MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc, MatrixDbSuperDevGetDeviceInfo,
        MatrixDbSuperDevGetDeviceInfoFree,
        [&](const SUPER_DEVICE_DB_INFO &node) { rows.append(superNodeRow(node.id, *node.name, node.type)); });
    m_list->model()->setRows(std::move(rows));
    // New rows can leave the table without its former current row, so the panel's choice is made
    // again.
    showChosenPanel();
}

// The panel shows the super node of the current row, or the first one; keys
// are edited on other pages, so it is read again whenever the page is shown.
void QSuperNodeManagerDlg::showChosenPanel()
{
    const ListEditorKit::Row *current = m_list->currentRecord();
    const ListEditorKit::RecordModel *model = m_list->model();
    // With rows but no current one, the first row is used. In an empty table current stays null
    // and the identifier below becomes 0.
    if (!current && model->rowCount() > 0)
        current = &model->record(0);
    const uint superId = current ? uint(current->id) : 0;
    // The panel is given 0 too, so it does not go on showing a super node that has been deleted.
    m_keyPanel->setSuperNode(superId);
    if (superId)
        CapacityTexts::showSuperNode(m_panelMeter, Capacity::superNode(superId));
    else
        m_panelMeter->clear();
}

void QSuperNodeManagerDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showChosenPanel();
}

// Adds the row at the end from the values passed in, without reading the store or updating the
// panel.
void QSuperNodeManagerDlg::appendRow(uint id, const QString &name, uint type)
{
    m_list->model()->insertRecord(m_list->model()->rowCount(), superNodeRow(id, name, type));
}

void QSuperNodeManagerDlg::on_m_btnAdd_clicked()
{
    using namespace inputcheck;
    QLineEdit *nameField = m_ui->m_lineName;
    unmark(nameField);
    unmark(m_ui->m_comID);
    const QString name = nameField->text();
    if (ListEditorKit::refuseName(nameField, tr("请输入超级节点名字")))
        return;
    // The number comes from the entry's text, not its position, since the first entry is 6 and not
    // 0.
    qint64 number = 0;
    if (!parseDecimal(m_ui->m_comID->currentText(), FirstNumber, LastNumber, &number)) {
        refuse(m_ui->m_comID, tr("超级节点编号应为 %1 到 %2").arg(FirstNumber).arg(LastNumber));
        return;
    }
    // Position 0 gives type 1 and position 1 gives type 2, matching the order in which the
    // constructor fills the box.
    const auto type = SUPER_DEVICE_TYPE(m_ui->m_comType->currentIndex() + 1);
    // Number 12 becomes an identifier with 0x0C in its low byte, the form in which the store is
    // asked and the step is run.
    const uint id = uint(number) | NodeTexts::SuperNodeBits;
    // An empty name is taken to mean that the number is free; otherwise the refusal quotes the
    // name that holds it.
    const QString taken = MatrixDbSuperDevGetNameByID(id);
    if (!taken.isEmpty()) {
        refuse(m_ui->m_comID, tr("超级节点编号 %1 已被“%2”占用").arg(number).arg(taken));
        return;
    }
    const int result = ProjectHistory::run(ProjectSteps::addSuperNode(id, name, type));
    // The table is reread even if the step failed, and before the signal, so listeners find it up
    // to date. The result itself is reported last.
    refreshList();
    emit addSuperNode(id);
    storeresult::report(this, result, tr("已添加超级节点 %1“%2”").arg(number).arg(name));
}

void QSuperNodeManagerDlg::on_deleteSuperNodeSig(uint ID)
{
    // Every key and its programming go with the super node, so the question
    // is asked even when nothing else names it.
    const QList<References::Place> places = References::placesOf(MemberKind::SuperNode, ID);
    // A negative count from the store is shown as 0 keys in the question.
    const int keys = std::max(0, MatrixDbSuperDevKeyGetKeyNum(ID));
    QString question = tr("删除超级节点 %1“%2”？它的 %3 个按键及按键编程将一起删除。")
                           .arg(ID & 0xFFu)
                           .arg(MatrixDbSuperDevGetNameByID(ID))
                           .arg(keys);
    QStringList details;
    // Uses elsewhere lengthen the question, list the places as details and change the button text,
    // so the user sees that those places lose the super node as well.
    if (!places.isEmpty()) {
        question += tr("它还被以下地方使用，将从这些地方移除：");
        details = References::describe(places);
    }
    // Nothing has been changed up to this point, so declining leaves the project as it was.
    if (!Confirm::askDestroy(this, question, details, places.isEmpty() ? tr("删除") : tr("删除并移除")))
        return;
    ProjectHistory::run(ProjectSteps::deleteSuperNode(ID), this, tr("超级节点 %1未删除").arg(ID & 0xFFu));
    refreshList();
    // The signal carries the deleted identifier here, whereas a rename sends 0. The super node may
    // already be gone from the store when listeners receive it.
    emit deleteSuperNode(ID);
}
