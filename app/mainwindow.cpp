#include "mainwindow.h"
#include "framelesswindow.h"

#include "halvex.h"
#include "listeditorkit.h"
#include "projecthistory.h"
#include "qaboutdlg.h"
#include "qcommonnodemanagerdlg.h"
#include "qcrosspointgriddlg.h"
#include "qeventlogdlg.h"
#include "qmainmenubtnform.h"
#include "qmaintitleform.h"
#include "qmtxmanagerdlg.h"
#include "qprojecteditmenu.h"
#include "qprojectfilesmenu.h"
#include "qsetcontentmanagerdlg.h"
#include "qsetmanagerdlg.h"
#include "qstaticrulecontentmanagerdlg.h"
#include "qstaticrulemanagerdlg.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "qsupernodekeymanagerdlg.h"
#include "qsupernodemanagerdlg.h"
#include "qzonemanagerdlg.h"
#include "statusline.h"
#include "storedrecords.h"
#include "ui_MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>

#include <QTimer>
#include <QTreeWidgetItem>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <functional>

using StoredRecords::forEachStored;

namespace {

struct MenuEntryLook {
    const char *text; // UTF-8, translated when shown
    const char *normalImage;
    const char *selectedImage;
};

// The first-level pages' names in the remembered state, in menu order.
const char *const pageNames[MainWindow::MenuCount]
    = { "matrix", "zone", "commonNode", "superNode", "set", "staticRule" };
const char crosspointsName[] = "crosspoints";

const MenuEntryLook menuTable[MainWindow::MenuCount] = {
    { QT_TRANSLATE_NOOP("MainWindow", "矩阵管理"), ":/image/source/btnMenuMtxDis.png",
      ":/image/source/btnMenuMtxEn.png" },
    { QT_TRANSLATE_NOOP("MainWindow", "区域管理"), ":/image/source/btnMenuZoneDis.png",
      ":/image/source/btnMenuZoneEn.png" },
    { QT_TRANSLATE_NOOP("MainWindow", "普通节点管理"), ":/image/source/btnMenuCommDevDis.png",
      ":/image/source/btnMenuCommDevEn.png" },
    { QT_TRANSLATE_NOOP("MainWindow", "超级节点管理"), ":/image/source/btnMenuSuperDis.png",
      ":/image/source/btnMenuSuperEn.png" },
    { QT_TRANSLATE_NOOP("MainWindow", "集合管理"), ":/image/source/btnMenuSetDis.png",
      ":/image/source/btnMenuSetEn.png" },
    { QT_TRANSLATE_NOOP("MainWindow", "静态规则管理"), ":/image/source/btnMenuStaticRuleDis.png",
      ":/image/source/btnMenuStaticRuleEn.png" },
};

// Filled before it joins the tree: a text set on an item of a shown tree
// makes the view find the item's place by walking every row above it, which
// for a list of thousands of rules took seconds per rebuild. A branch's rows
// join the tree in one insertion too: each insertion into a shown tree lays
// out the menu's entry widgets again, a millisecond each for a large site.
QTreeWidgetItem *item(const QString &text, const QVariant &id)
{
    auto *child = new QTreeWidgetItem;
    child->setText(0, text);
    child->setData(0, Qt::UserRole, id);
    return child;
}

int depthOf(const QTreeWidgetItem *item, const QTreeWidgetItem **top)
{
    int depth = 0;
    while (item->parent()) {
        item = item->parent();
        ++depth;
    }
    *top = item;
    return depth;
}

uint idOf(const QTreeWidgetItem *item)
{
    return item->data(0, Qt::UserRole).toUInt();
}

// Marks the two rows that page through a long branch: -1 pages up, +1 down.
constexpr int PagerRole = Qt::UserRole + 1;

// A stack as large as the page it shows: the content area scrolls for the
// page on screen, not for the largest page made so far, as QStackedWidget's
// own hints (the largest of all its pages) would have it.
class PageStack : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;

