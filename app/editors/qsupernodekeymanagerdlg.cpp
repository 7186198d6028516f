/*
 * Shows and edits the keys of one super node and runs the download of their names. selectSuperNode
 * sets m_superId, which the list, the edits, the meter and the download all use. Adds and deletes
 * run as ProjectHistory steps, then the table is read again and a signal tells listeners which key
 * changed. m_worker holds the download in progress: it blocks a second start, is let go when
 * progress reaches 100, and is waited for by the destructor if still set.
 */
#include "qsupernodekeymanagerdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "capacitytexts.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "qkeynamedownload.h"
#include "recordlist.h"
#include "statusline.h"
#include "storedrecords.h"
#include "storeresult.h"
#include "ui_QSuperNodeKeyManagerdlg.h"

#include "halvex_store.h"

#include <QCoreApplication>
#include <QLabel>

namespace {
constexpr int NameColumn = 1;
// These two are the highest key numbers offered for each type, so the indexes run to 7 and 31.
constexpr int WirelessKeys = 8;
constexpr int WiredKeys = 32;
} // namespace

QSuperNodeKeyManagerdlg::QSuperNodeKeyManagerdlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QSuperNodeKeyManagerdlg)
{
    m_ui->setupUi(this);
    m_ui->m_comID->setStyleSheet(ListEditorKit::comboStyleSheet(ListEditorKit::ComboStyle::Arrow));
    using namespace ListEditorKit;
    m_list = new RecordList(this, m_ui->m_tableKeyList, { tr("编号"), tr("名字"), tr("操作") }, Editing::InPlace,
                            OperationLook::DeleteButton);
    // The cells carry the key number; the store is addressed by index.
    m_list->model()->setNameColumn(
        NameColumn,
        checkedRename(
            m_ui->m_tableKeyList, [this](uint number) { return MatrixDbSuperDevKeyGetName(m_superId, number - 1); },
            [this](uint number, const QString &text) {
                // The row numbered 5 renames the key at index 4; the lookup above subtracts 1 in
                // the same way.
                return ProjectHistory::run(ProjectSteps::renameKey(m_superId, number - 1, text));
            },
            inputcheck::NameRule::KeyName, tr("按键 %1"), [this] { emit addKeySig(0, 0); }));
    m_list->setOperation([this](const Row &row) { on_deleteKeySig(int(row.id)); }, true);
    commitOnEnter(m_ui->m_btnAdd, { m_ui->m_lineName });
    m_ui->m_barDownload->setRange(0, 100);
    // Names the super node whose keys are shown, once one is selected.
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("m_labHeading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->hide();
    m_ui->verticalLayout->insertWidget(0, m_heading);
    m_meter = addMeter(this, m_ui->verticalLayout, 1, QStringLiteral("m_meterSuperNode"), [this] { updateMeter(); });
}

void QSuperNodeKeyManagerdlg::updateMeter()
{
    // Before a selection there is no record to measure, so the meter is left empty.
    if (m_superId == 0)
        m_meter->clear();
    else
        CapacityTexts::showSuperNode(m_meter, Capacity::superNode(m_superId));
}

QSuperNodeKeyManagerdlg::~QSuperNodeKeyManagerdlg()
{
    // The pointer is null when no download was started or the last one has been let go, and there
    // is nothing to wait for.
    if (!m_worker)
        return;
    // Events are served below while this object is being destroyed, so progress must no longer
    // reach its slots. Connections to other receivers, such as the worker's own deleteLater, stay.
    disconnect(m_worker, nullptr, this, nullptr);
    m_worker->requestInterruption();
    // A send from the worker is carried out on this thread, so keep serving
    // events while waiting, or a send under way could never finish.
    while (m_worker && !m_worker->wait(10))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The QPointer turns null if an event handled in the loop has already deleted the worker; the
    // loop tests for that, and deleting null does nothing.
    delete m_worker.data();
}

void QSuperNodeKeyManagerdlg::selectSuperNode(uint superId)
{
    m_superId = superId;
    m_heading->setText(tr("超级节点 %1“%2”的按键").arg(superId & 0xFFu).arg(MatrixDbSuperDevGetNameByID(superId)));
    m_heading->show();
    // The choices are rebuilt on each selection, because their number depends on the super node's
    // type.
    m_ui->m_comID->clear();
    // A type other than wireless gets the 32 wired keys.
    const int count = MatrixDbSuperDevGetTypeByID(superId) == SUPER_DEVICE_TYPE_WIRELESS ? WirelessKeys : WiredKeys;
    // Numbers go in from 1 without gaps, so an entry's position equals the key index: entry 0
    // reads "1". on_m_btnAdd_clicked relies on this.
    for (int number = 1; number <= count; ++number)
        m_ui->m_comID->addItem(QString::number(number));
    refreshList();
    updateMeter();
}

namespace {

// Index 4 gives a row whose identifier, text and carried values are all 5, so callbacks that
// receive a row value must subtract 1 before using the store.
ListEditorKit::Row keyRow(uint keyIndex, const QString &name)
{
    const int number = int(keyIndex) + 1;
    return { number, 0, { QString::number(number), name }, { number, number } };
}

} // namespace

void QSuperNodeKeyManagerdlg::refreshList()
{
    const uint superId = m_superId;
    QVector<ListEditorKit::Row> rows;
    StoredRecords::forEachStored(
        MatrixDbSuperDevKeyGetKeyNum(superId), MatrixDbSuperDevKeyGetKeyInfoMalloc,
        [superId](SUPER_DEVICE_KEY_INFO *info, int n) { return MatrixDbSuperDevKeyGetKeyInfo(superId, info, n); },
        MatrixDbSuperDevKeyGetKeyInfoFree,
        [&](const SUPER_DEVICE_KEY_INFO &key) { rows.append(keyRow(key.id, *key.name)); });
    m_list->model()->setRows(std::move(rows));
}

void QSuperNodeKeyManagerdlg::appendRow(uint keyIndex, const QString &name)
{
    m_list->model()->insertRecord(m_list->model()->rowCount(), keyRow(keyIndex, name));
}

void QSuperNodeKeyManagerdlg::on_deleteKeySig(int ID)
{
    // The argument is the number from the row, while the step and the signal take the index: row 5
    // deletes key 4.
    const int key = ID - 1;
    ProjectHistory::run(ProjectSteps::deleteKey(m_superId, uint(key)));
    emit deleteKeySig(int(m_superId), key);
    refreshList();
    updateMeter();
}

void QSuperNodeKeyManagerdlg::on_m_btnAdd_clicked()
{
    using namespace inputcheck;
    QLineEdit *nameField = m_ui->m_lineName;
    unmark(nameField);
    unmark(m_ui->m_comID);
    const QString name = nameField->text();
    if (ListEditorKit::refuseName(nameField, tr("请输入按键名字"), NameRule::KeyName))
        return;
    // The position in the box is already the index, so nothing is subtracted here.
    const int key = m_ui->m_comID->currentIndex();
    // No entry is current until a super node has been selected.
    if (key < 0 || key >= m_ui->m_comID->count()) {
        refuse(m_ui->m_comID, tr("请先在左侧选择一个超级节点"));
        return;
    }
    // An empty name is taken to mean that the key is free. Otherwise the add stops here and the
    // refusal quotes the name in use.
    const QString taken = MatrixDbSuperDevKeyGetName(m_superId, uint(key));
    if (!taken.isEmpty()) {
        refuse(m_ui->m_comID, tr("按键 %1 已被“%2”占用").arg(key + 1).arg(taken));
        return;
    }
    const int result = ProjectHistory::run(ProjectSteps::addKey(m_superId, uint(key), name));
    refreshList();
    updateMeter();
    emit addKeySig(int(m_superId), key);
    storeresult::report(this, result, tr("已添加按键 %1“%2”").arg(key + 1).arg(name));
}

void QSuperNodeKeyManagerdlg::on_m_btnDownload_clicked()
{
    // One download runs at a time. The pointer is tested as well as the button being disabled.
    if (m_worker)
        return;
    m_ui->m_btnDownload->setEnabled(false);
    // The keys are read on this thread before the worker starts, so the worker is handed a
    // finished list.
    m_worker = new QKeyNameDownload(int(m_superId), QKeyNameDownload::readKeys(m_superId));
    connect(m_worker, &QKeyNameDownload::noticeProgress, this, &QSuperNodeKeyManagerdlg::on_downloandProgressSig);
    // The worker may still be returning from run() when its last progress
    // arrives; it is destroyed on this thread once its thread has finished.
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->start();
}

void QSuperNodeKeyManagerdlg::on_downloandProgressSig(uint percent)
{
    m_ui->m_barDownload->setValue(int(percent));
    if (percent != 100)
        return;
    // Progress after 100 must not reach this slot, where it could be mistaken for that of a later
    // download.
    if (m_worker)
        disconnect(m_worker, &QKeyNameDownload::noticeProgress, this, &QSuperNodeKeyManagerdlg::on_downloandProgressSig);
    // Letting go does not destroy the worker; the connection to its finished signal does that. A
    // new download can be started from here on.
    m_worker = nullptr;
    m_ui->m_btnDownload->setEnabled(true);
}
