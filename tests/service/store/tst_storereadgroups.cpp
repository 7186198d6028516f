// Reads made from inside the event loop share one read transaction per
// connection until control returns to the loop. What must hold all the same:
// a write on any connection right after them succeeds at once, is durable
// when it returns and is seen by the next read; tables created or dropped
// after them are seen; a failed statement leaves nothing open; reloading the
// project closes everything; results are the ones autocommit reads give; and
// a reader that keeps control never holds another process's writer off.

#include "storetestsupport.h"

#include "store/storeconnection.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <functional>

using storetest::Fixture;
using storetest::exclusiveLockFree;

using Call = std::function<QVariant()>;
// Test columns carry their values through QVariant, so this std::function type has to be known to
// the metatype system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Call)

namespace {

const unsigned int superNode = 0xFFFFFE06u;

// Runs body from a running event loop, as the program's timers and clicks
// do, and returns once it is done.
void inEventLoop(const std::function<void()> &body)
{
    // The zero timer fires once exec is running, so body sees a live loop. Capturing by reference
    // works because exec does not return before the lambda has called quit. A failing QVERIFY
    // inside body returns from body alone: quit is still reached, and the calling test goes on
    // after inEventLoop.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        body();
        loop.quit();
    });
    loop.exec();
}

// Folds a count read and a fill read into one comparable value. A count of zero or below comes
// back as the plain number, so an empty table (0) and a missing one (-2) stay distinct from a list
// and from each other. Record cannot be deduced from the arguments and must be named by the
// caller. The records are released with the count they were allocated for, also when the fill
// fails.
template <typename Record, typename Malloc, typename Fill, typename Release, typename Id>
QVariant idsOf(Malloc malloc, Fill fill, Release release, int count, Id id)
{
    if (count <= 0)
        return count;
    Record *records = malloc(count);
    const int filled = fill(records, count);
    QVariantList ids;
    for (int i = 0; i < filled; ++i)
        ids << id(records[i]);
    release(records, count);
    return filled < 0 ? QVariant(filled) : QVariant(ids);
}

// Keeps the contract of idsOf, number or list, but the rule functions fill a plain array of ids,
// so a vector sized by the count stands in for the allocate and release pair.
QVariant ruleSources(unsigned int rule)
{
    const int n = MatrixDbStaticRuleGetSrcNum(rule);
    if (n <= 0)
        return n;
    QVector<unsigned int> ids(n);
    const int filled = MatrixDbStaticRuleGetSrcInfo(rule, ids.data(), n);
    QVariantList out;
    for (int i = 0; i < filled; ++i)
        out << ids.at(i);
    return filled < 0 ? QVariant(filled) : QVariant(out);
}

// Renders a member as id and type in decimal: the seeded member 0x101 of type 1 becomes "257:1".
// The count is an argument, so it is read before idsOf allocates anything.
QVariant keyMembers(unsigned int key)
{
    return idsOf<SUPER_DEVICE_KEY_CONTENT_INFO>(
        MatrixDbSuperDevKeyContentGetInfoMalloc,
        [key](SUPER_DEVICE_KEY_CONTENT_INFO *info, int n) {
            return MatrixDbSuperDevKeyContentGetInfo(superNode, key, info, n);
        },
        MatrixDbSuperDevKeyContentGetInfoFree, MatrixDbSuperDevKeyContentGetNum(superNode, key),
        [](const SUPER_DEVICE_KEY_CONTENT_INFO &r) { return QStringLiteral("%1:%2").arg(r.id).arg(r.type); });
}

QVariant setMembers(unsigned int set)
{
    return idsOf<SET_INFO>(
        MatrixDbSetContentGetInfoMalloc, [set](SET_INFO *info, int n) { return MatrixDbSetContentGetInfo(set, info, n); },
        MatrixDbSetContentGetInfoFree, MatrixDbSetContentGetNum(set),
        [](const SET_INFO &r) { return QStringLiteral("%1:%2").arg(r.id).arg(r.type); });
}

