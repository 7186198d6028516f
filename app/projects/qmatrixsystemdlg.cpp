#include "qmatrixsystemdlg.h"
#include "framelesswindow.h"

#include "buttonstyles.h"
#include "confirm.h"
#include "halvex.h"
#include "qmatrixsystemadddlg.h"
#include "qmatrixsystemitem.h"
#include "qprojectcopiesdlg.h"
#include "qprojectpulldlg.h"
#include "storedrecords.h"
#include "ui_QMatrixSystemDlg.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace {

constexpr int TilesPerRow = 3;

} // namespace

// The dialog is born with the window flags it is given after its form is
// set up. Changing them later re-parents the window, which applies every
// style sheet of the form once more; with the flags already in place that
// call changes nothing.
void QMatrixSystemDlg::paintEvent(QPaintEvent *event)
{
    const QMargins margins = layout()->contentsMargins();
    const int margin = qMin(qMin(margins.left(), margins.top()), qMin(margins.right(), margins.bottom()));
    QPainter painter(this);
    const QRect content = rect().marginsRemoved(margins);
    paintShadow(&painter, content, qMin(margin, 8));
    // The window is translucent: what its children leave uncovered (around
    // the buttons, between the rows) would show the desktop through it.
    painter.fillRect(content, Qt::white);
    QDialog::paintEvent(event);
}

QMatrixSystemDlg::QMatrixSystemDlg(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_ui(new Ui::QMatrixSystemDlg)
{
    m_ui->setupUi(this);

    // The shadow is painted in the layout's margin: a drop shadow effect
    // would render and blur the whole dialog again on every repaint.
    makeFrameless(this);

    // The title bar's minimise, maximise and drag signals stay unconnected:
    // this dialog neither shrinks, grows nor moves.
    m_ui->m_widgetTitle->setAttribute(Qt::WA_StyledBackground);
    connect(m_ui->m_widgetTitle, &QMainTitleForm::sendCloseSignal, this, &QMatrixSystemDlg::on_closeSignal);

    addCopiesButton();

    m_grid = new QGridLayout(m_ui->scrollAreaWidgetContents);
    m_ui->scrollArea->setWidgetResizable(true);

    loadSystems();
    // Far-off spacers keep the tiles packed at the top left.
    m_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 100);
    m_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 100, 0);
    layoutItems();
}

QMatrixSystemDlg::~QMatrixSystemDlg()
{
    qDeleteAll(m_items);
}

void QMatrixSystemDlg::on_closeSignal()
{
    m_selectedId = -1;
    close();
}

void QMatrixSystemDlg::on_openItemSignal(int sysID, QString name)
{
    // A damaged file would open as an empty project that fails every edit;
    // the dialog stays open so that another project can be chosen. A missing
    // file is still made afresh by loading, as it always was.
    if (MatrixDbSystemCheck(static_cast<unsigned int>(sysID)) == -2) {
        Confirm::notice(this, tr("无法打开项目"),
                        tr("项目“%1”无法打开：它的项目文件 matrix_system_%2.db 已损坏。").arg(name).arg(sysID));
        return;
    }
    m_selectedId = sysID;
    close();
}

void QMatrixSystemDlg::on_deleteItemSignal(int sysID, QString name)
{
    QMatrixSystemItem *item = nullptr;
    for (QMatrixSystemItem *candidate : qAsConst(m_items)) {
        if (candidate->sysID() == sysID) {
            item = candidate;
            break;
        }
    }
    const QString question = tr("删除项目“%1”？它的项目文件 matrix_system_%2.db 将一起删除，无法恢复。")
                                 .arg(item ? item->name() : name)
                                 .arg(sysID);
    if (item && !Confirm::askDestroy(this, question))
        return;
    if (item) {
        const int deleted = MatrixDbSystemDelete(static_cast<unsigned int>(item->sysID()));
        if (deleted == -1 || deleted == -2) {
            Confirm::notice(this, tr("无法删除项目"), tr("项目“%1”未能删除：项目列表无法写入。").arg(item->name()));
            return;
        }
        // -3: the row is gone and only the file stayed behind.
        if (deleted != 0)
            Confirm::notice(this, tr("项目文件未删除"),
                            tr("项目“%1”已从列表中删除，但它的项目文件 matrix_system_%2.db 未能删除。")
                                .arg(item->name())
                                .arg(sysID));
        m_grid->removeWidget(item);
        m_items.removeOne(item);
        disconnect(item, &QMatrixSystemItem::openItemSignal, this, &QMatrixSystemDlg::on_openItemSignal);
        disconnect(item, &QMatrixSystemItem::deleteItemSignal, this, &QMatrixSystemDlg::on_deleteItemSignal);
        // The tile's own button is still delivering the click that got us
        // here, so the tile goes once that has unwound.
        item->hide();
        item->deleteLater();
    }
    layoutItems();
}

