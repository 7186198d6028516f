// The matrix page's periodic check against a registry filled directly: the
// four status icons of a row, and the discovery tiles below the table.

#include "confirmanswer.h"
#include "listeditorkit.h"
#include "mtxnotation.h"
#include "mtxtestsupport.h"
#include "qmtxmanagerdlg.h"
#include "qmtxnewwidget.h"
#include "windowfixture.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace mtxtest;

namespace {

const QString kSerial = QStringLiteral("SN0001");

// The states of the IP, online, static rule and super node icons of a row.
QList<int> statesOf(QMtxManagerDlg &page, int row)
{
    // Columns 2 to 5 in that order. In these tests state 1 is the alarm picture and state 2 means
    // agreement, so { 2, 2, 1, 2 } is an online matrix whose static rules differ.
    QList<int> states;
    for (int column = 2; column <= 5; ++column)
        states.append(iconState(page, row, column));
    return states;
}

QStringList tileSerials(const QMtxManagerDlg &page)
{
    QStringList serials;
    for (const QMtxNewWidget *tile : page.tiles())
        serials.append(tile->getSerial());
    return serials;
}

void clickButton(QWidget *parent, const char *name)
{
    // The search goes through all descendants. A missing button marks the test as failed, but
    // QVERIFY2 returns only from this helper, so the caller carries on.
    auto *button = parent->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void fillRegistration(QWidget *dialog, const QString &ip, const QString &name)
{
    // Meant to run while the registration dialog is open: both fields are filled first, because
    // the click on m_btnAdd hands them over.
    dialog->findChild<QLineEdit *>(QStringLiteral("m_lineIp"))->setText(ip);
    dialog->findChild<QLineEdit *>(QStringLiteral("m_lineName"))->setText(name);
    clickButton(dialog, "m_btnAdd");
}

} // namespace

// The tests play two sides against each other. The store (registerMatrix, storeRules, storeKeys
// and the MatrixDb functions) is what the project wants; the registry (reportOnline, reportRules,
// reportKeys and the MatrixManager functions) is what matrices have said. checkNow() makes the
// page compare the two, and the icons and tiles are read afterwards. Nothing is sent over a
// network here.
class TestMtxCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsFollowTheStore();
    void registeredButSilentShowsFourAlarms_data();
    void registeredButSilentShowsFourAlarms();
    void ipAgreement_data();
    void ipAgreement();
    void staticRules_data();
    void staticRules();
    void superNodes_data();
    void superNodes();
    void statesFollowTheOnlineFlag();
    void checkTouchesOnlyTheRowsThatChanged();
    void headerClickSorts();
    void searchFiltersRows_data();
    void searchFiltersRows();
    void rowsScrolledIntoViewShowTheLastCheck();
    void everyRunReadsTheProjectAfresh();
    void checkFollowsAnotherProcess_data();
    void checkFollowsAnotherProcess();
    void refreshRunsTheCheckAtOnce();

    void tilesForUnregisteredMatrices();
    void tileLifecycle();
    void registrationTakesTheLowestFreeId();
    void registrationWithEveryIdTakenDoesNothing();
    void cancelledRegistrationChangesNothing();
    void tileColumnsFollowTheWidth_data();
    void tileColumnsFollowTheWidth();

    void ipIconReRegisters();
    void onlineIconOpensSettingsOnlyWhenOnline();

private:
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
};

void TestMtxCheck::init()
{
    QVERIFY(m_fixture.init());
}

void TestMtxCheck::cleanup()
{
    m_fixture.cleanup();
}

// Looks at a page on which no check was asked for: the rows come from the store alone, and their
// icons stand at alarm until a check says otherwise.
void TestMtxCheck::rowsFollowTheStore()
{
    // Registered with the higher id first, so that finding SN-A in row 0 shows the order to be
    // that of the ids.
    registerMatrix(2, QStringLiteral("SN-B"), "10.0.0.3", QStringLiteral("second"));
    registerMatrix(1, QStringLiteral("SN-A"), "10.0.0.2", QStringLiteral("first"));
    QMtxManagerDlg page;
    const QAbstractItemModel *table = tableOf(page)->model();
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->headerData(4, Qt::Horizontal).toString(), QStringLiteral("静态规则状态"));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(cellText(page, 0, 0), QStringLiteral("SN-A"));
    QCOMPARE(cellText(page, 0, 1), QStringLiteral("first"));
    // The serial is kept as user data in the cells from the name onwards, so a cell can be traced
    // to its matrix without relying on the row number.
    QCOMPARE(cellOf(page, 1, 1).data(Qt::UserRole).toString(), QStringLiteral("SN-B"));
    // 132 is Qt::AlignCenter as a number: 128 for vertical plus 4 for horizontal centring.
    QCOMPARE(cellOf(page, 1, 0).data(Qt::TextAlignmentRole).toInt(), 132);
    for (int column = 2; column <= 6; ++column) {
        QCOMPARE(cellOf(page, 1, column).data(Qt::UserRole).toString(), QStringLiteral("SN-B"));
        // The icon columns start at 2 and their types at 1, so the delete icon in column 6 is type
        // 5.
        QCOMPARE(MtxListModel::iconType(column), column - 1);
        QCOMPARE(iconState(page, 1, column), 1);
    }
    QVERIFY(pictureOf(page, 0, 6).endsWith(QStringLiteral("btnDeleteIconNormal.png")));
    auto *timer = page.findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    // The page checks by itself every two seconds. Tests that need a result at a certain point
    // call checkNow() and do not wait for this timer.
    QCOMPARE(timer->interval(), 2000);
}