    QSize sizeHint() const override { return shown() ? QWidgetItem(shown()).sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return shown() ? QWidgetItem(shown()).minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return shown() && QWidgetItem(shown()).hasHeightForWidth(); }
    int heightForWidth(int width) const override { return shown() ? QWidgetItem(shown()).heightForWidth(width) : -1; }

private:
    QWidget *shown() const { return currentWidget(); }
};

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(new Ui::MainWindow)
{
    m_ui->setupUi(this);
    m_history = new ProjectHistory(this);
    auto *line = new QStatusLineWidget(m_ui->centralwidget);
    line->setOpaque(true);
    m_ui->verticalLayout_2->addWidget(line);
    wrapContentInScrollArea();
    createMenuButtons();
    createPages();
    setUpFrame();
    fillTree();
    addFilesMenu();
}

// The file actions sit at the left of the title bar, away from the window buttons.
void MainWindow::addFilesMenu()
{
    QMainTitleForm *title = m_ui->m_widgetTitle;
    m_filesMenu = new QProjectFilesMenu(title);
    m_filesMenu->setMinimumHeight(title->minimumHeight());
    if (auto *row = qobject_cast<QBoxLayout *>(title->layout()))
        row->insertWidget(0, m_filesMenu);
    connect(m_filesMenu, &QProjectFilesMenu::nodesImported, m_commonNodePage, &QCommonNodeManagerDlg::refreshList);
    connect(m_filesMenu, &QProjectFilesMenu::switchProjectRequested, this, &MainWindow::switchProject);
    auto *edit = new QProjectEditMenu(m_history, title);
    edit->setMinimumHeight(title->minimumHeight());
    if (auto *row = qobject_cast<QBoxLayout *>(title->layout()))
        row->insertWidget(1, edit);
    connect(m_history, &ProjectHistory::rewritten, this, &MainWindow::rereadProject);

    // F5 reads the project again, as every editor refreshes: what another
    // program or the command line changed in the file shows on the pages.
    auto *reread = new QAction(tr("重新读取项目"), this);
    reread->setObjectName(QStringLiteral("m_actReread"));
    reread->setShortcut(QKeySequence::Refresh);
    addAction(reread);
    connect(reread, &QAction::triggered, this, [this] {
        rereadProject(~0u);
        statusline::post(this, tr("已重新读取项目"));
    });
}

// An undo or redo may have changed any of the tables it names: the page on
// show is read again now and every other page made so far when it is next
// shown, each content page for the owner it shows. The menu's branches list
// super nodes with their keys, sets and rules; each is built again only when
// its records may have changed, since a large site's branches cost more to
// build than the step itself.
void MainWindow::rereadProject(unsigned int tables)
{
    const auto touched = [tables](std::initializer_list<unsigned int> rows) {
        for (unsigned int row : rows) {
            if (tables & (1u << row))
                return true;
        }
        return false;
    };
    if (touched({ MATRIX_DB_ROW_SUPER_NODE, MATRIX_DB_ROW_KEY }))
        rebuildSuperNodeTree();
    if (touched({ MATRIX_DB_ROW_SET }))
        rebuildSetTree();
    if (touched({ MATRIX_DB_ROW_RULE }))
        rebuildStaticRuleTree();
    const auto reread = [](QWidget *page, std::function<void()> read) {
        if (!page)
            return;
        // One pending reading per page, however many steps were undone.
        ListEditorKit::dropPendingFill(page);
        ListEditorKit::fillWhenShown(page, page, read);
    };
    // The meters are read with the rows: a step undone changes what the
    // record or the key holds as much as the page's own edit does.
    const auto rereadContent = [&reread](auto *page, std::function<void()> readMeters) {
        reread(page, [page, readMeters] {
            page->refreshContent();
            page->refreshCommonNodes();
            page->refreshSuperNodes();
            page->refreshSets();
            readMeters();
        });
    };
    reread(m_mtxPage, [this] { m_mtxPage->reloadRows(); });
    reread(m_zonePage, [this] { m_zonePage->refreshList(); });
    reread(m_commonNodePage, [this] {
        m_commonNodePage->refreshZoneChoices();
        m_commonNodePage->refreshList();
    });
    reread(m_superNodePage, [this] { m_superNodePage->refreshList(); });
    reread(m_keyPage, [this] {
        m_keyPage->refreshList();
        m_keyPage->updateMeter();
    });
    reread(m_setPage, [this] { m_setPage->refreshList(); });
    reread(m_staticRulePage, [this] {
        m_staticRulePage->refreshList();
        m_staticRulePage->updateMeter();
    });
    rereadContent(m_keyContentPage, [this] { m_keyContentPage->updateMeters(); });
    rereadContent(m_setContentPage, [this] { m_setContentPage->updateMeter(); });
    reread(m_staticRuleContentPage,
           [this] { m_staticRuleContentPage->selectStaticRule(m_staticRuleContentPage->currentRule()); });
    reread(m_crosspointPage, [this] { m_crosspointPage->refresh(); });
}

