/*
 * Checks the editor pages from the outside, first as forms and then in use. The form test builds
 * each page from a shared list of cases and compares object names, texts and column titles with
 * what users and slot bindings rely on. The add test fills in one record on a page, clicks the add
 * button, and expects either a new row or a marked field. The tests find widgets by object name,
 * so renaming one in a form breaks them just as it would break the page.
 */
#include "editortestsupport.h"
#include "windowfixture.h"

#include "halvex.h"
#include "inputcheck.h"
#include "qcommonnodemanagerdlg.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "qsupernodekeymanagerdlg.h"
#include "qsupernodemanagerdlg.h"
#include "qzonemanagerdlg.h"
#include "statusline.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QTabWidget>

#include <functional>
#include <memory>

using namespace EditorTest;

namespace {

// What a page's form must hold: the texts users read and the object names
// the slots are bound by.
struct FormCase {
    // The page's own object name, which also labels the test row.
    const char *name;
    std::function<QWidget *()> make;
    QList<QPair<QString, QString>> texts;      // object name, text
    QList<QPair<QString, QStringList>> tables; // object name, column titles
};

// Takes object name and text in turn. The list must have an even number of strings, because the
// loop reads two at a time.
QList<QPair<QString, QString>> pairs(std::initializer_list<const char *> list)
{
    QList<QPair<QString, QString>> result;
    for (auto it = list.begin(); it != list.end(); it += 2)
        result << qMakePair(QString::fromUtf8(*it), QString::fromUtf8(*(it + 1)));
    return result;
}

QStringList titles(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *title : list)
        result << QString::fromUtf8(title);
    return result;
}

const QList<FormCase> &formCases()
{
    // Shared by the three source tables of the key content page, which must all have the same
    // columns.
    static const QStringList sources = titles({"编号", "名称", "操作"});
    // Built once, on the first call, so an index handed out by forms_data() still means the same
    // case in forms(). The widgets themselves are made only when a case's factory is called.
    static const QList<FormCase> cases {
        { "QZoneManagerDlg",
          [] { return new QZoneManagerDlg; },
          pairs({ "m_btnAdd", "增加" }),
          { { QStringLiteral("m_tableZoneWidget"), titles({ "区域ID", "区域ID(十六进制)", "区域名字", "操作" }) } } },
        { "QZoneManagerAddDlg",
          [] { return new QZoneManagerAddDlg; },
          pairs({ "m_labTitle", "添加区域", "m_labID", "区域编号：", "m_lineID", "0", "m_labName", "命名：",
                  "m_lineName", "", "m_btnAdd", "添加", "m_btnClose", "退出" }),
          {} },
        { "QCommonNodeManagerDlg",
          [] { return new QCommonNodeManagerDlg; },
          pairs({ "label", "区域选择：", "label_2", "组号选择：", "label_3", "命名：", "m_btnAdd", "增加" }),
          { { QStringLiteral("m_tableCommonNodeList"), titles({ "编号", "名字", "操作" }) } } },
        { "QSuperNodeManagerDlg",
          [] { return new QSuperNodeManagerDlg; },
          pairs({ "label", "编号：", "label_2", "名字：", "label_3", "类型：", "m_btnAdd", "添加" }),
          { { QStringLiteral("m_tabelSuperNodeList"), titles({ "编号", "名字", "类型", "操作" }) } } },
        { "QSuperNodeKeyManagerdlg",
          [] { return new QSuperNodeKeyManagerdlg; },
          pairs({ "label", "ID：", "label_2", "命名：", "m_btnAdd", "增加", "m_btnDownload", "下载" }),
          { { QStringLiteral("m_tableKeyList"), titles({ "编号", "名字", "操作" }) } } },
        { "QSuperNodeKeyContentManagerDlg",
          [] { return new QSuperNodeKeyContentManagerDlg; },
          pairs({ "label_4", "按键内容列表", "m_pageCommonNodes", "普通节点", "m_pageSuperNodes", "超级节点",
                  "m_pageSets", "集合" }),
          { { QStringLiteral("m_tableKeyContent"), titles({ "编号", "名称", "类型", "操作" }) },
            { QStringLiteral("m_tableCommonNode"), sources },
            { QStringLiteral("m_tableSuperNode"), sources },
            { QStringLiteral("m_tableSet"), sources } } },
    };
    return cases;
}