// clang-format off
void TestMtxCheck::registeredButSilentShowsFourAlarms_data()
{
    QTest::addColumn<bool>("inRegistry");
    QTest::newRow("never heard") << false;
    QTest::newRow("heard, settings not taken in") << true;
}
// clang-format on

void TestMtxCheck::registeredButSilentShowsFourAlarms()
{
    QFETCH(bool, inRegistry);
    registerMatrix(1, kSerial, "10.0.0.2");
    // Puts the serial into the registry without any report, so the matrix is known there but has
    // given no settings.
    if (inRegistry)
        MatrixManageraddMatrix(kSerial);
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    // Without a report there is nothing to compare, and that shows as an alarm in all four
    // columns, not as agreement.
    QCOMPARE(statesOf(page, 0), QList<int>({ 1, 1, 1, 1 }));
    QVERIFY(pictureOf(page, 0, 3).endsWith(QStringLiteral("MtxListAlarm.png")));
}

// clang-format off
void TestMtxCheck::ipAgreement_data()
{
    QTest::addColumn<QString>("registered");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<int>("ipState");
    QTest::newRow("same") << "192.168.1.10" << "192.168.1.10" << 2;
    QTest::newRow("other host") << "192.168.1.11" << "192.168.1.10" << 1;
    // The same four octets read backwards. A comparison that mixed up the byte orders of store and
    // registry would call these equal.
    QTest::newRow("octets reversed") << "10.1.168.192" << "192.168.1.10" << 1;
}
// clang-format on

void TestMtxCheck::ipAgreement()
{
    QFETCH(QString, registered);
    QFETCH(QString, reported);
    QFETCH(int, ipState);
    // The temporary byte array lives until the end of the statement, so its pointer is good for
    // the call but must not be kept.
    registerMatrix(1, kSerial, registered.toLatin1().constData());
    reportOnline(kSerial, reported.toLatin1().constData());
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    // A wrong address touches the first icon only; online, rules and super nodes are still judged
    // on their own.
    QCOMPARE(statesOf(page, 0), QList<int>({ ipState, 2, 2, 2 }));
    QCOMPARE(pictureOf(page, 0, 3), QStringLiteral(":/image/source/MtxListOnline.png"));
}

// clang-format off
void TestMtxCheck::staticRules_data()
{
    // Both sides are written as "number:sources>destinations", with semicolons between rules. The
    // rows show that rules compare as a set: numbers, the order of members, the order of rules and
    // repeats make no difference.
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<int>("state");
    // A project without rules asks for nothing, so whatever the matrix holds is accepted. As soon
    // as the project has one rule, an extra one on the matrix is an alarm, as a later row shows.
    QTest::newRow("project without rules, matrix with") << "" << "1:10>20" << 2;
    QTest::newRow("both without rules") << "" << "" << 2;
    QTest::newRow("same rule") << "1:10>20" << "1:10>20" << 2;
    QTest::newRow("rule numbers differ") << "5:10>20" << "1:10>20" << 2;
    QTest::newRow("members in another order") << "1:10,30>20,40" << "1:30,10>40,20" << 2;
    QTest::newRow("rules in another order") << "1:10>20; 2:30>40" << "1:30>40; 2:10>20" << 2;
    // The two project rules differ only in number and count as one, which the matrix's single rule
    // satisfies.
    QTest::newRow("two project rules alike") << "1:10>20; 2:10>20" << "1:10>20" << 2;
    QTest::newRow("matrix without rules") << "1:10>20" << "" << 1;
    QTest::newRow("matrix has an extra rule") << "1:10>20" << "1:10>20; 2:30>40" << 1;
    QTest::newRow("matrix lacks a rule") << "1:10>20; 2:30>40" << "1:10>20" << 1;
    QTest::newRow("sources and destinations swapped") << "1:10>20" << "1:20>10" << 1;
    QTest::newRow("extra destination") << "1:10>20" << "1:10>20,30" << 1;
    QTest::newRow("missing source") << "1:10,30>20" << "1:10>20" << 1;
    QTest::newRow("rules in the project's order") << "1:10>20; 2:30>40; 3:50>60" << "1:10>20; 2:30>40; 3:50>60" << 2;
    // Three reported rules against two in the project still agree, because the repeated 10>20
    // collapses into one.
    QTest::newRow("one rule reported twice") << "1:10>20; 2:30>40" << "1:10>20; 2:10>20; 3:30>40" << 2;
    // Two rules on each side, but 30>40 is missing. Equal counts are therefore no proof of
    // agreement.
    QTest::newRow("rule twice, another missing") << "1:10>20; 2:30>40" << "1:10>20; 2:10>20" << 1;
    // Walking both lists side by side, the first rules match, then 50>60 meets 30>40. The gap must
    // be noticed even though each reported rule does exist in the project.
    QTest::newRow("in order, one skipped") << "1:10>20; 2:30>40; 3:50>60" << "1:10>20; 2:50>60" << 1;
    // A rule without sources or destinations is never sent, so it cannot be compared.
    QTest::newRow("rule without destinations") << "1:10>" << "" << 2;
    QTest::newRow("rule without sources") << "1:>20" << "" << 2;
    QTest::newRow("rule without members, matrix with rules") << "1:>" << "1:10>20" << 2;
    // Rules 2 and 3 lack members on at least one side and drop out, leaving 1:10>20 to compare.
    QTest::newRow("empty rule beside a complete one") << "1:10>20; 2:>; 3:30>" << "1:10>20" << 2;
    QTest::newRow("complete rule still missing") << "1:10>20; 2:>" << "" << 1;
}
// clang-format on

