// The details of what differs between a matrix and the project: the dialog
// opened from a matrix row, its words and names, its refresh with the check,
// and the tooltips of the row's state icons.

#include "confirmanswer.h"
#include "mtxnotation.h"
#include "mtxtestsupport.h"
#include "projectreport.h"
#include "qmtxdiffdlg.h"
#include "qmtxmanagerdlg.h"
#include "windowfixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace mtxtest;

namespace {

// Serial of the matrix that init() registers as number 1. The tests expect it in table row 0.
const QString kSerial = QStringLiteral("SN0001");

// A double-click as a user makes it: the view only takes the second click as
// a double-click on the cell the first one pressed.
void doubleClickCell(QTableView *table, int row, int column)
{
    const QPoint centre = table->visualRect(table->model()->index(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
}

QString summaryOf(QMtxDiffDlg *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("m_labelSummary"))->text();
}

// Names the lines below mention: common node 0x105 in zone 1, the all-zones
// common node 0xFFFFFF05, super node 6 with its first key.
void storeNames()
{
    MatrixDbProxyAdd(1, QStringLiteral("一区"));
    MatrixDbCommDevAdd(0x105, QStringLiteral("一区节点5"));
    MatrixDbCommDevAdd(0xFFFFFF05u, QStringLiteral("全区广播"));
    MatrixDbSuperDevAdd(superId(QStringLiteral("6")), QStringLiteral("主控台"), SUPER_DEVICE_TYPE_WIRED);
    MatrixDbSuperDevKeyAdd(superId(QStringLiteral("6")), 0, QStringLiteral("呼叫"));
}

} // namespace

class TestMtxDetails : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linesInWords_data();
    void linesInWords();
    void printedRoutingTableNamesAllZonesNodes();
    void openedFromTheOperationCell();
    void refreshedWithTheCheck();
    void iconTooltips_data();
    void iconTooltips();

private:
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
};

void TestMtxDetails::init()
{
    QVERIFY(m_fixture.init());
    storeNames();
    registerMatrix(1, kSerial, "10.0.0.5", QStringLiteral("一号机"));
    reportOnline(kSerial, "10.0.0.5");
}

void TestMtxDetails::cleanup()
{
    m_fixture.cleanup();
}

void TestMtxDetails::linesInWords_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("reportedRules");
    QTest::addColumn<QString>("reportedKeys");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("agrees") << "1:10>20" << "6/0: c105" << "1:10>20" << "6/0: 105" << "与项目一致" << QStringList();
    QTest::newRow("destination only in project")
        << "1:10>20; 2:30>40; 4:101>104,105" << "" << "1:10>20; 2:30>40; 3:101>104" << "" << "1 条规则不同"
        << QStringList { "规则 3: 目标 00000105 一区节点5 只在项目中" };
    // All-zones common nodes sit just above the super nodes' identifiers.
    QTest::newRow("all-zones node only in project")
        << "1:10>20; 4:ffffff05>10"
        << ""
        << "1:10>20"
        << ""
        << "1 条规则不同" << QStringList { "规则 2 只在项目中: 源 FFFFFF05 全区广播，目标 00000010" };
    // Not sent, so not compared: the matrix agrees, and the details say why
    // the rule is not on it.
    QTest::newRow("rules lacking a side")
        << "1:10>20; 2:30>; 3:>105; 5:"
        << ""
        << "1:10>20"
        << ""
        << "与项目一致（另有 3 条规则缺少源或目标，不下载也不比较）"
        << QStringList { "规则 2 没有目标，不下载到矩阵，也不参与比较: 源 00000030，目标 无",
                         "规则 3 没有源，不下载到矩阵，也不参与比较: 源 无，目标 00000105 一区节点5",
                         "规则 4 没有成员，不下载到矩阵，也不参与比较: 源 无，目标 无" };
    QTest::newRow("rule only on matrix")
        << "1:10>20" << "" << "1:10>20; 2:105>10" << "" << "1 条规则不同"
        << QStringList { "矩阵上的第 2 条规则只在矩阵上: 源 00000105 一区节点5，目标 00000010" };
    QTest::newRow("key member only on matrix")
        << "" << "6/0: c105" << "" << "6/0: 105 106" << "1 个超级节点不同（1 个按键）"
        << QStringList { "超级节点 6 主控台 按键 1 呼叫: 00000106 只在矩阵上" };
    QTest::newRow("super node missing")
        << "" << "6/0: c105" << "" << "" << "1 个超级节点不同（1 个按键）"
        << QStringList { "超级节点 6 主控台: 按键编程只在项目中" };
}

void TestMtxDetails::linesInWords()
{
    QFETCH(QString, rules);
    QFETCH(QString, keys);
    QFETCH(QString, reportedRules);
    QFETCH(QString, reportedKeys);
    QFETCH(QString, summary);
    QFETCH(QStringList, lines);
    storeRules(rules);
    storeKeys(keys);
    reportRules(kSerial, reportedRules);
    reportKeys(kSerial, reportedKeys);

    QMtxManagerDlg page;
    page.show();
    QVERIFY(checkNow(page));
    // A double-click on the serial opens the details; on a state icon it does not.
    QTableView *table = tableOf(page);
    doubleClickCell(table, 0, 0);
    QMtxDiffDlg *dialog = page.detailsDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->serial(), kSerial);
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("m_labelTitle"))->text().contains(QStringLiteral("一号机")));
    QCOMPARE(summaryOf(dialog), summary);
    QCOMPARE(dialog->lines(), lines);
}

