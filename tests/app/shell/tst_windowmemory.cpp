// The main window comes back as it was left: its place inside the screens
// there are now, the page it showed, and its lists' columns and sort orders.

#include "shelltestsupport.h"

#include "mainwindow.h"
#include "qmtxmanagerdlg.h"
#include "qsetcontentmanagerdlg.h"
#include "qsetmanagerdlg.h"
#include "windowmemory.h"

#include <QHeaderView>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Works out to 0xFFFFFE06, which is 4294966790 in decimal. The page names below are built with
// arg(), so they carry the decimal form.
const unsigned int Super = 6u | 0xFFFFFE00u;
// Two work areas side by side: this one covers x 0 to 1365, and Wide starts at x 1366. They also
// differ in height, 728 against 1040, so a window that fits one may not fit the other.
const QRect Laptop(0, 0, 1366, 728);
const QRect Wide(1366, 0, 1920, 1040);

// The matrix list, sortable as made, made sizable too, as a list the user
// may arrange.
QTableView *arrangeableList(MainWindow &window)
{
    // The tests call this before WindowMemory::restore(), so that the columns are already sizable
    // when saved widths are put back.
    auto *table = window.findChild<QMtxManagerDlg *>()->findChild<QTableView *>(QStringLiteral("m_tableMtxList"));
    // In the Stretch and ResizeToContents modes the header works out the widths itself and
    // resizeSection() would not hold. Interactive lets a set width stay.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

} // namespace

// Most round trips here save one window to an ini file and restore a second window from it. The
// screens are handed to WindowMemory as plain rectangles, so the results do not depend on the
// screens of the machine that runs the tests. nothingRememberedPlacesNothing() needs an ini file
// that holds nothing from another test.
class TestWindowMemory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placeInside_data();
    void placeInside();
    void pageComesBack_data();
    void pageComesBack();
    void placeComesBack();
    void maximisedComesBack();
    void nothingRememberedPlacesNothing();
    void listsComeBack();

private:
    std::unique_ptr<QSettings> settings() const
    {
        // Each call opens the same ini file anew. A caller that writes *settings() drops the
        // object at the end of its statement, and QSettings stores pending changes when it is
        // destroyed, so the next call finds them.
        return std::make_unique<QSettings>(m_fixture.path(QStringLiteral("Corvane.ini")), QSettings::IniFormat);
    }

    shelltest::Fixture m_fixture;
};

void TestWindowMemory::init()
{
    QVERIFY(m_fixture.init());
    // These records back the page names in pageComesBack_data(): set 26, key 3 of the super node
    // and rule 4. Set 99 and key 9 are not made, which is what the rows for deleted records rely
    // on.
    QCOMPARE(MatrixDbSetAdd(26, QStringLiteral("Floor")), 0);
    QCOMPARE(MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(Super, 3, QStringLiteral("Call")), 0);
    QCOMPARE(MatrixDbStaticRuleListAdd(4), 0);
}

void TestWindowMemory::cleanup()
{
    m_fixture.cleanup();
}

// Each row gives a saved place, the work areas there are now and the place expected. placeInside()
// passes 1140 by 600 as the smallest size for all of them.
void TestWindowMemory::placeInside_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QRect>("expected");
    const QList<QRect> laptop { Laptop };
    const QList<QRect> both { Laptop, Wide };
    QTest::newRow("where it was") << QRect(100, 0, 1143, 700) << laptop << QRect(100, 0, 1143, 700);
    QTest::newRow("on the second screen") << QRect(1500, 100, 1143, 879) << both << QRect(1500, 100, 1143, 879);
    // Nothing of the saved place lies on the remaining screen, so it is centred with its size
    // kept: (1366 - 1143) / 2 gives 111 in whole numbers, and (728 - 700) / 2 gives 14.
    QTest::newRow("second screen gone: centred on the first")
        << QRect(1500, 100, 1143, 700) << laptop << QRect(111, 14, 1143, 700);
    // The height is cut from 879 to the 728 there is, which leaves nothing to centre vertically,
    // hence y 0.
    QTest::newRow("second screen gone, taller than the first")
        << QRect(1500, 100, 1143, 879) << laptop << QRect(111, 0, 1143, 728);
    // The bottom would be at 300 + 700 = 1000, past 728, so the window moves up to 728 - 700 = 28
    // and keeps its size and its x.
    QTest::newRow("hanging below the task bar") << QRect(50, 300, 1143, 700) << laptop << QRect(50, 28, 1143, 700);
    QTest::newRow("hanging off the left") << QRect(-400, 10, 1143, 700) << laptop << QRect(0, 10, 1143, 700);
    // The place spans x 1000 to 2199, so 366 columns lie on the first screen and 834 on the
    // second. The second wins, and x moves to its left edge, 1366.
    QTest::newRow("across both, mostly on the second: inside it")
        << QRect(1000, 100, 1200, 800) << both << QRect(1366, 100, 1200, 800);
    QTest::newRow("larger than the screen") << QRect(0, 0, 1600, 1000) << laptop << Laptop;
    // The size grows to the minimum while the corner stays, as 10 + 1140 and 10 + 600 still fit
    // the screen.
    QTest::newRow("below the minimum") << QRect(10, 10, 300, 200) << laptop << QRect(10, 10, 1140, 600);
    // The minimum wins over the screen: 1140 by 600 hangs 116 over the right edge and 30 over the
    // bottom. The corner goes to the area's own corner, y 30 and not 0, so the top left of the
    // window stays in reach.
    QTest::newRow("screen smaller than the minimum: top left")
        << QRect(200, 200, 1143, 700) << QList<QRect> { QRect(0, 30, 1024, 570) } << QRect(0, 30, 1140, 600);
}