// One read of every family, on every connection of the store.
QVariantList readEverything()
{
    // The member reads return a QVariant, so a list of members goes in as one nested element. Each
    // read therefore keeps its position whatever it found, and two results can be compared element
    // by element.
    QVariantList all;
    all << MatrixDbSystemGetNum() << MatrixDbSystemGetName(1) << MatrixDbMatrixGetNum()
        << MatrixDbMatrixGetSerial(1) << MatrixDbMatrixGetIp(2) << MatrixDbProxyGetNum() << MatrixDbProxyGetName(2)
        << MatrixDbCommDevGetDeviceNum() << MatrixDbCommDevGetNameByID(1) << MatrixDbSuperDevGetDeviceNum()
        << MatrixDbSuperDevGetTypeByID(superNode) << MatrixDbSuperDevKeyGetKeyNum(superNode)
        << MatrixDbSuperDevKeyGetName(superNode, 1) << keyMembers(1) << keyMembers(2) << MatrixDbSetGetNum()
        << MatrixDbSetGetName(1) << setMembers(1) << setMembers(2) << MatrixDbStaticRuleListGetNum()
        << ruleSources(1) << MatrixDbStaticRuleGetDstNum(1);
    return all;
}

} // namespace

class TestStoreReadGroups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsEndWhenControlReturnsToTheLoop();
    void writeAfterReadsSucceedsAtOnce_data();
    void writeAfterReadsSucceedsAtOnce();
    void readAfterFailedStatement_data();
    void readAfterFailedStatement();
    void reloadingEndsOpenReads();
    void resultsAsWithoutEventLoop();
    void readerKeepingControlLetsAnotherProcessWrite();

private:
    void seed();

    // One fixture serves all tests. init starts and seeds it and cleanup stops it around every
    // test function and data row, so no row depends on what an earlier one wrote.
    Fixture m_fixture;
};

void TestStoreReadGroups::init()
{
    QVERIFY(m_fixture.startProject());
    seed();
}

// The counter is checked after the stop, so a read transaction that outlives the project fails the
// test that left it behind.
void TestStoreReadGroups::cleanup()
{
    m_fixture.stop();
    QCOMPARE(halvex::store::openReadTransactions(), 0);
}

// Gives each family two objects, but members only to the first: key 2, set 2 and rule 2 stay
// empty, so the reads also cover empty tables. The started project already has one system, so
// adding number 2 makes two, and the data row that adds number 3 expects a count of 3.
void TestStoreReadGroups::seed()
{
    QCOMPARE(MatrixDbSystemAdd(2, QStringLiteral("second")), 0);
    for (unsigned int i = 1; i <= 2; ++i) {
        const QString name = QStringLiteral("n%1").arg(i);
        QCOMPARE(MatrixDbMatrixAdd(i, name, QStringLiteral("SN%1").arg(i), 100 + i), 0);
        QCOMPARE(MatrixDbProxyAdd(int(i), name), 0);
        QCOMPARE(MatrixDbCommDevAdd(i, name), 0);
        QCOMPARE(MatrixDbSetAdd(i, name), 0);
        QCOMPARE(MatrixDbStaticRuleListAdd(i), 0);
    }
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    for (unsigned int i = 1; i <= 2; ++i) {
        QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, i, QStringLiteral("k%1").arg(i)), 0);
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(superNode, 1, 0x100 + i, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
        QCOMPARE(MatrixDbSetContentAdd(1, 0x100 + i, SET_TYPE_COMM_DEVICE), 0);
        // Sources run downwards, 0x2F and then 0x2E, while destinations run upwards, 0x41 and
        // 0x42. The value 0x2F is used again by the duplicate insert row.
        QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x30 - i), 0);
        QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x40 + i), 0);
    }
}

void TestStoreReadGroups::readsEndWhenControlReturnsToTheLoop()
{
    const QString file = m_fixture.projectFile();
    // The outcomes are recorded here and verified after the loop. A QVERIFY failing inside the
    // first lambda would return before the inner timer is set, and the loop would never quit.
    bool held = false;
    bool freeOnReturn = false;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        readEverything();
        // Grouping is in force: the reads still hold the file.
        held = halvex::store::openReadTransactions() > 0 && !exclusiveLockFree(file);
        // This callback cannot run until the outer lambda has returned to the loop, so it sees the
        // file as it is after control went back.
        QTimer::singleShot(0, &loop, [&] {
            freeOnReturn = exclusiveLockFree(file);
            loop.quit();
        });
    });
    loop.exec();
    QVERIFY(held);
    QVERIFY(freeOnReturn);
    QCOMPARE(halvex::store::openReadTransactions(), 0);
}