// The entry routine sees the flag once the window has closed and shows the
// project choice again.
void MainWindow::switchProject()
{
    m_switchRequested = true;
    close();
}

void MainWindow::setProjectId(unsigned int id)
{
    m_filesMenu->setProjectId(id);
    statusline::setProject(int(id), [id](QWidget *window, qint64 at, const QString &text) {
        QEventLogDlg::openAt(window, int(id), at, text);
    });
    QString problem;
    if (MatrixDbEventLogStatus(int(id), &problem) != MATRIX_EVENT_LOG_SOUND)
        statusline::post(this, problem, statusline::Kind::Warning);
    m_mtxPage->setProjectId(id);
    const QString name = MatrixDbSystemGetName(id);
    setWindowTitle(name.isEmpty() ? QStringLiteral("Corvane") : QStringLiteral("Corvane - %1").arg(name));
    m_ui->m_widgetTitle->setTitle(name);
}

// The project chooser that may follow has no log to write to.
MainWindow::~MainWindow()
{
    statusline::setProject(0);
}

// On a small screen a page taller than the room left for it scrolls instead
// of pushing its input row below the screen. Done before the pages exist, so
// that moving the content area costs nothing.
void MainWindow::wrapContentInScrollArea()
{
    QWidget *content = m_ui->m_widgetMenuContent;
    auto *scroll = new QScrollArea(m_ui->centralwidget);
    scroll->setObjectName(QStringLiteral("m_scrollMenuContent"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#m_scrollMenuContent { background: rgb(255, 255, 255); }"));
    // The layout hands back the item that held the content area; it is ours to delete.
    delete m_ui->horizontalLayout->replaceWidget(content, scroll);
    scroll->setWidget(content);
}

void MainWindow::fitInto(const QRect &area)
{
    const QSize size = this->size().boundedTo(area.size()).expandedTo(minimumSize());
    resize(size);
    const int x = area.left() + qMax(0, (area.width() - size.width()) / 2);
    const int y = area.top() + qMax(0, (area.height() - size.height()) / 2);
    move(x, y);
}

QRect MainWindow::normalPlace() const
{
    return windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized) ? m_normalPlace
                                                                                              : geometry();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    keepNormalPlace();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    keepNormalPlace();
}

void MainWindow::keepNormalPlace()
{
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        m_normalPlace = geometry();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    if (!isMaximized() && !isFullScreen()) {
        QPainter painter(this);
        paintShadow(&painter, rect().adjusted(ShadowMargin, ShadowMargin, -ShadowMargin, -ShadowMargin), ShadowMargin);
    }
    QMainWindow::paintEvent(event);
}

// A frameless window maximised by the platform may cover the task bar; it
// is given the screen's available area instead, without the shadow's margin.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->m_treeMenu->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitOpenBranch();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates spread = Qt::WindowMaximized | Qt::WindowFullScreen;
    const bool wasSpread = static_cast<QWindowStateChangeEvent *>(event)->oldState() & spread;
    const int margin = isMaximized() || isFullScreen() ? 0 : ShadowMargin;
    m_ui->verticalLayout_2->setContentsMargins(margin, margin, margin, margin);
    // Back from maximised, the window takes the place it had before, which a
    // window opened maximised has only from us.
    if (!wasSpread && (windowState() & spread) && !m_normalPlace.isValid())
        m_normalPlace = geometry();
    else if (wasSpread && !(windowState() & (spread | Qt::WindowMinimized)) && m_normalPlace.isValid()
             && geometry() != m_normalPlace)
        setGeometry(m_normalPlace);
    // Through the window handle: QWidget::setGeometry would clear the
    // widget's maximised state. A window not shown yet is maximised on the
    // screen it opens on.
    if (isMaximized() && isVisible() && windowHandle()) {
        if (QScreen *screen = windowHandle()->screen()) {
            if (geometry() != screen->availableGeometry())
                windowHandle()->setGeometry(screen->availableGeometry());
        }
    }
}

