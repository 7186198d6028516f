#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QScopedPointer>
#include <QString>

class QMainMenuBtnForm;
class ProjectHistory;
class QProjectFilesMenu;
class QStackedWidget;
class QTreeWidgetItem;
class QMtxManagerDlg;
class QZoneManagerDlg;
class QCommonNodeManagerDlg;
class QSuperNodeManagerDlg;
class QSuperNodeKeyManagerdlg;
class QSuperNodeKeyContentManagerDlg;
class QSetManagerDlg;
class QSetContentManagerDlg;
class QStaticRuleManagerDlg;
class QStaticRuleContentManagerDlg;
class QCrosspointGridDlg;

namespace Ui {
class MainWindow;
}

// The program's one main window: frameless, with its own title bar, a menu
// of six entries down the left whose tree also lists the project's super
// nodes with their keys, its sets and its static rules, and the ten pages on
// the right, of which one is shown at a time.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Top-level entries of the navigation tree, in menu order.
    enum MenuEntry { MenuMatrix, MenuZone, MenuCommonNode, MenuSuperNode, MenuSet, MenuStaticRule, MenuCount };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The project the program opened, for the file actions.
    void setProjectId(unsigned int id);
    // Sizes and places the window to open inside area (a screen's free area):
    // as designed where that fits, else as large as fits, never below the
    // window's minimum size; centred, or at the area's top left edge where the
    // minimum is larger than the area.
    void fitInto(const QRect &area);
    // Whether the window was closed to choose another project rather than to
    // end the program.
    bool switchRequested() const { return m_switchRequested; }
    // The shown page by a name that stays true across starts: its menu
    // entry, and for a second-level page the ids it shows ("set/26",
    // "superNode/4294966790/3"); empty before the first choice.
    QString shownPage() const { return m_shownPage; }
    // Opens the page shownPage() gave, or its first-level page where what it
    // showed is gone; false for a name of no page.
    bool showPageNamed(const QString &name);
    // Where the window is, or where it goes back to from maximised or full
    // screen: what QWidget::normalGeometry should give, which a frameless
    // window maximised to the screen's free area loses on some platforms.
    QRect normalPlace() const;
    // The pages, the one shown the stack's current widget.
    QStackedWidget *pageStack() const { return m_pages; }

public slots:
    void on_btnClose();
    void on_btnMin();
    void on_btnMax();
    void on_move(QPoint pos);
    void on_menuBtnClicked(QString text);
    // The tree's branches follow the project's super nodes with their keys,
    // its sets and its static rules.
    void rebuildSuperNodeTree();
    void rebuildSetTree();
    void rebuildStaticRuleTree();
    void on_m_treeMenu_itemClicked(QTreeWidgetItem *item, int column);

protected:
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Room around the content for the drop shadow while not maximised.
    static const int ShadowMargin = 5;

    void wrapContentInScrollArea();
    void createMenuButtons();
    void createPages();
    void setUpFrame();
    void fillTree();
    QTreeWidgetItem *topItem(MenuEntry entry) const;
    template<typename Page> Page *lazyPage(Page *&page);
    QSuperNodeKeyContentManagerDlg *keyContentPage();
    QSetContentManagerDlg *setContentPage();
    QStaticRuleContentManagerDlg *staticRuleContentPage();
    void addPage(QWidget *page);
    void showPage(QWidget *page, const QString &name);
    void openKey(uint superId, uint key);
    void chooseFirstLevel(MenuEntry entry, bool chosen);
    void showCrosspoints();
    void openRule(uint rule);
    void openKeyFromPanel(uint superId, int key);

    void keepNormalPlace();
    void addFilesMenu();
    // tables: bits 1 << MATRIX_DB_ROW_TABLE of what may have changed.
    void rereadProject(unsigned int tables = ~0u);
    void fitOpenBranch();
    void switchProject();

    const QScopedPointer<Ui::MainWindow> m_ui;
    QProjectFilesMenu *m_filesMenu = nullptr;
    // The open project's history: it ends with the window, so the project
    // opened next starts with none.
    ProjectHistory *m_history = nullptr;
    bool m_switchRequested = false;
    // The window over the open branch's children (fitOpenBranch).
    int m_branchFirst = 0;
    int m_branchShown = 0;
    int m_branchEnd = 0;
    bool m_fittingBranch = false;
    QMainMenuBtnForm *m_menuButtons[MenuCount] = {};
    // Holds the pages, one shown at a time; an empty one until the first choice.
    QStackedWidget *m_pages = nullptr;
    QString m_shownPage;
    QRect m_normalPlace;
    QMtxManagerDlg *m_mtxPage = nullptr;
    QZoneManagerDlg *m_zonePage = nullptr;
    QCommonNodeManagerDlg *m_commonNodePage = nullptr;
    QSuperNodeManagerDlg *m_superNodePage = nullptr;
    QSuperNodeKeyManagerdlg *m_keyPage = nullptr;
    QSuperNodeKeyContentManagerDlg *m_keyContentPage = nullptr;
    QSetManagerDlg *m_setPage = nullptr;
    QSetContentManagerDlg *m_setContentPage = nullptr;
    QStaticRuleManagerDlg *m_staticRulePage = nullptr;
    QStaticRuleContentManagerDlg *m_staticRuleContentPage = nullptr;
    QCrosspointGridDlg *m_crosspointPage = nullptr;
};

#endif // MAINWINDOW_H
