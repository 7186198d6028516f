#include "editortestsupport.h"

#include "buttonstyles.h"
#include "qcommonnodemanagerdlg.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "qsupernodekeymanagerdlg.h"
#include "qsupernodemanagerdlg.h"
#include "qzonemanagerdlg.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>

#include <functional>

using namespace EditorTest;

namespace {

// What a page's form must hold: the texts users read and the object names
// the slots are bound by.
struct FormCase {
    const char *name;
    std::function<QWidget *()> make;
    QSize size;
    QList<QPair<QString, QString>> texts;      // object name, text
    QList<QPair<QString, QStringList>> tables; // object name, column titles
    QList<QPair<QString, QString>> buttons;    // object name, style sheet
    QList<QPair<QString, QString>> combos;     // object name, style sheet
};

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

// The selectors' style sheets as users see them, written out: the parts every
// selector shares, and the ones only some add. The arrows name images compiled
// into the program.
const char *const comboBase = R"(QComboBox {
    border: 1px solid gray;
    border-radius: 3px;
    padding: 1px 18px 1px 3px;
    min-width: 6em;
}

QComboBox:editable {
    background: white;
}

QComboBox:!editable, QComboBox::drop-down:editable {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 #E1E1E1, stop: 0.4 #DDDDDD,
                                stop: 0.5 #D8D8D8, stop: 1.0 #D3D3D3);
}

QComboBox:!editable:on, QComboBox::drop-down:editable:on {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 #D3D3D3, stop: 0.4 #D8D8D8,
                                stop: 0.5 #DDDDDD, stop: 1.0 #E1E1E1);
}

QComboBox:on {
    padding-top: 3px;
    padding-left: 4px;
}

QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: top right;
    width: 15px;
    border-left-width: 1px;
    border-left-color: darkgray;
    border-left-style: solid;
    border-top-right-radius: 3px;
    border-bottom-right-radius: 3px;
}
)";

const char *const comboPopupList = R"(
QComboBox QAbstractItemView {
    border: 2px solid darkgray;
    selection-background-color: lightgray;
}
)";

const char *const comboArrow = R"(
QComboBox::down-arrow {
    image: url(:/image/source/comboDownArrow.png);
}

QComboBox::down-arrow:on {
    image: url(:/image/source/comboDownArrowOpen.png);
    top: 1px;
    left: 1px;
}
)";

const char *const comboScrollBar = R"(
QComboBox QScrollBar:vertical {
    background: rgb(255, 236, 225);
    padding-top: 18px;
    padding-bottom: 18px;
}

QComboBox QScrollBar::handle:vertical {
    background: rgb(167, 167, 157);
}

QComboBox QScrollBar::add-line:vertical {
    background: rgb(167, 167, 157);
}

QComboBox QScrollBar::sub-line:vertical {
    background: rgb(167, 167, 157);
}
)";

enum class ComboStyle { Base, Arrow, ArrowScrollBar };

QString comboStyleSheet(ComboStyle variant)
{
    const char *const *parts = nullptr;
    static const char *const base[] = { comboBase, comboPopupList, comboArrow, nullptr };
    static const char *const arrow[] = { comboBase, comboArrow, nullptr };
    static const char *const arrowScrollBar[] = { comboBase, comboArrow, comboScrollBar, nullptr };
    switch (variant) {
    case ComboStyle::Base:
        parts = base;
        break;
    case ComboStyle::Arrow:
        parts = arrow;
        break;
    case ComboStyle::ArrowScrollBar:
        parts = arrowScrollBar;
        break;
    }
    QString sheet;
    for (; *parts; ++parts)
        sheet += QString::fromLatin1(*parts);
    return sheet;
}