void TestMtxCheck::staticRules()
{
    QFETCH(QString, project);
    QFETCH(QString, reported);
    QFETCH(int, state);
    registerMatrix(1, kSerial, "10.0.0.2");
    reportOnline(kSerial, "10.0.0.2");
    storeRules(project);
    reportRules(kSerial, reported);
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    // Just the third icon may move; a difference in the rules must not spill over to the others.
    QCOMPARE(statesOf(page, 0), QList<int>({ 2, 2, state, 2 }));
}

// clang-format off
void TestMtxCheck::superNodes_data()
{
    // "6/0: c10 t5" is key 0 of super node 6 with the device 10 and the set 5; n marks a super
    // node as member. Sets are listed by number in the first column. The reported side has no
    // sets, so the project's have to be expanded before the two can be compared.
    QTest::addColumn<QString>("sets");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<int>("state");
    QTest::newRow("nothing either side") << "" << "" << "" << 2;
    // Super nodes that are reported without any key count the same as none at all.
    QTest::newRow("matrix reports empty super nodes") << "" << "" << "1; 2; 6" << 2;
    QTest::newRow("project super node without keys") << "" << "6" << "" << 2;
    QTest::newRow("project key without members") << "" << "6/0:" << "" << 2;
    QTest::newRow("same members, other order") << "" << "6/0: c10 c20" << "6/0: 20 10" << 2;
    QTest::newRow("super node member adds its own id") << "" << "6/3: n7" << "6/3: n7" << 2;
    // Set 5 is 30 and 40, so the key is expected to hold 10, 30 and 40.
    QTest::newRow("set expanded") << "5: c30 c40" << "6/0: c10 t5" << "6/0: 10 30 40" << 2;
    // Sets 5 and 6 contain each other. The expansion has to stop at a set it has already been
    // through; it ends with 30 and 40.
    QTest::newRow("nested sets expanded") << "5: c30 t6; 6: c40 t5" << "6/0: t5" << "6/0: 30 40" << 2;
    // Device 10 is a direct member and also in set 5. It is expected once, giving 10 and 30.
    QTest::newRow("set members counted once") << "5: c10 c30" << "6/0: c10 t5" << "6/0: 10 30" << 2;
    // Device 40 is reached only through set 6 inside set 5, so leaving it out on the matrix is a
    // difference.
    QTest::newRow("nested set node missing") << "5: c30 t6; 6: c40" << "6/0: t5" << "6/0: 30" << 1;
    // A member of an unknown kind adds nothing to what is expected. If the matrix does report 99,
    // as in the next row, that is one member too many.
    QTest::newRow("unknown kind ignored") << "" << "6/0: c10 x99" << "6/0: 10" << 2;
    QTest::newRow("unknown kind not expected") << "" << "6/0: c10 x99" << "6/0: 10 99" << 1;
    QTest::newRow("matrix lacks the super node") << "" << "6/0: c10" << "" << 1;
    QTest::newRow("matrix key left empty") << "" << "6/0: c10" << "6/0:" << 1;
    QTest::newRow("matrix has an extra key") << "" << "6/0: c10" << "6/0: 10; 6/1: 20" << 1;
    QTest::newRow("matrix has an extra super node") << "" << "6/0: c10" << "6/0: 10; 9/0: 10" << 1;
    // Both sides hold 10 and 20 overall, but on swapped keys, so members must be compared key by
    // key.
    QTest::newRow("member on another key") << "" << "6/0: c10; 6/1: c20" << "6/0: 20; 6/1: 10" << 1;
    QTest::newRow("keys in the project's order")
        << "" << "6/0: c10; 6/1: c20; 7/0: c30" << "6/0: 10; 6/1: 20; 7/0: 30" << 2;
    QTest::newRow("in order, one key skipped") << "" << "6/0: c10; 6/1: c20; 6/2: c30" << "6/0: 10; 6/2: 30" << 1;
    // The empty reported key 6/1 is passed over and the keys after it still line up. With a member
    // in it, as in the row after next in this table, it is an extra key and an alarm.
    QTest::newRow("empty key between project keys") << "" << "6/0: c10; 6/2: c30" << "6/0: 10; 6/1:; 6/2: 30" << 2;
    QTest::newRow("key with members between project keys")
        << "" << "6/0: c10; 6/2: c30" << "6/0: 10; 6/1: 5; 6/2: 30" << 1;
    // Order of super nodes, a nested set, and a super node as member all at once: t5 becomes 50 on
    // key 6/31, and 7/2 keeps 20 and n6.
    QTest::newRow("two super nodes agree")
        << "5: c50" << "6/0: c10; 6/31: t5; 7/2: c20 n6" << "7/2: 20 n6; 6/0: 10; 6/31: 50" << 2;
}
// clang-format on

void TestMtxCheck::superNodes()
{
    QFETCH(QString, sets);
    QFETCH(QString, project);
    QFETCH(QString, reported);
    QFETCH(int, state);
    registerMatrix(1, kSerial, "10.0.0.2");
    reportOnline(kSerial, "10.0.0.2");
    storeSets(sets);
    storeKeys(project);
    reportKeys(kSerial, reported);
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page, 0), QList<int>({ 2, 2, 2, state }));
}

