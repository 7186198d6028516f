/*
 * Builds each of the four set and rule pages and reads its form without clicking anything. Every
 * data row carries a factory for one page together with the values expected of it, and the test
 * function makes the page, looks its children up by object name and compares. One pair of
 * functions covers the page as a whole, the other covers one table per row. The fixture is set up
 * and taken down around each data row, so a page is built only after the fixture is ready and is
 * gone before the fixture is cleaned up.
 */
#include "editorfixture.h"
#include "qsetcontentmanagerdlg.h"
#include "qsetmanagerdlg.h"
#include "qstaticrulecontentmanagerdlg.h"
#include "qstaticrulemanagerdlg.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using PageFactory = std::function<QWidget *()>;
using Texts = QList<QPair<QString, QString>>;
// QTest::addColumn and QFETCH carry values through Qt's metatype system, so both types are
// declared to it. The alias also keeps the comma inside QPair out of the macro's argument, where
// the preprocessor would split it.
Q_DECLARE_METATYPE(PageFactory)
Q_DECLARE_METATYPE(Texts)

// The forms of the set and rule pages: names the main window and the
// connect-by-name slots rely on, and the texts and sizes the installer sees.
class TestPageForms : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void tableColumns_data();
    void tableColumns();

private:
    // One fixture serves the whole run. QtTest calls init() and cleanup() around every data row,
    // not only around every test function.
    windowtest::Fixture m_fixture;
};

void TestPageForms::init()
{
    QVERIFY(m_fixture.init());
}

void TestPageForms::cleanup()
{
    m_fixture.cleanup();
}

void TestPageForms::form_data()
{
    // A value streamed into a row must have exactly the type of its column, which is why the
    // lambdas are wrapped in PageFactory instead of being passed bare.
    QTest::addColumn<PageFactory>("make");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("layouts");
    QTest::addColumn<Texts>("texts");

    QTest::newRow("sets") << PageFactory([] { return new QSetManagerDlg; }) << QStringLiteral("QSetManagerDlg")
                          << QSize(739, 492)
                          << QStringList { QStringLiteral("verticalLayout"), QStringLiteral("horizontalLayout") }
                          << Texts { { QStringLiteral("label"), QStringLiteral("编号：") },
                                     { QStringLiteral("label_2"), QStringLiteral("名称：") },
                                     { QStringLiteral("m_btnAdd"), QStringLiteral("新增") } };
    QTest::newRow("set members")
        << PageFactory([] { return new QSetContentManagerDlg; }) << QStringLiteral("QSetContentManagerDlg")
        << QSize(749, 668) << QStringList { QStringLiteral("horizontalLayout_5"), QStringLiteral("verticalLayout_5"),
                                            QStringLiteral("horizontalLayout_4"), QStringLiteral("verticalLayout"),
                                            QStringLiteral("verticalLayout_2"),   QStringLiteral("verticalLayout_3") }
        << Texts { { QStringLiteral("label_4"), QStringLiteral("集合编辑") },
                   { QStringLiteral("m_pageCommonNodes"), QStringLiteral("普通节点") },
                   { QStringLiteral("m_pageSuperNodes"), QStringLiteral("超级节点") },
                   { QStringLiteral("m_pageSets"), QStringLiteral("集合") } };
    QTest::newRow("static rules") << PageFactory([] { return new QStaticRuleManagerDlg; })
                                  << QStringLiteral("QStaticRuleManagerDlg") << QSize(459, 461)
                                  << QStringList { QStringLiteral("horizontalLayout"),
                                                   QStringLiteral("verticalLayout") }
                                  << Texts { { QStringLiteral("m_btnAdd"), QStringLiteral("增加") } };
    QTest::newRow("rule members") << PageFactory([] { return new QStaticRuleContentManagerDlg; })
                                  << QStringLiteral("QStaticRuleContentManagerDlg") << QSize(521, 482)
                                  << QStringList { QStringLiteral("verticalLayout_7"),
                                                   QStringLiteral("horizontalLayout_7"),
                                                   QStringLiteral("verticalLayout"), QStringLiteral("verticalLayout_4"),
                                                   QStringLiteral("verticalLayout_6") }
                                  << Texts { { QStringLiteral("label"), QStringLiteral("源成员：") },
                                             { QStringLiteral("m_pageSourceChoices"), QStringLiteral("加入源成员") },
                                             { QStringLiteral("label_5"), QStringLiteral("目的成员：") },
                                             { QStringLiteral("m_pageDestinationChoices"),
                                               QStringLiteral("加入目的成员") } };
}