// Gives the text a user would read on a widget. The types with a text of their own are tried
// first, because each of them is a QWidget too and would otherwise be treated as a tab page.
QString textOf(QObject *object)
{
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *line = qobject_cast<QLineEdit *>(object))
        return line->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    // A page of tabs: the title of its tab.
    if (auto *page = qobject_cast<QWidget *>(object)) {
        // QTabWidget keeps its pages inside an inner stacked widget, so the tab widget is the
        // page's grandparent and not its parent.
        auto *tabs = page->parentWidget() ? qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(page) >= 0)
            return tabs->tabText(tabs->indexOf(page));
    }
    // A visible marker instead of an empty string, so a widget of an unexpected type cannot match
    // an expected text that is empty, such as that of m_lineName.
    return QStringLiteral("<no text>");
}

} // namespace

class TestEditorForms : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void forms_data();
    void forms();
    void addShowsRowOrRefuses_data();
    void addShowsRowOrRefuses();
    void keyPageStartsWithNothingDownloaded();

private:
    windowtest::Fixture m_fixture;
};

void TestEditorForms::init()
{
    QVERIFY(m_fixture.init());
}

void TestEditorForms::cleanup()
{
    m_fixture.cleanup();
}

void TestEditorForms::forms_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < formCases().size(); ++i)
        QTest::newRow(formCases().at(i).name) << i;
}

void TestEditorForms::forms()
{
    QFETCH(int, index);
    const FormCase &c = formCases().at(index);
    // The factory returns a page without a parent, so the test owns it and deletes it at the end
    // of the row.
    std::unique_ptr<QWidget> page(c.make());
    QCOMPARE(page->objectName(), QLatin1String(c.name));
    // Pages are never windows of their own; the one dialog carries a real title.
    QCOMPARE(page->windowTitle(),
             qobject_cast<QDialog *>(page.get()) ? QStringLiteral("添加区域") : QStringLiteral("Form"));
    for (const auto &text : c.texts) {
        QObject *child = page->findChild<QObject *>(text.first);
        QVERIFY2(child, qPrintable(text.first));
        QCOMPARE(textOf(child), text.second);
    }
    for (const auto &table : c.tables) {
        auto *widget = page->findChild<QTableView *>(table.first);
        QVERIFY2(widget, qPrintable(table.first));
        // The titles are read from the model's header and compared as a whole list, so a missing,
        // extra or reordered column fails too.
        QStringList shown;
        for (int column = 0; column < widget->model()->columnCount(); ++column)
            shown << widget->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(shown, table.second);
    }
}

namespace {

// Super node 6 as it is stored: 0xFFFFFE00 | 6 = 0xFFFFFE06. The page's selector shows it as 6.
const unsigned int Super = 6u | 0xFFFFFE00u;

// A page that adds records, with its fields filled for one add.
struct AddCase {
    std::function<QWidget *()> make;
    const char *table;
    const char *numberField;
};

// Knows super node and key by name; any other text gives the common node page. The name field and
// the add button have the same object names on all three pages, so only the table and the number
// field differ.
AddCase addCase(const QString &page)
{
    if (page == QLatin1String("super node"))
        return { [] { return new QSuperNodeManagerDlg; }, "m_tabelSuperNodeList", "m_comID" };
    if (page == QLatin1String("key"))
        return { [] {
                    auto *keys = new QSuperNodeKeyManagerdlg;
                    // Keys belong to a super node, so the page has to be told which one before a
                    // key can be added. The factory must therefore run after the test has stored
                    // Super.
                    keys->selectSuperNode(Super);
                    return keys;
                },
                 "m_tableKeyList", "m_comID" };
    return { [] { return new QCommonNodeManagerDlg; }, "m_tableCommonNodeList", "m_comGroupID" };
}

} // namespace

