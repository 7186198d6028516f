// The small widgets of the matrix pages: the table's icon cells, discovery tile,
// registration dialog and the settings dialog's fields, plus the exact form
// details that connect-by-name and the shared button styles depend on.

#include "buttonstyles.h"
#include "inputcheck.h"
#include "mtxtestsupport.h"
#include "qmtxcfgdlg.h"
#include "qmtxmanagerdlg.h"
#include "qmtxmanagerregisterdlg.h"
#include "qmtxnewwidget.h"
#include "statusline.h"
#include "windowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace mtxtest;

namespace {

// Exercises the matrix page's small widgets one at a time with synthetic mouse and key events, and
// compares the outcome with the registry, the emitted signals and the dialogs' getters. Most tests
// follow one path: they put a matrix into the registry through the support helpers, construct the
// widget, which reads the registry in its constructor, then drive it and read it back. That order
// matters, because what a widget prefills is fixed when it is built. The form's children are
// looked up by object name, so those names are part of what is tested. The fixture is the shared
// state and is set up and torn down around each run.
QLineEdit *line(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QLatin1String(name));
}

// Takes any widget as parent, so the same lookup serves tiles, dialogs and the modal widget handed
// to a driver. findChild searches the whole subtree and gives null when no push button has that
// object name, so renaming a button in a form has to be followed here.
QPushButton *button(QWidget *parent, const char *name)
{
    return parent->findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a partner ending in _data runs once per
// row of that table, and init() and cleanup() surround every single row, so no row sees the
// registry entries another one left.
class TestMtxDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statusCellsReportClicks_data();
    void statusCellsReportClicks();
    void tileShowsSerialAndReportedAddress();
    void buttonsUseTheSharedStyles_data();
    void buttonsUseTheSharedStyles();

    void registrationPrefillsARegisteredMatrix();
    void registrationLeavesAnUnknownSerialEmpty();
    void registrationPrefillsTheTilesAddress();
    void registrationReadsTheFields_data();
    void registrationReadsTheFields();
    void registrationRefusesBadFields_data();
    void registrationRefusesBadFields();
    void registrationNeedsAddressAndName_data();
    void registrationNeedsAddressAndName();
    void registrationExitAndEscape_data();
    void registrationExitAndEscape();

    void settingsShowTheReportedValues();

private:
    // Emptied registry: tests can count on holding only the matrices they add themselves, such as
    // the lone AB12 behind the prefill checks.
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
};

void TestMtxDialogs::init()
{
    // A failed check here makes Qt Test skip the test body, so no test runs on a half prepared
    // fixture.
    QVERIFY(m_fixture.init());
}

void TestMtxDialogs::cleanup()
{
    m_fixture.cleanup();
}

// clang-format off
void TestMtxDialogs::statusCellsReportClicks_data()
{
    // The column number also fixes the icon type expected in the signal, which is column - 1: the
    // address cell in column 2 reports type 1, the delete cell in column 6 reports type 5.
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("held"); // the picture while the button is down
    QTest::newRow("address") << 2 << false << false << ":/image/source/MtxListOffline.png";
    QTest::newRow("online") << 3 << false << false << ":/image/source/MtxListOffline.png";
    QTest::newRow("rules") << 4 << false << false << ":/image/source/MtxListOffline.png";
    QTest::newRow("super nodes") << 5 << false << false << ":/image/source/MtxListOffline.png";
    QTest::newRow("delete") << 6 << false << false << ":/image/source/btnDeleteIconPress.png";
    // The operation cell holds two buttons. Here the press lands on the details button, so the
    // delete icon beside it must keep its normal picture.
    QTest::newRow("details") << 6 << true << false << ":/image/source/btnDeleteIconNormal.png";
    // A button that is off keeps its alarm picture while the mouse is down on it, instead of
    // changing to the pressed one.
    QTest::newRow("rules that cannot be sent") << 4 << false << true << ":/image/source/MtxListAlarm.png";
}
// clang-format on

