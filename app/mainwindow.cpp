#include "mainwindow.h"
#include "framelesswindow.h"

#include "halvex.h"
#include "listeditorkit.h"
#include "qaboutdlg.h"
#include "qcommonnodemanagerdlg.h"
#include "qcrosspointgriddlg.h"
#include "qmainmenubtnform.h"
#include "qmaintitleform.h"
#include "qmtxmanagerdlg.h"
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

#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWindow>

using StoredRecords::forEachStored;

namespace {

struct MenuEntryLook {
    const char *text; // UTF-8
    const char *normalImage;
    const char *selectedImage;
};

const MenuEntryLook menuTable[MainWindow::MenuCount] = {
    { "矩阵管理", ":/image/source/btnMenuMtxDis.png", ":/image/source/btnMenuMtxEn.png" },
    { "区域管理", ":/image/source/btnMenuZoneDis.png", ":/image/source/btnMenuZoneEn.png" },
    { "普通节点管理", ":/image/source/btnMenuCommDevDis.png", ":/image/source/btnMenuCommDevEn.png" },
    { "超级节点管理", ":/image/source/btnMenuSuperDis.png", ":/image/source/btnMenuSuperEn.png" },
    { "集合管理", ":/image/source/btnMenuSetDis.png", ":/image/source/btnMenuSetEn.png" },
    { "静态规则管理", ":/image/source/btnMenuStaticRuleDis.png", ":/image/source/btnMenuStaticRuleEn.png" },
};

QTreeWidgetItem *addChild(QTreeWidgetItem *parent, const QString &text, const QVariant &id)
{
    // Filled before it joins the tree: a text set on an item of a shown tree
    // makes the view find the item's place by walking every row above it,
    // which for a list of thousands of rules took seconds per rebuild.
    auto *child = new QTreeWidgetItem;
    child->setText(0, text);
    child->setData(0, Qt::UserRole, id);
    parent->addChild(child);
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

int rowsOf(const QTreeWidgetItem *child)
{
    return 1 + (child->isExpanded() ? child->childCount() : 0);
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(new Ui::MainWindow)
{
    m_ui->setupUi(this);
    auto *line = new QStatusLineWidget(m_ui->centralwidget);
    line->setOpaque(true);
    m_ui->verticalLayout_2->addWidget(line);
    wrapContentInScrollArea();
    createMenuButtons();
    createPages();
    setUpFrame();
    new QHBoxLayout(m_ui->m_widgetMenuContent);
    fillTree();
    addPagesToContent();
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
    const QString name = MatrixDbSystemGetName(id);
    setWindowTitle(name.isEmpty() ? QStringLiteral("Corvane") : QStringLiteral("Corvane - %1").arg(name));
    m_ui->m_widgetTitle->setTitle(name);
}

MainWindow::~MainWindow() = default;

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
    const int margin = isMaximized() || isFullScreen() ? 0 : ShadowMargin;
    m_ui->verticalLayout_2->setContentsMargins(margin, margin, margin, margin);
    if (isMaximized()) {
        if (QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen()) {
            if (geometry() != screen->availableGeometry())
                setGeometry(screen->availableGeometry());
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
        m_menuButtons[i]
            = new QMainMenuBtnForm(QString::fromUtf8(menuTable[i].text), QString::fromLatin1(menuTable[i].normalImage),
                                   QString::fromLatin1(menuTable[i].selectedImage), viewport);
    }
}

// The pages are born inside the content area that will hold them. Adding a
// finished page to the styled content area later would make Qt polish its
// whole widget tree (every row widget of every table) a second time; a page
// that already has the content area as parent is only put into the layout.
// Until the window is shown none of them is visible, and each is hidden
// before that (addPagesToContent). The content area shows one page at a
// time, so its pages fill their tables when first shown and make row widgets
// only for the rows on screen: start-up does not grow with the project.
void MainWindow::createPages()
{
    QWidget *content = m_ui->m_widgetMenuContent;
    ListEditorKit::markAsPageHost(content);
    m_mtxPage = new QMtxManagerDlg(content);
    m_zonePage = new QZoneManagerDlg(content);
    m_commonNodePage = new QCommonNodeManagerDlg(content);
    m_superNodePage = new QSuperNodeManagerDlg(content);
    m_keyPage = new QSuperNodeKeyManagerdlg(content);
    m_setPage = new QSetManagerDlg(content);
    m_staticRulePage = new QStaticRuleManagerDlg(content);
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
            connect(m_superNodePage, &QSuperNodeManagerDlg::addSuperNode, this, &MainWindow::on_addSuperNode);
            connect(m_superNodePage, &QSuperNodeManagerDlg::deleteSuperNode, this, &MainWindow::on_deleteSuperNode);
            connect(m_keyPage, &QSuperNodeKeyManagerdlg::addKeySig, this, &MainWindow::on_addSuperNodeKey);
            connect(m_keyPage, &QSuperNodeKeyManagerdlg::deleteKeySig, this, &MainWindow::on_deleteSuperNodeKey);
            connect(m_superNodePage, &QSuperNodeManagerDlg::openKeySig, this, &MainWindow::openKeyFromPanel);
            rebuildSuperNodeTree();
            break;
        case MenuSet:
            connect(m_setPage, &QSetManagerDlg::addSetSig, this, &MainWindow::on_addSet);
            connect(m_setPage, &QSetManagerDlg::deleteSetSig, this, &MainWindow::on_deleteSet);
            rebuildSetTree();
            break;
        case MenuStaticRule:
            connect(m_staticRulePage, &QStaticRuleManagerDlg::changeSig, this, &MainWindow::on_staticRuleChange);
            connect(m_staticRulePage, &QStaticRuleManagerDlg::crosspointsSig, this, &MainWindow::showCrosspoints);
            rebuildStaticRuleTree();
            break;
        default:
            break;
        }
    }
}

void MainWindow::addPagesToContent()
{
    QLayout *content = m_ui->m_widgetMenuContent->layout();
    const QList<QWidget *> pages
        = { m_mtxPage, m_zonePage, m_commonNodePage, m_superNodePage, m_keyPage, m_setPage, m_staticRulePage };
    for (QWidget *page : pages) {
        content->addWidget(page);
        page->hide();
    }
}

// The pages of the second level (a key's members, a set's members, a rule's
// sources and destinations) are opened from the tree only, and many sessions
// never open one: each is made the first time it is asked for, which spares
// start-up a third of the work of building the pages.
template<typename Page> Page *MainWindow::lazyPage(Page *&page)
{
    if (!page) {
        page = new Page(m_ui->m_widgetMenuContent);
        page->hide();
        m_ui->m_widgetMenuContent->layout()->addWidget(page);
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

void MainWindow::hidePage(QWidget *page)
{
    if (page)
        page->hide();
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

// Shows the page of the chosen entry and hides and deselects the others.
// The entry's tree item follows the choice where it has children.
void MainWindow::showFirstLevel(MenuEntry entry, QWidget *page, bool chosen)
{
    const bool hasChildren = entry == MenuMatrix || entry >= MenuSuperNode;
    if (!chosen) {
        m_menuButtons[entry]->deselect();
        page->hide();
        if (hasChildren)
            topItem(entry)->setExpanded(false);
        return;
    }
    if (entry == MenuCommonNode)
        m_commonNodePage->refreshZoneChoices();
    else if (entry == MenuStaticRule)
        m_staticRulePage->refreshList();
    page->show();
    if (hasChildren) {
        if (!topItem(entry)->isExpanded())
            m_branchFirst = 0;
        topItem(entry)->setExpanded(true);
    }
}

void MainWindow::on_menuBtnClicked(QString text)
{
    QWidget *const pages[MenuCount]
        = { m_mtxPage, m_zonePage, m_commonNodePage, m_superNodePage, m_setPage, m_staticRulePage };
    for (int i = 0; i < MenuCount; ++i) {
        const MenuEntry entry = static_cast<MenuEntry>(i);
        showFirstLevel(entry, pages[i], text == m_menuButtons[i]->text());
        if (entry == MenuSuperNode) {
            m_keyPage->hide();
            hidePage(m_keyContentPage);
        } else if (entry == MenuSet) {
            hidePage(m_setContentPage);
        } else if (entry == MenuStaticRule) {
            hidePage(m_staticRuleContentPage);
            hideCrosspoints();
        }
    }
}

void MainWindow::on_addSuperNode(uint SuperID)
{
    Q_UNUSED(SuperID)
    rebuildSuperNodeTree();
}

void MainWindow::on_deleteSuperNode(uint SuperID)
{
    Q_UNUSED(SuperID)
    rebuildSuperNodeTree();
}

void MainWindow::on_addSuperNodeKey(uint SuperID, int KeyID)
{
    Q_UNUSED(SuperID)
    Q_UNUSED(KeyID)
    rebuildSuperNodeTree();
}

void MainWindow::on_deleteSuperNodeKey(uint SuperID, int KeyID)
{
    Q_UNUSED(SuperID)
    Q_UNUSED(KeyID)
    rebuildSuperNodeTree();
}

void MainWindow::on_addSet(uint SetID)
{
    Q_UNUSED(SetID)
    rebuildSetTree();
}

void MainWindow::on_deleteSet(uint SetID)
{
    Q_UNUSED(SetID)
    rebuildSetTree();
}

void MainWindow::on_staticRuleChange()
{
    rebuildStaticRuleTree();
}

void MainWindow::on_m_treeMenu_itemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item || !item->parent())
        return;
    if (item->data(0, PagerRole).isValid()) {
        m_branchFirst += item->data(0, PagerRole).toInt() * std::max(1, m_branchShown);
        QTimer::singleShot(0, this, &MainWindow::fitOpenBranch);
        return;
    }
    const QTreeWidgetItem *top = nullptr;
    const int depth = depthOf(item, &top);
    if (top == topItem(MenuSuperNode) && depth == 1) {
        m_superNodePage->hide();
        hidePage(m_keyContentPage);
        m_keyPage->selectSuperNode(idOf(item));
        m_keyPage->show();
    } else if (top == topItem(MenuSuperNode) && depth == 2) {
        m_superNodePage->hide();
        m_keyPage->hide();
        keyContentPage()->selectKey(idOf(item->parent()), idOf(item));
        m_keyContentPage->show();
    } else if (top == topItem(MenuSet) && depth == 1) {
        setContentPage()->selectSet(idOf(item));
        m_setContentPage->show();
        m_setPage->hide();
    } else if (top == topItem(MenuStaticRule) && depth == 1) {
        staticRuleContentPage()->selectStaticRule(idOf(item));
        m_staticRuleContentPage->show();
        m_staticRulePage->hide();
        hideCrosspoints();
    }
}

// The crosspoint picture is made the first time it is asked for: most
// sessions never open it, and a large site's grid is not free to build.
void MainWindow::showCrosspoints()
{
    if (!m_crosspointPage) {
        m_crosspointPage = new QCrosspointGridDlg(m_ui->m_widgetMenuContent);
        m_crosspointPage->hide();
        m_ui->m_widgetMenuContent->layout()->addWidget(m_crosspointPage);
        connect(m_crosspointPage, &QCrosspointGridDlg::openRuleSig, this, &MainWindow::openRuleFromCrosspoints);
        connect(m_crosspointPage, &QCrosspointGridDlg::changeSig, this, [this] {
            m_staticRulePage->refreshList();
            on_staticRuleChange();
        });
    }
    m_staticRulePage->hide();
    hidePage(m_staticRuleContentPage);
    m_crosspointPage->show();
}

void MainWindow::hideCrosspoints()
{
    if (m_crosspointPage)
        m_crosspointPage->hide();
}

void MainWindow::openRuleFromCrosspoints(uint rule)
{
    hideCrosspoints();
    m_staticRulePage->hide();
    staticRuleContentPage()->selectStaticRule(rule);
    m_staticRuleContentPage->show();
}

void MainWindow::openKeyFromPanel(uint superId, int key)
{
    m_superNodePage->hide();
    m_keyPage->hide();
    keyContentPage()->selectKey(superId, key);
    m_keyContentPage->show();
    topItem(MenuSuperNode)->setExpanded(true);
}

// A branch longer than the room under the six entries shows a window of its
// children between two rows that page through the rest, so that the entries
// after it stay on screen: a 1366 x 768 laptop has room for about ten rows,
// a site may have 27 super nodes.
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
            if (top->child(c)->data(0, PagerRole).isValid())
                delete top->takeChild(c);
            else
                top->child(c)->setHidden(false);
        }
        if (top->isExpanded() && top->childCount() > 0)
            open = top;
        room -= top->sizeHint(0).height();
    }
    if (!open || !tree->isVisible())
        return;
    const int rowHeight = std::max(1, tree->visualItemRect(open->child(0)).height());
    int rows = 0;
    for (int c = 0; c < open->childCount(); ++c)
        rows += rowsOf(open->child(c));
    if (rows * rowHeight <= room)
        return;
    m_branchShown = std::max(1, room / rowHeight - 2);
    const int count = open->childCount();
    m_branchFirst = qBound(0, m_branchFirst, count - 1);
    int last = m_branchFirst;
    for (int used = 0; last < count && (last == m_branchFirst || used + rowsOf(open->child(last)) <= m_branchShown);
         ++last)
        used += rowsOf(open->child(last));
    // The last window is a full one, so paging down never leaves a short page.
    while (m_branchFirst > 0 && last - m_branchFirst < m_branchShown && rowsOf(open->child(m_branchFirst - 1)) == 1)
        --m_branchFirst;
    for (int c = 0; c < count; ++c)
        open->child(c)->setHidden(c < m_branchFirst || c >= last);
    const auto pager = [](const QString &text, int step, bool enabled) {
        auto *row = new QTreeWidgetItem;
        row->setText(0, text);
        row->setData(0, PagerRole, step);
        row->setTextAlignment(0, Qt::AlignCenter);
        if (!enabled)
            row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
        return row;
    };
    open->insertChild(0, pager(QStringLiteral("▲ 上面还有 %1 项").arg(m_branchFirst), -1, m_branchFirst > 0));
    open->addChild(pager(QStringLiteral("▼ 下面还有 %1 项").arg(count - last), 1, last < count));
}

