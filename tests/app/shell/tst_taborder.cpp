// Tab walks every page and dialog in reading order: row by row from the top,
// left to right within a row, each focusable widget once, and out of a list
// rather than from cell to cell inside it.

#include "shelltestsupport.h"

#include "mainwindow.h"
#include "qaboutdlg.h"
#include "qmatrixsystemadddlg.h"
#include "qmatrixsystemdlg.h"
#include "qmtxcfgdlg.h"
#include "qmtxdiffdlg.h"
#include "qmtxmanagerregisterdlg.h"
#include "qprojectcopiesdlg.h"
#include "qzonemanagerdlg.h"

#include <QAbstractItemView>
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const unsigned int Super = 6u | 0xFFFFFE00u;

QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The widgets inside root that Tab stops at, in the order the keys visit
// them, starting from the first one in the focus chain after root. Ends when
// focus comes back to where it started or leaves root; a widget reached a
// second time before that ends the walk too, and is listed again.
QList<QWidget *> walk(QWidget *root)
{
    QList<QWidget *> stops;
    QWidget *first = root->nextInFocusChain();
    for (int guard = 0; first != root && guard < 1000; ++guard, first = first->nextInFocusChain()) {
        if (first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)
            && root->isAncestorOf(first))
            break;
    }
    if (first == root)
        return stops;
    first->setFocus(Qt::TabFocusReason);
    QWidget *at = QApplication::focusWidget();
    if (!at)
        return stops;
    stops << at;
    for (int step = 0; step < 200; ++step) {
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        if (!next || next == stops.first() || !root->isAncestorOf(next))
            break;
        const bool again = stops.contains(next);
        stops << next;
        if (again)
            break;
        at = next;
    }
    return stops;
}

QRect rectIn(QWidget *root, const QWidget *widget)
{
    return QRect(widget->mapTo(root, QPoint()), widget->size());
}

// The widget that holds widget just below the nearest ancestor it shares with
// other: the block widget is read in, seen from other.
const QWidget *blockOf(const QWidget *widget, const QWidget *other)
{
    const QWidget *block = widget;
    while (block->parentWidget() && block->parentWidget() != other && !block->parentWidget()->isAncestorOf(other))
        block = block->parentWidget();
    return block;
}

// Where a stop is read: by rows from the top; of two widgets side by side
// (apart across, overlapping in height, as two columns are), the left one
// first. Side by side counts for the blocks they sit in: a list at the left
// comes before the tabs of a column beside it that starts higher up.
bool readBefore(QWidget *root, const QWidget *a, const QWidget *b)
{
    const QRect blockA = rectIn(root, blockOf(a, b));
    const QRect blockB = rectIn(root, blockOf(b, a));
    const bool apartAcross = blockA.right() < blockB.left() || blockB.right() < blockA.left();
    const bool overlapInHeight = blockA.top() <= blockB.bottom() && blockB.top() <= blockA.bottom();
    if (apartAcross && overlapInHeight)
        return blockA.left() < blockB.left();
    return rectIn(root, a).top() < rectIn(root, b).top();
}

// Empty when the walk reads in order; otherwise the first pair out of order.
QString outOfOrder(QWidget *root, const QList<QWidget *> &stops)
{
    for (int i = 1; i < stops.size(); ++i) {
        if (stops.indexOf(stops.at(i)) < i)
            return QStringLiteral("%1 reached twice").arg(nameOf(stops.at(i)));
        if (!readBefore(root, stops.at(i - 1), stops.at(i)))
            return QStringLiteral("%1 after %2").arg(nameOf(stops.at(i)), nameOf(stops.at(i - 1)));
    }
    return QString();
}

QStringList names(const QList<QWidget *> &stops)
{
    QStringList list;
    for (const QWidget *stop : stops)
        list << nameOf(stop);
    return list;
}

bool insideList(const QWidget *widget)
{
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up))
            return true;
    }
    return false;
}

