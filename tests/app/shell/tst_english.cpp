// The program started in English shows no Chinese: every text of the main
// pages and their dialogs comes from the translation. The project's own
// names are ASCII here, so any Chinese character found is the program's.

#include "shelltestsupport.h"

#include "domain/constants.h"
#include "language.h"
#include "mainwindow.h"
#include "qaboutdlg.h"
#include "qmatrixsystemadddlg.h"
#include "qmatrixsystemdlg.h"
#include "qmtxcfgdlg.h"
#include "qmtxmanagerregisterdlg.h"
#include "qzonemanagerdlg.h"
#include "recordlist.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

// Lets a column of test data carry a function that makes a widget, so a dialog is built inside its
// own test run and not while the table is filled.
Q_DECLARE_METATYPE(std::function<QWidget *()>)

namespace {

const unsigned int Desk = halvex::domain::superNodeId(6);

bool hasChinese(const QString &text)
{
    // Besides the ideographs this takes in the CJK punctuation and the full-width forms, so a lone
    // full-width comma or colon left in an English text is found too.
    static const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(cjk);
}

// Each language is offered by its own name; that one is meant to be Chinese.
bool namesItsLanguage(const QAction *action)
{
    return action->objectName() == QLatin1String("m_actLanguageChinese");
}

// Collects action texts and tips without opening the menu. Submenus are walked by recursion under
// the same label, so a finding names the widget that owns the outermost menu.
void menuTexts(const QMenu *menu, const QString &where, QStringList *found)
{
    for (const QAction *action : menu->actions()) {
        if (namesItsLanguage(action))
            continue;
        *found << where + QStringLiteral(" menu: ") + action->text()
               << where + QStringLiteral(" tip: ") + action->toolTip();
        if (action->menu())
            menuTexts(action->menu(), where, found);
    }
}

// Reads the model and not the painted cells, so rows scrolled out of sight are checked as well. A
// model without rows still yields its headers.
void viewTexts(const QAbstractItemView *view, const QString &where, QStringList *found)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    for (int column = 0; column < model->columnCount(); ++column)
        *found << where + QStringLiteral(" header: ") + model->headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            *found << where + QStringLiteral(" cell: ") + index.data().toString()
                   << where + QStringLiteral(" cell tip: ") + index.data(Qt::ToolTipRole).toString();
        }
    }
}

// "where: text" for every text a user can see in window now.
QStringList visibleTexts(QWidget *window)
{
    QStringList found { QStringLiteral("window title: ") + window->windowTitle() };
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren leaves out the window itself, whose own tip and actions count too.
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // A widget counts as visible only when its parents are shown as well. The window must
        // therefore be shown before this is called, and the pages behind the current one are
        // skipped.
        if (!widget->isVisible())
            continue;
        const QString where
            = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        found << where + QStringLiteral(" tip: ") + widget->toolTip();
        if (auto *label = qobject_cast<QLabel *>(widget))
            found << where + QStringLiteral(": ") + label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            found << where + QStringLiteral(": ") + button->text();
        // The push button's own text was taken by the cast above; this adds the menu hanging from
        // it, which is hidden until pressed and so would be missed by the visibility test.
        if (auto *button = qobject_cast<QPushButton *>(widget); button && button->menu())
            menuTexts(button->menu(), where, &found);
        // Only the placeholder is the program's text; what stands in the line is data.
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            found << where + QStringLiteral(" placeholder: ") + line->placeholderText();
        if (auto *box = qobject_cast<QGroupBox *>(widget))
            found << where + QStringLiteral(": ") + box->title();
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // All entries are read, not just the current one, since the others show once the list
            // drops down.
            for (int i = 0; i < combo->count(); ++i)
                found << where + QStringLiteral(" item: ") + combo->itemText(i);
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            viewTexts(view, where, &found);
        for (const QAction *action : widget->actions()) {
            if (!namesItsLanguage(action))
                found << where + QStringLiteral(" action: ") + action->text();
        }
    }
    return found;
}

