#include "qmtxmanagerdlg.h"

#include "mtxrowexport.h"
#include "projectcommands.h"
#include "projecthistory.h"

#include "buttonstyles.h"
#include "confirm.h"
#include "halvex.h"
#include "mtxaddress.h"
#include "mtxdiagnosticspanel.h"
#include "mtxdiffwords.h"
#include "mtxnetworkpanel.h"
#include "mtxstatusdelegate.h"
#include "mtxtrust.h"
#include "nodetexts.h"
#include "projectmatrices.h"
#include "qeventlogdlg.h"
#include "qmtxapplydlg.h"
#include "qmtxcfgdlg.h"
#include "qmtxdiffdlg.h"
#include "qmtxmanagerregisterdlg.h"
#include "qmtxnewwidget.h"
#include "recordlist.h"
#include "statusline.h"
#include "storedrecords.h"
#include "storeresult.h"
#include "ui_QMtxManagerDlg.h"

#include <QBoxLayout>
#include <QFont>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QSpacerItem>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// The page's own diagnostics, off unless asked for (QT_LOGGING_RULES).
Q_LOGGING_CATEGORY(matrixPageLog, "corvane.matrix", QtWarningMsg)

const int kCheckIntervalMs = 2000;

// The registered name, empty for a serial without a stored row (the lookup's
// 0 or -1 is no id to read a name under).
QString registeredName(const QString &serial)
{
    const int id = MatrixDbMatrixGetID(serial);
    return id > 0 ? MatrixDbMatrixGetName(static_cast<unsigned int>(id)) : QString();
}
const int kTileWidth = 413;
// The most discovery tiles the page shows at once.
const int kMaxShownTiles = 256;
// How many of them are made in one go, at most one go per frame: when a
// thousand matrices appear at once, their tiles fill in over a second while
// the window keeps painting.
const int kTilesPerPass = 4;
const int kTilePassMs = 16;
// The grid's spacers sit right of and below every cell a tile can take.
const int kSpacerColumn = 100;
const int kSpacerRow = kMaxShownTiles;
const unsigned int kLastMatrixId = 999;

QFont headingFont()
{
    return QFont(QStringLiteral("HarmonyOS Sans SC"), 9, 75);
}

using ProjectMatrix = ProjectMatrices::Matrix;

// The comparison of serial with the project as it stands now.
MATRIX_DIFF_SUMMARY freshSummary(const QString &serial)
{
    MATRIX_DIFF_SUMMARY summary = {};
    MatrixManagerDiffLoadProject();
    MatrixManagerDiffGetSummary(serial, &summary);
    return summary;
}

} // namespace

QMtxManagerDlg::QMtxManagerDlg(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QMtxManagerDlg)
{
    m_ui->setupUi(this);

    m_checkTimer = new QTimer(this);
    m_checkTimer->setInterval(kCheckIntervalMs);
    connect(m_checkTimer, &QTimer::timeout, this, &QMtxManagerDlg::on_checkTimeout);
    m_checkTimer->start();
    m_tileTimer = new QTimer(this);
    m_tileTimer->setSingleShot(true);
    m_tileTimer->setInterval(kTilePassMs);
    connect(m_tileTimer, &QTimer::timeout, this, &QMtxManagerDlg::addPendingTiles);
    m_downloads = new MtxDownloadWatch(
        this, [this](const QString &serial, MtxDownloadWatch::Part part) { return partAgrees(serial, part); },
        [this](const QString &serial, bool waiting) { setRowWaiting(serial, waiting); });

    setUpTable();
    setUpTileArea();
    m_ui->label->setFont(headingFont());
    m_ui->label_2->setFont(headingFont());
    m_networkPanel = new MtxNetworkPanel(this, m_ui->verticalLayout, m_ui->horizontalLayout,
                                         { m_ui->label, m_ui->m_tableMtxList, m_ui->label_2, m_ui->scrollArea });
    addApplyButton();
    m_diagnostics = new MtxDiagnosticsPanel(this);
    m_ui->verticalLayout->insertWidget(m_ui->verticalLayout->count() - 1, m_diagnostics);
    addEventLogButton();
    // Tab reads the page as it is laid out: the diagnostics above the button
    // row, the event log at its left, though both are made after the row.
    if (auto *diagnostics = m_diagnostics->findChild<QPushButton *>(QStringLiteral("m_btnDiagnostics"))) {
        QWidget *eventLog = findChild<QPushButton *>(QStringLiteral("m_btnEventLog"));
        QWidget::setTabOrder(m_ui->scrollArea, diagnostics);
        if (eventLog) {
            QWidget::setTabOrder(diagnostics, eventLog);
            QWidget::setTabOrder(eventLog, m_ui->m_btnRefresh);
        }
    }

    // In the main window the rows are made when the page is first shown,
    // and the check runs at once then, so that they show what the checks
    // made while the page was hidden would have shown.
    const bool deferred = ListEditorKit::isInPageHost(this);
    ListEditorKit::fillWhenShown(this, m_matrices, [this, deferred] {
        fillRows();
        if (deferred)
            runCheck();
    });
}

