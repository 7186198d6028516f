// What the matrix page keeps of a registration: one row per serial, a row
// deleted only when the user agrees, a re-registration that fails as a whole,
// and the registered address following the settings dialog.

#include "confirmanswer.h"
#include "mtxtestsupport.h"
#include "qmtxcfgdlg.h"
#include "qmtxmanagerdlg.h"
#include "qmtxnewwidget.h"
#include "statusline.h"
#include "storetestsupport.h"
#include "windowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace mtxtest;
using ConfirmTest::Answer;
using ConfirmTest::Choice;

namespace {

const QString kSerial = QStringLiteral("SN0001");

// The check returns only from this helper, so a missing button is recorded as a failure under its
// name and the click never gets a null pointer, while the calling test runs on.
void clickButton(QWidget *parent, const char *name)
{
    auto *button = parent->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Gives null when the dialog has no line edit of that object name. The callers use the result
// unchecked, so the names must match the dialog's own.
QLineEdit *field(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QLatin1String(name));
}

// Fills the registration dialog and presses "添加"; remembers what it showed.
std::unique_ptr<ModalDriver> registerAs(const QString &ip, const QString &name, QString *shownName = nullptr)
{
    // Captures by value, since the driver acts after this function has returned. Only the pointer
    // shownName is copied, so the string behind it must outlive the driver.
    return std::make_unique<ModalDriver>([=](QWidget *dialog) {
        // Read before anything is typed; after the setText calls it would give back the name
        // passed in.
        if (shownName)
            *shownName = field(dialog, "m_lineName")->text();
        field(dialog, "m_lineIp")->setText(ip);
        field(dialog, "m_lineName")->setText(name);
        clickButton(dialog, "m_btnAdd");
    });
}

QString projectFile()
{
    // The file of project 1, the same project that reRegistrationFailsWhole reloads.
    return halvex::store::dataFilePath(QStringLiteral("matrix_system_1.db"));
}

} // namespace

class TestMtxRegistration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowDeleteAsks_data();
    void rowDeleteAsks();
    void deleteKeyNeedsSelection();
    void deleteOfMissingMatrixDeletesNothing();
    void oneRowPerSerial_data();
    void oneRowPerSerial();
    void reRegistrationFailsWhole_data();
    void reRegistrationFailsWhole();
    void settingsAddressFollowsRegistration_data();
    void settingsAddressFollowsRegistration();

private:
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
};

void TestMtxRegistration::initTestCase()
{
    QCOMPARE(MatrixManagerInitial(), 0);
}

// Qt Test runs this before each data row, not just each function, so registrations made in one row
// must not be expected in the next.
void TestMtxRegistration::init()
{
    QVERIFY(m_fixture.init());
}

void TestMtxRegistration::cleanup()
{
    m_fixture.cleanup();
}

void TestMtxRegistration::rowDeleteAsks_data()
{
    QTest::addColumn<bool>("agree");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("删除") << true << false;
    QTest::newRow("取消") << false << false;
    QTest::newRow("Delete 键 删除") << true << true;
    QTest::newRow("Delete 键 取消") << false << true;
}

void TestMtxRegistration::rowDeleteAsks()
{
    QFETCH(bool, agree);
    QFETCH(bool, byKey);
    registerMatrix(1, kSerial, "192.168.1.10", QStringLiteral("Hall A"));
    QMtxManagerDlg page;
    // Owned by the page and destroyed with it. The page's messages are read back through
    // statusline::current below.
    new QStatusLineWidget(&page);

    // Set up before the key or click, because the question is raised and answered within that
    // call: the checks follow without waiting.
    Answer answer(agree ? Choice::GoOn : Choice::Cancel);
    if (byKey) {
        tableOf(page)->selectRow(0);
        QTest::keyClick(tableOf(page), Qt::Key_Delete);
    } else {
        // Column 6 holds the delete icon; the click must lead to the same question as the Delete
        // key on the selected row.
        clickIcon(page, 0, 6);
    }

    QCOMPARE(answer.asked(), 1);
    QVERIFY(answer.cancelWasDefault());
    QVERIFY(answer.text().contains(kSerial));
    QVERIFY(answer.text().contains(QStringLiteral("Hall A")));
    // The lookup gives 0 for a serial that is not registered, so agreeing turns 1 into 0 and
    // cancelling leaves 1.
    QCOMPARE(MatrixDbMatrixGetID(kSerial), agree ? 0 : 1);
    QCOMPARE(rowCountOf(page), agree ? 0 : 1);
    QCOMPARE(statusline::current(&page).contains(QStringLiteral("已删除矩阵")), agree);
}

