// The matrix page against simulated matrices over the real transport, inside
// a private network namespace: discovery, the online and address icons, the
// downloads behind the static rule and super node icons, and the settings
// dialog. The library listens on 127.0.0.1; each matrix has 127.0.0.2 and up.

#include "confirmanswer.h"
#include "link/wxap.h"
#include "mtxnotation.h"
#include "mtxtestsupport.h"
#include "qmatrixsim.h"
#include "qmtxmanagerdlg.h"
#include "qmtxnewwidget.h"
#include "simulatedmatrices.h"
#include "statusline.h"
#include "windowfixture.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <memory>

using namespace mtxtest;

namespace {

// Runs the matrix page against simulated matrices that talk to the library over loopback sockets,
// and follows each click from the page to the matrix and back. A typical test registers a matrix,
// stores the wanted rules or keys, starts a simulator, waits for its first report, clicks an icon,
// and then watches the registry flags, the icon states and the status line. The registry is what
// links the two sides: a download clears the flag of the part it sends, and the matrix's next
// report sets it again. Most tests stop the page's timer, so that checks run only when the test
// asks. Since answers arrive through the event loop, results are polled with QTRY macros rather
// than compared once.
const QString kSerial = QStringLiteral("SIM0001");
// Kept as a C string because the registration helper and the simulator's start both take it in
// that form.
const char *const kSimAddress = "127.0.0.2";

// Collects the address, online, static rule and super node icons in column order. In these tests 2
// stands for a part that is in order and 1 for one that is not, so { 2, 2, 1, 2 } means that only
// the rules differ.
QList<int> statesOf(QMtxManagerDlg &page, int row = 0)
{
    QList<int> states;
    for (int column = 2; column <= 5; ++column)
        states.append(iconState(page, row, column));
    return states;
}

// The states after a fresh run of the check, for QTRY_COMPARE.
QList<int> checkedStates(QMtxManagerDlg &page)
{
    checkNow(page);
    return statesOf(page);
}

// Clicks in the first row. The namespace has to be spelled out: inside this unnamed namespace the
// name alone finds this two-argument function and stops there, so the three-argument helper would
// not be considered.
void clickIcon(QMtxManagerDlg &page, int column)
{
    mtxtest::clickIcon(page, 0, column);
}

// Sorted because tiles need not come in a fixed order when several simulators report over the
// network. It runs a check first, so it too can be polled.
QStringList sortedTileSerials(QMtxManagerDlg &page)
{
    checkNow(page);
    QStringList serials;
    for (const QMtxNewWidget *tile : page.tiles())
        serials.append(tile->getSerial());
    serials.sort();
    return serials;
}

// Looks up what the simulator was programmed with by super node and then by key. A super node or
// key it was never given yields an empty list, so polling before the download arrives just
// compares unequal.
QList<quint32> sortedMembers(QMatrixSim *sim, quint32 super, int key)
{
    QList<quint32> members = sim->programming().value(super).value(key);
    std::sort(members.begin(), members.end());
    return members;
}

} // namespace

// The simulators and the registry fixture are members, so that cleanup() can clear both when a
// test stops at a failed check.
class TestMtxLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void onlineWithinOneCheckAfterTheReport();
    void wrongRegisteredAddressShowsTheAddressAlarm();
    void staticRuleIconDownloadsOnlyWhenNeeded();
    void downloadResultsAreTold();
    void unconfirmedDownloadIsTold();
    void downloadTellsOfRulesLeftOut();
    void differingReportIsNoConfirmation_data();
    void differingReportIsNoConfirmation();
    void reportOnItsWayIsNoAnswer_data();
    void reportOnItsWayIsNoAnswer();
    void rowWaitsForItsLastPart();
    void superNodeIconDownloadsOnlyWhenNeeded();
    void settingsDialogSendsTheEditedValues_data();
    void settingsDialogSendsTheEditedValues();
    void tilesForSimulatedMatrices();