void TestEditorForms::addShowsRowOrRefuses_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("marked"); // the field refused; empty when a row appears
    // The test stores node 0x105 in zone 1, the only zone. Group 6 gives 0x106, which is free,
    // while group 5 in the next row gives 0x105 again.
    QTest::newRow("node") << "node"
                          << "6"
                          << "Gate"
                          << "";
    QTest::newRow("node, number taken") << "node"
                                        << "5"
                                        << "Gate"
                                        << "m_comGroupID";
    QTest::newRow("node, no name") << "node"
                                   << "6"
                                   << ""
                                   << "m_lineName";
    QTest::newRow("super node") << "super node"
                                << "7"
                                << "Stage"
                                << "";
    // Number 6 is Super itself, already in the store, so the number field is at fault and not the
    // name.
    QTest::newRow("super node, number taken") << "super node"
                                              << "6"
                                              << "Stage"
                                              << "m_comID";
    QTest::newRow("key") << "key"
                         << "2"
                         << "Fire"
                         << "";
    // Number 2 is free here just as in the row above, so the equals sign in the name is the only
    // thing that can be refused.
    QTest::newRow("key, a name with =") << "key"
                                        << "2"
                                        << "Hall=5"
                                        << "m_lineName";
}

// The add button either shows the new record as a row of the page's table
// or marks the field at fault and leaves the table as it was.
void TestEditorForms::addShowsRowOrRefuses()
{
    QFETCH(QString, page);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, marked);
    // The store calls return 0 on success. They are checked here because a record that failed to
    // be stored would make the rows with a taken number pass or fail for the wrong reason.
    QVERIFY(MatrixDbProxyAdd(1, QStringLiteral("Lobby")) == 0);
    QVERIFY(MatrixDbCommDevAdd(0x105, QStringLiteral("Door")) == 0);
    QVERIFY(MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED) == 0);
    QVERIFY(MatrixDbSuperDevKeyAdd(Super, 0, QStringLiteral("Call")) == 0);
    // Declared before the page so that it outlives it; it takes ownership of the status line
    // widget.
    QMainWindow main;
    main.setCentralWidget(new QStatusLineWidget);
    const AddCase kind = addCase(page);
    std::unique_ptr<QWidget> widget(kind.make());
    showPage(widget.get());
    auto *table = widget->findChild<QTableView *>(QLatin1String(kind.table));
    QVERIFY(table);
    // The stored records already give rows, so the checks are made against this count and not
    // against zero.
    const int before = rowCount(table);
    auto *numbers = widget->findChild<QComboBox *>(QLatin1String(kind.numberField));
    // The number is picked by its shown text, so it has to be one that the field offers, even in
    // the rows where it is refused.
    numbers->setCurrentIndex(numbers->findText(number));
    widget->findChild<QLineEdit *>(QStringLiteral("m_lineName"))->setText(name);
    QTest::mouseClick(widget->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
    if (marked.isEmpty()) {
        // Polls for a while, so a row that appears only once events have been handled is accepted
        // as well.
        QTRY_COMPARE(rowCount(table), before + 1);
        // Column 1 is the name column in all three tables.
        QVERIFY(columnTexts(table, 1).contains(name));
    } else {
        // The mark has to be on the very field named by the row; refusing the record but marking
        // another field fails.
        QVERIFY(inputcheck::isMarked(widget->findChild<QWidget *>(marked)));
        QCOMPARE(rowCount(table), before);
    }
}

// The key page opens with nothing downloaded yet.
void TestEditorForms::keyPageStartsWithNothingDownloaded()
{
    // No super node is selected, so this is the state in which the page is first created.
    QSuperNodeKeyManagerdlg keys;
    auto *bar = keys.findChild<QProgressBar *>(QStringLiteral("m_barDownload"));
    QVERIFY(bar);
    // A QProgressBar that was never given a value reports one below its minimum, so equality shows
    // that the page sets the bar to its start.
    QCOMPARE(bar->value(), bar->minimum());
}

QTEST_MAIN(TestEditorForms)
#include "tst_editorforms.moc"