// A cell's button as the page's table paints it: down while pressed on it,
// one signal with the row's serial and the cell's icon type for a click
// pressed and released on it, none for a press released beside it or for a
// button that is off.
void TestMtxDialogs::statusCellsReportClicks()
{
    QFETCH(int, column);
    QFETCH(bool, details);
    QFETCH(bool, blocked);
    QFETCH(QString, held);
    // QSignalSpy stores arguments as QVariant, which needs the enum registered as a metatype
    // before the spy is created; otherwise value<MTX_DB_ICON_TYPE>() below would have nothing to
    // read.
    qRegisterMetaType<MTX_DB_ICON_TYPE>();
    // Two rows are added and the second is clicked, so a delegate that reported the first row's
    // serial whatever was hit would be caught.
    MtxListModel model;
    model.appendRow(QStringLiteral("SN41"), QStringLiteral("first"));
    model.appendRow(QStringLiteral("SN42"), QStringLiteral("second"));
    if (blocked)
        model.setStatus(QStringLiteral("SN42"), MtxRowStatus(), { QStringLiteral("too big"), QString() });
    QTableView view;
    view.setModel(&model);
    auto *cells = new MtxStatusDelegate(&view);
    // One delegate instance serves all the icon columns, so its two signals cover every cell and
    // the spies need only one source.
    for (int c = MtxListModel::AddressColumn; c <= MtxListModel::OperationColumn; ++c)
        view.setItemDelegateForColumn(c, cells);
    view.resize(1000, 200);
    view.show();
    // The cell rectangles and the grabbed picture mean something only once the view has been laid
    // out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicks(cells, &MtxStatusDelegate::clicked);
    QSignalSpy detailsClicks(cells, &MtxStatusDelegate::detailsClicked);

    const QModelIndex index = model.index(1, column);
    const QRect cell = view.visualRect(index);
    // Both rectangles come from the delegate itself, so the test follows its layout rather than
    // repeating coordinates.
    const QRect button = details ? cells->detailsRect(cell, index) : cells->iconRect(cell, index);
    // Press and release are sent separately, so that the picture can be grabbed while the button
    // is still held down.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, button.center());
    // The icon's rectangle is grabbed even for the details row, because the expected picture is
    // that of the icon. Pixel (7, 3) of the grab is then pixel (7, 3) of the picture file, which
    // relies on the icon being painted unscaled from the rectangle's corner.
    const QImage shown = view.viewport()->grab(cells->iconRect(cell, index)).toImage();
    // A point where each of the pictures has a colour of its own.
    QCOMPARE(shown.pixel(7, 3), QImage(held).pixel(7, 3));
    // Two pixels inside the cell's corner is still the same cell but off the button, so a release
    // there must count as a cancelled press. Both spies are added up, as neither signal may fire.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(2, 2));
    QCOMPARE(clicks.count() + detailsClicks.count(), 0);

    // Press and release now both hit the button. The sum of the two spies must be exactly one,
    // which also rules out that one click raises both signals.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button.center());
    QCOMPARE(clicks.count() + detailsClicks.count(), blocked ? 0 : 1);
    if (blocked)
        return;
    const QList<QVariant> click = details ? detailsClicks.first() : clicks.first();
    QCOMPARE(click.at(0).toString(), QStringLiteral("SN42"));
    // The details signal is checked for its serial alone; the icon type is the second argument of
    // clicked.
    if (!details)
        QCOMPARE(int(click.at(1).value<MTX_DB_ICON_TYPE>()), column - 1);
}

