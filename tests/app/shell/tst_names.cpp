// Names that say where the user is: the window title and title bar carry the
// project's name, dialogs have real titles, content pages name what they edit.

#include "shelltestsupport.h"

#include "mainwindow.h"
#include "qmaintitleform.h"
#include "qmatrixsystemadddlg.h"
#include "qmatrixsystemdlg.h"
#include "qmtxcfgdlg.h"
#include "qmtxdiffdlg.h"
#include "qmtxmanagerregisterdlg.h"
#include "qsetcontentmanagerdlg.h"
#include "qstaticrulecontentmanagerdlg.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "qsupernodekeymanagerdlg.h"
#include "qttranslations.h"
#include "qzonemanagerdlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
// The value is 0xFFFFFE06. The expected headings below show this node as 6, the number in its low
// bits.
const unsigned int Super = 6u | 0xFFFFFE00u;
}

// Qt Test runs init() and cleanup() around each data row, not once per test function.
// contentPagesNameWhatTheyEdit relies on that: it adds the same ids on each of its five rows and
// expects 0 each time, so the fixture has to start every row without them.
class TestNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mainWindowNamesTheProject();
    void dialogsHaveTitles_data();
    void dialogsHaveTitles();
    void contentPagesNameWhatTheyEdit_data();
    void contentPagesNameWhatTheyEdit();
    // Stays last: slots run in the order they are declared, and this one installs translations on
    // the application object, which would otherwise be there for the tests after it.
    void qtsOwnDialogsSpeakChinese();

private:
    shelltest::Fixture m_fixture;
};

void TestNames::init()
{
    // A failure here makes Qt Test skip the test function, so no test body runs on a fixture that
    // did not come up.
    QVERIFY(m_fixture.init());
}

void TestNames::cleanup()
{
    m_fixture.cleanup();
}

void TestNames::mainWindowNamesTheProject()
{
    // The rename comes before setProjectId(1), so the window has to fetch the name from the
    // project data.
    QVERIFY(MatrixDbSystemChangeName(1, QStringLiteral("东楼")) == 0);
    MainWindow window;
    window.setProjectId(1);
    QCOMPARE(window.windowTitle(), QStringLiteral("Corvane - 东楼"));
    auto *bar = window.findChild<QMainTitleForm *>(QStringLiteral("m_widgetTitle"));
    QCOMPARE(bar->title(), QStringLiteral("东楼"));
    window.show();
    // isVisible() is true only when the label and all its parents are shown, which is why the
    // window is shown first.
    QVERIFY(bar->findChild<QLabel *>(QStringLiteral("m_labTitle"))->isVisible());
}

void TestNames::dialogsHaveTitles_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    QTest::newRow("registration") << "register" << "注册矩阵 SN1";
    QTest::newRow("settings") << "settings" << "设置矩阵 SN1";
    QTest::newRow("zone") << "zone" << "添加区域";
    QTest::newRow("project choice") << "projects" << "Corvane - 选择项目";
    QTest::newRow("new project") << "new project" << "新建项目";
    QTest::newRow("details") << "details"
                             << "SN1 与项目的差异";
}

void TestNames::dialogsHaveTitles()
{
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    // The map holds factories, so a row builds just its own dialog, and does so after init() has
    // run. The keys must match the "dialog" column exactly: value() gives an empty std::function
    // for an unknown key, and calling that throws.
    const QMap<QString, std::function<QWidget *()>> make = {
        { "register", [] { return new QMtxManagerRegisterDlg(QStringLiteral("SN1")); } },
        { "settings", [] { return new QMtxCfgDlg(QStringLiteral("SN1")); } },
        { "zone", [] { return new QZoneManagerAddDlg; } },
        { "projects", [] { return new QMatrixSystemDlg; } },
        { "new project", [] { return new QMatrixSystemAddDlg(2); } },
        { "details", [] { return new QMtxDiffDlg(QStringLiteral("SN1")); } },
    };
    std::unique_ptr<QWidget> widget(make.value(dialog)());
    QCOMPARE(widget->windowTitle(), title);
}

void TestNames::contentPagesNameWhatTheyEdit_data()
{
    QTest::addColumn<QString>("page");
    // The object name of the QLabel that carries the heading. Both rule rows open the same page
    // and differ only in this label.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("set") << "set" << "label_4" << "集合编辑：集合 3“Front”";
    QTest::newRow("keys") << "keys" << "m_labHeading" << "超级节点 6“Desk”的按键";
    // Keys are stored from 0 and shown from 1: the test selects key 1 and expects 按键 2.
    QTest::newRow("key") << "key" << "label_4" << "按键内容列表：Desk（超级节点 6）按键 2“Call”";
    QTest::newRow("rule sources") << "rule" << "label" << "规则 2 的源成员：";
    QTest::newRow("rule destinations") << "rule" << "label_5" << "规则 2 的目的成员：";
}

void TestNames::contentPagesNameWhatTheyEdit()
{
    QFETCH(QString, page);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QVERIFY(MatrixDbSetAdd(3, QStringLiteral("Front")) == 0);
    QVERIFY(MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED) == 0);
    QVERIFY(MatrixDbSuperDevKeyAdd(Super, 1, QStringLiteral("Call")) == 0);
    // Ids 4 and 9 leave gaps, so the expected "规则 2" can only be the position in the list and not
    // the id.
    QVERIFY(MatrixDbStaticRuleListAdd(4) == 0);
    QVERIFY(MatrixDbStaticRuleListAdd(9) == 0);
    std::unique_ptr<QWidget> widget;
    if (page == QLatin1String("set")) {
        auto *set = new QSetContentManagerDlg;
        set->selectSet(3);
        widget.reset(set);
    } else if (page == QLatin1String("keys")) {
        auto *keys = new QSuperNodeKeyManagerdlg;
        keys->selectSuperNode(Super);
        widget.reset(keys);
    } else if (page == QLatin1String("key")) {
        auto *key = new QSuperNodeKeyContentManagerDlg;
        key->selectKey(Super, 1);
        widget.reset(key);
    } else {
        // Reached by the page name "rule", the one value the branches above do not name.
        auto *rule = new QStaticRuleContentManagerDlg;
        // The second rule of the list, whatever its id.
        rule->selectStaticRule(9);
        widget.reset(rule);
    }
    QCOMPARE(widget->findChild<QLabel *>(label)->text(), text);
}

// The file and print dialogs are Qt's; inside a Chinese program they speak
// Chinese as well.
void TestNames::qtsOwnDialogsSpeakChinese()
{
    // Checked before the translations go in, so that 取消 further down is shown to come from the
    // call in between.
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    QCOMPARE(english.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    QVERIFY2(installQtTranslations(qApp), "qtbase_zh_CN.qm (qttranslations5-l10n, see scripts/install-deps)");
    QDialogButtonBox chinese(QDialogButtonBox::Cancel);
    QCOMPARE(chinese.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QFileDialog files;
    // A native dialog is drawn by the platform and has no lookInLabel to read; this option makes
    // Qt build its own widgets.
    files.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(files.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("查找范围："));
}

QTEST_MAIN(TestNames)
#include "tst_names.moc"