// The flag decides whether the reported data is looked at. Clearing it turns all four icons to
// alarm, but what was reported stays in the registry, so setting it again brings the earlier
// outcome back without a new report.
void TestMtxCheck::statesFollowTheOnlineFlag()
{
    registerMatrix(1, kSerial, "10.0.0.2");
    reportOnline(kSerial, "10.0.0.2");
    storeRules(QStringLiteral("1:10>20"));
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    // Online with the right address, but the project has a rule that the matrix did not report,
    // hence the single alarm.
    QCOMPARE(statesOf(page, 0), QList<int>({ 2, 2, 1, 2 }));
    // Sending base settings clears the flag: the matrix reads as offline.
    MatrixManagerclearBaseInfoGetFlag(kSerial);
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page, 0), QList<int>({ 1, 1, 1, 1 }));
    MatrixManagersetBaseInfoGetFlag(kSerial);
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page, 0), QList<int>({ 2, 2, 1, 2 }));
}

// A check announces to the view only the rows whose outcome changed, and the
// user's selection, current row and scroll position stay where they were.
void TestMtxCheck::checkTouchesOnlyTheRowsThatChanged()
{
    // Padded serials and rising ids put SN0001 into row 0, so SN0004 is row 3 below.
    for (int i = 1; i <= 40; ++i) {
        const QString serial = QStringLiteral("SN%1").arg(i, 4, 10, QLatin1Char('0'));
        registerMatrix(unsigned(i), serial, "10.0.0.2");
        reportOnline(serial, "10.0.0.2");
    }
    QMtxManagerDlg page;
    page.resize(900, 500);
    page.show();
    QVERIFY(checkNow(page));
    QTableView *table = tableOf(page);
    table->selectRow(30);
    // Scrolled after the row was selected, since selecting may itself scroll. The position is away
    // from both ends, so a jump in either direction would be noticed.
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
    const int scrolled = table->verticalScrollBar()->value();
    // If the view could not scroll at all, comparing the position later would prove nothing.
    QVERIFY(scrolled > 0);
    const QAbstractItemModel *model = table->model();
    // dataChanged carries a QVector<int>, which QSignalSpy can record only once the type is
    // registered.
    qRegisterMetaType<QVector<int>>();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    int rebuilt = 0;
    // The context of both lambdas. It is declared after rebuilt and so destroyed first, which cuts
    // the connections before the counter they write to goes away.
    QObject watch;
    connect(model, &QAbstractItemModel::modelReset, &watch, [&rebuilt] { ++rebuilt; });
    connect(model, &QAbstractItemModel::layoutChanged, &watch, [&rebuilt] { ++rebuilt; });

    MatrixManagerclearBaseInfoGetFlag(QStringLiteral("SN0004"));
    QVERIFY(checkNow(page));
    QSet<int> rows;
    // One signal may span several rows, so each range is spread out. The set makes it irrelevant
    // whether the page announces single cells or whole rows.
    for (const QList<QVariant> &signal : qAsConst(changed)) {
        const QModelIndex first = signal.at(0).toModelIndex();
        const QModelIndex last = signal.at(1).toModelIndex();
        for (int row = first.row(); row <= last.row(); ++row)
            rows.insert(row);
    }
    QCOMPARE(rows, QSet<int>({ 3 }));
    QCOMPARE(statesOf(page, 3), QList<int>({ 1, 1, 1, 1 }));
    // A reset or layout change could also leave the right icons, but would put the selection and
    // scroll position at risk.
    QCOMPARE(rebuilt, 0);
    QCOMPARE(table->currentIndex().row(), 30);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), 30);
    QCOMPARE(table->verticalScrollBar()->value(), scrolled);

    // With nothing changed since the last check, the next one must not announce even a single
    // cell.
    changed.clear();
    QVERIFY(checkNow(page));
    QCOMPARE(changed.count(), 0);
}