// The buttons are built inside the tree's viewport, where setItemWidget puts
// them: a styled widget adopted from outside would have its style sheet
// applied all over again.
void MainWindow::createMenuButtons()
{
    QWidget *viewport = m_ui->m_treeMenu->viewport();
    for (int i = 0; i < MenuCount; ++i) {
        m_menuButtons[i] = new QMainMenuBtnForm(QCoreApplication::translate("MainWindow", menuTable[i].text),
                                                QString::fromLatin1(menuTable[i].normalImage),
                                                QString::fromLatin1(menuTable[i].selectedImage), viewport);
    }
}

// The pages are born inside the stack that will hold them. Adding a
// finished page to the styled content area later would make Qt polish its
// whole widget tree a second time; a page
// that already has the stack as parent is only put into it. The stack shows
// an empty page until the first choice and one page at a time after it, so
// its pages fill their tables when first shown, and the tables paint only
// the rows on screen: start-up does not grow with the project.
void MainWindow::createPages()
{
    QWidget *content = m_ui->m_widgetMenuContent;
    auto *row = new QHBoxLayout(content);
    m_pages = new PageStack(content);
    m_pages->setObjectName(QStringLiteral("m_stackPages"));
    row->addWidget(m_pages);
    ListEditorKit::markAsPageHost(m_pages);
    m_pages->addWidget(new QWidget(m_pages));
    m_mtxPage = new QMtxManagerDlg(m_pages);
    m_zonePage = new QZoneManagerDlg(m_pages);
    m_commonNodePage = new QCommonNodeManagerDlg(m_pages);
    m_superNodePage = new QSuperNodeManagerDlg(m_pages);
    m_keyPage = new QSuperNodeKeyManagerdlg(m_pages);
    m_setPage = new QSetManagerDlg(m_pages);
    m_staticRulePage = new QStaticRuleManagerDlg(m_pages);
    const QList<QWidget *> pages
        = { m_mtxPage, m_zonePage, m_commonNodePage, m_superNodePage, m_keyPage, m_setPage, m_staticRulePage };
    for (QWidget *page : pages)
        addPage(page);
}

// Tab goes from a list to the next field, as in any form: the arrow keys
// move inside the list.
void MainWindow::addPage(QWidget *page)
{
    const QList<QAbstractItemView *> lists = page->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *list : lists)
        list->setTabKeyNavigation(false);
    m_pages->addWidget(page);
}

void MainWindow::showPage(QWidget *page, const QString &name)
{
    m_shownPage = name;
    m_pages->setCurrentWidget(page);
    m_pages->updateGeometry();
}

