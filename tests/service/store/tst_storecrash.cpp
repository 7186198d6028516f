// A writer killed in the middle of its writes leaves an intact project file
// that holds every write it was told had succeeded. (A killed process loses
// nothing the system has been given; that the writes also reach the disk is
// the synchronous setting, checked in tst_storeconnection.)

#include "storetestsupport.h"

#include <QProcess>
#include <QtTest>

using storetest::Fixture;

class TestStoreCrash : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.startProject()); }
    void cleanup() { m_fixture.stop(); }

    void killedWriterLosesNoReportedWrite();

private:
    Fixture m_fixture;
};

void TestStoreCrash::killedWriterLosesNoReportedWrite()
{
    // The test's own connections stay out of the writer's way.
    halvex::store::releaseAllStores();
    const QString directory = m_fixture.path(QString()).chopped(1);
    unsigned int nextId = 1;
    for (int round = 0; round < 4; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(STORE_WRITER), {directory, QString::number(nextId)});
        QVERIFY(writer.waitForStarted());
        QByteArray output;
        // Kill it at a different point of its work each round.
        const int lines = 5 + round * 7;
        QTRY_VERIFY_WITH_TIMEOUT((output += writer.readAllStandardOutput()).count('\n') >= lines, 60000);
        writer.kill();
        QVERIFY(writer.waitForFinished());
        output += writer.readAllStandardOutput();

        const QList<QByteArray> printed = output.left(output.lastIndexOf('\n')).split('\n');
        const unsigned int lastReported = printed.last().toUInt();
        QVERIFY(lastReported >= nextId);

        QStringList tables;
        for (unsigned int id = nextId; id <= lastReported; ++id)
            tables << QStringLiteral("'set_%1'").arg(id);
        const QString range = QStringLiteral(" where id between %1 and %2").arg(nextId).arg(lastReported);
        QList<QVariantList> rows;
        QVERIFY(storetest::runSql(
            m_fixture.projectFile(),
            {QStringLiteral("PRAGMA integrity_check"), QStringLiteral("select count(*) from comm_device_list") + range,
             QStringLiteral("select count(*) from set_list") + range,
             QStringLiteral("select count(*) from sqlite_master where name in (%1)").arg(tables.join(QLatin1Char(',')))},
            &rows));
        const qint64 reported = lastReported - nextId + 1;
        QCOMPARE(rows.value(0).value(0).toString(), QStringLiteral("ok"));
        QCOMPARE(rows.value(1).value(0).toLongLong(), reported);
        QCOMPARE(rows.value(2).value(0).toLongLong(), reported);
        QCOMPARE(rows.value(3).value(0).toLongLong(), reported);

        // The next writer goes on past anything this one may have written.
        nextId = lastReported + 2;
    }
}

QTEST_GUILESS_MAIN(TestStoreCrash)
#include "tst_storecrash.moc"