// A row names the reads that open transactions, the write that must get through them, the read
// that follows and the value it must give.
void TestStoreReadGroups::writeAfterReadsSucceedsAtOnce_data()
{
    QTest::addColumn<Call>("reads");
    QTest::addColumn<Call>("write");
    QTest::addColumn<Call>("next");
    QTest::addColumn<QVariant>("seen");

    const Call everything = [] { return QVariant(readEverything()); };
    QTest::newRow("node, after reads on every connection")
        << everything << Call([] { return MatrixDbCommDevAdd(9, QStringLiteral("nine")); })
        << Call([] { return MatrixDbCommDevGetNameByID(9); }) << QVariant(QStringLiteral("nine"));
    QTest::newRow("node, after reads on its own connection")
        << Call([] { return MatrixDbCommDevGetDeviceNum(); })
        << Call([] { return MatrixDbCommDevChangeName(1, QStringLiteral("renamed")); })
        << Call([] { return MatrixDbCommDevGetNameByID(1); }) << QVariant(QStringLiteral("renamed"));
    QTest::newRow("zone, after rule reads") << Call([] { return ruleSources(1); })
                                            << Call([] { return MatrixDbProxyDelete(2); })
                                            << Call([] { return MatrixDbProxyGetNum(); }) << QVariant(1);
    // The lookup goes by serial number, not by name: matrix 3 is called "m" and is found through
    // "SN3".
    QTest::newRow("matrix, after reads on every connection")
        << everything << Call([] { return MatrixDbMatrixAdd(3, QStringLiteral("m"), QStringLiteral("SN3"), 7); })
        << Call([] { return MatrixDbMatrixGetID(QStringLiteral("SN3")); }) << QVariant(3);
    // Members come back ordered by id, not by insertion: 0x50 is added last but is listed first as
    // 80, ahead of the seeded 257 and 258.
    QTest::newRow("key member, after key reads")
        << Call([] { return keyMembers(1); })
        << Call([] { return MatrixDbSuperDevKeyContentAdd(superNode, 1, 0x50, KEY_CONTENT_TYPE_SET); })
        << Call([] { return keyMembers(1); })
        << QVariant(QVariantList{QStringLiteral("80:3"), QStringLiteral("257:1"), QStringLiteral("258:1")});
    QTest::newRow("project list, after project reads")
        << everything << Call([] { return MatrixDbSystemChangeName(2, QStringLiteral("other")); })
        << Call([] { return MatrixDbSystemGetName(2); }) << QVariant(QStringLiteral("other"));

    // Tables created and dropped on one connection, read through another.
    QTest::newRow("set table created")
        << everything << Call([] { return MatrixDbSetAdd(7, QStringLiteral("seven")); })
        << Call([] { return MatrixDbSetContentGetNum(7); }) << QVariant(0);
    // A dropped member table has to answer -2. A 0 would mean that the reader still finds an empty
    // table there.
    QTest::newRow("set table dropped")
        << Call([] { return setMembers(1); }) << Call([] { return MatrixDbSetDelete(1); })
        << Call([] { return MatrixDbSetContentGetNum(1); }) << QVariant(-2);
    QTest::newRow("rule tables dropped")
        << Call([] { return ruleSources(1); }) << Call([] { return MatrixDbStaticRuleListDelete(1); })
        << Call([] { return MatrixDbStaticRuleGetSrcNum(1); }) << QVariant(-2);
    QTest::newRow("key table created")
        << everything << Call([] { return MatrixDbSuperDevKeyAdd(superNode, 5, QStringLiteral("five")); })
        << Call([] { return MatrixDbSuperDevKeyContentGetNum(superNode, 5); }) << QVariant(0);
    // The write names the super node alone, yet the member table of its key 1 must be gone for the
    // next read.
    QTest::newRow("super node dropped with its tables")
        << everything << Call([] { return MatrixDbSuperDevDelete(superNode); })
        << Call([] { return MatrixDbSuperDevKeyContentGetNum(superNode, 1); }) << QVariant(-2);
    QTest::newRow("project file created")
        << everything << Call([] { return MatrixDbSystemAdd(3, QStringLiteral("third")); })
        << Call([] { return MatrixDbSystemGetNum(); }) << QVariant(3);
}