// A second-level page opens the way a click on its row in the tree opens it;
// when the row is gone (its set, rule or super node was deleted since), the
// first-level page stays.
bool MainWindow::showPageNamed(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    int entry = 0;
    while (entry < MenuCount && parts.first() != QLatin1String(pageNames[entry]))
        ++entry;
    if (entry == MenuCount)
        return false;
    on_menuBtnClicked(m_menuButtons[entry]->text());
    if (entry == MenuStaticRule && parts.value(1) == QLatin1String(crosspointsName)) {
        showCrosspoints();
        return true;
    }
    // The deepest row that is still there.
    QTreeWidgetItem *item = topItem(static_cast<MenuEntry>(entry));
    for (int depth = 1; depth < parts.size(); ++depth) {
        bool ok = false;
        const uint id = parts.at(depth).toUInt(&ok);
        QTreeWidgetItem *found = nullptr;
        for (int c = 0; ok && c < item->childCount() && !found; ++c) {
            QTreeWidgetItem *child = item->child(c);
            if (!child->data(0, PagerRole).isValid() && idOf(child) == id)
                found = child;
        }
        if (!found)
            break;
        item = found;
    }
    if (item->parent())
        on_m_treeMenu_itemClicked(item, 0);
    return true;
}

void MainWindow::setUpFrame()
{
    makeFrameless(this);

    m_ui->m_treeMenu->setHeaderHidden(true);
    m_ui->m_treeMenu->setRootIsDecorated(false);
    m_ui->m_treeMenu->setFocusPolicy(Qt::NoFocus);
    m_ui->m_treeMenu->viewport()->installEventFilter(this);
    connect(m_ui->m_treeMenu, &QTreeWidget::itemExpanded, this, &MainWindow::fitOpenBranch);
    connect(m_ui->m_treeMenu, &QTreeWidget::itemCollapsed, this, &MainWindow::fitOpenBranch);

    QMainTitleForm *title = m_ui->m_widgetTitle;
    title->setAttribute(Qt::WA_StyledBackground);
    connect(title, &QMainTitleForm::sendCloseSignal, this, &MainWindow::on_btnClose);
    connect(title, &QMainTitleForm::sendMaxSignal, this, &MainWindow::on_btnMax);
    connect(title, &QMainTitleForm::sendMinSignal, this, &MainWindow::on_btnMin);
    connect(title, &QMainTitleForm::mouseMoveSignal, this, &MainWindow::on_move);
    addAboutEntry(title, this);
}

void MainWindow::fillTree()
{
    QTreeWidget *tree = m_ui->m_treeMenu;
    for (int i = 0; i < MenuCount; ++i) {
        auto *item = new QTreeWidgetItem(tree);
        item->setSizeHint(0, m_menuButtons[i]->size());
        tree->setItemWidget(item, 0, m_menuButtons[i]);
        connect(m_menuButtons[i], &QMainMenuBtnForm::menuBtnClicked, this, &MainWindow::on_menuBtnClicked);
        switch (i) {
        case MenuSuperNode:
            connect(m_superNodePage, &QSuperNodeManagerDlg::addSuperNode, this, &MainWindow::rebuildSuperNodeTree);
            connect(m_superNodePage, &QSuperNodeManagerDlg::deleteSuperNode, this, &MainWindow::rebuildSuperNodeTree);
            connect(m_keyPage, &QSuperNodeKeyManagerdlg::addKeySig, this, &MainWindow::rebuildSuperNodeTree);
            connect(m_keyPage, &QSuperNodeKeyManagerdlg::deleteKeySig, this, &MainWindow::rebuildSuperNodeTree);
            connect(m_superNodePage, &QSuperNodeManagerDlg::openKeySig, this, &MainWindow::openKeyFromPanel);
            rebuildSuperNodeTree();
            break;
        case MenuSet:
            connect(m_setPage, &QSetManagerDlg::addSetSig, this, &MainWindow::rebuildSetTree);
            connect(m_setPage, &QSetManagerDlg::deleteSetSig, this, &MainWindow::rebuildSetTree);
            rebuildSetTree();
            break;
        case MenuStaticRule:
            connect(m_staticRulePage, &QStaticRuleManagerDlg::changeSig, this, &MainWindow::rebuildStaticRuleTree);
            connect(m_staticRulePage, &QStaticRuleManagerDlg::crosspointsSig, this, &MainWindow::showCrosspoints);
            rebuildStaticRuleTree();
            break;
        default:
            break;
        }
    }
}

