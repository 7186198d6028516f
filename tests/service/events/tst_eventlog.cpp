// The event log: appending, reading back with filters, the bound, bursts,
// damaged logs, and the log following its project through delete and copy.

#include "halvex_events.h"
#include "halvex_files.h"
#include "halvex_store.h"

#include "events/eventlog.h"
#include "temporaryproject.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Order is kept, so comparing the result with a list checks the sequence of the events as well as
// their texts.
QStringList textsOf(const QList<MATRIX_EVENT_INFO> &events)
{
    QStringList texts;
    for (const MATRIX_EVENT_INFO &event : events)
        texts << event.text;
    return texts;
}

// The empty serial and the zeros switch off every filter and the limit. The return value is
// dropped, so a refused query that leaves the list alone looks the same as an empty log.
QList<MATRIX_EVENT_INFO> allEvents(int project)
{
    QList<MATRIX_EVENT_INFO> events;
    MatrixDbEventGetList(project, QString(), 0, 0, 0, &events);
    return events;
}

// A short write counts as failure. The file closes when the function returns, so the bytes are in
// place before the log is touched again.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A sound SQLite file whose events table is not the log's.
bool writeForeignDatabase(const QString &path)
{
    // The inner block ends the life of db before removeDatabase, which needs that no handle or
    // query still uses the connection. Its own connection name leaves the default connection
    // alone.
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        // CREATE TABLE fails when the table is already there, so path must not yet hold a log with
        // events in it.
        made = db.open() && QSqlQuery(db).exec(QStringLiteral("CREATE TABLE events (x)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    return made;
}

} // namespace

// QtTest runs init and cleanup around every data row, so each row starts with a newly started
// project 1 and no events from the row before.
class TestEventLog : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_project.startProject(1)); }
    void cleanup() { m_project.stop(); }

    void filters_data();
    void filters();
    void burstWrittenInBatches();
    void boundedToNewest();
    void damagedLogRenewed_data();
    void damagedLogRenewed();
    void followsItsProject();
    void writtenWhenProcessEnds();
    void nothingForMissingProjects();

private:
    testsupport::TemporaryProject m_project;
};

void TestEventLog::filters_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("kind");
    // A flag instead of a time, because the rows are built before the test has appended anything;
    // filters() puts in the moment it measured between "b" and "c".
    QTest::addColumn<bool>("sinceSecond");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("texts");

    const QStringList all { QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a") };
    QTest::newRow("all, newest first") << QString() << 0 << false << 0 << all;
    QTest::newRow("one matrix") << QStringLiteral("SN1") << 0 << false << 0
                                << QStringList { QStringLiteral("c"), QStringLiteral("a") };
    QTest::newRow("serial is exact") << QStringLiteral("sn1") << 0 << false << 0 << QStringList();
    QTest::newRow("one kind") << QString() << int(MATRIX_EVENT_OFFLINE) << false << 0
                              << QStringList { QStringLiteral("b") };
    QTest::newRow("matrix and kind") << QStringLiteral("SN1") << int(MATRIX_EVENT_ONLINE) << false << 0
                                     << QStringList { QStringLiteral("c"), QStringLiteral("a") };
    QTest::newRow("since a time") << QString() << 0 << true << 0
                                  << QStringList { QStringLiteral("d"), QStringLiteral("c") };
    QTest::newRow("limit keeps the newest") << QString() << 0 << false << 3 << QStringList(all.mid(0, 3));
}

void TestEventLog::filters()
{
    QFETCH(QString, serial);
    QFETCH(int, kind);
    QFETCH(bool, sinceSecond);
    QFETCH(int, limit);
    QFETCH(QStringList, texts);

    MatrixDbEventAppend(1, QStringLiteral("SN1"), MATRIX_EVENT_ONLINE, QStringLiteral("a"));
    MatrixDbEventAppend(1, QStringLiteral("SN2"), MATRIX_EVENT_OFFLINE, QStringLiteral("b"));
    // Both earlier events are written before the clock is read, and the short wait moves it past
    // their millisecond. Without this "b" could carry the same time as second and slip into the
    // "since a time" row.
    QVERIFY(MatrixDbEventFlush(5000));
    QTest::qWait(5);
    const qint64 second = QDateTime::currentMSecsSinceEpoch();
    MatrixDbEventAppend(1, QStringLiteral("SN1"), MATRIX_EVENT_ONLINE, QStringLiteral("c"));
    MatrixDbEventAppend(1, QString(), MATRIX_EVENT_MESSAGE, QStringLiteral("d"));
    // Same serial and kind as "a" and "c" but under another project number; no row expects it, so
    // a query that ignored the project would fail here.
    MatrixDbEventAppend(2, QStringLiteral("SN1"), MATRIX_EVENT_ONLINE, QStringLiteral("other project"));

    QList<MATRIX_EVENT_INFO> events;
    // No flush comes first: the query itself must account for events appended just before it. Its
    // return value is the number of events listed.
    QCOMPARE(MatrixDbEventGetList(1, serial, kind, sinceSecond ? second : 0, limit, &events), texts.size());
    QCOMPARE(textsOf(events), texts);
    for (const MATRIX_EVENT_INFO &event : qAsConst(events)) {
        // "a" and "b" are older than second, hence the minute of slack at the lower end.
        QVERIFY(event.time >= second - 60000 && event.time <= QDateTime::currentMSecsSinceEpoch());
        if (event.text == QLatin1String("d"))
            QVERIFY(event.serial.isEmpty());
    }
    // A null list and project 0 are both refused with -1, whatever the filters say.
    QCOMPARE(MatrixDbEventGetList(1, serial, kind, 0, 0, nullptr), -1);
    QCOMPARE(MatrixDbEventGetList(0, serial, kind, 0, 0, &events), -1);
}