// The tiles sit in the grid of the content widget, so they die with the page;
// a check still under way must not call back into it.
QMtxManagerDlg::~QMtxManagerDlg()
{
    MatrixManagerDiffCheckForget(this);
}

void QMtxManagerDlg::setUpTable()
{
    QTableView *table = m_ui->m_tableMtxList;
    m_matrices = new MtxListModel(this);
    // Sorted as the editor lists sort: serials and names in the interface
    // language's order, the icons by state. A check changes cells, not rows,
    // so a changed row moves to its place in the order and nothing resets.
    m_sorted = new ListEditorKit::RowFilter(this);
    m_sorted->setSortRole(MtxListModel::SortRole);
    m_sorted->setFilterRole(MtxListModel::SearchRole);
    m_sorted->setSourceModel(m_matrices);
    table->setModel(m_sorted);
    auto *icons = new MtxStatusDelegate(table);
    for (int column = MtxListModel::AddressColumn; column <= MtxListModel::OperationColumn; ++column)
        table->setItemDelegateForColumn(column, icons);
    connect(icons, &MtxStatusDelegate::clicked, this, &QMtxManagerDlg::on_iconClicked);
    connect(icons, &MtxStatusDelegate::detailsClicked, this, &QMtxManagerDlg::openDetails);
    connect(table, &QTableView::doubleClicked, this, &QMtxManagerDlg::onCellDoubleClicked);
    table->horizontalHeader()->setFixedHeight(40);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The order the rows were made in until the user clicks a header.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    MtxRowExport::install(table);

    table->installEventFilter(this);

    // A hidden page's shortcuts answer no key, so this one belongs to the page
    // in sight, before anything on it has the focus.
    auto *find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, &QMtxManagerDlg::startSearch);
}

void QMtxManagerDlg::startSearch()
{
    // The network view stands in for the table; there is nothing to search.
    if (m_networkPanel && m_networkPanel->isShown())
        return;
    if (!m_search) {
        m_search = ListEditorKit::addSearchField(m_ui->m_tableMtxList, m_sorted, tr("搜索（序列号、名称或地址）"));
        m_search->installEventFilter(this);
        // The network view takes the table's place: the search goes with it,
        // and the table comes back whole.
        connect(m_networkPanel->button(), &QPushButton::toggled, m_search, [this](bool shown) {
            if (shown) {
                m_search->clear();
                m_search->hide();
            }
        });
    }
    m_search->show();
    m_search->setFocus(Qt::ShortcutFocusReason);
    m_search->selectAll();
}

