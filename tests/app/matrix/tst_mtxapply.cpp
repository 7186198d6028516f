// "下发到全网" against simulated matrices over the real transport, inside a
// private network namespace: the pre-flight's verdicts and default ticks,
// the run with one progress bar and a result per matrix, the page's check
// going on meanwhile, and cancelling between matrices.

#include "link/wxap.h"
#include "mtxapplymodel.h"
#include "mtxnotation.h"
#include "mtxtestsupport.h"
#include "qmatrixsim.h"
#include "qmtxapplydlg.h"
#include "qmtxmanagerdlg.h"
#include "simulatedmatrices.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace mtxtest;

// Each test stores the project's rules, registers matrices, starts a simulator for those that
// shall answer, and then works through the page and its dialog. Reports arrive over the event
// loop, so a state that depends on one is waited for with QTRY_ macros before anything is built on
// it.
class TestMtxApply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void preflightAndRun();
    void cancelStopsBetweenMatrices();

private:
    // Gives null if the simulator did not start, which callers check. m_sims keeps the simulator,
    // so callers must not delete it.
    QMatrixSim *startSim(const QString &serial, const char *address);
    // The dialog's row of serial.
    int rowOf(const QString &serial) const;
    QString cell(const QString &serial, int column) const;
    // Saves the dialog's picture where CORVANE_SCREENSHOTS names a folder.
    void screenshot(const QString &name) const;

    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
    // Holds the simulators of the running test; cleanup() empties it, after which pointers from
    // startSim() are no longer to be used.
    testsupport::SimulatedMatrices m_sims;
    std::unique_ptr<QMtxManagerDlg> m_page;
    // Borrowed from m_page through applyDialog(), so it must not be used once the page is gone.
    QMtxApplyDlg *m_dialog = nullptr;
};

void TestMtxApply::initTestCase()
{
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });
}

void TestMtxApply::init()
{
    QVERIFY(m_fixture.init());
}

void TestMtxApply::cleanup()
{
    // The page goes first because it works with the simulators and the project; m_dialog would
    // dangle after it and is cleared at once.
    m_page.reset();
    m_dialog = nullptr;
    m_sims.clear();
    m_fixture.cleanup();
}

QMatrixSim *TestMtxApply::startSim(const QString &serial, const char *address)
{
    return m_sims.start(serial, address, 200);
}

int TestMtxApply::rowOf(const QString &serial) const
{
    // Rows are searched by serial, so the tests do not depend on the order the model lists them
    // in.
    const QList<MtxApplyCheck::Row> &rows = m_dialog->model()->rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).serial == serial)
            return i;
    }
    return -1;
}

QString TestMtxApply::cell(const QString &serial, int column) const
{
    return m_dialog->model()->index(rowOf(serial), column).data().toString();
}

void TestMtxApply::screenshot(const QString &name) const
{
    // An unset or empty variable means no pictures. Otherwise "apply-done" gives apply-done.png
    // for the dialog and apply-done-page.png for the page. The result of save() is not looked at,
    // so a missing folder does not fail a test.
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (!folder.isEmpty()) {
        m_dialog->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
        m_page->grab().save(QDir(folder).filePath(name + QStringLiteral("-page.png")));
    }
}

