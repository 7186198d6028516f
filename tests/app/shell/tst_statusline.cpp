/*
 * Posts messages from different origins and reads back which window shows them. init() builds a
 * main window with a page and a status line, plus two dialogs, one with a line of its own and one
 * without. Each test then goes through statusline::post() and statusline::current(), and cleanup()
 * deletes the main window, which takes the rest along.
 */
#include "statusline.h"

#include <QDialog>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QtTest>

// Where a message goes: the origin's own window when it has a line, else the
// main window's; and that it clears itself.
class TestStatusLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsTheRightLine_data();
    void findsTheRightLine();
    void replacesAndClears();
    void withoutAnyLine();

private:
    // Owns the page and both dialogs through Qt's parent chain, so the three pointers below are
    // valid only as long as this one is.
    QMainWindow *m_main = nullptr;
    QWidget *m_page = nullptr;
    QDialog *m_dialogWithLine = nullptr;
    QDialog *m_dialogWithout = nullptr;
};

void TestStatusLine::init()
{
    m_main = new QMainWindow;
    auto *central = new QWidget(m_main);
    auto *layout = new QVBoxLayout(central);
    m_page = new QWidget(central);
    layout->addWidget(m_page);
    layout->addWidget(new QStatusLineWidget(central));
    m_main->setCentralWidget(central);
    m_main->show();

    m_dialogWithLine = new QDialog(m_main);
    (new QVBoxLayout(m_dialogWithLine))->addWidget(new QStatusLineWidget(m_dialogWithLine));
    m_dialogWithout = new QDialog(m_main);
}

void TestStatusLine::cleanup()
{
    delete m_main;
    m_main = nullptr;
}

void TestStatusLine::findsTheRightLine_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("shownIn");
    QTest::newRow("page of the main window") << "page" << "main";
    QTest::newRow("dialog with a line") << "dialogWithLine" << "dialog";
    QTest::newRow("dialog without one") << "dialogWithout" << "main";
    QTest::newRow("no origin") << "none" << "main";
}

void TestStatusLine::findsTheRightLine()
{
    QFETCH(QString, origin);
    QFETCH(QString, shownIn);
    // The none row passes a null origin, which must end in the main window's line too.
    const QMap<QString, QWidget *> origins = {
        { "page", m_page }, { "dialogWithLine", m_dialogWithLine }, { "dialogWithout", m_dialogWithout },
        { "none", nullptr } };

    statusline::post(origins.value(origin), QStringLiteral("zone 7 added"), statusline::Kind::Success);

    QWidget *expected = shownIn == QLatin1String("main") ? static_cast<QWidget *>(m_main) : m_dialogWithLine;
    QWidget *other = shownIn == QLatin1String("main") ? static_cast<QWidget *>(m_dialogWithLine) : m_main;
    QCOMPARE(statusline::current(expected), QStringLiteral("zone 7 added"));
    // The message must appear in one place: the line of the other window stays empty.
    QCOMPARE(statusline::current(other), QString());
    auto *line = expected->findChild<QStatusLineWidget *>(QStringLiteral("m_labStatusLine"));
    QVERIFY(line);
    QCOMPARE(line->kind(), statusline::Kind::Success);
}

void TestStatusLine::replacesAndClears()
{
    statusline::post(m_page, QStringLiteral("first"));
    statusline::post(m_page, QStringLiteral("second"), statusline::Kind::Warning);
    QCOMPARE(statusline::current(m_page), QStringLiteral("second"));
    // Keeps the event loop running while it polls, so a timer can fire, and goes on as soon as the
    // text is empty; 8000 ms is just the upper limit.
    QTRY_COMPARE_WITH_TIMEOUT(statusline::current(m_page), QString(), 8000);
}

void TestStatusLine::withoutAnyLine()
{
    QWidget lonely;
    // Takes away the fallback line, leaving a post with nowhere to go. The pointer is nulled so
    // that the delete in cleanup() does nothing.
    delete m_main;
    m_main = nullptr;
    statusline::post(&lonely, QStringLiteral("nowhere to show"), statusline::Kind::Error);
    QCOMPARE(statusline::current(&lonely), QString());
}

QTEST_MAIN(TestStatusLine)
#include "tst_statusline.moc"