// Returns the offending texts with their places rather than a yes or no, so that a failed check
// prints where each one was found.
QStringList chineseIn(QWidget *window)
{
    QStringList chinese;
    for (const QString &text : visibleTexts(window)) {
        if (hasChinese(text))
            chinese << text;
    }
    return chinese;
}

QTreeWidget *treeOf(MainWindow &window)
{
    return window.findChild<QTreeWidget *>(QStringLiteral("m_treeMenu"));
}

} // namespace

class TestEnglish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_fixture.cleanup(); }

    void mainPages_data();
    void mainPages();
    void dialogs_data();
    void dialogs();
    void operationButtonHoldsItsText_data();
    void operationButtonHoldsItsText();

private:
    shelltest::Fixture m_fixture;
};

void TestEnglish::initTestCase()
{
    // install answers with the language really in force, so a translation that cannot be loaded
    // ends the run here instead of failing on page after page. It comes before any window is
    // built.
    QCOMPARE(language::install(qApp, language::Language::English), language::Language::English);
}

// Runs before each data row and puts at least one record of each kind into a fresh project, so
// that the lists have cells to check. Records come before those that refer to them: the desk
// before its key, the key before its content.
void TestEnglish::init()
{
    QVERIFY(m_fixture.startProject(1, QStringLiteral("Site")));
    QCOMPARE(MatrixDbProxyAdd(1, QStringLiteral("Hall")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x101, QStringLiteral("Stage left")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x102, QStringLiteral("Stage right")), 0);
    QCOMPARE(MatrixDbSuperDevAdd(Desk, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(Desk, 0, QStringLiteral("All")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(Desk, 0, 0x101, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSetAdd(1, QStringLiteral("Stage")), 0);
    QCOMPARE(MatrixDbSetContentAdd(1, 0x102, SET_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x101), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x102), 0);
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("Rack"), QStringLiteral("CV0000000001"), 0x7F000002u), 0);
}

// The depth is the number of steps down the tree, taking the first child each time. For the super
// nodes 0 is the entry's own page, 1 goes on to the desk and 2 to the desk's key.
void TestEnglish::mainPages_data()
{
    QTest::addColumn<int>("entry");
    // -1: the entry's first child in the tree, the page one level down.
    QTest::addColumn<int>("depth");
    QTest::newRow("matrices") << int(MainWindow::MenuMatrix) << 0;
    QTest::newRow("zones") << int(MainWindow::MenuZone) << 0;
    QTest::newRow("common nodes") << int(MainWindow::MenuCommonNode) << 0;
    QTest::newRow("super nodes") << int(MainWindow::MenuSuperNode) << 0;
    QTest::newRow("keys") << int(MainWindow::MenuSuperNode) << 1;
    QTest::newRow("key members") << int(MainWindow::MenuSuperNode) << 2;
    QTest::newRow("sets") << int(MainWindow::MenuSet) << 0;
    QTest::newRow("set members") << int(MainWindow::MenuSet) << 1;
    QTest::newRow("static rules") << int(MainWindow::MenuStaticRule) << 0;
    QTest::newRow("rule members") << int(MainWindow::MenuStaticRule) << 1;
}

void TestEnglish::mainPages()
{
    QFETCH(int, entry);
    QFETCH(int, depth);
    MainWindow window;
    window.setProjectId(1);
    window.resize(1366, 768);
    window.show();
    QList<QPushButton *> buttons = window.findChildren<QPushButton *>(QStringLiteral("m_btn"));
    // The button is picked by its place among the equally named ones, so their number has to match
    // the menu before the index is used.
    QCOMPARE(buttons.size(), int(MainWindow::MenuCount));
    buttons.at(entry)->click();
    QTreeWidget *tree = treeOf(window);
    QTreeWidgetItem *item = tree->topLevelItem(entry);
    for (int level = 0; level < depth; ++level) {
        item->setExpanded(true);
        // Without a child the next line would yield a null item; the message names the entry whose
        // subtree is empty.
        QVERIFY2(item->childCount() > 0, qPrintable(item->text(0)));
        item = item->child(0);
        // The signal is sent directly, so the item need not be scrolled into view for a mouse
        // click.
        emit tree->itemClicked(item, 0);
    }
    // Lets pending events run, so that texts set after the click are in place when they are read.
    QApplication::processEvents();
    const QStringList chinese = chineseIn(&window);
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
}