void QMatrixSystemDlg::on_pushButton_clicked()
{
    const int id = lowestFreeId();
    if (id < 0)
        return;
    QMatrixSystemAddDlg dialog(id);
    dialog.exec();
    if (!dialog.added())
        return;
    if (MatrixDbSystemAdd(static_cast<unsigned int>(dialog.sysID()), dialog.name()) != 0) {
        Confirm::notice(
            this, tr("无法创建项目"),
            tr("项目“%1”未能创建：项目文件 matrix_system_%2.db 无法写入。").arg(dialog.name()).arg(dialog.sysID()));
        return;
    }
    makeItem(dialog.sysID(), dialog.name());
    layoutItems();
    repaint(m_ui->scrollArea->geometry());
}

// Beside the add button: duplicating a project and restoring its snapshots,
// and a project read back from a matrix.
void QMatrixSystemDlg::addCopiesButton()
{
    connect(addRowButton(tr("复制与恢复"), "m_btnCopies"), &QPushButton::clicked, this,
            &QMatrixSystemDlg::openCopies);
    connect(addRowButton(tr("从矩阵读取…"), "m_btnPull"), &QPushButton::clicked, this, &QMatrixSystemDlg::openPull);
}

// A button after the last one of the add button's row, shaped like it.
QPushButton *QMatrixSystemDlg::addRowButton(const QString &text, const char *objectName)
{
    auto *row = qobject_cast<QBoxLayout *>(m_ui->horizontalLayout_2);
    auto *button = new QPushButton(text, m_ui->pushButton->parentWidget());
    button->setObjectName(QLatin1String(objectName));
    button->setSizePolicy(m_ui->pushButton->sizePolicy());
    button->setMinimumSize(m_ui->pushButton->minimumSize());
    button->setMaximumSize(m_ui->pushButton->maximumSize());
    // Its text is longer than the 75-pixel picture the add button repeats.
    button->setStyleSheet(ButtonStyles::blueWide());
    // The row inherits the dialog's spacing of 0, which made the buttons touch.
    const int after = row->indexOf(m_lastRowButton ? m_lastRowButton : m_ui->pushButton);
    row->insertSpacing(after + 1, 10);
    row->insertWidget(after + 2, button);
    m_lastRowButton = button;
    return button;
}

void QMatrixSystemDlg::openPull()
{
    QProjectPullDlg dialog(this);
    dialog.exec();
    if (dialog.addedId() <= 0)
        return;
    makeItem(dialog.addedId(), MatrixDbSystemGetName(static_cast<unsigned int>(dialog.addedId())));
    layoutItems();
}

void QMatrixSystemDlg::openCopies()
{
    QProjectCopiesDlg dialog(this);
    dialog.exec();
    for (int id : dialog.addedIds())
        makeItem(id, MatrixDbSystemGetName(static_cast<unsigned int>(id)));
    layoutItems();
}

void QMatrixSystemDlg::loadSystems()
{
    StoredRecords::forEachStored(
        MatrixDbSystemGetNum(), MatrixDbSystemGetInfoMalloc, MatrixDbSystemGetInfo, MatrixDbSystemGetInfoFree,
        [this](const MATRIX_SYSTEM_INFO &system) { makeItem(static_cast<int>(system.id), *system.name); });
}

// The tile is built inside the grid's widget, which the grid would make its
// parent anyway: a styled tile adopted from outside would have its style
// sheets applied all over again.
void QMatrixSystemDlg::makeItem(int sysID, const QString &name)
{
    auto *item = new QMatrixSystemItem(sysID, name, m_ui->scrollAreaWidgetContents);
    m_items.append(item);
    connect(item, &QMatrixSystemItem::openItemSignal, this, &QMatrixSystemDlg::on_openItemSignal);
    connect(item, &QMatrixSystemItem::deleteItemSignal, this, &QMatrixSystemDlg::on_deleteItemSignal);
}

void QMatrixSystemDlg::layoutItems()
{
    for (QMatrixSystemItem *item : qAsConst(m_items))
        m_grid->removeWidget(item);
    for (int i = 0; i < m_items.size(); ++i)
        m_grid->addWidget(m_items.at(i), i / TilesPerRow, i % TilesPerRow);
    // Tab reads the tiles as they stand, each one's open before its delete,
    // and then the buttons below them; tiles made later would otherwise come
    // last.
    QWidget *previous = m_ui->scrollArea;
    for (QMatrixSystemItem *item : qAsConst(m_items)) {
        for (const char *name : { "m_btnOpen", "m_btnDelete" }) {
            if (auto *button = item->findChild<QPushButton *>(QLatin1String(name))) {
                setTabOrder(previous, button);
                previous = button;
            }
        }
    }
    QLayout *row = m_ui->horizontalLayout_2;
    for (int i = 0; i < row->count(); ++i) {
        if (auto *button = qobject_cast<QPushButton *>(row->itemAt(i)->widget())) {
            setTabOrder(previous, button);
            previous = button;
        }
    }
}

// The store answers an unknown id with an empty name. An id a tile already
// shows is skipped as well, in case the store lost track of it, so that two
// tiles never share one id.
int QMatrixSystemDlg::lowestFreeId() const
{
    for (int id = 1; id <= MaxSystemId; ++id) {
        if (!MatrixDbSystemGetName(static_cast<unsigned int>(id)).isEmpty())
            continue;
        const bool shown = std::any_of(m_items.cbegin(), m_items.cend(),
                                       [id](const QMatrixSystemItem *item) { return item->sysID() == id; });
        if (!shown)
            return id;
    }
    return -1;
}