// The printed sheets name the members of a rule the way the details do.
void TestMtxDetails::printedRoutingTableNamesAllZonesNodes()
{
    storeRules(QStringLiteral("4:ffffff05>105"));
    const QString html = ProjectReport::html(QStringLiteral("东楼"), ProjectReport::RoutingTable, {});
    QVERIFY2(html.contains(QStringLiteral("FFFFFF05 全区广播")), qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("00000105 一区节点5")), qPrintable(html));
}

void TestMtxDetails::openedFromTheOperationCell()
{
    registerMatrix(2, QStringLiteral("SN0002"), "10.0.0.6");
    QMtxManagerDlg page;
    page.show();
    QCOMPARE(cellText(page, 1, 6), QStringLiteral("详情"));
    QTest::mouseClick(tableOf(page)->viewport(), Qt::LeftButton, {}, iconPoint(page, 1, 6, true));
    QVERIFY(page.detailsDialog() && page.detailsDialog()->isVisible());
    QCOMPARE(page.detailsDialog()->serial(), QStringLiteral("SN0002"));
    QCOMPARE(summaryOf(page.detailsDialog()), QStringLiteral("尚未收到该矩阵的报告"));

    // The name cell opens it too, on the other matrix: one dialog serves both.
    QTableView *table = tableOf(page);
    doubleClickCell(table, 0, 1);
    QCOMPARE(page.detailsDialog()->serial(), kSerial);
    QCOMPARE(page.findChildren<QMtxDiffDlg *>().size(), 1);

    // The delete icon beside the entry still deletes, once the user agrees.
    ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
    clickIcon(page, 1, 6);
    QCOMPARE(yes.asked(), 1);
    QCOMPARE(rowCountOf(page), 1);
}

void TestMtxDetails::refreshedWithTheCheck()
{
    storeKeys(QStringLiteral("6/0: c105 c10"));
    reportKeys(kSerial, QStringLiteral("6/0: 105"));
    QMtxManagerDlg page;
    page.show();
    page.openDetails(kSerial);
    QMtxDiffDlg *dialog = page.detailsDialog();
    QCOMPARE(dialog->lines(), QStringList { QStringLiteral("超级节点 6 主控台 按键 1 呼叫: 00000010 只在项目中") });

    MatrixManageraddNode(kSerial, int(superId(QStringLiteral("6"))), 0, 0x10);
    QVERIFY(checkNow(page));
    QCOMPARE(dialog->lines(), QStringList());
    QCOMPARE(summaryOf(dialog), QStringLiteral("与项目一致"));

    // A project edit shows at the next check as well.
    MatrixDbSuperDevKeyContentDelete(superId(QStringLiteral("6")), 0, 0x10);
    QVERIFY(checkNow(page));
    QCOMPARE(dialog->lines(), QStringList { QStringLiteral("超级节点 6 主控台 按键 1 呼叫: 00000010 只在矩阵上") });
}

void TestMtxDetails::iconTooltips_data()
{
    QTest::addColumn<QString>("reportedIp");
    QTest::addColumn<QString>("reportedRules");
    QTest::addColumn<QString>("reportedKeys");
    QTest::addColumn<QStringList>("tips"); // address, rules, super nodes

    QTest::newRow("agrees") << "10.0.0.5" << "1:10>20; 2:30>40" << "6/0: 105; 6/1: 106"
                            << QStringList { "", "静态规则与项目一致", "超级节点与项目一致" };
    QTest::newRow("differs") << "10.0.0.7" << "1:10>20" << "6/0: 105"
                             << QStringList { "", "1 条规则不同",
                                              "1 个超级节点不同（1 个按键）" };
    // Both rules are present but end at 21 and 41 instead of 20 and 40, so each counts once.
    QTest::newRow("two rules") << "10.0.0.5" << "1:10>21; 2:30>41" << "6/0: 105; 6/1: 106"
                               << QStringList { "", "2 条规则不同", "超级节点与项目一致" };
}

void TestMtxDetails::iconTooltips()
{
    QFETCH(QString, reportedIp);
    QFETCH(QString, reportedRules);
    QFETCH(QString, reportedKeys);
    QFETCH(QStringList, tips);
    storeRules(QStringLiteral("1:10>20; 2:30>40"));
    storeKeys(QStringLiteral("6/0: c105; 6/1: c106"));
    reportOnline(kSerial, qPrintable(reportedIp));
    reportRules(kSerial, reportedRules);
    reportKeys(kSerial, reportedKeys);

    QMtxManagerDlg page;
    page.show();
    QVERIFY(checkNow(page));
    QCOMPARE((QStringList { iconTip(page, 0, 2), iconTip(page, 0, 4), iconTip(page, 0, 5) }), tips);

    // Offline, every state icon says so.
    MatrixManagerclearBaseInfoGetFlag(kSerial);
    QVERIFY(checkNow(page));
    QCOMPARE(iconTip(page, 0, 4), QStringLiteral("矩阵不在线"));
}

// The class is declared in a .cpp file, so its moc output has to be included below for the test to
// link.
QTEST_MAIN(TestMtxDetails)
#include "tst_mtxdetails.moc"