// The pages of the second level (a key's members, a set's members, a rule's
// sources and destinations) are opened from the tree only, and many sessions
// never open one: each is made the first time it is asked for, which spares
// start-up a third of the work of building the pages.
template<typename Page> Page *MainWindow::lazyPage(Page *&page)
{
    if (!page) {
        page = new Page(m_pages);
        addPage(page);
    }
    return page;
}

QSuperNodeKeyContentManagerDlg *MainWindow::keyContentPage()
{
    return lazyPage(m_keyContentPage);
}

QSetContentManagerDlg *MainWindow::setContentPage()
{
    return lazyPage(m_setContentPage);
}

QStaticRuleContentManagerDlg *MainWindow::staticRuleContentPage()
{
    return lazyPage(m_staticRuleContentPage);
}

QTreeWidgetItem *MainWindow::topItem(MenuEntry entry) const
{
    return m_ui->m_treeMenu->topLevelItem(entry);
}

void MainWindow::on_btnClose()
{
    close();
}

void MainWindow::on_btnMin()
{
    showMinimized();
}

void MainWindow::on_btnMax()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::on_move(QPoint pos)
{
    move(geometry().topLeft() + pos);
}

// The chosen entry's button stays selected and its branch open; the others'
// are deselected and closed.
void MainWindow::chooseFirstLevel(MenuEntry entry, bool chosen)
{
    const bool hasChildren = entry == MenuMatrix || entry >= MenuSuperNode;
    if (!chosen) {
        m_menuButtons[entry]->deselect();
        if (hasChildren)
            topItem(entry)->setExpanded(false);
        return;
    }
    m_menuButtons[entry]->select();
    if (entry == MenuCommonNode)
        m_commonNodePage->refreshZoneChoices();
    else if (entry == MenuStaticRule)
        m_staticRulePage->refreshList();
    QWidget *const pages[MenuCount]
        = { m_mtxPage, m_zonePage, m_commonNodePage, m_superNodePage, m_setPage, m_staticRulePage };
    showPage(pages[entry], QLatin1String(pageNames[entry]));
    if (hasChildren) {
        if (!topItem(entry)->isExpanded())
            m_branchFirst = 0;
        topItem(entry)->setExpanded(true);
    }
}

void MainWindow::on_menuBtnClicked(QString text)
{
    for (int i = 0; i < MenuCount; ++i)
        chooseFirstLevel(static_cast<MenuEntry>(i), text == m_menuButtons[i]->text());
}

void MainWindow::on_m_treeMenu_itemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item || !item->parent())
        return;
    if (item->data(0, PagerRole).isValid()) {
        // Down starts at the first row not shown; up overlaps by one row, as
        // a window among a super node's keys holds one row fewer.
        if (item->data(0, PagerRole).toInt() > 0)
            m_branchFirst = m_branchEnd;
        else
            m_branchFirst = std::max(0, m_branchFirst - std::max(1, m_branchShown - 1));
        QTimer::singleShot(0, this, &MainWindow::fitOpenBranch);
        return;
    }
    const QTreeWidgetItem *top = nullptr;
    const int depth = depthOf(item, &top);
    if (top == topItem(MenuSuperNode) && depth == 1) {
        m_keyPage->selectSuperNode(idOf(item));
        showPage(m_keyPage, QStringLiteral("%1/%2").arg(QLatin1String(pageNames[MenuSuperNode])).arg(idOf(item)));
    } else if (top == topItem(MenuSuperNode) && depth == 2) {
        openKey(idOf(item->parent()), idOf(item));
    } else if (top == topItem(MenuSet) && depth == 1) {
        setContentPage()->selectSet(idOf(item));
        showPage(m_setContentPage, QStringLiteral("%1/%2").arg(QLatin1String(pageNames[MenuSet])).arg(idOf(item)));
    } else if (top == topItem(MenuStaticRule) && depth == 1) {
        openRule(idOf(item));
    }
}