void MainWindow::rebuildSuperNodeTree()
{
    QTreeWidgetItem *top = topItem(MenuSuperNode);
    qDeleteAll(top->takeChildren());
    forEachStored(MatrixDbSuperDevGetDeviceNum(), MatrixDbSuperDevGetDeviceInfoMalloc, MatrixDbSuperDevGetDeviceInfo,
                  MatrixDbSuperDevGetDeviceInfoFree, [top](const SUPER_DEVICE_DB_INFO &super) {
                      const unsigned int superId = super.id;
                      // The records carry the names: a lookup per super node
                      // and per key would be a thousand statements more.
                      QTreeWidgetItem *superItem = addChild(top, *super.name, QVariant(superId));
                      forEachStored(
                          MatrixDbSuperDevKeyGetKeyNum(superId), MatrixDbSuperDevKeyGetKeyInfoMalloc,
                          [superId](SUPER_DEVICE_KEY_INFO *keys, int n) {
                              return MatrixDbSuperDevKeyGetKeyInfo(superId, keys, n);
                          },
                          MatrixDbSuperDevKeyGetKeyInfoFree,
                          [superItem](const SUPER_DEVICE_KEY_INFO &key) {
                              addChild(superItem, *key.name, QVariant(key.id));
                          });
                  });
    fitOpenBranch();
}

void MainWindow::rebuildSetTree()
{
    QTreeWidgetItem *top = topItem(MenuSet);
    qDeleteAll(top->takeChildren());
    forEachStored(MatrixDbSetGetNum(), MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo, MatrixDbSetGetInfoFree,
                  [top](const SET_LIST_INFO &set) { addChild(top, *set.name, QVariant(static_cast<int>(set.id))); });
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