void TestMtxDialogs::tileShowsSerialAndReportedAddress()
{
    // The tile reads the reported address when it is built, so the report has to come first.
    reportOnline(QStringLiteral("AB12"), "10.0.0.5");
    QMtxNewWidget tile(QStringLiteral("AB12"));
    QCOMPARE(tile.size(), QSize(413, 108));
    QCOMPARE(tile.findChild<QLabel *>(QStringLiteral("m_labSerial"))->text(), QStringLiteral("AB12"));
    QCOMPARE(tile.findChild<QLabel *>(QStringLiteral("m_labIp"))->text(), QStringLiteral("10.0.0.5"));
    // A QWidget subclass that does not paint its own background shows one set by a style sheet
    // only with this attribute.
    QVERIFY(tile.testAttribute(Qt::WA_StyledBackground));
    QSignalSpy spy(&tile, &QMtxNewWidget::add);
    QTest::mouseClick(button(&tile, "m_btnAdd"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("AB12"));

    // A serial with no report behind it still gets a tile, with the all-zero address in place of
    // an empty label.
    QMtxNewWidget unknown(QStringLiteral("never heard"));
    QCOMPARE(unknown.findChild<QLabel *>(QStringLiteral("m_labIp"))->text(), QStringLiteral("0.0.0.0"));
}

// clang-format off
void TestMtxDialogs::buttonsUseTheSharedStyles_data()
{
    // The style is compared as the whole style sheet text, so a button that adds even one rule of
    // its own to the shared style fails its row.
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("text");
    QTest::newRow("page refresh") << "page" << "m_btnRefresh" << ButtonStyles::blue() << "刷新";
    QTest::newRow("tile add") << "tile" << "m_btnAdd" << ButtonStyles::blue() << "增加";
    QTest::newRow("register add") << "register" << "m_btnAdd" << ButtonStyles::blue() << "添加";
    QTest::newRow("register exit") << "register" << "m_btnExit" << ButtonStyles::red() << "退出";
    QTest::newRow("settings set") << "settings" << "m_btnSet" << ButtonStyles::blue() << "设置";
    QTest::newRow("settings exit") << "settings" << "m_btnExit" << ButtonStyles::red() << "退出";
}
// clang-format on

void TestMtxDialogs::buttonsUseTheSharedStyles()
{
    QFETCH(QString, widget);
    QFETCH(QString, name);
    QFETCH(QString, style);
    QFETCH(QString, text);
    // The four widgets have different types but are all QWidgets; holding them by the base lets
    // one body check them all, and the widget is deleted when the row ends, also when a check
    // returns early.
    std::unique_ptr<QWidget> owner;
    if (widget == QLatin1String("page"))
        owner.reset(new QMtxManagerDlg);
    else if (widget == QLatin1String("tile"))
        owner.reset(new QMtxNewWidget(QStringLiteral("SN")));
    else if (widget == QLatin1String("register"))
        owner.reset(new QMtxManagerRegisterDlg(QStringLiteral("SN")));
    else
        owner.reset(new QMtxCfgDlg(QStringLiteral("SN")));
    QPushButton *btn = button(owner.get(), name.toLatin1().constData());
    // Checked before use, since a wrong widget and name pair in the table would give a null
    // button.
    QVERIFY(btn);
    QCOMPARE(btn->styleSheet(), style);
    QCOMPARE(btn->text(), text);
    QVERIFY(btn->minimumSize().width() >= 75 && btn->minimumSize().height() >= 25);
}

// Prefilled fields have to pass the dialog's own checks unchanged: the test presses add without
// typing anything and expects the registered values back from the getters.
void TestMtxDialogs::registrationPrefillsARegisteredMatrix()
{
    registerMatrix(3, QStringLiteral("AB12"), "192.168.1.10", QStringLiteral("A"));
    QMtxManagerRegisterDlg dialog(QStringLiteral("AB12"));
    QCOMPARE(line(&dialog, "m_lineSerial")->text(), QStringLiteral("AB12"));
    QCOMPARE(line(&dialog, "m_lineIp")->text(), QStringLiteral("192.168.1.10"));
    QCOMPARE(line(&dialog, "m_lineName")->text(), QStringLiteral("A"));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(dialog.graphicsEffect());
    QTest::mouseClick(button(&dialog, "m_btnAdd"), Qt::LeftButton);
    QVERIFY(dialog.isAdded());
    // getIp() hands the address out as inet_addr() does, in network byte order, not as a
    // host-order number.
    QCOMPARE(dialog.getIp(), static_cast<unsigned int>(inet_addr("192.168.1.10")));
    QCOMPARE(dialog.getName(), QStringLiteral("A"));
    QCOMPARE(dialog.getSerial(), QStringLiteral("AB12"));
}

// Serials are matched with regard to case: with AB12 registered, a dialog for ab12 shows its
// serial and leaves address and name empty.
void TestMtxDialogs::registrationLeavesAnUnknownSerialEmpty()
{
    registerMatrix(3, QStringLiteral("AB12"), "192.168.1.10", QStringLiteral("A"));
    QMtxManagerRegisterDlg dialog(QStringLiteral("ab12"));
    QCOMPARE(line(&dialog, "m_lineSerial")->text(), QStringLiteral("ab12"));
    QVERIFY(line(&dialog, "m_lineIp")->text().isEmpty());
    QVERIFY(line(&dialog, "m_lineName")->text().isEmpty());
    QVERIFY(!dialog.isAdded());
}

// Registered from its tile, the matrix keeps the address the tile shows
// unless the user types another.
void TestMtxDialogs::registrationPrefillsTheTilesAddress()
{
    reportOnline(QStringLiteral("CD34"), "10.0.0.7");
    QMtxNewWidget tile(QStringLiteral("CD34"));
    QMtxManagerRegisterDlg dialog(QStringLiteral("CD34"));
    QCOMPARE(line(&dialog, "m_lineIp")->text(), tile.findChild<QLabel *>(QStringLiteral("m_labIp"))->text());
    QCOMPARE(line(&dialog, "m_lineIp")->text(), QStringLiteral("10.0.0.7"));
    QVERIFY(line(&dialog, "m_lineName")->text().isEmpty());
}

// clang-format off
void TestMtxDialogs::registrationReadsTheFields_data()
{
    QTest::addColumn<QString>("serialText");
    QTest::addColumn<QString>("ipText");
    QTest::addColumn<QString>("nameText");
    QTest::addColumn<unsigned int>("ip");
    QTest::newRow("plain") << "SN" << "10.0.0.5" << "matrix" << 0x0500000Au;
    QTest::newRow("lowest") << "SN" << "0.0.0.1" << "matrix" << 0x01000000u;
    QTest::newRow("highest") << "SN" << "255.255.255.254" << "matrix" << 0xFEFFFFFFu;
    // The name comes back with its blanks, so nothing between the field and getName() may trim it;
    // a name of blanks alone is refused instead.
    QTest::newRow("name kept untrimmed") << "SN" << "10.0.0.5" << " matrix  " << 0x0500000Au;
    // The serial field is display only: whatever stands in it, getSerial() gives the serial passed
    // to the constructor, here SN and not OTHER.
    QTest::newRow("serial field edited") << "OTHER" << "10.0.0.5" << "matrix" << 0x0500000Au;
}
// clang-format on

void TestMtxDialogs::registrationReadsTheFields()
{
    QFETCH(QString, serialText);
    QFETCH(QString, ipText);
    QFETCH(QString, nameText);
    QFETCH(unsigned int, ip);
    QMtxManagerRegisterDlg dialog(QStringLiteral("SN"));
    line(&dialog, "m_lineSerial")->setText(serialText);
    line(&dialog, "m_lineIp")->setText(ipText);
    line(&dialog, "m_lineName")->setText(nameText);
    QTest::mouseClick(button(&dialog, "m_btnAdd"), Qt::LeftButton);
    QVERIFY(dialog.isAdded());
    QCOMPARE(dialog.getIp(), ip);
    QCOMPARE(dialog.getName(), nameText);
    QCOMPARE(dialog.getSerial(), QStringLiteral("SN"));
}

// clang-format off
void TestMtxDialogs::registrationRefusesBadFields_data()
{
    // Each row has one bad field and one good one, so the mark can be tied to the field that
    // caused the refusal. Several of the addresses would get through inet_addr(), so the dialog
    // needs a stricter check of its own.
    QTest::addColumn<QString>("ipText");
    QTest::addColumn<QString>("nameText");
    QTest::addColumn<QString>("field"); // the one marked
    QTest::newRow("octet out of range") << "300.1.1.1" << "matrix" << "m_lineIp";
    QTest::newRow("not an address") << "abc" << "matrix" << "m_lineIp";
    QTest::newRow("leading blank") << " 10.0.0.1" << "matrix" << "m_lineIp";
    QTest::newRow("trailing blank") << "10.0.0.1 " << "matrix" << "m_lineIp";
    // inet_addr() takes three numbers too and spreads the last over two octets, so 10.0.1 would
    // quietly become 10.0.0.1.
    QTest::newRow("three numbers") << "10.0.1" << "matrix" << "m_lineIp";
    QTest::newRow("five numbers") << "10.0.0.1.5" << "matrix" << "m_lineIp";
    QTest::newRow("empty number") << "10..0.1" << "matrix" << "m_lineIp";
    QTest::newRow("letter O for zero") << "255.255.0.O" << "matrix" << "m_lineIp";
    QTest::newRow("leading zero, octal to inet_addr") << "010.0.0.1" << "matrix" << "m_lineIp";
    QTest::newRow("hexadecimal") << "0x0A.0.0.1" << "matrix" << "m_lineIp";
    QTest::newRow("sign") << "+10.0.0.1" << "matrix" << "m_lineIp";
    QTest::newRow("line feed in name") << "10.0.0.1" << "Hall\n5=x" << "m_lineName";
    QTest::newRow("tab in name") << "10.0.0.1" << "a\tb" << "m_lineName";
    QTest::newRow("blanks only") << "10.0.0.1" << "  " << "m_lineName";
    QTest::newRow("no address") << "0.0.0.0" << "matrix" << "m_lineIp";
    // For this address inet_addr() returns the same value as for an error, 0xFFFFFFFF, so the two
    // could not be told apart later.
    QTest::newRow("broadcast") << "255.255.255.255" << "matrix" << "m_lineIp";
}
// clang-format on

void TestMtxDialogs::registrationRefusesBadFields()
{
    QFETCH(QString, ipText);
    QFETCH(QString, nameText);
    QFETCH(QString, field);
    QMtxManagerRegisterDlg dialog(QStringLiteral("SN"));
    // Shown first, since the check below that the dialog stays open after the refusal would fail
    // on one that was never visible.
    dialog.show();
    line(&dialog, "m_lineIp")->setText(ipText);
    line(&dialog, "m_lineName")->setText(nameText);
    QTest::mouseClick(button(&dialog, "m_btnAdd"), Qt::LeftButton);
    QVERIFY(!dialog.isAdded());
    QVERIFY(dialog.isVisible());
    QVERIFY(inputcheck::isMarked(line(&dialog, qPrintable(field))));
    QVERIFY(!statusline::current(&dialog).isEmpty());
    // Editing the marked field takes the mark away.
    QTest::keyClicks(line(&dialog, qPrintable(field)), QStringLiteral("x"));
    QVERIFY(!inputcheck::isMarked(line(&dialog, qPrintable(field))));
}

// clang-format off
void TestMtxDialogs::registrationNeedsAddressAndName_data()
{
    QTest::addColumn<QString>("ipText");
    QTest::addColumn<QString>("nameText");
    QTest::newRow("no address") << "" << "matrix";
    QTest::newRow("no name") << "10.0.0.5" << "";
    QTest::newRow("neither") << "" << "";
}
// clang-format on

void TestMtxDialogs::registrationNeedsAddressAndName()
{
    QFETCH(QString, ipText);
    QFETCH(QString, nameText);
    QMtxManagerRegisterDlg dialog(QStringLiteral("SN"));
    dialog.show();
    line(&dialog, "m_lineIp")->setText(ipText);
    line(&dialog, "m_lineName")->setText(nameText);
    QTest::mouseClick(button(&dialog, "m_btnAdd"), Qt::LeftButton);
    QVERIFY(!dialog.isAdded());
    QVERIFY(dialog.isVisible());
}

// clang-format off
void TestMtxDialogs::registrationExitAndEscape_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("exit button") << false;
    QTest::newRow("escape key") << true;
}
// clang-format on