// The crosspoint picture is made the first time it is asked for: most
// sessions never open it, and a large site's grid is not free to build.
void MainWindow::showCrosspoints()
{
    if (!m_crosspointPage) {
        m_crosspointPage = new QCrosspointGridDlg(m_pages);
        addPage(m_crosspointPage);
        connect(m_crosspointPage, &QCrosspointGridDlg::openRuleSig, this, &MainWindow::openRule);
        connect(m_crosspointPage, &QCrosspointGridDlg::changeSig, this, [this] {
            m_staticRulePage->refreshList();
            rebuildStaticRuleTree();
        });
    }
    showPage(m_crosspointPage,
             QStringLiteral("%1/%2").arg(QLatin1String(pageNames[MenuStaticRule]), QLatin1String(crosspointsName)));
}

void MainWindow::openRule(uint rule)
{
    staticRuleContentPage()->selectStaticRule(rule);
    showPage(m_staticRuleContentPage, QStringLiteral("%1/%2").arg(QLatin1String(pageNames[MenuStaticRule])).arg(rule));
}

void MainWindow::openKeyFromPanel(uint superId, int key)
{
    openKey(superId, uint(key));
    topItem(MenuSuperNode)->setExpanded(true);
}

void MainWindow::openKey(uint superId, uint key)
{
    keyContentPage()->selectKey(superId, key);
    showPage(m_keyContentPage,
             QStringLiteral("%1/%2/%3").arg(QLatin1String(pageNames[MenuSuperNode])).arg(superId).arg(key));
}

// A branch longer than the room under the six entries shows a window of its
// rows between two rows that page through the rest, so that the entries
// after it stay on screen: a 1366 x 768 laptop has room for about ten rows,
// a site may have 27 super nodes. The rows are the branch's children and the
// keys of an expanded super node, which alone may be more than the room; a
// window that starts among those keys shows their super node above them.
void MainWindow::fitOpenBranch()
{
    // The tree is filled one entry after another at construction.
    if (m_fittingBranch || m_ui->m_treeMenu->topLevelItemCount() < MenuCount)
        return;
    const QScopedValueRollback<bool> fitting(m_fittingBranch, true);
    QTreeWidget *tree = m_ui->m_treeMenu;
    QTreeWidgetItem *open = nullptr;
    int room = tree->viewport()->height();
    for (int i = 0; i < MenuCount; ++i) {
        QTreeWidgetItem *top = topItem(static_cast<MenuEntry>(i));
        for (int c = top->childCount() - 1; c >= 0; --c) {
            QTreeWidgetItem *child = top->child(c);
            if (child->data(0, PagerRole).isValid()) {
                delete top->takeChild(c);
                continue;
            }
            child->setHidden(false);
            for (int g = 0; g < child->childCount(); ++g)
                child->child(g)->setHidden(false);
        }
        if (top->isExpanded() && top->childCount() > 0)
            open = top;
        room -= top->sizeHint(0).height();
    }
    if (!open || !tree->isVisible())
        return;
    QList<QTreeWidgetItem *> rows;
    for (int c = 0; c < open->childCount(); ++c) {
        QTreeWidgetItem *child = open->child(c);
        rows.append(child);
        for (int g = 0; child->isExpanded() && g < child->childCount(); ++g)
            rows.append(child->child(g));
    }
    const int rowHeight = std::max(1, tree->visualItemRect(open->child(0)).height());
    const int total = int(rows.size());
    if (total * rowHeight <= room)
        return;
    // Two rows of the room go to the pagers, one more may go to the super
    // node above a window of its keys.
    m_branchShown = std::max(2, room / rowHeight - 2);
    // The last window is a full one, so paging down never leaves a short page.
    m_branchFirst = qBound(0, m_branchFirst, std::max(0, total - m_branchShown));
    QTreeWidgetItem *heading = rows.at(m_branchFirst)->parent() != open ? rows.at(m_branchFirst)->parent() : nullptr;
    m_branchEnd = std::min(total, m_branchFirst + m_branchShown - (heading ? 1 : 0));
    for (int r = 0; r < total; ++r)
        rows.at(r)->setHidden(r < m_branchFirst || r >= m_branchEnd);
    if (heading)
        heading->setHidden(false);
    const auto pager = [](const QString &text, int step, bool enabled) {
        auto *row = new QTreeWidgetItem;
        row->setText(0, text);
        row->setData(0, PagerRole, step);
        row->setTextAlignment(0, Qt::AlignCenter);
        if (!enabled)
            row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
        return row;
    };
    const int above = m_branchFirst - (heading ? 1 : 0);
    open->insertChild(0, pager(tr("▲ 上面还有 %1 项").arg(above), -1, above > 0));
    open->addChild(pager(tr("▼ 下面还有 %1 项").arg(total - m_branchEnd), 1, m_branchEnd < total));
}