void TestPageForms::form()
{
    QFETCH(PageFactory, make);
    QFETCH(QString, objectName);
    QFETCH(QSize, size);
    QFETCH(QStringList, layouts);
    QFETCH(Texts, texts);

    // The page is owned here, so it is deleted even when a failing comparison returns early, and
    // always before cleanup() runs.
    std::unique_ptr<QWidget> page(make());
    QCOMPARE(page->objectName(), objectName);
    QCOMPARE(page->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(page->size(), size);
    // findChild() searches the whole tree, so layouts nested in other layouts or in child widgets
    // are found too.
    for (const QString &layout : layouts)
        QVERIFY2(page->findChild<QLayout *>(layout), qPrintable(layout));
    for (const auto &text : texts) {
        // Looked up as a plain QObject, so that one list of texts can name labels, buttons and tab
        // pages alike.
        QObject *widget = page->findChild<QObject *>(text.first);
        QVERIFY2(widget, qPrintable(text.first));
        // A page of tabs shows the title of its tab.
        auto *page = qobject_cast<QWidget *>(widget);
        // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the
        // grandparent of a page, not its parent. Within this loop page means the widget just
        // found; after the loop the name is the form again.
        auto *tabs
            = page && page->parentWidget() ? qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()) : nullptr;
        // indexOf() gives -1 for a widget that is not itself a tab page. For m_pageSets the tab
        // title is compared, for label_4 the text property.
        const QString shown = tabs && tabs->indexOf(page) >= 0 ? tabs->tabText(tabs->indexOf(page))
                                                               : widget->property("text").toString();
        QCOMPARE(shown, text.second);
    }
    // A page without this button passes over the block. The rows for sets and static rules also
    // list m_btnAdd among their texts, so there a missing button has already failed above.
    if (auto *add = page->findChild<QAbstractButton *>(QStringLiteral("m_btnAdd"))) {
        QCOMPARE(add->minimumSize(), QSize(75, 26));
        QVERIFY(add->styleSheet().contains(QStringLiteral("url(:/image/source/btnBlueNormal.png)")));
    }
}

void TestPageForms::tableColumns_data()
{
    QTest::addColumn<PageFactory>("make");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("titles");

    // Titles shared by the seven tables from which members are picked or in which rule members are
    // listed.
    const QStringList source { QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("操作") };
    const PageFactory sets = [] { return new QSetManagerDlg; };
    const PageFactory setMembers = [] { return new QSetContentManagerDlg; };
    const PageFactory rules = [] { return new QStaticRuleManagerDlg; };
    const PageFactory ruleMembers = [] { return new QStaticRuleContentManagerDlg; };

    // This list heads its name column 名字 while the shared titles use 名称. The comparison is exact,
    // so the two must not be merged.
    QTest::newRow("set list") << sets << QStringLiteral("m_tableSetList")
                              << QStringList { QStringLiteral("编号"), QStringLiteral("名字"), QStringLiteral("操作") };
    QTest::newRow("set members") << setMembers << QStringLiteral("m_tableSetContent")
                                 << QStringList { QStringLiteral("编号"), QStringLiteral("名称"),
                                                  QStringLiteral("类型"), QStringLiteral("操作") };
    QTest::newRow("common nodes") << setMembers << QStringLiteral("m_tableCommonNode") << source;
    QTest::newRow("super nodes") << setMembers << QStringLiteral("m_tableSuperNode") << source;
    QTest::newRow("sets offered") << setMembers << QStringLiteral("m_tableSet") << source;
    QTest::newRow("rule list") << rules << QStringLiteral("m_tableStaticRule")
                               << QStringList { QStringLiteral("序号"), QStringLiteral("规则"),
                                                QStringLiteral("操作") };
    // The object name doubles as the row name, so a failure report tells which of the four tables
    // is wrong.
    for (const char *name : { "m_tableSrc", "m_tableComSrc", "m_tableDst", "m_tableComDst" })
        QTest::newRow(name) << ruleMembers << QString::fromLatin1(name) << source;
}

void TestPageForms::tableColumns()
{
    QFETCH(PageFactory, make);
    QFETCH(QString, table);
    QFETCH(QStringList, titles);

    std::unique_ptr<QWidget> page(make());
    auto *t = page->findChild<QTableView *>(table);
    QVERIFY(t);
    // The titles are read through the model, and its column count sets the length of the list, so
    // an extra or missing column fails just as a wrong title does.
    QStringList shown;
    for (int column = 0; column < t->model()->columnCount(); ++column)
        shown << t->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(shown, titles);
    // The page is never shown here, so isVisible() would be false for any header. isHidden() is
    // true only when the header was hidden explicitly.
    QVERIFY(t->verticalHeader()->isHidden());
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
}

QTEST_MAIN(TestPageForms)
#include "tst_pageforms.moc"