bool QMtxManagerDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->m_tableMtxList && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            deleteSelected();
            return true;
        }
    }
    if (m_search && watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_search->clear();
        m_search->hide();
        m_ui->m_tableMtxList->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Each selected row as its delete icon would have it, question included.
void QMtxManagerDlg::deleteSelected()
{
    QItemSelectionModel *selection = m_ui->m_tableMtxList->selectionModel();
    if (!selection)
        return;
    QModelIndexList rows = selection->selectedRows(MtxListModel::SerialColumn);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    // The serials are taken first: each delete takes its row out of the view.
    QStringList serials;
    for (const QModelIndex &row : qAsConst(rows))
        serials.append(row.data(Qt::UserRole).toString());
    for (const QString &serial : qAsConst(serials)) {
        if (hasRow(serial))
            deleteMatrix(serial);
    }
}

void QMtxManagerDlg::setUpTileArea()
{
    QWidget *contents = m_ui->scrollAreaWidgetContents;
    auto *grid = new QGridLayout(contents);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, kSpacerColumn);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), kSpacerRow, 0);
    contents->setAttribute(Qt::WA_StyledBackground);
    m_ui->scrollArea->setWidgetResizable(true);
    // The registered matrices are the list an installer works through; the
    // new devices' tiles stay in sight a row at a time below it. Shared
    // evenly, a 1366 x 768 screen showed seven matrices over an empty area.
    m_ui->verticalLayout->setStretchFactor(m_ui->m_tableMtxList, 2);
    m_ui->verticalLayout->setStretchFactor(m_ui->scrollArea, 1);

    m_labMoreTiles = new QLabel(this);
    m_labMoreTiles->setObjectName(QStringLiteral("m_labMoreTiles"));
    m_labMoreTiles->setTextFormat(Qt::PlainText);
    m_labMoreTiles->setFont(headingFont());
    m_labMoreTiles->hide();
    auto *page = static_cast<QBoxLayout *>(layout());
    page->insertWidget(page->indexOf(m_ui->scrollArea) + 1, m_labMoreTiles);
}

void QMtxManagerDlg::fillRows()
{
    const QList<ProjectMatrix> matrices = ProjectMatrices::read();
    QVector<QPair<QString, QString>> rows;
    rows.reserve(matrices.size());
    for (const ProjectMatrix &matrix : matrices)
        rows.append(qMakePair(matrix.serial, matrix.name));
    m_matrices->appendRows(rows);
    for (const ProjectMatrix &matrix : matrices)
        m_matrices->setAddress(matrix.serial, NodeTexts::address(matrix.ip));
}

void QMtxManagerDlg::addRow(const QString &serial)
{
    m_matrices->appendRow(serial, registeredName(serial));
}

void QMtxManagerDlg::reloadRows()
{
    // Rows not made yet are made from the project when the page is shown.
    if (ListEditorKit::fillPending(m_matrices))
        return;
    const QList<ProjectMatrix> matrices = ProjectMatrices::read();
    QSet<QString> registered;
    for (const ProjectMatrix &matrix : matrices)
        registered.insert(matrix.serial);
    const QStringList shown = m_matrices->serials();
    for (const QString &serial : shown) {
        if (!registered.contains(serial))
            removeRow(serial);
    }
    for (const ProjectMatrix &matrix : matrices) {
        if (hasRow(matrix.serial))
            setRowName(matrix.serial, matrix.name);
        else
            m_matrices->appendRow(matrix.serial, matrix.name);
    }
    runCheck();
}

bool QMtxManagerDlg::hasRow(const QString &serial) const
{
    return m_matrices->hasRow(serial);
}

void QMtxManagerDlg::removeRow(const QString &serial)
{
    m_matrices->removeFirstRow(serial);
}

void QMtxManagerDlg::setRowName(const QString &serial, const QString &name)
{
    m_matrices->setName(serial, name);
}

const CapacityTexts::Blockers &QMtxManagerDlg::capacity()
{
    if (!m_capacityRead) {
        m_capacity = CapacityTexts::downloadBlockers();
        m_capacityRead = true;
    }
    return m_capacity;
}

void QMtxManagerDlg::runCheck()
{
    // The project's read and the comparison run on the library's check
    // thread; the rows follow when it is done.
    if (MatrixManagerDiffCheckStart(&QMtxManagerDlg::checkDone, this) == 0) {
        ++m_checksRunning;
        return;
    }
    applyCheck(false);
}

void QMtxManagerDlg::checkDone(void *page)
{
    auto *self = static_cast<QMtxManagerDlg *>(page);
    // Checks started in a row end in order: only the last one's outcome is shown.
    if (--self->m_checksRunning == 0)
        self->applyCheck(true);
}