// A header click sorts: serials and names as the editor lists sort them
// (numbers inside by value), the icons by state. A check that changes a row
// moves it to its place in the order, and the order stays as clicked.
void TestMtxCheck::headerClickSorts()
{
    registerMatrix(1, QStringLiteral("SN10"), "10.0.0.2", QStringLiteral("节点2"));
    registerMatrix(2, QStringLiteral("SN2"), "10.0.0.3", QStringLiteral("节点10"));
    registerMatrix(3, QStringLiteral("SN3"), "10.0.0.4", QStringLiteral("节点3"));
    // Only SN3 is online, so sorting by the online icon has one clear winner.
    reportOnline(QStringLiteral("SN3"), "10.0.0.4");
    QMtxManagerDlg page;
    page.resize(900, 500);
    page.show();
    QVERIFY(checkNow(page));
    QTableView *table = tableOf(page);
    QHeaderView *header = table->horizontalHeader();
    const auto column = [&page](int column) {
        QStringList shown;
        for (int row = 0; row < rowCountOf(page); ++row)
            shown.append(cellText(page, row, column));
        return shown;
    };
    // Clicks the header itself, five pixels into the section and at half its height, so that the
    // real path from mouse to sort is used.
    const auto clickHeader = [header](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    // The order the rows were made in until a header is clicked.
    QCOMPARE(column(0), QStringList({ "SN10", "SN2", "SN3" }));

    clickHeader(0);
    // By value 2, 3, 10; plain text comparison would have put SN10 first.
    QCOMPARE(column(0), QStringList({ "SN2", "SN3", "SN10" }));
    clickHeader(1);
    QCOMPARE(column(1), QStringList({ "节点2", "节点3", "节点10" }));
    clickHeader(MtxListModel::OnlineColumn);
    // The first click may sort either way. A second one is made only if needed, so that the online
    // state 2 is on top from here on.
    if (header->sortIndicatorOrder() != Qt::DescendingOrder)
        clickHeader(MtxListModel::OnlineColumn);
    QCOMPARE(header->sortIndicatorSection(), int(MtxListModel::OnlineColumn));
    QCOMPARE(column(0).first(), QStringLiteral("SN3"));

    const QAbstractItemModel *model = table->model();
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    // SN3 goes offline and SN2 comes online before the same check, so the top row has to change
    // hands without another click.
    MatrixManagerclearBaseInfoGetFlag(QStringLiteral("SN3"));
    reportOnline(QStringLiteral("SN2"), "10.0.0.3");
    QVERIFY(checkNow(page));
    QCOMPARE(column(0).first(), QStringLiteral("SN2"));
    QCOMPARE(iconState(page, 0, MtxListModel::OnlineColumn), 2);
    // Both remaining matrices are offline, so only the state of the second row is tested, not
    // which serial it shows.
    QCOMPARE(iconState(page, 1, MtxListModel::OnlineColumn), 1);
    QCOMPARE(header->sortIndicatorSection(), int(MtxListModel::OnlineColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Rows are moved, not rebuilt: a model reset would cost the user the selection and scroll
    // position.
    QCOMPARE(reset.count(), 0);
}

void TestMtxCheck::searchFiltersRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // The three matrices differ in serial, name and address, so each row here hits through a
    // different field. The last text stands in the operation cells, which the search leaves out,
    // and so finds nothing.
    QTest::newRow("serial") << "SN1" << QStringList { "SN10" };
    QTest::newRow("name, case ignored") << "HALL" << QStringList { "SN10", "SN3" };
    QTest::newRow("Chinese name") << "节点" << QStringList { "SN2" };
    QTest::newRow("address") << "192.168" << QStringList { "SN3" };
    QTest::newRow("operation cell's text") << "详情" << QStringList();
}

// Ctrl+F opens a search above the table that keeps the rows whose serial,
// name or registered address contains the text; Escape empties and closes it.
void TestMtxCheck::searchFiltersRows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    registerMatrix(1, QStringLiteral("SN10"), "10.0.0.2", QStringLiteral("Hall A"));
    registerMatrix(2, QStringLiteral("SN2"), "10.0.0.3", QStringLiteral("节点10"));
    registerMatrix(3, QStringLiteral("SN3"), "192.168.5.4", QStringLiteral("hall b"));
    QMtxManagerDlg page;
    page.resize(900, 500);
    page.show();
    // Keyboard focus is given only in an active window, and the search field is found through the
    // focus below.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QVERIFY(checkNow(page));

    QTest::keyClick(tableOf(page), Qt::Key_F, Qt::ControlModifier);
    // Taking the field from the focus also shows that Ctrl+F put the cursor into it.
    auto *search = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(search);
    QVERIFY(search->isVisible());
    search->setText(text);
    QStringList shown;
    for (int row = 0; row < rowCountOf(page); ++row)
        shown.append(cellText(page, row, 0));
    QCOMPARE(shown, found);

    QTest::keyClick(search, Qt::Key_Escape);
    QVERIFY(search->text().isEmpty());
    QVERIFY(!search->isVisible());
    // Closing the search must bring back the rows it hid, or the table would stay filtered with no
    // sign of it.
    QCOMPARE(rowCountOf(page), 3);
    // The clear button's fade-out animation deletes itself once it has run.
    QTest::qWait(250);
}

// In the main window's content area the rows are made when the page is first
// shown; a row scrolled into view shows what the last check found, also after
// rows above were deleted.
void TestMtxCheck::rowsScrolledIntoViewShowTheLastCheck()
{
    const int matrices = 60;
    for (int i = 1; i <= matrices; ++i)
        registerMatrix(unsigned(i), QStringLiteral("SN%1").arg(i, 4, 10, QLatin1Char('0')), "10.0.0.2");
    const QString last = QStringLiteral("SN%1").arg(matrices, 4, 10, QLatin1Char('0'));
    // Only the last matrix is online. Its states differ from all the others, so a row that shows
    // another matrix's outcome is caught.
    reportOnline(last, "10.0.0.2");
    QWidget host;
    ListEditorKit::markAsPageHost(&host);
    auto *page = new QMtxManagerDlg(&host);
    // Hosted like this, the page makes no rows on construction; they come after host.show(), so
    // they are waited for.
    QCOMPARE(rowCountOf(*page), 0);
    (new QVBoxLayout(&host))->addWidget(page);
    host.resize(900, 500);
    host.show();
    QTRY_COMPARE(rowCountOf(*page), matrices);

    // The first row is deleted through its own delete icon.
    ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
    // The answer is installed before the click, because the delete asks for confirmation before it
    // goes on.
    clickIcon(*page, 0, 6);
    QTRY_COMPARE(rowCountOf(*page), matrices - 1);
    QVERIFY(checkNow(*page));
    QTableView *table = tableOf(*page);
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    // Of 60 rows one was deleted, leaving 59 with the last at index 58, which is matrices - 2.
    const int lastRow = matrices - 2;
    // The row under the lowest pixel of the view is the last one, so it really has been scrolled
    // into sight.
    QCOMPARE(table->rowAt(table->viewport()->height() - 1), lastRow);
    QCOMPARE(cellText(*page, lastRow, 0), last);
    QCOMPARE(statesOf(*page, lastRow), QList<int>({ 2, 2, 2, 2 }));
    QCOMPARE(statesOf(*page, lastRow - 1), QList<int>({ 1, 1, 1, 1 }));
    // Row 57 must belong to SN0059: after the deletion, serial and row number are two apart
    // instead of one.
    QCOMPARE(cellOf(*page, lastRow - 1, 6).data(Qt::UserRole).toString(),
             QStringLiteral("SN%1").arg(matrices - 1, 4, 10, QLatin1Char('0')));
}

void TestMtxCheck::everyRunReadsTheProjectAfresh()
{
    registerMatrix(1, kSerial, "10.0.0.2");
    reportOnline(kSerial, "10.0.0.2");
    reportRules(kSerial, QStringLiteral("1:10>20"));
    reportKeys(kSerial, QStringLiteral("6/0: 10"));
    storeRules(QStringLiteral("1:10>20"));
    storeKeys(QStringLiteral("6/0: c10"));
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page, 0), QList<int>({ 2, 2, 2, 2 }));

    // The project's rule becomes 10>20,30 while the matrix still reports 10>20. The key gains 40
    // in the same way, so the last two icons turn to alarm together.
    MatrixDbStaticRuleAddDst(1, 0x30);
    MatrixDbSuperDevKeyContentAdd(superId(QStringLiteral("6")), 0, 0x40, KEY_CONTENT_TYPE_COMM_DEVICE);
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page, 0), QList<int>({ 2, 2, 1, 1 }));

    // The store's address is read afresh too, not kept from the row's making.
    MatrixDbMatrixDelete(1);
    registerMatrix(1, kSerial, "10.0.0.3");
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page, 0), QList<int>({ 1, 2, 1, 1 }));
}

