/*
 * Runs the event log dialog and the status line against one small log that init() writes afresh
 * for each test. Four events of project 1 go in through MatrixDbEventAppend(), and the dialog is
 * then read through its combo boxes and its table's model, newest event first. The status line
 * test goes the other way: a posted message must reach the log, and the time and text handed to
 * the click handler must find its row again. The status line's project is state outside the test
 * object, so cleanup() sets it back to 0 before the fixture closes.
 */
#include "eventlogmodel.h"
#include "mtxtestsupport.h"
#include "qeventlogdlg.h"
#include "statusline.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QFile>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

// The event log viewer, and the status line's messages that go into the log
// and lead back to it.
class TestEventLogDlg : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, once per data row, so
    // the rows of filters() do not share a log.
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void statusLineMessagesAreKept();
    void exportsCsv();
    void holdsTheWholeLog();

private:
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Unused, windowtest::Fixture::Backing::Memory };
};

void TestEventLogDlg::init()
{
    // A failure here makes Qt Test skip the test function that would have followed.
    QVERIFY(m_fixture.init());
    mtxtest::registerMatrix(1, QStringLiteral("SN1"), "127.0.0.2", QStringLiteral("舞台"));
    MatrixDbEventAppend(1, QStringLiteral("SN1"), MATRIX_EVENT_ONLINE, QStringLiteral("SN1 up"));
    // SN2 is logged but not registered; the dialog can learn of it only from the log.
    MatrixDbEventAppend(1, QStringLiteral("SN2"), MATRIX_EVENT_ONLINE, QStringLiteral("SN2 up"));
    MatrixDbEventAppend(1, QStringLiteral("SN1"), MATRIX_EVENT_OFFLINE, QStringLiteral("SN1 down"));
    // An empty serial makes an event that belongs to no matrix. It shows only while no matrix is
    // chosen.
    MatrixDbEventAppend(1, QString(), MATRIX_EVENT_MESSAGE, QStringLiteral("said"));
}

void TestEventLogDlg::cleanup()
{
    // The project is let go first, so that no later message is addressed to a log the fixture has
    // closed.
    statusline::setProject(0);
    m_fixture.cleanup();
}

void TestEventLogDlg::filters_data()
{
    // An empty serial and kind 0 stand for "no filter"; filters() looks both up as the data of a
    // combo box entry.
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("everything, newest first") << QString() << 0
                                              << QStringList { QStringLiteral("said"), QStringLiteral("SN1 down"),
                                                               QStringLiteral("SN2 up"), QStringLiteral("SN1 up") };
    QTest::newRow("a registered matrix") << QStringLiteral("SN1") << 0
                                         << QStringList { QStringLiteral("SN1 down"), QStringLiteral("SN1 up") };
    QTest::newRow("a matrix only the log names")
        << QStringLiteral("SN2") << 0 << QStringList { QStringLiteral("SN2 up") };
    QTest::newRow("a kind") << QString() << int(MATRIX_EVENT_ONLINE)
                            << QStringList { QStringLiteral("SN2 up"), QStringLiteral("SN1 up") };
    QTest::newRow("matrix and kind") << QStringLiteral("SN1") << int(MATRIX_EVENT_OFFLINE)
                                     << QStringList { QStringLiteral("SN1 down") };
}

void TestEventLogDlg::filters()
{
    QFETCH(QString, serial);
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    QEventLogDlg dialog(1);
    auto *matrices = dialog.findChild<QComboBox *>(QStringLiteral("m_comMatrix"));
    auto *kinds = dialog.findChild<QComboBox *>(QStringLiteral("m_comKind"));
    QVERIFY(matrices && kinds);
    // Three entries: the one for all matrices, SN1 from the registration and SN2 from the log.
    QCOMPARE(matrices->count(), 3);
    QCOMPARE(matrices->itemText(1), QStringLiteral("SN1 舞台"));
    // findData() gives -1 for a value the box lacks, which would clear the choice instead of
    // filtering.
    matrices->setCurrentIndex(matrices->findData(serial));
    kinds->setCurrentIndex(kinds->findData(kind));
    QStringList shown;
    const QAbstractItemModel *model = dialog.findChild<QTableView *>(QStringLiteral("m_tableEvents"))->model();
    // The rows are read straight after the choice with no waiting, so the filter has to take
    // effect within setCurrentIndex().
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, EventLogModel::TextColumn).data().toString();
    QCOMPARE(shown, texts);
}