// Every focusable widget in sight inside root, but for the cells' own
// buttons of a list, which the list's keys reach, and for widgets that hand
// their focus to another (a tab widget to its tab bar).
int reachable(QWidget *root)
{
    int count = 0;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && !insideList(widget)
            && !widget->focusProxy())
            ++count;
    }
    return count;
}

void checkWalk(QWidget *root)
{
    const QList<QWidget *> stops = walk(root);
    QVERIFY2(!stops.isEmpty(), "nothing takes the focus");
    const QString fault = outOfOrder(root, stops);
    QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(": ") + names(stops).join(QStringLiteral(", "))));
    QVERIFY2(stops.size() == reachable(root),
             qPrintable(QStringLiteral("%1 of %2 reached: %3")
                            .arg(stops.size())
                            .arg(reachable(root))
                            .arg(names(stops).join(QStringLiteral(", ")))));
}

using MakeWindow = std::function<QWidget *()>;

} // namespace

Q_DECLARE_METATYPE(MakeWindow)

class TestTabOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.cleanup(); }
    void pages_data();
    void pages();
    void dialogs_data();
    void dialogs();

private:
    shelltest::Fixture m_fixture;
};

void TestTabOrder::init()
{
    QVERIFY(m_fixture.init());
    QCOMPARE(MatrixDbProxyAdd(1, QStringLiteral("Hall")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x0101, QStringLiteral("Door")), 0);
    QCOMPARE(MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(Super, 3, QStringLiteral("Call")), 0);
    QCOMPARE(MatrixDbSetAdd(26, QStringLiteral("Floor")), 0);
    QCOMPARE(MatrixDbStaticRuleListAdd(4), 0);
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("North"), QStringLiteral("SN1"), 0x0A000001), 0);
}

void TestTabOrder::pages_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &page :
         { QStringLiteral("matrix"), QStringLiteral("zone"), QStringLiteral("commonNode"), QStringLiteral("superNode"),
           QStringLiteral("superNode/%1").arg(Super), QStringLiteral("superNode/%1/3").arg(Super),
           QStringLiteral("set"), QStringLiteral("set/26"), QStringLiteral("staticRule"),
           QStringLiteral("staticRule/4"), QStringLiteral("staticRule/crosspoints") })
        QTest::newRow(qPrintable(page)) << page;
}

void TestTabOrder::pages()
{
    QFETCH(QString, page);
    MainWindow window;
    window.resize(1366, 728);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.showPageNamed(page));
    checkWalk(window.pageStack()->currentWidget());
}

void TestTabOrder::dialogs_data()
{
    QTest::addColumn<MakeWindow>("make");
    // Four tiles: a row of them and one on the next.
    QTest::newRow("project chooser") << MakeWindow([] {
        for (unsigned int id = 2; id <= 4; ++id)
            MatrixDbSystemAdd(id, QStringLiteral("p%1").arg(id));
        return new QMatrixSystemDlg;
    });
    QTest::newRow("new project") << MakeWindow([] { return new QMatrixSystemAddDlg(2); });
    QTest::newRow("project copies") << MakeWindow([] { return new QProjectCopiesDlg; });
    QTest::newRow("about") << MakeWindow([] { return new QAboutDlg; });
    QTest::newRow("new zone") << MakeWindow([] { return new QZoneManagerAddDlg; });
    QTest::newRow("register a matrix") << MakeWindow([] { return new QMtxManagerRegisterDlg(QStringLiteral("SN1")); });
    QTest::newRow("matrix settings") << MakeWindow([] { return new QMtxCfgDlg(QStringLiteral("SN1")); });
    QTest::newRow("matrix details") << MakeWindow([] { return new QMtxDiffDlg(QStringLiteral("SN1")); });
}

void TestTabOrder::dialogs()
{
    QFETCH(MakeWindow, make);
    std::unique_ptr<QWidget> dialog(make());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    checkWalk(dialog.get());
}

QTEST_MAIN(TestTabOrder)
#include "tst_taborder.moc"