void TestEnglish::dialogs_data()
{
    QTest::addColumn<std::function<QWidget *()>>("make");
    const QString serial = QStringLiteral("CV0000000001");
    QTest::newRow("projects") << std::function<QWidget *()>([] { return new QMatrixSystemDlg; });
    QTest::newRow("new project") << std::function<QWidget *()>([] { return new QMatrixSystemAddDlg(2); });
    // The serial is the one init gave to the matrix in the store.
    QTest::newRow("matrix settings") << std::function<QWidget *()>([serial] { return new QMtxCfgDlg(serial); });
    QTest::newRow("register matrix") << std::function<QWidget *()>(
        [serial] { return new QMtxManagerRegisterDlg(serial); });
    QTest::newRow("add zone") << std::function<QWidget *()>([] { return new QZoneManagerAddDlg; });
    QTest::newRow("about") << std::function<QWidget *()>([] { return new QAboutDlg; });
}

void TestEnglish::dialogs()
{
    QFETCH(std::function<QWidget *()>, make);
    const std::unique_ptr<QWidget> dialog(make());
    // Shown and not executed, so the test goes on at once; unshown, the dialog would have no
    // visible widgets to check.
    dialog->show();
    QApplication::processEvents();
    const QStringList chinese = chineseIn(dialog.get());
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
}

void TestEnglish::operationButtonHoldsItsText_data()
{
    QTest::addColumn<int>("pointSize");
    for (int size : { 8, 9, 12, 16 })
        QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(size))) << size;
}

// The list rows' delete button shows its bin, then the text with a space's
// gap, as the Chinese does, and the whole text inside the button.
void TestEnglish::operationButtonHoldsItsText()
{
    QFETCH(int, pointSize);
    ListEditorKit::OperationDelegate delegate(ListEditorKit::OperationLook::DeleteButton);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 34);
    option.font.setPointSize(pointSize);
    QImage image(option.rect.size(), QImage::Format_RGB32);
    // A black ground makes sure that the white pixels counted below were painted by the delegate.
    image.fill(Qt::black);
    {
        // The painter lives in its own block, so painting has ended before the image is read.
        QPainter painter(&image);
        delegate.paint(&painter, option, QModelIndex());
    }
    const QRect button = delegate.buttonRect(option.rect, option.font);
    // The white columns: the bin, then the letters.
    QVector<bool> white(image.width());
    for (int x = 0; x < image.width(); ++x) {
        // One white pixel is enough for a column, so the search down the column stops there.
        for (int y = 0; y < image.height() && !white[x]; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            // The threshold lets nearly white pixels count and leaves out the faint edges of
            // smoothed shapes.
            white[x] = pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200;
        }
    }
    // Finds the first white run, the dark gap after it and the outer end of the rest. With white
    // in columns 100 to 111 and 118 to 170, binStart is 100, binEnd 112, textStart 118 and textEnd
    // 170, which makes a gap of 6. If nothing white follows the bin, textStart is -1 and the next
    // check fails.
    const int binStart = int(white.indexOf(true));
    const int binEnd = int(white.indexOf(false, binStart));
    const int textStart = int(white.indexOf(true, binEnd));
    const int textEnd = int(white.lastIndexOf(true));
    QVERIFY(binStart > button.left() && textStart > binEnd);
    const int space = QFontMetrics(option.font).horizontalAdvance(QLatin1Char(' '));
    QVERIFY2(textStart - binEnd >= space,
             qPrintable(QStringLiteral("%1 pixels between the bin and the text").arg(textStart - binEnd)));
    // QRect::right() is the last column inside the rectangle. For a button from 100 with a width
    // of 80 it is 179, so the text may end at 177 at the latest and two columns stay free.
    QVERIFY2(textEnd < button.right() - 1,
             qPrintable(QStringLiteral("text ends at %1, the button at %2").arg(textEnd).arg(button.right())));
}

QTEST_MAIN(TestEnglish)
#include "tst_english.moc"