void QMtxManagerDlg::applyCheck(bool compared)
{
    m_capacityRead = false;
    const QStringList registry = MatrixManagergetMatrixs();
    const QList<ProjectMatrix> project = ProjectMatrices::read();

    // After a background check the picture it read is held, with what it
    // found for every matrix; otherwise the project's rules and keys are read
    // here, at most once per run, and only when some registered matrix is
    // online to be compared with them.
    bool projectRead = compared;
    QSet<QString> projectSerials;
    for (const ProjectMatrix &matrix : project) {
        projectSerials.insert(matrix.serial);
        MtxRowStatus status;
        MATRIX_DIFF_SUMMARY summary = {};
        const QString warning = MtxTrust::warning(matrix.serial);
        if (MatrixManagergetBaseInfoGetFlag(matrix.serial)) {
            if (!projectRead) {
                MatrixManagerDiffLoadProject();
                projectRead = true;
            }
            MatrixManagerDiffGetSummary(matrix.serial, &summary);
            // A matrix whose reports are in doubt has no address to agree with.
            status.states[MtxRowStatus::Address] = MtxRowStatus::holdsIf(warning.isEmpty() && summary.addressAgrees);
            status.states[MtxRowStatus::Online] = MtxRowStatus::State::Holds;
            status.states[MtxRowStatus::Rules] = MtxRowStatus::holdsIf(summary.rulesAgree);
            status.states[MtxRowStatus::SuperNodes] = MtxRowStatus::holdsIf(summary.supersAgree);
        }
        // The address icon's tip belongs to doubts about the reports; what
        // differs from the project is the details dialog's to say.
        status.tips[MtxRowStatus::Address] = warning;
        status.tips[MtxRowStatus::Rules] = MtxDiffWords::rulesTip(summary);
        status.tips[MtxRowStatus::SuperNodes] = MtxDiffWords::supersTip(summary);
        if (!m_matrices->hasRow(matrix.serial))
            continue;
        m_matrices->setAddress(matrix.serial, NodeTexts::address(matrix.ip));
        // With a thousand matrices most rows show what they showed: only
        // the rows whose states, tips or reasons against a download changed
        // are announced to the view.
        const auto fails
            = [&status](MtxRowStatus::Column column) { return status.states[column] != MtxRowStatus::State::Holds; };
        const MtxListModel::Blocked blocked { fails(MtxRowStatus::Rules) ? capacity().rules : QString(),
                                              fails(MtxRowStatus::SuperNodes) ? capacity().superNodes : QString() };
        m_matrices->setStatus(matrix.serial, status, blocked);
    }

    QStringList newSerials;
    for (const QString &serial : registry) {
        if (!projectSerials.contains(serial))
            newSerials.append(serial);
    }
    updateTiles(newSerials);
    m_downloads->check();
    m_networkPanel->sample(project, projectRead);
    m_diagnostics->refresh();
    if (m_details && m_details->isVisible()) {
        if (!projectRead)
            MatrixManagerDiffLoadProject();
        m_details->refresh();
    }
    emit checked();
}

void QMtxManagerDlg::addApplyButton()
{
    auto *button = new QPushButton(tr("下发到全网"), this);
    button->setObjectName(QStringLiteral("m_btnApplyAll"));
    button->setMinimumSize(100, 26);
    button->setStyleSheet(ButtonStyles::blueWide());
    button->setToolTip(tr("检查每台登记的矩阵，并把与项目不同的部分逐台发送给它们"));
    QBoxLayout *row = m_ui->horizontalLayout;
    row->insertWidget(std::max(0, row->count() - 1), button);
    connect(button, &QPushButton::clicked, this, &QMtxManagerDlg::openApply);
}

void QMtxManagerDlg::openApply()
{
    MatrixManagerDiffLoadProject();
    if (!m_apply) {
        m_apply = new QMtxApplyDlg(m_projectId, this);
        // The page's check keeps the pre-flight current while the dialog waits.
        connect(this, &QMtxManagerDlg::checked, m_apply, &QMtxApplyDlg::refresh);
    } else {
        m_apply->refresh();
    }
    m_apply->show();
    m_apply->raise();
}

void QMtxManagerDlg::openDetails(const QString &serial)
{
    MatrixManagerDiffLoadProject();
    if (!m_details)
        m_details = new QMtxDiffDlg(serial, this);
    else
        m_details->setSerial(serial);
    m_details->show();
    m_details->raise();
}

void QMtxManagerDlg::onCellDoubleClicked(const QModelIndex &index)
{
    if (index.column() <= MtxListModel::NameColumn)
        openDetails(index.data(Qt::UserRole).toString());
}