const QList<FormCase> &formCases()
{
    static const QStringList sources = titles({"编号", "名称", "操作"});
    static const QList<FormCase> cases{
        {"QZoneManagerDlg", [] { return new QZoneManagerDlg; }, {593, 393}, pairs({"m_btnAdd", "增加"}),
         {{QStringLiteral("m_tableZoneWidget"), titles({"区域ID", "区域ID(十六进制)", "区域名字", "操作"})}},
         {{QStringLiteral("m_btnAdd"), ButtonStyles::blue()}},
         {}},
        {"QZoneManagerAddDlg", [] { return new QZoneManagerAddDlg; }, {357, 124},
         pairs({"m_labTitle", "添加区域", "m_labID", "区域编号：", "m_lineID", "0", "m_labName", "命名：", "m_lineName", "",
                "m_btnAdd", "添加", "m_btnClose", "退出"}),
         {},
         {{QStringLiteral("m_btnAdd"), ButtonStyles::blue()}, {QStringLiteral("m_btnClose"), ButtonStyles::red()}},
         {}},
        {"QCommonNodeManagerDlg", [] { return new QCommonNodeManagerDlg; }, {755, 635},
         pairs({"label", "区域选择：", "label_2", "组号选择：", "label_3", "命名：", "m_btnAdd", "增加"}),
         {{QStringLiteral("m_tableCommonNodeList"), titles({"编号", "名字", "操作"})}},
         {{QStringLiteral("m_btnAdd"), ButtonStyles::blue()}},
         {{QStringLiteral("m_comZone"), comboStyleSheet(ComboStyle::Base)},
          {QStringLiteral("m_comGroupID"), comboStyleSheet(ComboStyle::ArrowScrollBar)}}},
        {"QSuperNodeManagerDlg", [] { return new QSuperNodeManagerDlg; }, {650, 462},
         pairs({"label", "编号：", "label_2", "名字：", "label_3", "类型：", "m_btnAdd", "添加"}),
         {{QStringLiteral("m_tabelSuperNodeList"), titles({"编号", "名字", "类型", "操作"})}},
         {{QStringLiteral("m_btnAdd"), ButtonStyles::blue()}},
         {{QStringLiteral("m_comID"), comboStyleSheet(ComboStyle::Arrow)},
          {QStringLiteral("m_comType"), comboStyleSheet(ComboStyle::Arrow)}}},
        {"QSuperNodeKeyManagerdlg", [] { return new QSuperNodeKeyManagerdlg; }, {607, 410},
         pairs({"label", "ID：", "label_2", "命名：", "m_btnAdd", "增加", "m_btnDownload", "下载"}),
         {{QStringLiteral("m_tableKeyList"), titles({"编号", "名字", "操作"})}},
         {{QStringLiteral("m_btnAdd"), ButtonStyles::blue()}, {QStringLiteral("m_btnDownload"), ButtonStyles::blue()}},
         {{QStringLiteral("m_comID"), comboStyleSheet(ComboStyle::Arrow)}}},
        {"QSuperNodeKeyContentManagerDlg", [] { return new QSuperNodeKeyContentManagerDlg; }, {763, 651},
         pairs({"label_4", "按键内容列表", "label", "普通节点列表：", "label_2", "超级节点列表：", "label_3", "集合列表"}),
         {{QStringLiteral("m_tableKeyContent"), titles({"编号", "名称", "类型", "操作"})},
          {QStringLiteral("m_tableCommonNode"), sources},
          {QStringLiteral("m_tableSuperNode"), sources},
          {QStringLiteral("m_tableSet"), sources}},
         {},
         {}},
    };
    return cases;
}

QString textOf(QObject *object)
{
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *line = qobject_cast<QLineEdit *>(object))
        return line->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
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
    void buttonSizes();
    void keyPageInputs();

private:
    std::unique_ptr<Project> m_project;
};

void TestEditorForms::init()
{
    m_project.reset(new Project);
    QVERIFY(m_project->isValid());
}

void TestEditorForms::cleanup()
{
    m_project.reset();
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
    std::unique_ptr<QWidget> page(c.make());
    QCOMPARE(page->objectName(), QLatin1String(c.name));
    // Pages are never windows of their own; the one dialog carries a real title.
    QCOMPARE(page->windowTitle(),
             qobject_cast<QDialog *>(page.get()) ? QStringLiteral("添加区域") : QStringLiteral("Form"));
    QCOMPARE(page->size(), c.size);
    for (const auto &text : c.texts) {
        QObject *child = page->findChild<QObject *>(text.first);
        QVERIFY2(child, qPrintable(text.first));
        QCOMPARE(textOf(child), text.second);
    }
    for (const auto &table : c.tables) {
        auto *widget = page->findChild<QTableView *>(table.first);
        QVERIFY2(widget, qPrintable(table.first));
        QStringList shown;
        for (int column = 0; column < widget->model()->columnCount(); ++column)
            shown << widget->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(shown, table.second);
    }
    for (const auto &button : c.buttons) {
        auto *widget = page->findChild<QPushButton *>(button.first);
        QVERIFY2(widget, qPrintable(button.first));
        QCOMPARE(widget->styleSheet(), button.second);
    }
    for (const auto &combo : c.combos) {
        auto *widget = page->findChild<QComboBox *>(combo.first);
        QVERIFY2(widget, qPrintable(combo.first));
        QCOMPARE(widget->styleSheet(), combo.second);
    }
}

void TestEditorForms::buttonSizes()
{
    QZoneManagerDlg zones;
    QZoneManagerAddDlg dialog;
    QSuperNodeKeyManagerdlg keys;
    for (QWidget *page : {static_cast<QWidget *>(&zones), static_cast<QWidget *>(&dialog), static_cast<QWidget *>(&keys)}) {
        for (QPushButton *button : page->findChildren<QPushButton *>())
            QCOMPARE(button->minimumSize(), QSize(75, 26));
    }
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(dialog.graphicsEffect());
}

void TestEditorForms::keyPageInputs()
{
    QSuperNodeKeyManagerdlg keys;
    auto *name = keys.findChild<QLineEdit *>(QStringLiteral("m_lineName"));
    QCOMPARE(name->minimumWidth(), 100);
    QCOMPARE(name->maximumWidth(), 100);
    auto *bar = keys.findChild<QProgressBar *>(QStringLiteral("m_barDownload"));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
}

QTEST_MAIN(TestEditorForms)
#include "tst_editorforms.moc"