void TestEventLogDlg::statusLineMessagesAreKept()
{
    QWidget window;
    auto *line = new QStatusLineWidget(&window);
    (new QVBoxLayout(&window))->addWidget(line);
    qint64 openedAt = -1;
    QString openedText;
    // The handler writes to locals by reference, so it must not run after this method has
    // returned. cleanup() resets the project even if a failed check leaves the method early.
    statusline::setProject(1, [&](QWidget *, qint64 at, const QString &text) {
        openedAt = at;
        openedText = text;
    });
    // The kind and serial given with the message are what the log is queried by below.
    statusline::post(line, QStringLiteral("sent to SN1"), statusline::Kind::Info,
                     { MATRIX_EVENT_DOWNLOAD_SENT, QStringLiteral("SN1") });
    QCOMPARE(line->text(), QStringLiteral("sent to SN1"));
    QList<MATRIX_EVENT_INFO> events;
    QCOMPARE(MatrixDbEventGetList(1, QStringLiteral("SN1"), MATRIX_EVENT_DOWNLOAD_SENT, 0, 0, &events), 1);
    QCOMPARE(events.first().text, QStringLiteral("sent to SN1"));

    // The message leaves the line; a click still finds it in the log.
    line->clear();
    QTest::mouseClick(line, Qt::LeftButton);
    QCOMPARE(openedText, QStringLiteral("sent to SN1"));
    QEventLogDlg dialog(1);
    // Time and text must both match: the same time with another text is refused further down.
    QVERIFY(dialog.selectMessage(openedAt, openedText));
    const QModelIndexList selected
        = dialog.findChild<QTableView *>(QStringLiteral("m_tableEvents"))->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    // Row 0, because the posted message is the newest event.
    QCOMPARE(selected.first().row(), 0);
    QVERIFY(!dialog.selectMessage(openedAt, QStringLiteral("never said")));

    // Without a project (the project chooser) nothing is kept.
    statusline::setProject(0);
    statusline::post(line, QStringLiteral("chosen"));
    // Four events from init() and the one posted above make 5; the message "chosen" adds none.
    QCOMPARE(MatrixDbEventGetList(1, QString(), 0, 0, 0, &events), 5);
}

void TestEventLogDlg::exportsCsv()
{
    // The text holds a comma, quotes and a line feed, each of which forces quoting in CSV. The
    // serial begins like a spreadsheet formula.
    MatrixDbEventAppend(1, QStringLiteral("=SUM(A1)"), MATRIX_EVENT_CONFLICT, QStringLiteral("a, \"quoted\"\nline"));
    QEventLogDlg dialog(1);
    const QString path = m_fixture.path(QStringLiteral("log.csv"));
    QVERIFY(dialog.exportCsv(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the three-byte UTF-8 byte order mark, which mid(3) takes off before the
    // text is compared.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // The apostrophe before =SUM(A1) makes a spreadsheet take it as text. Inner quotes are
    // doubled, and the line feed stays inside the quoted field.
    QVERIFY2(text.contains(QStringLiteral(",'=SUM(A1),发送方冲突,\"a, \"\"quoted\"\"\nline\"\r\n")), qPrintable(text));
    // One header line and five events end in CR LF. The bare line feed inside the quoted field
    // does not count.
    QCOMPARE(text.count(QStringLiteral("\r\n")), 6);
    QVERIFY(!dialog.exportCsv(m_fixture.path(QStringLiteral("missing/folder/log.csv"))));
}

void TestEventLogDlg::holdsTheWholeLog()
{
    // With the four events of init() 10004 are appended, yet the dialog is expected to show 10000,
    // the newest on top.
    for (int i = 0; i < 10000; ++i)
        MatrixDbEventAppend(1, QStringLiteral("SN%1").arg(i % 50), MATRIX_EVENT_ONLINE, QString::number(i));
    QEventLogDlg dialog(1);
    dialog.resize(1000, 600);
    dialog.show();
    QCOMPARE(dialog.model()->rowCount(), 10000);
    QCOMPARE(dialog.model()->index(0, EventLogModel::TextColumn).data().toString(), QStringLiteral("9999"));
}

QTEST_MAIN(TestEventLogDlg)
#include "tst_eventlogdlg.moc"