// Delete with no row selected deletes nothing and asks nothing.
void TestMtxRegistration::deleteKeyNeedsSelection()
{
    registerMatrix(1, kSerial, "192.168.1.10", QStringLiteral("Hall A"));
    QMtxManagerDlg page;
    // Clears the current cell as well as the selection, as a table view can have one without the
    // other.
    tableOf(page)->setCurrentIndex(QModelIndex());
    tableOf(page)->clearSelection();

    // Agrees on purpose: if a question did come up, the row would really go and the checks below
    // would notice.
    Answer answer(Choice::GoOn);
    QTest::keyClick(tableOf(page), Qt::Key_Delete);
    // Lets the event loop run, so that a question raised with a delay is counted too.
    QTest::qWait(50);

    QCOMPARE(answer.asked(), 0);
    QCOMPARE(MatrixDbMatrixGetID(kSerial), 1);
    QCOMPARE(rowCountOf(page), 1);
}

// The row outlived its registration (another program removed it): the delete
// names it as missing, asks nothing, touches no other matrix and claims no
// deletion.
void TestMtxRegistration::deleteOfMissingMatrixDeletesNothing()
{
    registerMatrix(1, kSerial, "192.168.1.10", QStringLiteral("Hall A"));
    registerMatrix(2, QStringLiteral("SN0002"), "192.168.1.11", QStringLiteral("Hall B"));
    QMtxManagerDlg page;
    new QStatusLineWidget(&page);
    QCOMPARE(rowCountOf(page), 2);
    // Removes the registration in the store, not through the page, so row 0 still shows SN0001
    // when its icon is clicked.
    QCOMPARE(MatrixDbMatrixDelete(1), 0);

    Answer answer(Choice::GoOn);
    clickIcon(page, 0, 6);

    QCOMPARE(answer.asked(), 0);
    QVERIFY2(statusline::current(&page).contains(QStringLiteral("不在项目中")), qPrintable(statusline::current(&page)));
    QVERIFY(!statusline::current(&page).contains(QStringLiteral("已删除")));
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    QCOMPARE(MatrixDbMatrixGetID(QStringLiteral("SN0002")), 2);
    // The refused delete also refreshes the table: the stale row goes and SN0002 moves up from row
    // 1 to row 0.
    QCOMPARE(rowCountOf(page), 1);
    QCOMPARE(cellText(page, 0, 0), QStringLiteral("SN0002"));
}

void TestMtxRegistration::oneRowPerSerial_data()
{
    QTest::addColumn<bool>("registeredElsewhere"); // stored while the tile was up
    QTest::newRow("tile registers and goes at once") << false;
    QTest::newRow("stale tile edits the stored row") << true;
}

void TestMtxRegistration::oneRowPerSerial()
{
    QFETCH(bool, registeredElsewhere);
    reportOnline(kSerial, "10.0.0.5");
    QMtxManagerDlg page;
    QVERIFY(checkNow(page));
    QCOMPARE(page.tiles().size(), 1);
    // A guarded pointer, since the page deletes the tile during the test and a plain one would
    // dangle.
    QPointer<QMtxNewWidget> tile = page.tiles().first();
    if (registeredElsewhere)
        registerMatrix(4, kSerial, "10.0.0.5", QStringLiteral("first"));

    QString shownName;
    // The driver must exist before the click, which does not return until the registration dialog
    // it opens has been dealt with.
    auto driver = registerAs(QStringLiteral("10.0.0.5"), QStringLiteral("second"), &shownName);
    clickButton(tile, "m_btnAdd");
    QVERIFY(driver->ran());

    // No check has run since: the tile is out of the page already.
    QVERIFY(page.tiles().isEmpty());
    QVERIFY(tile.isNull() || !tile->isVisible());
    // The tile may be hidden first and deleted later by the event loop; this waits for the actual
    // deletion.
    QTRY_VERIFY(tile.isNull());
    // The dialog looks up the store when it opens. With the serial stored as id 4 meanwhile, it
    // shows "first", although the tile was made when nothing was registered.
    QCOMPARE(shownName, registeredElsewhere ? QStringLiteral("first") : QString());
    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    // A stale tile must edit the stored row, so id 4 stays. Without one, the new registration gets
    // id 1. Either way one row named "second" remains.
    QCOMPARE(MatrixDbMatrixGetID(kSerial), registeredElsewhere ? 4 : 1);
    QCOMPARE(MatrixDbMatrixGetName(unsigned(MatrixDbMatrixGetID(kSerial))), QStringLiteral("second"));
    QCOMPARE(rowCountOf(page), 1);
    QCOMPARE(cellText(page, 0, 1), QStringLiteral("second"));
    // The matrix is still reported online, but a registered serial gets no tile again.
    QVERIFY(checkNow(page));
    QVERIFY(page.tiles().isEmpty());
}