void QMtxManagerDlg::updateTiles(const QStringList &newSerials)
{
    QSet<QString> wanted;
    for (const QString &serial : newSerials)
        wanted.insert(serial);
    QSet<QString> tiled;
    const QList<QMtxNewWidget *> tiles = m_tiles;
    for (QMtxNewWidget *tile : tiles) {
        if (!wanted.contains(tile->getSerial()) && tile != m_tileBeingAdded) {
            qCDebug(matrixPageLog).noquote().nospace() << "delete " << tile->getSerial();
            removeTile(tile);
        } else {
            tiled.insert(tile->getSerial());
        }
    }

    // A flood of made-up serials must not bury the page under tiles: the
    // first ones heard are shown, the rest are counted.
    m_pendingTiles.clear();
    int unshown = 0;
    for (const QString &serial : newSerials) {
        if (tiled.contains(serial))
            continue;
        if (m_tiles.size() + m_pendingTiles.size() < kMaxShownTiles)
            m_pendingTiles.append(serial);
        else
            ++unshown;
    }
    showUnshownCount(unshown);
    layOutTiles();
    for (QMtxNewWidget *tile : qAsConst(m_tiles))
        tile->setWarning(MtxTrust::warning(tile->getSerial()));
    addPendingTiles();
}

// A new tile costs its polish, layout and paint; made a few at a time, with
// the event loop running in between, many of them never hold up the window.
void QMtxManagerDlg::addPendingTiles()
{
    const int count = std::min<int>(kTilesPerPass, m_pendingTiles.size());
    for (int i = 0; i < count; ++i)
        addTile(m_pendingTiles.at(i));
    m_pendingTiles.erase(m_pendingTiles.begin(), m_pendingTiles.begin() + count);
    if (!m_pendingTiles.isEmpty())
        m_tileTimer->start();
}

void QMtxManagerDlg::showUnshownCount(int unshown)
{
    m_labMoreTiles->setVisible(unshown > 0);
    if (unshown > 0)
        m_labMoreTiles->setText(tr("另有 %1 台新设备未显示").arg(unshown));
}

void QMtxManagerDlg::addTile(const QString &serial)
{
    auto *tile = new QMtxNewWidget(serial, m_ui->scrollAreaWidgetContents);
    m_tiles.append(tile);
    connect(tile, &QMtxNewWidget::add, this, &QMtxManagerDlg::on_addMtx);
    placeTile(m_tiles.size() - 1, tileColumns());
    tile->setWarning(MtxTrust::warning(serial));
}

void QMtxManagerDlg::removeTile(QMtxNewWidget *tile)
{
    disconnect(tile, &QMtxNewWidget::add, this, &QMtxManagerDlg::on_addMtx);
    m_ui->scrollAreaWidgetContents->layout()->removeWidget(tile);
    m_tiles.removeAll(tile);
    m_tileCells.remove(tile);
    delete tile;
}

// The tile may be the one whose click is being handled, so it is taken out of
// the page now and destroyed once that click has unwound.
void QMtxManagerDlg::retireTile(QMtxNewWidget *tile)
{
    if (!tile || !m_tiles.contains(tile))
        return;
    disconnect(tile, &QMtxNewWidget::add, this, &QMtxManagerDlg::on_addMtx);
    m_ui->scrollAreaWidgetContents->layout()->removeWidget(tile);
    m_tiles.removeAll(tile);
    m_tileCells.remove(tile);
    tile->setEnabled(false);
    tile->hide();
    tile->deleteLater();
    layOutTiles();
}

int QMtxManagerDlg::tileColumns() const
{
    // An area narrower than one tile still shows the tiles, one per row; the
    // spacer column stays to the right of every tile.
    return qBound(1, m_ui->scrollAreaWidgetContents->width() / kTileWidth, kSpacerColumn);
}

// Puts the tile at list index i into its cell, unless it sits there already:
// a tile that keeps its place is never taken out of the grid, so adding one
// tile to many costs no more than adding it to few.
void QMtxManagerDlg::placeTile(int index, int columns)
{
    QMtxNewWidget *tile = m_tiles.at(index);
    const QPoint cell(index % columns, index / columns);
    const auto placed = m_tileCells.constFind(tile);
    if (placed != m_tileCells.constEnd() && placed.value() == cell)
        return;
    auto *grid = static_cast<QGridLayout *>(m_ui->scrollAreaWidgetContents->layout());
    if (placed != m_tileCells.constEnd())
        grid->removeWidget(tile);
    grid->addWidget(tile, cell.y(), cell.x());
    m_tileCells.insert(tile, cell);
}

