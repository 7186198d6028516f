// The mark by which readers of the project tell whether it may have changed
// since they last read it: every way the file can change must move it, and
// nothing else may.

#include "storetestsupport.h"

#include <QProcess>
#include <QtTest>

using namespace storetest;

// Each row of the data function names one way to touch the project file, and followsEveryChange
// compares the mark taken before it with the mark taken after.
class TestChangeMark : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void followsEveryChange_data();
    void followsEveryChange();

private:
    Fixture m_fixture;
};

void TestChangeMark::init()
{
    QVERIFY(m_fixture.startProject());
}

void TestChangeMark::cleanup()
{
    m_fixture.stop();
}

void TestChangeMark::followsEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("moves");
    QTest::newRow("reads only") << QStringLiteral("read") << false;
    QTest::newRow("write through the store") << QStringLiteral("store") << true;
    // A refused write is expected to move the mark too: a moved mark means the project may have
    // changed, not that it did.
    QTest::newRow("write refused by the store") << QStringLiteral("refused") << true;
    QTest::newRow("table made through the store") << QStringLiteral("table") << true;
    QTest::newRow("another connection") << QStringLiteral("connection") << true;
    QTest::newRow("another process") << QStringLiteral("process") << true;
    QTest::newRow("project opened again") << QStringLiteral("reload") << true;
}

void TestChangeMark::followsEveryChange()
{
    QFETCH(QString, change);
    QFETCH(bool, moves);
    // Added before the first mark is taken, so that "read" has one node to find and "refused" has
    // an identifier to collide with.
    QCOMPARE(MatrixDbCommDevAdd(0x105, QStringLiteral("Gate")), 0);
    const halvex::store::ChangeMark before = halvex::store::projectChangeMark();
    QVERIFY(before.valid);
    // Two marks with nothing between them must be equal; if taking a mark moved it, the "reads
    // only" row could not hold.
    QCOMPARE(halvex::store::projectChangeMark(), before);

    if (change == QLatin1String("read")) {
        QCOMPARE(MatrixDbCommDevGetNameByID(0x105), QStringLiteral("Gate"));
        QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1);
    } else if (change == QLatin1String("store")) {
        QCOMPARE(MatrixDbCommDevChangeName(0x105, QStringLiteral("Door")), 0);
    } else if (change == QLatin1String("refused")) {
        QVERIFY(MatrixDbCommDevAdd(0x105, QStringLiteral("again")) != 0);
    } else if (change == QLatin1String("table")) {
        QCOMPARE(MatrixDbSetAdd(7, QStringLiteral("seven")), 0);
    } else if (change == QLatin1String("connection")) {
        // runSql uses a connection of its own and closes it, so this change reaches the file
        // without passing through the store's functions.
        QVERIFY(runSql(m_fixture.projectFile(), {QStringLiteral("update comm_device_list set name='x'")}));
    } else if (change == QLatin1String("process")) {
        QProcess writer;
        // First id 9 and count 1: the writer adds node 9 and set 9, then ends with code 0.
        writer.start(QStringLiteral(STORE_WRITER), {m_fixture.path(QString()), QStringLiteral("9"),
                                                     QStringLiteral("1")});
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);
    } else if (change == QLatin1String("reload")) {
        QCOMPARE(MatrixDbReload(1), 0);
    }
    // One comparison serves both directions: "read" needs equal marks, the other rows need
    // different ones.
    QCOMPARE(halvex::store::projectChangeMark() != before, moves);
}

QTEST_GUILESS_MAIN(TestChangeMark)
#include "tst_changemark.moc"