void MainWindow::rebuildSuperNodeTree()
{
    QTreeWidgetItem *top = topItem(MenuSuperNode);
    qDeleteAll(top->takeChildren());
    QList<QTreeWidgetItem *> supers;
    forEachStored(MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc, MatrixDbSuperDevGetDeviceInfo,
                  MatrixDbSuperDevGetDeviceInfoFree, [&supers](const SUPER_DEVICE_DB_INFO &super) {
                      const unsigned int superId = super.id;
                      // The records carry the names: a lookup per super node
                      // and per key would be a thousand statements more.
                      QTreeWidgetItem *superItem = item(*super.name, QVariant(superId));
                      supers.append(superItem);
                      forEachStored(
                          MatrixDbSuperDevKeyGetKeyNum(superId), MatrixDbSuperDevKeyGetKeyInfoMalloc,
                          [superId](SUPER_DEVICE_KEY_INFO *keys, int n) {
                              return MatrixDbSuperDevKeyGetKeyInfo(superId, keys, n);
                          },
                          MatrixDbSuperDevKeyGetKeyInfoFree,
                          [superItem](const SUPER_DEVICE_KEY_INFO &key) {
                              superItem->addChild(item(*key.name, QVariant(key.id)));
                          });
                  });
    top->addChildren(supers);
    fitOpenBranch();
}

void MainWindow::rebuildSetTree()
{
    QTreeWidgetItem *top = topItem(MenuSet);
    qDeleteAll(top->takeChildren());
    QList<QTreeWidgetItem *> sets;
    forEachStored(
        MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo, MatrixDbSetGetInfoFree,
        [&sets](const SET_LIST_INFO &set) { sets.append(item(*set.name, QVariant(static_cast<int>(set.id)))); });
    top->addChildren(sets);
    fitOpenBranch();
}

void MainWindow::rebuildStaticRuleTree()
{
    QTreeWidgetItem *top = topItem(MenuStaticRule);
    qDeleteAll(top->takeChildren());
    // Rules are shown by their place in the list, not by their ids. A site
    // has thousands of them; they join the tree in one insertion.
    int place = 0;
    QList<QTreeWidgetItem *> children;
    forEachStored(
        MatrixDbStaticRuleListGetNum(), MatrixDbStaticRuleListMalloc, MatrixDbStaticRuleListGetInfo,
        [](unsigned int *rules, int) { MatrixDbStaticRuleListFree(rules); },
        [&children, &place](unsigned int rule) {
            auto *child = new QTreeWidgetItem;
            child->setText(0, QString::number(++place));
            child->setData(0, Qt::UserRole, QVariant(static_cast<int>(rule)));
            children.append(child);
        });
    top->addChildren(children);
    fitOpenBranch();
}