// A check may keep the project it read last time only while nothing can have
// changed it; a change made by another process shows at the next timed check.
void TestMtxCheck::checkFollowsAnotherProcess_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QList<int>>("states");
    // The statements write to the store's tables directly, with ids in decimal: 48 is 0x30 and 64
    // is 0x40.
    QTest::newRow("rule member added")
        << QStringList{QStringLiteral("insert into static_rule_1_dst values (48)")} << QList<int>({2, 2, 1, 2});
    QTest::newRow("key member added") << QStringList{QStringLiteral("insert into super_dev_4294966790_key_0 values "
                                                                    "(64, 1)")}
                                      << QList<int>({2, 2, 2, 1});
    // Each statement runs in a process of its own, so the store changes twice but ends where it
    // began. The outcome must not be left on the state in between.
    QTest::newRow("added and taken back")
        << QStringList{QStringLiteral("insert into static_rule_1_dst values (48)"),
                       QStringLiteral("delete from static_rule_1_dst where id=48")}
        << QList<int>({2, 2, 2, 2});
    QTest::newRow("address changed")
        << QStringList{QStringLiteral("update matrix_list set ip=167772163")} << QList<int>({1, 2, 2, 2});
}

void TestMtxCheck::checkFollowsAnotherProcess()
{
    QFETCH(QStringList, change);
    QFETCH(QList<int>, states);
    registerMatrix(1, kSerial, "10.0.0.2");
    reportOnline(kSerial, "10.0.0.2");
    reportRules(kSerial, QStringLiteral("1:10>20"));
    reportKeys(kSerial, QStringLiteral("6/0: 10"));
    storeRules(QStringLiteral("1:10>20"));
    storeKeys(QStringLiteral("6/0: c10"));
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page, 0), QList<int>({2, 2, 2, 2}));
    // The second check finds nothing changed and may use the project it kept. The change below
    // therefore meets a page that already has something to throw away.
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page, 0), QList<int>({2, 2, 2, 2}));

    for (const QString &statement : change) {
        QProcess writer;
        // PROJECT_SQL is the path of the helper program. It gives exit code 0 only if its
        // statement succeeded, so the check below proves that the change reached the file.
        writer.start(QStringLiteral(PROJECT_SQL), {halvex::store::projectFilePath(1), statement});
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);
    }
    // No check is asked for here: the page's own timer has to notice the change. Five seconds
    // leave room for two of its two-second intervals.
    QTRY_COMPARE_WITH_TIMEOUT(statesOf(page, 0), states, 5000);
    // And stays so: what the check keeps is what a fresh read gives.
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page, 0), states);
}

void TestMtxCheck::refreshRunsTheCheckAtOnce()
{
    registerMatrix(1, kSerial, "10.0.0.2");
    QMtxManagerDlg page;
    // With the timer stopped, only the button can have started the check seen below.
    page.findChild<QTimer *>()->stop();
    // Reported after the page was made, so its rows still show the alarms of a silent matrix when
    // the button is clicked.
    reportOnline(kSerial, "10.0.0.2");
    clickButton(&page, "m_btnRefresh");
    // The refresh starts a check at once; the rows follow when it is done.
    QVERIFY(page.checking());
    QTRY_COMPARE_WITH_TIMEOUT(statesOf(page, 0), QList<int>({ 2, 2, 2, 2 }), 1000);
}