void QMtxManagerDlg::layOutTiles()
{
    const int columns = tileColumns();
    for (int i = 0; i < m_tiles.size(); ++i)
        placeTile(i, columns);
}

void QMtxManagerDlg::on_addMtx(QString serial)
{
    QMtxNewWidget *tile = qobject_cast<QMtxNewWidget *>(sender());
    // The project keeps one row per serial: a tile clicked after its matrix
    // was registered (before the next check took it away) edits that row.
    if (MatrixDbMatrixGetID(serial) > 0) {
        retireTile(tile);
        reRegister(serial);
        // Registered by another program since this page was built: it is the
        // project's matrix all the same, so it gets its row here too.
        if (!hasRow(serial))
            addRow(serial);
        return;
    }

    unsigned int id = 1;
    while (id <= kLastMatrixId && !MatrixDbMatrixGetName(id).isEmpty())
        ++id;
    if (id > kLastMatrixId) {
        // Every matrix id is taken; the tile stays.
        statusline::post(this, tr("无法注册矩阵 %1：项目已有 %2 台矩阵").arg(serial).arg(kLastMatrixId),
                         statusline::Kind::Error);
        return;
    }

    m_tileBeingAdded = tile;
    QMtxManagerRegisterDlg dialog(serial);
    dialog.exec();
    m_tileBeingAdded = nullptr;
    if (!dialog.isAdded())
        return;
    const int result = ProjectHistory::run(ProjectSteps::registerMatrix(id, dialog.getName(), dialog.getSerial(),
                                                                        MtxAddress::networkToHost(dialog.getIp())));
    if (!storeresult::report(this, result,
                             tr("已注册矩阵 %1“%2”，地址 %3")
                                 .arg(dialog.getSerial(), dialog.getName(), MtxAddress::networkToText(dialog.getIp()))))
        return;
    addRow(dialog.getSerial());
    // Registered now, so its tile must not be clickable for another round.
    retireTile(tile);
}

void QMtxManagerDlg::reRegister(const QString &serial)
{
    QMtxManagerRegisterDlg dialog(serial);
    dialog.exec();
    if (!dialog.isAdded())
        return;
    const int id = MatrixDbMatrixGetID(serial);
    // Without a stored row there is no id to keep; registering under the
    // failure code would create a matrix with a bogus id.
    if (id <= 0)
        return;
    const int result = ProjectHistory::run(ProjectSteps::replaceMatrix(
        static_cast<unsigned int>(id), dialog.getName(), serial, MtxAddress::networkToHost(dialog.getIp())));
    if (result != 0) {
        statusline::post(this,
                         tr("矩阵 %1 的登记未更改，原登记保持不变：%2").arg(serial, storeresult::failureText(result)),
                         statusline::Kind::Error);
        return;
    }
    storeresult::report(
        this, result,
        tr("矩阵 %1 已改为“%2”，地址 %3").arg(serial, dialog.getName(), MtxAddress::networkToText(dialog.getIp())));
    setRowName(serial, dialog.getName());
}

void QMtxManagerDlg::deleteMatrix(const QString &serial)
{
    const int id = MatrixDbMatrixGetID(serial);
    // No stored row (another program removed it, or the list is unreadable):
    // there is nothing to delete, and saying so is the only honest answer.
    if (id < 0) {
        statusline::post(this, tr("矩阵 %1 未删除：%2").arg(serial, storeresult::failureText(id)),
                         statusline::Kind::Error);
        return;
    }
    if (id == 0) {
        statusline::post(this, tr("矩阵 %1 不在项目中，没有可删除的登记").arg(serial), statusline::Kind::Warning);
        removeRow(serial);
        return;
    }
    const QString name = MatrixDbMatrixGetName(static_cast<unsigned int>(id));
    if (!Confirm::askDestroy(this, tr("删除矩阵 %1“%2”？它的登记将从项目中移除。").arg(serial, name)))
        return;
    if (!storeresult::report(this, ProjectHistory::run(ProjectSteps::removeMatrix(static_cast<unsigned int>(id))),
                             tr("已删除矩阵 %1").arg(serial)))
        return;
    removeRow(serial);
}