private:
    // A simulated matrix that reports only when asked to, or after it applied
    // a configuration text.
    QMatrixSim *startSim(const QString &serial, const char *address);
    // Makes the simulator report and waits until the registry took it in.
    bool reportAndWait(QMatrixSim *sim);

    // Holds the registry that the page and the library share; it starts empty for every row, so a
    // matrix is known only through what the row registers or its simulator reports.
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
    // Keeps the simulators; the pointers that startSim() returns are borrowed, and clearing this
    // takes the matrices off the network.
    testsupport::SimulatedMatrices m_sims;
};

// The transport is started once for the whole run, before any fixture, and listens on the loopback
// address alone.
void TestMtxLink::initTestCase()
{
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });
}

void TestMtxLink::init()
{
    QVERIFY(m_fixture.init());
}

// Simulators go first, so that none of them sends a report while the registry beneath is being
// taken down.
void TestMtxLink::cleanup()
{
    m_sims.clear();
    m_fixture.cleanup();
}

// Gives back a pointer owned by the collection, or null if the simulator could not start, which
// every caller checks.
QMatrixSim *TestMtxLink::startSim(const QString &serial, const char *address)
{
    return m_sims.start(serial, address, 0);
}

// Waits for the base-info flag, for up to five seconds, with the event loop running so the report
// can be received. The wait ends at once if the flag is already set, so this only proves the
// arrival of a first report or of one after the flag was cleared.
bool TestMtxLink::reportAndWait(QMatrixSim *sim)
{
    sim->reportNow();
    return QTest::qWaitFor([sim] { return MatrixManagergetBaseInfoGetFlag(sim->serial()); }, 5000);
}

void TestMtxLink::onlineWithinOneCheckAfterTheReport()
{
    // Registered but never heard: all four icons start at 1. No rules or keys are stored, so once
    // the matrix reports there is nothing to differ and all four go to 2.
    registerMatrix(1, kSerial, kSimAddress);
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page), QList<int>({ 1, 1, 1, 1 }));

    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    sim->reportNow();
    // No explicit run: the page's own timer must pick the report up.
    QTRY_COMPARE_WITH_TIMEOUT(statesOf(page), QList<int>({ 2, 2, 2, 2 }), 4500);
}

void TestMtxLink::wrongRegisteredAddressShowsTheAddressAlarm()
{
    registerMatrix(1, kSerial, "127.0.0.9");
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QVERIFY(reportAndWait(sim));
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page), QList<int>({ 1, 2, 2, 2 }));
}

void TestMtxLink::staticRuleIconDownloadsOnlyWhenNeeded()
{
    registerMatrix(1, kSerial, kSimAddress);
    storeRules(QStringLiteral("1:10,20>30; 2:40>50"));
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QVERIFY(reportAndWait(sim));
    QMtxManagerDlg page;
    // With the timer stopped no check runs on its own, so the flags and states read between two
    // steps are those the test itself caused.
    page.findChild<QTimer *>()->stop();
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page), QList<int>({ 2, 2, 1, 2 }));

    // Offline: the click sends nothing, so the registry keeps its rules flag.
    MatrixManagerclearBaseInfoGetFlag(kSerial);
    clickIcon(page, 4);
    QVERIFY(MatrixManagergetRuleGetFlag(kSerial));
    MatrixManagersetBaseInfoGetFlag(kSerial);

    // The spy is created after the offline click, so only the download asked for next can show up
    // in it.
    QSignalSpy applied(sim, &QMatrixSim::applied);
    clickIcon(page, 4);
    // Read straight after the click: the download clears the rules flag at once, before the matrix
    // has had a chance to answer, and the following report sets it again.
    QVERIFY(!MatrixManagergetRuleGetFlag(kSerial));
    QTRY_VERIFY(applied.contains({ QStringLiteral("channelList") }));
    // The two stored rules as they are sent, each node as eight digits: 10,20>30 becomes
    // 00000010,00000020,EEEEEEEE,00000030,0, with the EEEEEEEE between sources and target and a 0
    // after the rule. Rule 2 follows in the same form, and two more zeros close the list.
    QCOMPARE(sim->channelList(), QByteArray("00000010,00000020,EEEEEEEE,00000030,0,00000040,EEEEEEEE,00000050,0,0,0,"));
    // The matrix reports its new list, and the page sees the agreement.
    QTRY_COMPARE(checkedStates(page), QList<int>({ 2, 2, 2, 2 }));

    // Agreeing: another click sends nothing.
    QVERIFY(MatrixManagergetRuleGetFlag(kSerial));
    clickIcon(page, 4);
    QVERIFY(MatrixManagergetRuleGetFlag(kSerial));
    QCOMPARE(statesOf(page), QList<int>({ 2, 2, 2, 2 }));
}