void TestWindowMemory::placeInside()
{
    QFETCH(QRect, saved);
    QFETCH(QList<QRect>, areas);
    QFETCH(QRect, expected);
    QCOMPARE(WindowMemory::placeInside(saved, QSize(1140, 600), areas), expected);
}

void TestWindowMemory::pageComesBack_data()
{
    QTest::addColumn<QString>("open"); // the page shown when the window closed
    QTest::addColumn<QString>("expected"); // the page shown at the next start
    QTest::addColumn<QString>("pageClass");
    QTest::newRow("zones") << "zone"
                           << "zone"
                           << "QZoneManagerDlg";
    QTest::newRow("a set's members") << "set/26"
                                     << "set/26"
                                     << "QSetContentManagerDlg";
    QTest::newRow("a super node's keys") << QStringLiteral("superNode/%1").arg(Super)
                                         << QStringLiteral("superNode/%1").arg(Super) << "QSuperNodeKeyManagerdlg";
    QTest::newRow("a key's members") << QStringLiteral("superNode/%1/3").arg(Super)
                                     << QStringLiteral("superNode/%1/3").arg(Super) << "QSuperNodeKeyContentManagerDlg";
    QTest::newRow("a rule's members") << "staticRule/4"
                                      << "staticRule/4"
                                      << "QStaticRuleContentManagerDlg";
    QTest::newRow("crosspoints") << "staticRule/crosspoints"
                                 << "staticRule/crosspoints"
                                 << "QCrosspointGridDlg";
    // A name whose record is missing falls back to the page one level up, here from set/99 to set.
    QTest::newRow("a set deleted since: the set list") << "set/99"
                                                       << "set"
                                                       << "QSetManagerDlg";
    QTest::newRow("a key deleted since: its super node's keys")
        << QStringLiteral("superNode/%1/9").arg(Super) << QStringLiteral("superNode/%1").arg(Super)
        << "QSuperNodeKeyManagerdlg";
    // With no page to fall back on, shownPage() is empty and the stack shows a bare QWidget.
    QTest::newRow("not a page: nothing shown") << "nowhere/1"
                                               << ""
                                               << "QWidget";
}

void TestWindowMemory::pageComesBack()
{
    QFETCH(QString, open);
    QFETCH(QString, expected);
    QFETCH(QString, pageClass);
    {
        // The first window is gone at the end of this block, before the second is made, so the
        // page can reach the second only by way of the settings.
        MainWindow window;
        window.show();
        window.showPageNamed(open);
        WindowMemory::save(&window, *settings(), 1);
    }
    MainWindow window;
    WindowMemory::restore(&window, *settings(), 1, { Wide });
    window.show();
    QCOMPARE(window.shownPage(), expected);
    QWidget *shown = window.pageStack()->currentWidget();
    // metaObject() gives the class the page really has, not the QWidget of the pointer, so a data
    // row can name the class as text.
    QCOMPARE(QString::fromLatin1(shown->metaObject()->className()), pageClass);
    QVERIFY(shown->isVisible());

    // The page is remembered per project.
    MainWindow other;
    // Only project 1 was saved, so project 2 finds no page even though the ini file is the same.
    WindowMemory::restore(&other, *settings(), 2, { Wide });
    QCOMPARE(other.shownPage(), QString());
}