void TestMtxDialogs::registrationExitAndEscape()
{
    QFETCH(bool, escape);
    QMtxManagerRegisterDlg dialog(QStringLiteral("SN"));
    // Both fields hold values that would be accepted, so isAdded() can stay false only because the
    // dialog was left, not because its input was refused.
    line(&dialog, "m_lineIp")->setText(QStringLiteral("10.0.0.5"));
    line(&dialog, "m_lineName")->setText(QStringLiteral("matrix"));
    // exec() blocks until the dialog closes, so the driver has to be in place before it and acts
    // from within the dialog's event loop. ran() then proves that the closing came from the
    // driver.
    ModalDriver driver([escape](QWidget *modal) {
        if (escape)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            QTest::mouseClick(button(modal, "m_btnExit"), Qt::LeftButton);
    });
    dialog.exec();
    QVERIFY(driver.ran());
    QVERIFY(!dialog.isAdded());
    QVERIFY(!dialog.isVisible());
}

void TestMtxDialogs::settingsShowTheReportedValues()
{
    // The matrix is added before its report, so that the settings have an entry to go into.
    MatrixManageraddMatrix(QStringLiteral("AB12"));
    MATRIX_BASE_CFG cfg = {};
    cfg.version = 9;
    // Addresses in the configuration are in network byte order, as inet_addr() gives them; the
    // dialog turns them back into dotted text.
    cfg.ipAddress = inet_addr("192.168.1.10");
    cfg.netmask = inet_addr("255.255.255.0");
    cfg.gateway = inet_addr("192.168.1.1");
    cfg.managerIp = inet_addr("192.168.1.100");
    cfg.backupMsIp = 0;
    cfg.jbDepth = 40;
    MatrixManagerReportBaseCfg(QStringLiteral("AB12"), &cfg);
    QMtxCfgDlg dialog(QStringLiteral("AB12"));
    QCOMPARE(line(&dialog, "m_lineSerial")->text(), QStringLiteral("AB12"));
    QCOMPARE(line(&dialog, "m_lineIp")->text(), QStringLiteral("192.168.1.10"));
    QCOMPARE(line(&dialog, "m_lineNetmask")->text(), QStringLiteral("255.255.255.0"));
    QCOMPARE(line(&dialog, "m_lineGateway")->text(), QStringLiteral("192.168.1.1"));
    QCOMPARE(line(&dialog, "m_lineManagerIp")->text(), QStringLiteral("192.168.1.100"));
    QCOMPARE(line(&dialog, "m_lineBackupIp")->text(), QStringLiteral("0.0.0.0"));
    QCOMPARE(line(&dialog, "m_lineDepth")->text(), QStringLiteral("40"));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);

    // "退出" writes nothing back.
    line(&dialog, "m_lineDepth")->setText(QStringLiteral("99"));
    QTest::mouseClick(button(&dialog, "m_btnExit"), Qt::LeftButton);
    MATRIX_BASE_CFG after = {};
    MatrixManagerGetBaseCfg(QStringLiteral("AB12"), &after);
    QCOMPARE(after.jbDepth, 40);
}

QTEST_MAIN(TestMtxDialogs)
#include "tst_mtxdialogs.moc"