void TestEventLog::burstWrittenInBatches()
{
    // The counter belongs to the process-wide log and includes batches of earlier tests, so only
    // the difference counts.
    const std::uint64_t batchesBefore = halvex::events::EventLog::instance().batchesWritten();
    for (int i = 0; i < 5000; ++i)
        MatrixDbEventAppend(1, QStringLiteral("SN%1").arg(i % 40), i % 2 ? MATRIX_EVENT_OFFLINE : MATRIX_EVENT_ONLINE,
                            QString::number(i));
    QVERIFY(MatrixDbEventFlush(30000));
    const QList<MATRIX_EVENT_INFO> events = allEvents(1);
    QCOMPARE(events.size(), 5000);
    // Newest first means index 0 holds 4999 and index 4999 holds 0; one lost, doubled or swapped
    // event breaks the match.
    for (int i = 0; i < 5000; ++i)
        QCOMPARE(events.at(i).text, QString::number(4999 - i));
    const std::uint64_t batches = halvex::events::EventLog::instance().batchesWritten() - batchesBefore;
    // Fewer than 100 batches for 5000 events means over 50 events a batch on average, which rules
    // out a write per event.
    QVERIFY2(batches < 100, qPrintable(QString::number(batches)));
}

void TestEventLog::boundedToNewest()
{
    // Over several batches, so that the trimming of an existing log is what
    // keeps the bound, not only the queue's.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4000; ++i)
            MatrixDbEventAppend(1, QString(), MATRIX_EVENT_MESSAGE, QString::number(round * 4000 + i));
        QVERIFY(MatrixDbEventFlush(30000));
    }
    // These 10500 exceed the bound by themselves and are read without a flush. The texts now run
    // from 0 to 22499, and the newest 10000 of them are 12500 to 22499.
    for (int i = 0; i < 10500; ++i)
        MatrixDbEventAppend(1, QString(), MATRIX_EVENT_MESSAGE, QString::number(12000 + i));
    const QList<MATRIX_EVENT_INFO> events = allEvents(1);
    QCOMPARE(events.size(), halvex::events::keptEvents);
    QCOMPARE(events.first().text, QStringLiteral("22499"));
    QCOMPARE(events.last().text, QStringLiteral("12500"));
}

void TestEventLog::damagedLogRenewed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("whileOpen");
    QTest::newRow("not a database") << QByteArray(4096, 'x') << false;
    // The length is given because the literal contains zero bytes: 15 characters, three escaped
    // bytes and the closing zero make 19. The opening signature is intact, but the file ends well
    // before SQLite's 100-byte header does.
    QTest::newRow("cut off header") << QByteArray("SQLite format 3\0\x10\0", 19) << false;
    // Empty content tells the test to build a valid database with writeForeignDatabase instead of
    // writing bytes.
    QTest::newRow("another table of the name") << QByteArray() << false;
    QTest::newRow("damaged while open") << QByteArray(8192, 'z') << true;
}