// The page stands alone here; its messages go to the main window's line.
struct MessageLine {
    // Has to be created before the page reports anything. The main window owns the line through
    // setCentralWidget(), so the raw pointer lives as long as this object; declared ahead of the
    // page, it also outlives it.
    MessageLine()
    {
        line = new QStatusLineWidget;
        window.setCentralWidget(line);
    }
    QString text() const { return line->text(); }
    QMainWindow window;
    QStatusLineWidget *line;
};

// The name column also carries the mark that a download is waiting for its confirmation, so tests
// look for that text in it or compare it with the plain name.
QString nameCell(QMtxManagerDlg &page)
{
    return cellText(page, 0, 1);
}

// Walks one matrix through the messages in turn: offline, sent, confirmed, nothing to do, too
// long, and then the settings. Each step builds on the state the one before left, so their order
// matters.
void TestMtxLink::downloadResultsAreTold()
{
    MessageLine messages;
    registerMatrix(1, kSerial, kSimAddress);
    storeRules(QStringLiteral("1:10,20>30"));
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QVERIFY(reportAndWait(sim));
    QMtxManagerDlg page;
    page.findChild<QTimer *>()->stop();
    QVERIFY(checkNow(page));
    // Taken before any download, to show later that the waiting mark is removed without a trace.
    const QString name = nameCell(page);

    MatrixManagerclearBaseInfoGetFlag(kSerial);
    clickIcon(page, 4);
    QVERIFY2(messages.text().contains(QStringLiteral("矩阵不在线")), qPrintable(messages.text()));
    QCOMPARE(messages.line->kind(), statusline::Kind::Warning);
    MatrixManagersetBaseInfoGetFlag(kSerial);

    clickIcon(page, 4);
    // Compared without polling: the message and the mark are set during the click, while the
    // answer can only come once the event loop runs again.
    QCOMPARE(messages.text(), QStringLiteral("已向矩阵 SIM0001（127.0.0.2）发送静态规则，等待矩阵确认……"));
    QVERIFY(nameCell(page).contains(QStringLiteral("等待矩阵确认")));
    // The matrix applies the list and reports it back.
    QTRY_COMPARE(messages.text(), QStringLiteral("矩阵 SIM0001 已确认静态规则"));
    QCOMPARE(messages.line->kind(), statusline::Kind::Success);
    QCOMPARE(nameCell(page), name);

    // Rules now agree after the confirmation, so this click has to be answered with a message
    // instead of a second download.
    clickIcon(page, 4);
    QVERIFY2(messages.text().contains(QStringLiteral("无需下载")), qPrintable(messages.text()));

    // A channel list too long for one frame cannot be downloaded: its button
    // is off and says why, and the page refuses it even when asked directly.
    QString many = QStringLiteral("2:");
    // Builds one rule with 170 different sources, from 4097 up to 4266>30. In the sent form shown
    // by the rule download test a source takes nine characters, so the sources alone come to 1530.
    for (int node = 1; node <= 170; ++node)
        many += QString::number(0x1000 + node) + (node < 170 ? QStringLiteral(",") : QStringLiteral(">30"));
    storeRules(many);
    QVERIFY(checkNow(page));
    QVERIFY(!iconEnabled(page, 0, 4));
    QVERIFY2(iconTip(page, 0, 4).contains(QStringLiteral("超过一帧")), qPrintable(iconTip(page, 0, 4)));
    // Calls the slot directly, past the disabled button, to show that the page does its own check
    // and does not lean on the button being off.
    page.on_iconClicked(kSerial, MTX_DB_ICON_STATIC_RULE);
    QVERIFY2(messages.text().contains(QStringLiteral("超过一帧")), qPrintable(messages.text()));
    QCOMPARE(messages.line->kind(), statusline::Kind::Warning);
    QVERIFY(MatrixManagergetRuleGetFlag(kSerial));

    // Base settings sent from the settings dialog are confirmed the same way.
    ModalDriver driver([](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("m_lineDepth"))->setText(QStringLiteral("60"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnSet")), Qt::LeftButton);
    });
    clickIcon(page, 3);
    QVERIFY(driver.ran());
    QVERIFY2(messages.text().contains(QStringLiteral("发送基本设置")), qPrintable(messages.text()));
    QTRY_COMPARE(messages.text(), QStringLiteral("矩阵 SIM0001 已确认基本设置"));
}

void TestMtxLink::downloadTellsOfRulesLeftOut()
{
    MessageLine messages;
    registerMatrix(1, kSerial, kSimAddress);
    // Rule 2 has no target and rule 3 no source, which makes the two rules the message counts;
    // rule 1 alone is sent. Leaving rules out turns the message into a warning although the
    // download goes ahead.
    storeRules(QStringLiteral("1:10,20>30; 2:40>; 3:>50"));
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QVERIFY(reportAndWait(sim));
    QMtxManagerDlg page;
    page.findChild<QTimer *>()->stop();
    page.runCheck();

    clickIcon(page, 4);
    QCOMPARE(
        messages.text(),
        QStringLiteral("已向矩阵 SIM0001（127.0.0.2）发送静态规则（2 条缺少源或目标的规则未发送），等待矩阵确认……"));
    QCOMPARE(messages.line->kind(), statusline::Kind::Warning);
}

void TestMtxLink::unconfirmedDownloadIsTold()
{
    MessageLine messages;
    registerMatrix(1, kSerial, kSimAddress);
    storeRules(QStringLiteral("1:10>30"));
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QVERIFY(reportAndWait(sim));
    // The matrix goes silent before the download reaches it.
    m_sims.clear();
    QMtxManagerDlg page;
    page.findChild<QTimer *>()->stop();
    clickIcon(page, 4);
    QVERIFY(nameCell(page).contains(QStringLiteral("等待矩阵确认")));
    // The page gives up after ten seconds, beyond the default limit of the QTRY macros, hence the
    // fifteen given here.
    QTRY_COMPARE_WITH_TIMEOUT(messages.text(), QStringLiteral("矩阵 SIM0001 未在 10 秒内确认静态规则"), 15000);
    QCOMPARE(messages.line->kind(), statusline::Kind::Warning);
    QVERIFY(!nameCell(page).contains(QStringLiteral("等待矩阵确认")));
}

void TestMtxLink::differingReportIsNoConfirmation_data()
{
    // The same body covers both kinds of download; the flag picks which icon is clicked and which
    // part the final message has to name.
    QTest::addColumn<bool>("settings");
    QTest::newRow("rules reported with a differing rule") << false;
    QTest::newRow("settings reported with a differing gateway") << true;
}

// The matrix answers the download with a report, but not the one sent: the
// user must not be told it confirmed it.
void TestMtxLink::differingReportIsNoConfirmation()
{
    QFETCH(bool, settings);
    MessageLine messages;
    registerMatrix(1, kSerial, kSimAddress);
    storeRules(QStringLiteral("1:10,20>30"));
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QVERIFY(reportAndWait(sim));
    // Before the report that follows what it applied, the matrix changes it.
    connect(sim, &QMatrixSim::applied, sim, [sim](const QString &what) {
        if (what == QLatin1String("channelList")) {
            // Same sources but target 31 instead of 30: a report that merely arrives, or has the
            // right number of rules, must not pass for a confirmation.
            sim->setChannelList("1:10,20>31");
        } else {
            QMatrixSim::Settings changed = sim->settings();
            // Flips the lowest octet of the gateway, so the reported value differs from the sent
            // one whatever it was.
            changed.gateway ^= 0xFF;
            sim->setSettings(changed);
        }
    });
    QMtxManagerDlg page;
    page.findChild<QTimer *>()->stop();
    QVERIFY(checkNow(page));
    const QString part = settings ? QStringLiteral("基本设置") : QStringLiteral("静态规则");
    if (settings) {
        // The settings are sent as they were read, with nothing edited, so the altered gateway is
        // the only difference between what was sent and what comes back.
        ModalDriver driver([](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnSet")), Qt::LeftButton);
        });
        clickIcon(page, 3);
        QVERIFY(driver.ran());
    } else {
        clickIcon(page, 4);
    }
    QVERIFY2(messages.text().contains(QStringLiteral("等待矩阵确认")), qPrintable(messages.text()));
    // The mark goes with the verdict, told in the same instant.
    QTRY_VERIFY_WITH_TIMEOUT(!nameCell(page).contains(QStringLiteral("等待矩阵确认")), 15000);
    // Read without polling, right after the mark has gone: a message that lagged behind the mark
    // would fail here.
    QCOMPARE(messages.text(), QStringLiteral("矩阵 SIM0001 未在 10 秒内确认%1").arg(part));
}

void TestMtxLink::reportOnItsWayIsNoAnswer_data()
{
    QTest::addColumn<bool>("settings");
    QTest::newRow("rules") << false;
    QTest::newRow("settings") << true;
}

// A report that left the matrix before it took the download in reaches the
// page after the download, with what the matrix held before; the report
// that follows what it applied confirms.
void TestMtxLink::reportOnItsWayIsNoAnswer()
{
    QFETCH(bool, settings);
    MessageLine messages;
    registerMatrix(1, kSerial, kSimAddress);
    storeRules(QStringLiteral("1:10,20>30"));
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QVERIFY(reportAndWait(sim));
    // Recorded before the download, as these are the contents the late report has to carry.
    const QByteArray rulesBefore = sim->channelList();
    const QMatrixSim::Settings settingsBefore = sim->settings();
    bool once = true;
    connect(sim, &QMatrixSim::applied, sim, [&](const QString &what) {
        // Acts on the first download only. The flag is cleared before anything else is done, so a
        // later signal cannot make the simulator send old contents again.
        if (!once || (what != QLatin1String("channelList") && what != QLatin1String("baseSettings")))
            return;
        once = false;
        const QByteArray rules = sim->channelList();
        const QMatrixSim::Settings taken = sim->settings();
        // Puts the old contents back just long enough to report them, then restores what was
        // applied. The simulator's own report follows after this handler, so the page receives the
        // old state first and the new one second.
        sim->setChannelList(rulesBefore);
        sim->setSettings(settingsBefore);
        sim->reportNow();
        sim->setChannelList(rules);
        sim->setSettings(taken);
    });
    QMtxManagerDlg page;
    page.findChild<QTimer *>()->stop();
    QVERIFY(checkNow(page));
    const QString part = settings ? QStringLiteral("基本设置") : QStringLiteral("静态规则");
    if (settings) {
        ModalDriver driver([](QWidget *dialog) {
            // Edited so that the sent settings differ from the earlier ones. Sent unchanged, they
            // would match the old report, which would then rightly count as a confirmation and
            // prove nothing.
            dialog->findChild<QLineEdit *>(QStringLiteral("m_lineDepth"))->setText(QStringLiteral("60"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnSet")), Qt::LeftButton);
        });
        clickIcon(page, 3);
        QVERIFY(driver.ran());
    } else {
        clickIcon(page, 4);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!nameCell(page).contains(QStringLiteral("等待矩阵确认")), 15000);
    // Makes sure the old report really went out; without it a plain confirmed download would pass
    // this test as well.
    QVERIFY(!once);
    QCOMPARE(messages.text(), QStringLiteral("矩阵 SIM0001 已确认%1").arg(part));
}

// Super nodes and then rules go to one matrix; it takes the rules but loses
// its keys. The rules' confirmation must leave the row waiting for the super
// nodes, until they are told unconfirmed.
void TestMtxLink::rowWaitsForItsLastPart()
{
    MessageLine messages;
    registerMatrix(1, kSerial, kSimAddress);
    storeRules(QStringLiteral("1:10,20>30"));
    storeKeys(QStringLiteral("6/0: c10"));
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QVERIFY(reportAndWait(sim));
    // The report is followed by queries for all 32 super nodes; waiting for their answers keeps
    // them from mixing with the download's own.
    QTRY_COMPARE(MatrixManagergetSuperNum(kSerial), 32);
    connect(sim, &QMatrixSim::applied, sim, [sim](const QString &what) {
        if (what != QLatin1String("channelList"))
            sim->setProgramming({});
    });
    QMtxManagerDlg page;
    page.findChild<QTimer *>()->stop();
    page.runCheck();
    // Super nodes go first, so that the rules' confirmation arrives while an older part of the
    // same row is still open.
    clickIcon(page, 5);
    QVERIFY2(messages.text().contains(QStringLiteral("发送超级节点配置")), qPrintable(messages.text()));
    clickIcon(page, 4);
    QTRY_COMPARE(messages.text(), QStringLiteral("矩阵 SIM0001 已确认静态规则"));
    // One mark stands for all open parts of the row, so it may only go when the last of them is
    // settled.
    QVERIFY2(nameCell(page).contains(QStringLiteral("等待矩阵确认")), qPrintable(nameCell(page)));
    QTRY_VERIFY_WITH_TIMEOUT(!nameCell(page).contains(QStringLiteral("等待矩阵确认")), 15000);
    QCOMPARE(messages.text(), QStringLiteral("矩阵 SIM0001 未在 10 秒内确认超级节点配置"));
}

void TestMtxLink::superNodeIconDownloadsOnlyWhenNeeded()
{
    registerMatrix(1, kSerial, kSimAddress);
    // Set 5 refers to set 6, so a key that names set 5 has to take in the members of both.
    storeSets(QStringLiteral("5: c20 t6; 6: c30"));
    storeKeys(QStringLiteral("6/0: c10 t5 x99; 6/4: n7; 7/1:"));
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QVERIFY(reportAndWait(sim));
    // The first report brings the 32 queries, all answered without keys.
    QTRY_COMPARE(MatrixManagergetSuperNum(kSerial), 32);
    QMtxManagerDlg page;
    page.findChild<QTimer *>()->stop();
    QVERIFY(checkNow(page));
    QCOMPARE(statesOf(page), QList<int>({ 2, 2, 2, 1 }));

    MatrixManagerclearBaseInfoGetFlag(kSerial);
    clickIcon(page, 5);
    // Still set, as nothing is sent to a matrix that counts as offline; the same click with the
    // flag restored clears it.
    QVERIFY(MatrixManagergetSuperGetFlag(kSerial));
    MatrixManagersetBaseInfoGetFlag(kSerial);

    clickIcon(page, 5);
    QVERIFY(!MatrixManagergetSuperGetFlag(kSerial));
    const quint32 six = superId(QStringLiteral("6"));
    // Key 6/0 spelled out: c10 gives 0x10, t5 brings 0x20 from set 5 and, through its t6, 0x30
    // from set 6. The x99 entry adds no member.
    QTRY_COMPARE(sortedMembers(sim, six, 0), QList<quint32>({ 0x10, 0x20, 0x30 }));
    QCOMPARE(sim->programming().value(six).value(4), QList<quint32>({ superId(QStringLiteral("7")) }));
    // Its next report brings fresh queries, whose answers agree.
    sim->reportNow();
    QTRY_COMPARE(checkedStates(page), QList<int>({ 2, 2, 2, 2 }));

    QVERIFY(MatrixManagergetSuperGetFlag(kSerial));
    // Everything agrees now, so the flag staying set shows that the click sent nothing.
    clickIcon(page, 5);
    QVERIFY(MatrixManagergetSuperGetFlag(kSerial));
}

// clang-format off
void TestMtxLink::settingsDialogSendsTheEditedValues_data()
{
    // A null text leaves the field as the dialog filled it. The depth and gateway numbers are what
    // must be held at the end, so in refused rows they are the old values, not the typed ones.
    QTest::addColumn<QString>("depthText");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("gatewayText");
    QTest::addColumn<quint32>("gateway");
    QTest::addColumn<bool>("refused");
    QTest::newRow("unchanged") << QString() << 40 << QString() << 0x7F000001u << false;
    // Cut to 16 bits, 70000 would come back as 4464, so this row catches a narrower field anywhere
    // on the way there and back.
    QTest::newRow("depth above 16 bits") << "70000" << 70000 << QString() << 0x7F000001u << false;
    QTest::newRow("gateway edited") << "60" << 60 << "127.0.0.254" << 0x7F0000FEu << false;
    // Refused fields: the registry keeps what the matrix reported, and the
    // base-info flag that a download clears stays set: nothing went out.
    QTest::newRow("depth not a number") << "abc" << 40 << QString() << 0x7F000001u << true;
    QTest::newRow("gateway not an address") << "60" << 40 << "300.1.1.1" << 0x7F000001u << true;
}
// clang-format on

void TestMtxLink::settingsDialogSendsTheEditedValues()
{
    QFETCH(QString, depthText);
    QFETCH(int, depth);
    QFETCH(QString, gatewayText);
    QFETCH(quint32, gateway);
    QFETCH(bool, refused);
    registerMatrix(1, kSerial, kSimAddress);
    QMatrixSim *sim = startSim(kSerial, kSimAddress);
    QVERIFY(sim);
    QMatrixSim::Settings initial;
    initial.gateway = 0x7F000001u;
    initial.version = 7;
    initial.jbDepth = 40;
    sim->setSettings(initial);
    QVERIFY(reportAndWait(sim));
    QMtxManagerDlg page;
    page.findChild<QTimer *>()->stop();

    QSignalSpy applied(sim, &QMatrixSim::applied);
    ModalDriver driver([&](QWidget *dialog) {
        // The serial field is never read back.
        dialog->findChild<QLineEdit *>(QStringLiteral("m_lineSerial"))->setText(QStringLiteral("OTHER"));
        if (!depthText.isNull())
            dialog->findChild<QLineEdit *>(QStringLiteral("m_lineDepth"))->setText(depthText);
        if (!gatewayText.isNull())
            dialog->findChild<QLineEdit *>(QStringLiteral("m_lineGateway"))->setText(gatewayText);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnSet")), Qt::LeftButton);
        if (refused) {
            QVERIFY(dialog->isVisible());
            // A refused dialog stays open, and the click on the icon returns only once it is
            // closed, so the driver has to leave it by the exit button.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnExit")), Qt::LeftButton);
        }
    });
    clickIcon(page, 3);
    QVERIFY(driver.ran());
    if (refused) {
        QVERIFY(MatrixManagergetBaseInfoGetFlag(kSerial));
        MATRIX_BASE_CFG kept = {};
        MatrixManagerGetBaseCfg(kSerial, &kept);
        QCOMPARE(kept.jbDepth, depth);
        // The registry keeps addresses in network byte order while the simulator's settings and
        // the table use host order, hence the conversion here and none for the simulator's gateway
        // below.
        QCOMPARE(kept.gateway, qToBigEndian(gateway));
        QVERIFY(applied.isEmpty());
        return;
    }

    QTRY_VERIFY(applied.contains({ QStringLiteral("baseSettings") }));
    QCOMPARE(sim->settings().jbDepth, depth);
    QCOMPARE(sim->settings().gateway, gateway);
    // Fields nobody edited must survive the trip, as the dialog sends the whole set of settings
    // and not just the changed ones.
    QCOMPARE(sim->settings().netmask, initial.netmask);
    QCOMPARE(sim->address(), QHostAddress(QLatin1String(kSimAddress)));
    // The matrix reports again after applying; the registry takes it in.
    QTRY_VERIFY(MatrixManagergetBaseInfoGetFlag(kSerial));
    MATRIX_BASE_CFG cfg = {};
    MatrixManagerGetBaseCfg(kSerial, &cfg);
    QCOMPARE(cfg.jbDepth, depth);
    QCOMPARE(cfg.version, 7);
    QCOMPARE(MatrixManagergetMatrixs(), QStringList({ kSerial }));
}

// Follows the split between table and tiles: a matrix that is heard shows as a tile while
// unregistered and as a row once registered. SIM0002 is registered from the start, so three
// reporting matrices give two tiles.
void TestMtxLink::tilesForSimulatedMatrices()
{
    registerMatrix(1, QStringLiteral("SIM0002"), "127.0.0.3");
    const QStringList serials = { QStringLiteral("SIM0001"), QStringLiteral("SIM0002"), QStringLiteral("SIM0003") };
    const char *addresses[] = { "127.0.0.2", "127.0.0.3", "127.0.0.4" };
    QMtxManagerDlg page;
    page.findChild<QTimer *>()->stop();
    for (int i = 0; i < 3; ++i) {
        QMatrixSim *sim = startSim(serials.at(i), addresses[i]);
        QVERIFY(sim);
        sim->reportNow();
    }
    QTRY_COMPARE(sortedTileSerials(page), QStringList({ QStringLiteral("SIM0001"), QStringLiteral("SIM0003") }));
    QTRY_COMPARE(checkedStates(page), QList<int>({ 2, 2, 2, 2 }));

    // Stands ready for the registration dialog that the tile's add button opens; it types the
    // address SIM0003 really has, so that the new row's address icon agrees too.
    ModalDriver driver([](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("m_lineIp"))->setText(QStringLiteral("127.0.0.4"));
        dialog->findChild<QLineEdit *>(QStringLiteral("m_lineName"))->setText(QStringLiteral("third"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
    });
    for (QMtxNewWidget *tile : page.tiles()) {
        if (tile->getSerial() == QLatin1String("SIM0003"))
            QTest::mouseClick(tile->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
    }
    QVERIFY(driver.ran());
    QCOMPARE(sortedTileSerials(page), QStringList({ QStringLiteral("SIM0001") }));
    // The newly registered matrix takes the second row, and its icons are already right without
    // another report, since the registry kept what it heard while the matrix was only a tile.
    QCOMPARE(statesOf(page, 1), QList<int>({ 2, 2, 2, 2 }));

    {
        // Deleting asks for confirmation, so the prepared answer must exist before the click; the
        // block ends its life right after the one question expected.
        ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
        clickIcon(page, 6);
        QCOMPARE(yes.asked(), 1);
    }
    // Row 0 was SIM0002. Deleting it removes the registration only; the matrix is still heard, so
    // it comes back as a tile.
    QCOMPARE(sortedTileSerials(page), QStringList({ QStringLiteral("SIM0001"), QStringLiteral("SIM0002") }));
}

QTEST_MAIN(TestMtxLink)
#include "tst_mtxlink.moc"