void TestMtxCheck::tilesForUnregisteredMatrices()
{
    // AB12 is registered and ab12 is not. If case were ignored, the second would be taken for the
    // first and get no tile.
    registerMatrix(1, QStringLiteral("AB12"), "10.0.0.2");
    MatrixManageraddMatrix(QStringLiteral("ZZ"));
    reportOnline(QStringLiteral("AB12"), "10.0.0.2");
    reportOnline(QStringLiteral("ab12"), "10.0.0.5");
    MatrixManageraddMatrix(QStringLiteral("CC"));
    QMtxManagerDlg page;
    // Making the page creates no tiles; they come from a check.
    QVERIFY(page.tiles().isEmpty());
    QVERIFY(checkNow(page));
    // Registry order; serials compare case-sensitively.
    QCOMPARE(tileSerials(page), QStringList({ QStringLiteral("ZZ"), QStringLiteral("ab12"), QStringLiteral("CC") }));
    QMtxNewWidget *tile = page.tiles().at(1);
    QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("m_labIp"))->text(), QStringLiteral("10.0.0.5"));
    QCOMPARE(tile->parentWidget(), page.findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents")));
    QVERIFY(checkNow(page));
    QCOMPARE(page.tiles().size(), 3);
    // The same object as before: a check keeps the tile of a matrix that is still unregistered
    // instead of making a new one, which would lose a click in progress.
    QCOMPARE(page.tiles().at(1), tile);
}

// Follows one matrix full circle: heard but unregistered it has a tile, registering turns that
// into a row, and deleting the row brings the tile back at the next check.
void TestMtxCheck::tileLifecycle()
{
    reportOnline(QStringLiteral("SN9"), "10.0.0.9");
    QMtxManagerDlg page;
    page.show();
    QVERIFY(checkNow(page));
    QCOMPARE(tileSerials(page), QStringList({ QStringLiteral("SN9") }));

    // Must exist before the click, because the click does not return until the modal dialog is
    // closed, and the driver is what fills in and closes it.
    ModalDriver driver(
        [](QWidget *dialog) { fillRegistration(dialog, QStringLiteral("10.0.0.9"), QStringLiteral("ninth")); });
    clickButton(page.tiles().at(0), "m_btnAdd");
    QVERIFY(driver.ran());
    QCOMPARE(driver.className(), QStringLiteral("QMtxManagerRegisterDlg"));
    QCOMPARE(MatrixDbMatrixGetID(QStringLiteral("SN9")), 1);
    QCOMPARE(MatrixDbMatrixGetName(1), QStringLiteral("ninth"));
    QCOMPARE(MatrixDbMatrixGetIp(1), hostOrder("10.0.0.9"));
    // The row is there as soon as the dialog has closed, without a check in between.
    QCOMPARE(rowCountOf(page), 1);
    QCOMPARE(cellText(page, 0, 1), QStringLiteral("ninth"));

    QVERIFY(checkNow(page));
    QVERIFY(page.tiles().isEmpty());
    // The page drops the tile from its list first; the widget itself may live until the event loop
    // deletes it, so this is waited for.
    QTRY_VERIFY(page.findChildren<QMtxNewWidget *>().isEmpty());
    // The address typed in equals the one reported, so the new row agrees in all columns.
    QCOMPARE(statesOf(page, 0), QList<int>({ 2, 2, 2, 2 }));

    {
        // Scoped, so that the prepared answer applies to this one deletion only. asked() makes
        // sure that exactly one question was put.
        ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
        clickIcon(page, 0, 6);
        QCOMPARE(yes.asked(), 1);
    }
    QCOMPARE(rowCountOf(page), 0);
    // An id of 0 means that the store does not know the serial.
    QCOMPARE(MatrixDbMatrixGetID(QStringLiteral("SN9")), 0);
    QVERIFY(checkNow(page));
    // Deleting removes the matrix from the project but not from the registry, so the check finds
    // it unregistered again.
    QCOMPARE(tileSerials(page), QStringList({ QStringLiteral("SN9") }));
}

void TestMtxCheck::registrationTakesTheLowestFreeId()
{
    registerMatrix(1, QStringLiteral("A"), "10.0.0.2");
    registerMatrix(2, QStringLiteral("B"), "10.0.0.3");
    // Ids 1, 2 and 4 are taken. The gap at 3 has to be filled before 5 is considered.
    registerMatrix(4, QStringLiteral("D"), "10.0.0.5");
    reportOnline(QStringLiteral("C"), "10.0.0.4");
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    QCOMPARE(page.tiles().size(), 1);
    ModalDriver driver(
        [](QWidget *dialog) { fillRegistration(dialog, QStringLiteral("10.0.0.4"), QStringLiteral("third")); });
    page.on_addMtx(QStringLiteral("C"));
    QVERIFY(driver.ran());
    QCOMPARE(MatrixDbMatrixGetID(QStringLiteral("C")), 3);
    QCOMPARE(rowCountOf(page), 4);
    // The new row is added at the end, although its id 3 lies before D's 4.
    QCOMPARE(cellText(page, 3, 0), QStringLiteral("C"));
}

void TestMtxCheck::registrationWithEveryIdTakenDoesNothing()
{
    // Fills ids 1 to 999, which leaves none for a new matrix. The address is simply the id, as it
    // plays no part here.
    for (unsigned int id = 1; id <= 999; ++id)
        MatrixDbMatrixAdd(id, QStringLiteral("M"), QStringLiteral("S%1").arg(id), id);
    reportOnline(QStringLiteral("NEW"), "10.0.0.4");
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    QCOMPARE(tileSerials(page), QStringList({ QStringLiteral("NEW") }));
    // Not expected to run. Should a dialog open all the same, it is closed at once, so the test
    // fails instead of hanging.
    ModalDriver driver([](QWidget *dialog) { clickButton(dialog, "m_btnExit"); });
    clickButton(page.tiles().at(0), "m_btnAdd");
    // The page gives up before it shows the dialog, so the user does not fill in a form that could
    // not be stored.
    QVERIFY(!driver.ran());
    QCOMPARE(MatrixDbMatrixGetID(QStringLiteral("NEW")), 0);
    QCOMPARE(MatrixDbMatrixGetNum(), 999);
    QCOMPARE(rowCountOf(page), 999);
}