void TestStoreReadGroups::writeAfterReadsSucceedsAtOnce()
{
    QFETCH(Call, reads);
    QFETCH(Call, write);
    QFETCH(Call, next);
    QFETCH(QVariant, seen);
    const QString file = m_fixture.projectFile();
    const QString list = m_fixture.path(QStringLiteral("MatrixMs.db"));
    inEventLoop([&] {
        reads();
        // Without an open read transaction at this point the write would meet no obstacle and the
        // row would prove nothing.
        QVERIFY(halvex::store::openReadTransactions() > 0);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(write().toInt(), 0);
        // Blocked by a read lock of its own process, the write would have
        // waited for the busy timeout and then failed.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // Nothing is left open: the write is on the disk, no read holds on.
        QVERIFY(exclusiveLockFree(file));
        // The project list is a file of its own. Both files must be free whichever one was
        // written, so a write has to end the reads on the other connections too.
        QVERIFY(exclusiveLockFree(list));
        QCOMPARE(next(), seen);
    });
}

// A row pairs a read with a failing call on the same connection, and gives the code that call must
// return. A read on another connection would keep its own transaction and the lock check of the
// test would fail.
void TestStoreReadGroups::readAfterFailedStatement_data()
{
    QTest::addColumn<Call>("read");
    QTest::addColumn<Call>("failing");
    QTest::addColumn<int>("failure");

    const Call sources = [] { return ruleSources(1); };
    QTest::newRow("count of a missing table") << sources << Call([] { return MatrixDbStaticRuleGetSrcNum(99); }) << -2;
    QTest::newRow("fill of a missing table") << sources << Call([] {
        unsigned int ids[4];
        return MatrixDbStaticRuleGetSrcInfo(99, ids, 4);
    }) << -2;
    const Call keys = [] { return keyMembers(1); };
    QTest::newRow("count of a missing key table")
        << keys << Call([] { return MatrixDbSuperDevKeyContentGetNum(superNode, 9); }) << -2;
    // Type lookups have no error code. A missing table gives 0, the same answer as for a member
    // that is not there.
    QTest::newRow("lookup in a missing set table")
        << Call([] { return setMembers(1); }) << Call([] { return MatrixDbSetContentGetType(99, 1); }) << 0;
    // 0x2F is the first source that seed gave rule 1.
    QTest::newRow("duplicate insert") << sources << Call([] { return MatrixDbStaticRuleAddSrc(1, 0x2F); }) << -2;
    QTest::newRow("insert into a missing table") << keys
                                                 << Call([] {
                                                        return MatrixDbSuperDevKeyContentAdd(superNode, 9, 1,
                                                                                             KEY_CONTENT_TYPE_SET);
                                                    })
                                                 << -2;
}

void TestStoreReadGroups::readAfterFailedStatement()
{
    QFETCH(Call, read);
    QFETCH(Call, failing);
    QFETCH(int, failure);
    const QString file = m_fixture.projectFile();
    // Read before any event loop runs, so this is the autocommit result that the grouped reads are
    // measured against.
    const QVariant before = read();
    inEventLoop([&] {
        QCOMPARE(read(), before);
        QCOMPARE(failing().toInt(), failure);
        // The failed statement's connection was the only one reading: its
        // transaction is over.
        QVERIFY(exclusiveLockFree(file));
        // A second round shows that the connection can open a group again after a failure and lose
        // it again to the next one.
        QCOMPARE(read(), before);
        QCOMPARE(failing().toInt(), failure);
        // Rule 1 has two seeded sources, so this one makes three. The sum also holds in the
        // duplicate insert row, because the refused insert added nothing.
        QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x77), 0);
        QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), 3);
    });
}

void TestStoreReadGroups::reloadingEndsOpenReads()
{
    QStringList warnings;
    // A message handler is a plain function pointer, so its lambda can capture nothing. The static
    // pointer is how it reaches the local list.
    static QStringList *sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && sink)
            sink->append(text);
    });
    QVariantList first;
    QVariantList again;
    inEventLoop([&] {
        first = readEverything();
        QVERIFY(halvex::store::openReadTransactions() > 1);
        QCOMPARE(MatrixDbReload(1), 0);
        QCOMPARE(MatrixDbInitial(), 0);
        // Control has not been back to the loop yet, so it is the reload that ended the
        // transactions and not the return to the loop.
        QCOMPARE(halvex::store::openReadTransactions(), 0);
        QVERIFY(exclusiveLockFree(m_fixture.projectFile()));
        QVERIFY(exclusiveLockFree(m_fixture.path(QStringLiteral("MatrixMs.db"))));
        again = readEverything();
    });
    // The handler is put back before the comparisons. A failing QCOMPARE returns at once and would
    // otherwise leave a handler installed that points to a list already destroyed.
    qInstallMessageHandler(previous);
    sink = nullptr;
    QCOMPARE(warnings, QStringList());
    QCOMPARE(again, first);
}