void TestMtxRegistration::reRegistrationFailsWhole_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("sound project file") << false;
    QTest::newRow("read-only project file") << true;
}

void TestMtxRegistration::reRegistrationFailsWhole()
{
    QFETCH(bool, readOnly);
    registerMatrix(3, kSerial, "192.168.1.10", QStringLiteral("old"));
    if (readOnly) {
        // Marked only after registerMatrix, which has to write. The reload then makes the store
        // take up the project file in its read-only state.
        QVERIFY(storetest::markReadOnly(projectFile()));
        QCOMPARE(MatrixDbReload(1), 0);
    }
    QMtxManagerDlg page;
    new QStatusLineWidget(&page);

    auto driver = registerAs(QStringLiteral("192.168.1.11"), QStringLiteral("new"));
    clickIcon(page, 0, 2);
    QVERIFY(driver->ran());

    QCOMPARE(MatrixDbMatrixGetNum(), 1);
    QCOMPARE(MatrixDbMatrixGetID(kSerial), 3);
    // Name and address are checked separately, because a half-done change would leave "new" beside
    // 192.168.1.10.
    QCOMPARE(MatrixDbMatrixGetName(3), readOnly ? QStringLiteral("old") : QStringLiteral("new"));
    QCOMPARE(MatrixDbMatrixGetIp(3), hostOrder(readOnly ? "192.168.1.10" : "192.168.1.11"));
    QCOMPARE(cellText(page, 0, 1), readOnly ? QStringLiteral("old") : QStringLiteral("new"));
    QCOMPARE(statusline::current(&page).contains(QStringLiteral("原登记保持不变")), readOnly);
}

void TestMtxRegistration::settingsAddressFollowsRegistration_data()
{
    QTest::addColumn<QString>("registered"); // empty: not registered
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("afterwards");
    QTest::newRow("moved, agreed") << "192.168.1.10" << "192.168.1.20" << true << true << "192.168.1.20";
    QTest::newRow("moved, declined") << "192.168.1.10" << "192.168.1.20" << false << true << "192.168.1.10";
    QTest::newRow("address kept") << "192.168.1.10" << "192.168.1.10" << true << false << "192.168.1.10";
    QTest::newRow("registration already there") << "192.168.1.20" << "192.168.1.20" << true << false
                                                << "192.168.1.20";
    QTest::newRow("registration differs, address kept")
        << "192.168.1.99" << "192.168.1.10" << true << false << "192.168.1.99";
    QTest::newRow("not registered") << "" << "192.168.1.20" << true << false << "";
}

void TestMtxRegistration::settingsAddressFollowsRegistration()
{
    QFETCH(QString, registered);
    QFETCH(QString, typed);
    QFETCH(bool, agree);
    QFETCH(bool, asked);
    QFETCH(QString, afterwards);
    if (!registered.isEmpty())
        registerMatrix(1, kSerial, qPrintable(registered), QStringLiteral("M1"));
    reportOnline(kSerial, "192.168.1.10");
    QMtxManagerDlg page;

    {
        QMtxCfgDlg dialog(kSerial);
        dialog.show();
        field(&dialog, "m_lineIp")->setText(typed);
        // Rows that expect no question mostly agree as well, so an unwanted question would move
        // the address and not just raise the count.
        Answer answer(agree ? Choice::GoOn : Choice::Cancel);
        clickButton(&dialog, "m_btnSet");
        QCOMPARE(answer.asked(), asked ? 1 : 0);
        if (asked) {
            QVERIFY(answer.text().contains(typed));
            QVERIFY(answer.text().contains(registered));
        }
    }

    if (afterwards.isEmpty()) {
        // Setting an address must not register a matrix that was not registered before.
        QCOMPARE(MatrixDbMatrixGetNum(), 0);
        return;
    }
    QCOMPARE(MatrixDbMatrixGetIp(1), hostOrder(qPrintable(afterwards)));
    QCOMPARE(MatrixDbMatrixGetName(1), QStringLiteral("M1"));
    // Once the matrix reports from its new address, the address icon agrees
    // exactly when the registration followed.
    reportOnline(kSerial, qPrintable(typed));
    QVERIFY(checkNow(page));
    QCOMPARE(iconState(page, 0, 2), afterwards == typed ? 2 : 1);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestMtxRegistration)
#include "tst_mtxregistration.moc"