// The fields hold acceptable values when the dialog is left, so it is the way out, not bad input,
// that keeps the store unchanged.
void TestMtxCheck::cancelledRegistrationChangesNothing()
{
    reportOnline(QStringLiteral("SN9"), "10.0.0.9");
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    ModalDriver driver([](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("m_lineIp"))->setText(QStringLiteral("10.0.0.9"));
        dialog->findChild<QLineEdit *>(QStringLiteral("m_lineName"))->setText(QStringLiteral("x"));
        clickButton(dialog, "m_btnExit");
    });
    clickButton(page.tiles().at(0), "m_btnAdd");
    QVERIFY(driver.ran());
    QCOMPARE(MatrixDbMatrixGetNum(), 0);
    QCOMPARE(rowCountOf(page), 0);
    QVERIFY(checkNow(page));
    // Still unregistered, so the tile stays and the user can try again.
    QCOMPARE(page.tiles().size(), 1);
}

// clang-format off
void TestMtxCheck::tileColumnsFollowTheWidth_data()
{
    // The expected counts fit whole tiles of 413 pixels, with at least one column: 900 gives 2,
    // 1300 gives 3, and 300 or 0 still give 1. The minimum matters, as the position of a tile is
    // worked out by dividing by the column count.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("900 px") << 900 << 2;
    QTest::newRow("exactly one tile") << 413 << 1;
    QTest::newRow("three tiles and a bit") << 1300 << 3;
    QTest::newRow("narrower than a tile") << 300 << 1;
    QTest::newRow("no width at all") << 0 << 1;
}
// clang-format on

void TestMtxCheck::tileColumnsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    for (int i = 0; i < 5; ++i)
        MatrixManageraddMatrix(QStringLiteral("T%1").arg(i));
    QMtxManagerDlg page;
    auto *contents = page.findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
    // The width is set before the check, because the check is what creates the tiles and places
    // them.
    contents->resize(width, 300);
    QVERIFY(checkNow(page));
    auto *grid = qobject_cast<QGridLayout *>(contents->layout());
    QVERIFY(grid);
    // Tiles are made a few per frame.
    QTRY_COMPARE(page.tiles().size(), 5);
    for (int i = 0; i < page.tiles().size(); ++i) {
        // The start values of -1 match no cell, so a tile that is missing from the grid fails the
        // comparison.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(page.tiles().at(i)), &row, &column, &rowSpan, &columnSpan);
        // Filled row by row: with two columns, tile 3 sits in row 1, column 1.
        QCOMPARE(row, i / columns);
        QCOMPARE(column, i % columns);
    }
}

// A click on the address icon opens the registration dialog for a matrix that is already
// registered. Confirming it has to change the entry in place, not add a second one.
void TestMtxCheck::ipIconReRegisters()
{
    registerMatrix(7, kSerial, "192.168.1.10", QStringLiteral("A"));
    QMtxManagerDlg page;
    QString shownIp;
    QString shownName;
    // The shown values are read before fillRegistration() overwrites them; they prove that the
    // dialog opens with the stored entry.
    ModalDriver driver([&](QWidget *dialog) {
        shownIp = dialog->findChild<QLineEdit *>(QStringLiteral("m_lineIp"))->text();
        shownName = dialog->findChild<QLineEdit *>(QStringLiteral("m_lineName"))->text();
        fillRegistration(dialog, QStringLiteral("192.168.1.20"), QStringLiteral("renamed"));
    });
    clickIcon(page, 0, 2);
    QVERIFY(driver.ran());
    QCOMPARE(shownIp, QStringLiteral("192.168.1.10"));
    QCOMPARE(shownName, QStringLiteral("A"));
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    // The id stays 7, although 1 would be the lowest free one: only a new matrix is given an id.
    QCOMPARE(MatrixDbMatrixGetID(kSerial), 7);
    QCOMPARE(MatrixDbMatrixGetIp(7), hostOrder("192.168.1.20"));
    QCOMPARE(MatrixDbMatrixGetName(7), QStringLiteral("renamed"));
    QCOMPARE(cellText(page, 0, 1), QStringLiteral("renamed"));
}

void TestMtxCheck::onlineIconOpensSettingsOnlyWhenOnline()
{
    registerMatrix(1, kSerial, "10.0.0.2");
    QMtxManagerDlg page;
    {
        // The block ends this driver before the next is made, so the two never wait for a dialog
        // at the same time.
        ModalDriver driver([](QWidget *dialog) { clickButton(dialog, "m_btnExit"); });
        clickIcon(page, 0, 3);
        QVERIFY(!driver.ran());
    }
    // No check is asked for between this report and the click, so the click has to go by the
    // registry and not by the icon last shown.
    reportOnline(kSerial, "10.0.0.2");
    ModalDriver driver([](QWidget *dialog) { clickButton(dialog, "m_btnExit"); });
    clickIcon(page, 0, 3);
    QVERIFY(driver.ran());
    QCOMPARE(driver.className(), QStringLiteral("QMtxCfgDlg"));
    // Leaving the settings dialog with its exit button sends nothing, so the flag is still set and
    // the matrix still counts as online.
    QVERIFY(MatrixManagergetBaseInfoGetFlag(kSerial));
}

QTEST_MAIN(TestMtxCheck)
#include "tst_mtxcheck.moc"