void TestMtxApply::preflightAndRun()
{
    // A lacks the project's rules; B agrees already; C is registered but
    // silent; D is heard from two addresses.
    storeRules(QStringLiteral("1:10>20"));
    registerMatrix(1, QStringLiteral("A"), "127.0.0.2", QStringLiteral("一号机房"));
    registerMatrix(2, QStringLiteral("B"), "127.0.0.3", QStringLiteral("二号机房"));
    registerMatrix(3, QStringLiteral("C"), "127.0.0.4", QStringLiteral("三号机房"));
    registerMatrix(4, QStringLiteral("D"), "127.0.0.5", QStringLiteral("四号机房"));
    QMatrixSim *a = startSim(QStringLiteral("A"), "127.0.0.2");
    QMatrixSim *b = startSim(QStringLiteral("B"), "127.0.0.3");
    QVERIFY(a && b);
    // B's list carries source 10 and destination 20, as the stored rule 1:10>20 does, so B has
    // nothing to be sent.
    b->setChannelList("00000010,EEEEEEEE,00000020,0,0,");
    // Two simulators with one serial on different addresses make the conflict that must block D.
    QVERIFY(startSim(QStringLiteral("D"), "127.0.0.5") && startSim(QStringLiteral("D"), "127.0.0.6"));

    m_page.reset(new QMtxManagerDlg);
    m_page->setProjectId(1);
    QPushButton *open = m_page->findChild<QPushButton *>(QStringLiteral("m_btnApplyAll"));
    QVERIFY(open);
    // The conflict exists only after both senders were heard, so it is polled for up to five
    // seconds before the dialog is opened. The flags count only if the health query returned 0.
    const auto inConflict = [] {
        MATRIX_HEALTH_INFO health = {};
        return MatrixManagerGetHealth(QStringLiteral("D"), &health) == 0 && (health.flags & MATRIX_TRUST_CONFLICT);
    };
    QTRY_VERIFY_WITH_TIMEOUT(inConflict(), 5000);
    QTest::mouseClick(open, Qt::LeftButton);
    m_dialog = m_page->applyDialog();
    // The click has already returned here with the dialog on screen, so the dialog does not hold
    // up its caller.
    QVERIFY(m_dialog && m_dialog->isVisible());
    m_dialog->resize(1100, 560);
    // The column changes as reports come in. Waiting for both A and B makes sure the verdicts
    // below rest on received rules.
    QTRY_COMPARE(cell(QStringLiteral("B"), MtxApplyModel::DiffersColumn), QStringLiteral("与项目一致"));
    QTRY_VERIFY(cell(QStringLiteral("A"), MtxApplyModel::DiffersColumn).contains(QStringLiteral("条规则不同")));

    struct Expected {
        const char *serial;
        MtxApplyCheck::Verdict verdict;
        bool ticked;
        bool tickable;
    };
    // The default ticks follow from the verdict: Ready is ticked, Warning is left to the user, and
    // Blocked cannot be ticked at all.
    const Expected expected[] = {
        { "A", MtxApplyCheck::Verdict::Ready, true, true },
        { "B", MtxApplyCheck::Verdict::Warning, false, true },
        { "C", MtxApplyCheck::Verdict::Blocked, false, false },
        { "D", MtxApplyCheck::Verdict::Blocked, false, false },
    };
    MtxApplyModel *model = m_dialog->model();
    for (const Expected &e : expected) {
        const QString serial = QString::fromLatin1(e.serial);
        const int row = rowOf(serial);
        QVERIFY2(row >= 0, e.serial);
        QCOMPARE(int(model->rows().at(row).verdict), int(e.verdict));
        const QModelIndex tick = model->index(row, MtxApplyModel::SerialColumn);
        QCOMPARE(tick.data(Qt::CheckStateRole) == Qt::Checked, e.ticked);
        QCOMPARE(bool(model->flags(tick) & Qt::ItemIsUserCheckable), e.tickable);
        QVERIFY(model->index(row, MtxApplyModel::VerdictColumn).data(Qt::BackgroundRole).isValid());
    }
    // The model itself refuses the tick of a blocked row; the missing checkable flag is not the
    // only bar.
    QVERIFY(!model->setData(model->index(rowOf(QStringLiteral("C")), 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(cell(QStringLiteral("D"), MtxApplyModel::SendersColumn).contains(QStringLiteral("127.0.0.6")));
    // A tick the user gives is kept over the next pre-flight; B still has nothing to send.
    QVERIFY(model->setData(model->index(rowOf(QStringLiteral("B")), 0), Qt::Checked, Qt::CheckStateRole));
    m_dialog->refresh();
    // A by default and B by the user's tick, which refresh() has to leave in place.
    QCOMPARE(model->selectedRows().size(), 2);
    screenshot(QStringLiteral("apply-preflight"));

    // Both spies are set before the click, so nothing the run sends can be missed.
    QSignalSpy applied(a, &QMatrixSim::applied);
    QSignalSpy appliedB(b, &QMatrixSim::applied);
    QPushButton *apply = m_dialog->findChild<QPushButton *>(QStringLiteral("m_btnApply"));
    QVERIFY(apply && apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    // The run goes on in the event loop after the click returns. Until it ends the close button is
    // hidden.
    QVERIFY(m_dialog->run()->isRunning());
    QVERIFY(!m_dialog->findChild<QPushButton *>(QStringLiteral("m_btnClose"))->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->run()->isRunning(), 15000);
    // Looks for one emission whose only argument is "channelList"; other emissions do not matter.
    QVERIFY(applied.contains({ QStringLiteral("channelList") }));
    // B was ticked and took part in the run, yet nothing was applied to it.
    QCOMPARE(appliedB.count(), 0);
    QVERIFY2(cell(QStringLiteral("A"), MtxApplyModel::ResultColumn).startsWith(QStringLiteral("矩阵已确认")),
             qPrintable(cell(QStringLiteral("A"), MtxApplyModel::ResultColumn)));
    // C was never part of the run, so its result stays empty instead of reading as skipped.
    QCOMPARE(cell(QStringLiteral("C"), MtxApplyModel::ResultColumn), QString());
    QProgressBar *progress = m_dialog->findChild<QProgressBar *>(QStringLiteral("m_progress"));
    QCOMPARE(progress->value(), progress->maximum());
    // The 2 confirmed are A, which answered, and B, which agreed without a transmission. C and D
    // were not ticked and do not enter the counts.
    QCOMPARE(m_dialog->findChild<QLabel *>(QStringLiteral("m_labelSummary"))->text(),
             QStringLiteral("下发完成：已确认 2 台，未确认 0 台，跳过 0 台"));
    QCOMPARE(cell(QStringLiteral("B"), MtxApplyModel::ResultColumn), QStringLiteral("已与项目一致，无需发送"));
    screenshot(QStringLiteral("apply-done"));
}

void TestMtxApply::cancelStopsBetweenMatrices()
{
    // Neither matrix confirms: both lack the rules and the first never
    // reports again once it has them.
    storeRules(QStringLiteral("1:10>20"));
    registerMatrix(1, QStringLiteral("A"), "127.0.0.2");
    registerMatrix(2, QStringLiteral("B"), "127.0.0.3");
    QMatrixSim *a = startSim(QStringLiteral("A"), "127.0.0.2");
    QMatrixSim *b = startSim(QStringLiteral("B"), "127.0.0.3");
    QVERIFY(a && b);
    // Wired before the page exists, so that A falls silent at its first applied setting, however
    // soon that comes.
    connect(a, &QMatrixSim::applied, a, &QMatrixSim::stop);
    QSignalSpy appliedB(b, &QMatrixSim::applied);

    m_page.reset(new QMtxManagerDlg);
    m_page->setProjectId(1);
    // Both must have reported before the dialog opens, as a matrix not yet heard is blocked and
    // would not be ticked.
    QTRY_VERIFY(MatrixManagergetBaseInfoGetFlag(QStringLiteral("A"))
                && MatrixManagergetBaseInfoGetFlag(QStringLiteral("B")));
    m_page->openApply();
    m_dialog = m_page->applyDialog();
    QTRY_COMPARE(m_dialog->model()->selectedRows().size(), 2);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("m_btnApply")), Qt::LeftButton);
    // The cancel has to land while the first matrix is being waited for. The step must first read
    // Sending, and A having stopped then proves that its rules arrived.
    QTRY_COMPARE(int(m_dialog->run()->steps().at(0).result), int(MtxApplyRun::Result::Sending));
    QTRY_VERIFY(!a->isRunning());
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("m_btnCancel")), Qt::LeftButton);
    QTRY_VERIFY(!m_dialog->run()->isRunning());
    // The matrix already sent to counts as not confirmed, the one not yet begun as skipped.
    // Together they are the two that were ticked.
    QCOMPARE(int(m_dialog->run()->steps().at(0).result), int(MtxApplyRun::Result::NotConfirmed));
    QCOMPARE(int(m_dialog->run()->steps().at(1).result), int(MtxApplyRun::Result::Skipped));
    QCOMPARE(appliedB.count(), 0);
    QCOMPARE(m_dialog->findChild<QLabel *>(QStringLiteral("m_labelSummary"))->text(),
             QStringLiteral("下发已取消：已确认 0 台，未确认 1 台，跳过 1 台"));
}

QTEST_MAIN(TestMtxApply)
#include "tst_mtxapply.moc"