void QMtxManagerDlg::on_iconClicked(QString Serial, MTX_DB_ICON_TYPE type)
{
    switch (type) {
    case MTX_DB_ICON_IP:
        reRegister(Serial);
        break;
    case MTX_DB_ICON_ONLINE:
        openSettings(Serial);
        break;
    case MTX_DB_ICON_STATIC_RULE:
        download(Serial, MtxDownloadWatch::Part::StaticRules);
        break;
    case MTX_DB_ICON_SUPER_NODE:
        download(Serial, MtxDownloadWatch::Part::SuperNodes);
        break;
    case MTX_DB_ICON_DELETE:
        deleteMatrix(Serial);
        break;
    }
}

bool QMtxManagerDlg::partAgrees(const QString &serial, MtxDownloadWatch::Part part) const
{
    const MATRIX_DIFF_SUMMARY summary = freshSummary(serial);
    return (part == MtxDownloadWatch::Part::StaticRules ? summary.rulesAgree : summary.supersAgree) != 0;
}

// Why nothing may be sent to the matrix now; empty when it may.
QString QMtxManagerDlg::sendBlocker(const QString &serial) const
{
    if (!MatrixManagergetBaseInfoGetFlag(serial))
        return tr("矩阵不在线");
    MATRIX_HEALTH_INFO health = {};
    if (MatrixManagerGetHealth(serial, &health) == 0 && (health.flags & MATRIX_TRUST_CONFLICT))
        return tr("该序列号同时出现在两个地址上（%1 与 %2，冲突）")
            .arg(NodeTexts::address(health.senderIp), NodeTexts::address(health.otherSenderIp));
    return QString();
}

void QMtxManagerDlg::download(const QString &serial, MtxDownloadWatch::Part part)
{
    const QString blocker = sendBlocker(serial);
    if (!blocker.isEmpty()) {
        m_downloads->notSent(serial, part, blocker);
        return;
    }
    if (partAgrees(serial, part)) {
        statusline::post(this, tr("矩阵 %1 的%2已与项目一致，无需下载").arg(serial, MtxDownloadWatch::partText(part)));
        return;
    }
    m_capacityRead = false;
    const QString &tooBig = part == MtxDownloadWatch::Part::StaticRules ? capacity().rules : capacity().superNodes;
    if (!tooBig.isEmpty()) {
        m_downloads->notSent(serial, part, tooBig);
        return;
    }
    const int code = part == MtxDownloadWatch::Part::StaticRules ? MatrixDbDownloadStaticRule(serial)
                                                                 : MatrixDbDownloadSuperNode(serial);
    m_downloads->sent(serial, part, code);
    runCheck();
}

void QMtxManagerDlg::openSettings(const QString &serial)
{
    const QString blocker = sendBlocker(serial);
    if (!blocker.isEmpty()) {
        m_downloads->notSent(serial, MtxDownloadWatch::Part::BaseSettings, blocker);
        return;
    }
    QMtxCfgDlg dialog(serial);
    if (dialog.exec() == QDialog::Accepted)
        m_downloads->sent(serial, MtxDownloadWatch::Part::BaseSettings, 0);
}

// The name cell tells that the row waits for its matrix after a download.
void QMtxManagerDlg::setRowWaiting(const QString &serial, bool waiting)
{
    const QString name = registeredName(serial);
    setRowName(serial, waiting ? name + tr("（等待矩阵确认）") : name);
}

// What the network did, beside the button that asks it again.
void QMtxManagerDlg::addEventLogButton()
{
    auto *button = new QPushButton(tr("事件日志"), this);
    button->setObjectName(QStringLiteral("m_btnEventLog"));
    button->setMinimumSize(75, 26);
    // Four characters fill the 75-pixel picture to its edges; the stretched
    // picture gives the text its padding at any width.
    button->setStyleSheet(ButtonStyles::blueWide());
    m_ui->horizontalLayout->insertWidget(m_ui->horizontalLayout->indexOf(m_ui->m_btnRefresh), button);
    connect(button, &QPushButton::clicked, this, [this] {
        if (statusline::project() > 0)
            QEventLogDlg::openAt(window(), statusline::project(), 0, QString());
    });
}

void QMtxManagerDlg::on_m_btnRefresh_clicked()
{
    runCheck();
}

void QMtxManagerDlg::on_checkTimeout()
{
    runCheck();
}