void TestWindowMemory::placeComesBack()
{
    // Lies wholly inside Wide, x 1500 to 2699 and y 60 to 859, so restore() has no reason to move
    // or shrink it.
    const QRect place(1500, 60, 1200, 800);
    {
        MainWindow window;
        window.setGeometry(place);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowMemory::save(&window, *settings(), 1);
    }
    MainWindow window;
    QVERIFY(WindowMemory::restore(&window, *settings(), 1, { Laptop, Wide }));
    QVERIFY(!(window.windowState() & Qt::WindowMaximized));
    window.show();
    QCOMPARE(window.geometry(), place);
}

// A window left maximised opens maximised, and keeps the place it had
// before for when it is made normal again.
void TestWindowMemory::maximisedComesBack()
{
    const QRect place(1500, 60, 1200, 800);
    // Written by hand instead of maximising a real window. The end of the test checks that save()
    // uses these same two keys.
    settings()->setValue(QStringLiteral("window/geometry"), place);
    settings()->setValue(QStringLiteral("window/maximised"), true);
    MainWindow window;
    QVERIFY(WindowMemory::restore(&window, *settings(), 1, { Laptop, Wide }));
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    // The window is never shown here, so the normal place has to be known from restore() alone.
    QCOMPARE(window.normalPlace(), place);
    // Without this the checks below could be met by the values set by hand above, and not by what
    // save() writes.
    settings()->clear();
    WindowMemory::save(&window, *settings(), 1);
    QCOMPARE(settings()->value(QStringLiteral("window/geometry")).toRect(), place);
    QVERIFY(settings()->value(QStringLiteral("window/maximised")).toBool());
}

void TestWindowMemory::nothingRememberedPlacesNothing()
{
    MainWindow window;
    const QRect before = window.geometry();
    // restore() returns false when it placed nothing, which tells the caller that the window still
    // has its own geometry.
    QVERIFY(!WindowMemory::restore(&window, *settings(), 1, { Laptop }));
    QCOMPARE(window.geometry(), before);
    QCOMPARE(window.shownPage(), QString());
}

// A list's sizable columns keep their widths and the list its sort order; a
// list whose columns changed since keeps the widths it is made with.
void TestWindowMemory::listsComeBack()
{
    // Names, serial numbers and addresses all run against the ids, so sorting by id and sorting by
    // name give different orders in the same direction.
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("B"), QStringLiteral("SN2"), 0x0A000002), 0);
    QCOMPARE(MatrixDbMatrixAdd(2, QStringLiteral("A"), QStringLiteral("SN1"), 0x0A000001), 0);
    {
        MainWindow window;
        window.resize(1400, 800);
        QTableView *table = arrangeableList(window);
        WindowMemory::restore(&window, *settings(), 1, { Wide });
        window.showPageNamed(QStringLiteral("matrix"));
        window.show();
        // Two different widths, so that a mix-up of the columns would show as well as a lost
        // width.
        table->horizontalHeader()->resizeSection(0, 150);
        table->horizontalHeader()->resizeSection(1, 90);
        table->sortByColumn(1, Qt::DescendingOrder);
        WindowMemory::save(&window, *settings(), 1);
    }
    MainWindow window;
    window.resize(1400, 800);
    QTableView *table = arrangeableList(window);
    WindowMemory::restore(&window, *settings(), 1, { Wide });
    window.show();
    QCOMPARE(table->horizontalHeader()->sectionSize(0), 150);
    QCOMPARE(table->horizontalHeader()->sectionSize(1), 90);
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Column 1 holds the names, and B comes before A when they run downwards. This looks at the
    // rows themselves, not just at the header's arrow.
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("B"));

    // Another column count: the widths are not this list's any more.
    settings()->setValue(QStringLiteral("lists/QMtxManagerDlg/m_tableMtxList/widths"),
                         QStringList { QStringLiteral("300"), QStringLiteral("300") });
    MainWindow changed;
    changed.resize(1400, 800);
    QTableView *changedTable = arrangeableList(changed);
    // Read before restore(), as the width the list is made with. If the stale widths were taken,
    // column 0 would be 300 afterwards.
    const int made = changedTable->horizontalHeader()->sectionSize(0);
    WindowMemory::restore(&changed, *settings(), 1, { Wide });
    changed.show();
    QCOMPARE(changedTable->horizontalHeader()->sectionSize(0), made);
}

QTEST_MAIN(TestWindowMemory)
#include "tst_windowmemory.moc"
