// What the library notes in the event log by itself: the registry's news
// about the open project's matrices, and projects and nodes made from files.

#include "halvex_events.h"
#include "halvex_files.h"
#include "halvex_store.h"
#include "registry/qmatrixmanager.h"

#include "temporaryproject.h"

#include <QFile>
#include <QtTest>

namespace {

const QString Registered = QStringLiteral("M1");
const QString Stranger = QStringLiteral("X9");
const unsigned int A = 0x7F000002u;
const unsigned int B = 0x7F000003u;

// One step of what the network does: a report of serial from sender stating
// stated (0: the sender itself) at a time, or (serial empty) the registry's
// silence check at that time.
struct Step {
    QString serial;
    unsigned int sender;
    // Milliseconds on a made-up clock, passed to the registry as the current time, so long
    // silences need no waiting.
    qint64 at;
    unsigned int stated;
};

// Walks the list backwards, so that rows can state the kinds in the order they happened.
QList<int> kindsOf(const QList<MATRIX_EVENT_INFO> &newestFirst)
{
    QList<int> kinds;
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        kinds << it->kind;
    return kinds;
}

} // namespace

// Lets QtTest carry the steps in a data column. It has to stand at global scope, after Step is
// complete.
Q_DECLARE_METATYPE(QList<Step>)

class TestNetworkEvents : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_project.startProject(1));
        // Makes M1 a matrix the project knows, at address A; X9 is never added.
        QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("hall"), Registered, A), 0);
    }
    void cleanup() { m_project.stop(); }

    void registryNews_data();
    void registryNews();
    void projectsFromFiles();

private:
    testsupport::TemporaryProject m_project;
};

void TestNetworkEvents::registryNews_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QString>("lastText");

    // The report at 2000 adds no second online event. The check at 12001 comes 10001 ms after it,
    // long enough for the matrix to count as offline.
    QTest::newRow("online, then silent") << QList<Step> { { Registered, A, 0, 0 },
                                                          { Registered, A, 2000, 0 },
                                                          { QString(), 0, 12001, 0 } }
                                         << QList<int> { MATRIX_EVENT_ONLINE, MATRIX_EVENT_OFFLINE }
                                         << QStringLiteral("矩阵 M1 下线：");
    // B's report at 100 raises the conflict; its repeat at 200 must not raise another.
    QTest::newRow("a second sender") << QList<Step> { { Registered, A, 0, 0 },
                                                      { Registered, B, 100, 0 },
                                                      { Registered, B, 200, 0 } }
                                     << QList<int> { MATRIX_EVENT_ONLINE, MATRIX_EVENT_CONFLICT }
                                     << QStringLiteral("127.0.0.3");
    // The sender stays A and only the stated address changes, to 0x0A000005, which is 10.0.0.5.
    QTest::newRow("stated address changes")
        << QList<Step> { { Registered, A, 0, 0 }, { Registered, A, 2000, 0x0A000005u } }
        << QList<int> { MATRIX_EVENT_ONLINE, MATRIX_EVENT_ADDRESS_CHANGED } << QStringLiteral("10.0.0.5");
    // At 10006 A has been silent for 10006 ms but B for only 1 ms. The matrix therefore stays
    // online and its address passes to B, with no offline event.
    QTest::newRow("only the other sender left")
        << QList<Step> { { Registered, A, 0, 0 },
                         { Registered, B, 1, 0 },
                         { Registered, B, 10005, 0 },
                         { QString(), 0, 10006, 0 } }
        << QList<int> { MATRIX_EVENT_ONLINE, MATRIX_EVENT_CONFLICT, MATRIX_EVENT_ADDRESS_CHANGED }
        << QStringLiteral("改认 127.0.0.3");
    // Online, conflict and silence all occur here, yet nothing is logged because X9 is not in the
    // project.
    QTest::newRow("a matrix the project does not know")
        << QList<Step> { { Stranger, A, 0, 0 }, { Stranger, B, 100, 0 }, { QString(), 0, 20000, 0 } } << QList<int>()
        << QString();
}

void TestNetworkEvents::registryNews()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QList<int>, kinds);
    QFETCH(QString, lastText);

    // A new registry for each row, so no sender or time is remembered from the one before.
    QMatrixManager registry;
    for (const Step &step : qAsConst(steps)) {
        if (step.serial.isEmpty()) {
            registry.expireSilent(step.at);
            continue;
        }
        Witness witness;
        witness.sender = step.sender;
        // A zero stands for a matrix that states the address it sends from.
        witness.stated = step.stated ? step.stated : step.sender;
        witness.nowMs = step.at;
        registry.hear(step.serial, witness);
    }
    QList<MATRIX_EVENT_INFO> events;
    // The registry is never told a project number; its events must turn up in the log of project
    // 1, the one init started.
    QCOMPARE(MatrixDbEventGetList(1, QString(), 0, 0, 0, &events), kinds.size());
    QCOMPARE(kindsOf(events), kinds);
    for (const MATRIX_EVENT_INFO &event : qAsConst(events))
        QCOMPARE(event.serial, Registered);
    // The list is newest first, so first() is the last event of the row.
    if (!events.isEmpty())
        QVERIFY2(events.first().text.contains(lastText), qPrintable(events.first().text));
}

void TestNetworkEvents::projectsFromFiles()
{
    // Gives the project the zone 1 that the first two CSV rows refer to.
    QCOMPARE(MatrixDbProxyAdd(1, QStringLiteral("zone")), 0);
    const QString csv = m_project.path(QStringLiteral("nodes.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Zone 9 does not exist, so the third row is rejected while the other two still go in: the
    // import returns 2, and the event reports two nodes and one faulty row.
    file.write("zone,group,name\n1,1,a\n1,2,b\n9,1,no such zone\n");
    // Closing writes out the buffered text before the import opens the file.
    file.close();
    QCOMPARE(MatrixDbCommDevCsvImport(1, csv, nullptr), 2);

    const QString document = m_project.path(QStringLiteral("p.json"));
    QCOMPARE(MatrixDbProjectExport(1, document, nullptr), 0);
    const int imported = MatrixDbProjectImport(document, 0, QString(), nullptr);
    QStringList snapshots;
    // The test asks for no snapshot itself, so one must already have been taken by the library;
    // the check also guards first() below.
    QVERIFY(MatrixDbBackupGetList(1, &snapshots) > 0);
    const int restored = MatrixDbBackupRestore(snapshots.first(), 0, QString());
    // Import and restore each return the id of a project they created, so neither has replaced
    // project 1.
    QVERIFY(imported > 1 && restored > imported);

    const struct {
        int project;
        int kind;
        QString says;
    } expected[] = { { 1, MATRIX_EVENT_CSV_IMPORTED, QStringLiteral("导入了 2 个普通节点，1 行有误") },
                     { imported, MATRIX_EVENT_PROJECT_IMPORTED, QStringLiteral("p.json") },
                     { restored, MATRIX_EVENT_PROJECT_RESTORED, snapshots.first() } };
    for (const auto &one : expected) {
        QList<MATRIX_EVENT_INFO> events;
        // Exactly one event each: adding the zone and exporting leave none in project 1, and the
        // imported and restored projects start with only the note of where they came from.
        QCOMPARE(MatrixDbEventGetList(one.project, QString(), 0, 0, 0, &events), 1);
        QCOMPARE(events.first().kind, one.kind);
        QVERIFY2(events.first().text.contains(one.says), qPrintable(events.first().text));
    }
}

QTEST_GUILESS_MAIN(TestNetworkEvents)
#include "tst_networkevents.moc"