void TestStoreReadGroups::resultsAsWithoutEventLoop()
{
    // A session of reads and writes, each read's result recorded.
    const auto session = [] {
        // Appending readEverything splices its elements into the list, while setMembers and
        // ruleSources add one element each. Error codes are recorded like other results, so set 9
        // after its delete and rule 42 before its add must fail alike in both runs.
        QVariantList results;
        results << readEverything();
        results << MatrixDbCommDevAdd(5, QStringLiteral("five")) << readEverything();
        results << MatrixDbSetAdd(9, QStringLiteral("nine")) << MatrixDbSetContentAdd(9, 1, SET_TYPE_SET)
                << setMembers(9) << MatrixDbSetDelete(9) << setMembers(9);
        results << MatrixDbStaticRuleGetSrcNum(42) << MatrixDbStaticRuleListAdd(42) << ruleSources(42)
                << MatrixDbStaticRuleAddSrc(42, 3) << ruleSources(42);
        results << MatrixDbSuperDevKeyDelete(superNode, 1) << keyMembers(1) << readEverything();
        return results;
    };
    const QVariantList autocommit = session();
    QCOMPARE(halvex::store::openReadTransactions(), 0);

    // The second run needs a newly seeded project. On the old one the adds of the first run would
    // be duplicates and answer differently.
    m_fixture.stop();
    QVERIFY(m_fixture.startProject());
    seed();
    QVariantList grouped;
    inEventLoop([&] {
        grouped = session();
        // The session ends in reads, so a group must still be open. If none were, both runs would
        // have been autocommit and their equality would say nothing.
        QVERIFY(halvex::store::openReadTransactions() > 0);
    });
    QCOMPARE(grouped, autocommit);
}

void TestStoreReadGroups::readerKeepingControlLetsAnotherProcessWrite()
{
    // The writer adds one node with this id, and a set, as autocommit
    // statements that wait for the file as long as the store's own writes
    // would, then ends.
    const unsigned int firstId = 1000;
    const QString directory = m_fixture.path(QString()).chopped(1);
    QString seen;
    qint64 waited = -1;
    inEventLoop([&] {
        // The node is not there yet. This read also opens the transaction that the other process
        // will have to get past.
        QCOMPARE(MatrixDbCommDevGetNameByID(firstId), QString());
        QVERIFY(halvex::store::openReadTransactions() > 0);
        QProcess writer;
        writer.start(QStringLiteral(STORE_WRITER), {directory, QString::number(firstId), QStringLiteral("1")});
        QVERIFY(writer.waitForStarted());
        // This reader keeps control of the thread, reading all the while: the
        // event loop cannot end its transaction, so only a bounded one lets
        // both writes in before the writer's own wait runs out.
        QElapsedTimer timer;
        timer.start();
        bool finished = false;
        // Runs until the writer has ended and its node has been read, or until four seconds are
        // over. Reaching the limit fails the check on waited below.
        while (timer.elapsed() < 4000 && !(finished && !seen.isEmpty())) {
            seen = MatrixDbCommDevGetNameByID(firstId);
            // A wait of zero polls without blocking the reader. The result is latched because
            // waitForFinished returns false once the process has already ended.
            finished = finished || writer.waitForFinished(0);
        }
        waited = timer.elapsed();
        QVERIFY(finished);
        QCOMPARE(writer.exitCode(), 0);
        // The set is the writer's second statement, so finding it shows that a later write got in
        // as well as the first.
        QCOMPARE(MatrixDbSetGetName(firstId), QStringLiteral("set"));
    });
    QCOMPARE(seen, QStringLiteral("node"));
    QVERIFY2(waited < 4000, qPrintable(QString::number(waited)));
}

QTEST_GUILESS_MAIN(TestStoreReadGroups)
#include "tst_storereadgroups.moc"