void TestEventLog::damagedLogRenewed()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, whileOpen);

    const QString log = MatrixDbEventLogPath(1);
    QCOMPARE(log, m_project.projectFile(1) + QStringLiteral(".events.db"));
    if (whileOpen) {
        MatrixDbEventAppend(1, QString(), MATRIX_EVENT_MESSAGE, QStringLiteral("before"));
        // Reading the event back makes sure the log exists and has been used before its file is
        // overwritten underneath it.
        QCOMPARE(allEvents(1).size(), 1);
    }
    QVERIFY(content.isEmpty() ? writeForeignDatabase(log) : writeFile(log, content));

    // Set up before the append, since the warning may come from any call after it. QtTest also
    // fails the row if no matching warning arrives, so the renewal has to be reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("event log .*")));
    MatrixDbEventAppend(1, QStringLiteral("SN1"), MATRIX_EVENT_ONLINE, QStringLiteral("after"));
    // The new log holds only the later event; in the "damaged while open" row "before" must not
    // come back.
    QCOMPARE(textsOf(allEvents(1)), QStringList { QStringLiteral("after") });
    QString text;
    QCOMPARE(MatrixDbEventLogStatus(1, &text), int(MATRIX_EVENT_LOG_RENEWED));
    // The status text has to name the file the damaged log was moved to, so that a user can find
    // it.
    QVERIFY2(text.contains(log + QStringLiteral(".damaged")), qPrintable(text));
    QVERIFY(QFile::exists(log + QStringLiteral(".damaged")));
    // The project itself never depended on its log.
    QCOMPARE(MatrixDbSystemCheck(1), 0);
    QCOMPARE(MatrixDbReload(1), 0);
}

void TestEventLog::followsItsProject()
{
    MatrixDbEventAppend(1, QStringLiteral("SN1"), MATRIX_EVENT_DOWNLOAD_SENT, QStringLiteral("sent"));
    QString text;
    QCOMPARE(MatrixDbEventLogStatus(1, &text), int(MATRIX_EVENT_LOG_SOUND));
    QVERIFY(text.isEmpty());

    // The copy takes the events along, but from then on the two logs are separate: the next append
    // raises the copy to 2 and leaves project 1 at 1.
    const int copy = MatrixDbSystemDuplicate(1, 0, QStringLiteral("copy"));
    QVERIFY(copy > 1);
    QCOMPARE(textsOf(allEvents(copy)), QStringList { QStringLiteral("sent") });
    MatrixDbEventAppend(copy, QString(), MATRIX_EVENT_MESSAGE, QStringLiteral("copy only"));
    QCOMPARE(allEvents(copy).size(), 2);
    QCOMPARE(allEvents(1).size(), 1);

    // Queued events of a deleted project are dropped with its log, and a
    // new project of the same id starts without them.
    MatrixDbEventAppend(copy, QString(), MATRIX_EVENT_MESSAGE, QStringLiteral("late"));
    QCOMPARE(MatrixDbSystemDelete(unsigned(copy)), 0);
    QVERIFY(!QFile::exists(MatrixDbEventLogPath(copy)));
    QCOMPARE(MatrixDbSystemAdd(unsigned(copy), QStringLiteral("again")), 0);
    // Flushing gives a leftover "late" the chance to be written into the new project's log, where
    // the count of 0 would expose it.
    QVERIFY(MatrixDbEventFlush(5000));
    QCOMPARE(allEvents(copy).size(), 0);

    // A log some earlier process left for an id that had no project.
    QVERIFY(writeFile(MatrixDbEventLogPath(9), QByteArray(100, 'q')));
    QCOMPARE(MatrixDbSystemAdd(9, QStringLiteral("nine")), 0);
    // Checked before anything is appended, so it is adding the project that must remove the old
    // file.
    QVERIFY(!QFile::exists(MatrixDbEventLogPath(9)));
}

void TestEventLog::writtenWhenProcessEnds()
{
    QProcess child;
    // The child works in this test's data directory and never flushes, so its 300 events reach the
    // file only if the library writes its queue out as the process ends.
    child.start(QStringLiteral(EVENT_CHILD), { m_project.path(), QStringLiteral("1"), QStringLiteral("300") });
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QList<MATRIX_EVENT_INFO> events = allEvents(1);
    QCOMPARE(events.size(), 300);
    // The child counts from 0, so the last of 300 events is "child 299" from C299.
    QCOMPARE(events.first().text, QStringLiteral("child 299"));
    QCOMPARE(events.first().serial, QStringLiteral("C299"));
}

void TestEventLog::nothingForMissingProjects()
{
    MatrixDbEventAppend(7, QString(), MATRIX_EVENT_MESSAGE, QStringLiteral("nowhere"));
    MatrixDbEventAppend(0, QString(), MATRIX_EVENT_MESSAGE, QStringLiteral("nowhere"));
    MatrixDbEventAppend(3001, QString(), MATRIX_EVENT_MESSAGE, QStringLiteral("nowhere"));
    // The flush must succeed even though none of these events has a project to go to; they are
    // dropped and do not hold up the queue.
    QVERIFY(MatrixDbEventFlush(5000));
    QVERIFY(!QFile::exists(MatrixDbEventLogPath(7)));
    QCOMPARE(allEvents(7).size(), 0);
    // The text pointer may be null when only the status is wanted.
    QCOMPARE(MatrixDbEventLogStatus(3001, nullptr), int(MATRIX_EVENT_LOG_UNWRITABLE));
}

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
