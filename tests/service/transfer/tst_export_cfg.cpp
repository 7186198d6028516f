// The export of a matrix's reported super node programming: the file's name,
// content and place.

#include "halvex.h"
#include "store/datadir.h"
#include "transfer/qexportcfg.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fills the process-wide registry with super nodes, keys and nodes, exports it and compares the
// name and bytes of the file that results. Tests that call writeFile directly pass this fixed
// time, so the whole name can be compared; those that go through the exported function or a child
// program get the time of the clock and check the parts around it. The registry outlives a single
// test, so init and cleanup both empty it. Within a test a matrix is added before its super nodes,
// a super node before its keys, and a key before its nodes.
const QDateTime kWhen(QDate(2024, 5, 1), QTime(13, 45, 7));
constexpr int kSuper6 = int(0xFFFFFE06);

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // The marker text tells a file that cannot be opened from one that is empty, which
    // emptyOrUnknownSerial expects.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestExportCfg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void content();
    void sameSecondOverwrites();
    void emptyOrUnknownSerial_data();
    void emptyOrUnknownSerial();
    void directoryMissing();
    void writesBesideTheStoreFiles();
    void exportedFunctionsWriteBesideTheProgram_data();
    void exportedFunctionsWriteBesideTheProgram();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestExportCfg::initTestCase()
{
    MatrixManagerInitial();
}

void TestExportCfg::init()
{
    m_dir.reset(new QTemporaryDir);
    // A failure here makes Qt Test skip the test function, so no test writes to an invalid path.
    QVERIFY(m_dir->isValid());
    MatrixManagerclearMatrix();
}

void TestExportCfg::cleanup()
{
    MatrixManagerclearMatrix();
    m_dir.reset();
}

// Identifiers and key numbers both come out as eight upper-case hexadecimal digits: key 31 is
// 0000001F, node 0xABCDEF is 00ABCDEF, and the negative int of kSuper6 is FFFFFE06. A key without
// nodes and a super node without keys still get their own line.
void TestExportCfg::content()
{
    const QString serial = QStringLiteral("AB12");
    QCOMPARE(MatrixManageraddMatrix(serial), 0);
    MatrixManageraddSuper(serial, kSuper6);
    MatrixManageraddKey(serial, kSuper6, 0);
    MatrixManageraddNode(serial, kSuper6, 0, 0x105);
    MatrixManageraddNode(serial, kSuper6, 0, int(0xFFFFFE07));
    MatrixManageraddKey(serial, kSuper6, 2);
    MatrixManageraddSuper(serial, 0x1F); // registry order, not ascending
    MatrixManageraddSuper(serial, int(0xFFFFFE01));
    MatrixManageraddKey(serial, int(0xFFFFFE01), 31);
    MatrixManageraddNode(serial, int(0xFFFFFE01), 31, 0xABCDEF);

    const QString path = QExportCfg().writeFile(m_dir->path(), serial, kWhen);
    QCOMPARE(path, m_dir->filePath(QStringLiteral("AB12_Config_2024-05-01 13-45-07")));
    QCOMPARE(contentOf(path),
             QByteArray("SuperNode:FFFFFE06\n"
                        "    Key:00000000\n"
                        "        Node:00000105\n"
                        "        Node:FFFFFE07\n"
                        "    Key:00000002\n"
                        "SuperNode:0000001F\n"
                        "SuperNode:FFFFFE01\n"
                        "    Key:0000001F\n"
                        "        Node:00ABCDEF\n"));
}

// The name resolves time to the second, so two exports at kWhen share one file and the later one
// replaces the earlier.
void TestExportCfg::sameSecondOverwrites()
{
    const QString serial = QStringLiteral("AB12");
    QCOMPARE(MatrixManageraddMatrix(serial), 0);
    MatrixManageraddSuper(serial, kSuper6);
    MatrixManageraddSuper(serial, int(0xFFFFFE07));
    const QString first = QExportCfg().writeFile(m_dir->path(), serial, kWhen);
    // The second export is shorter than the first, so a file that was appended to or not truncated
    // would show up in the content check.
    MatrixManagerremoveSuper(serial, int(0xFFFFFE07));
    const QString second = QExportCfg().writeFile(m_dir->path(), serial, kWhen);
    QCOMPARE(second, first);
    QCOMPARE(contentOf(second), QByteArray("SuperNode:FFFFFE06\n"));
    // One file in all: the second export did not go to a name of its own.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1);
}

void TestExportCfg::emptyOrUnknownSerial_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty serial") << QString() << QStringLiteral("_Config_2024-05-01 13-45-07");
    QTest::newRow("serial not in the registry")
        << QStringLiteral("ZZ99") << QStringLiteral("ZZ99_Config_2024-05-01 13-45-07");
}

void TestExportCfg::emptyOrUnknownSerial()
{
    QFETCH(QString, serial);
    QFETCH(QString, name);
    // Another matrix with super nodes must not leak into the file.
    QCOMPARE(MatrixManageraddMatrix(QStringLiteral("AB12")), 0);
    MatrixManageraddSuper(QStringLiteral("AB12"), kSuper6);
    const QString path = QExportCfg().writeFile(m_dir->path(), serial, kWhen);
    QCOMPARE(path, m_dir->filePath(name));
    QVERIFY(QFile::exists(path));
    QCOMPARE(contentOf(path), QByteArray());
}

// An empty path is the failure result, which a caller can tell from the full path a successful
// export returns.
void TestExportCfg::directoryMissing()
{
    QCOMPARE(QExportCfg().writeFile(m_dir->filePath(QStringLiteral("absent")), QStringLiteral("AB12"), kWhen),
             QString());
}

void TestExportCfg::writesBesideTheStoreFiles()
{
    halvex::store::setDataDirectoryForTesting(m_dir->path());
    MatrixExportCfgGenericFile(QString());
    // Lifted before the check, because a failing QCOMPARE returns at once and would leave later
    // tests pointed at a directory that cleanup deletes.
    halvex::store::setDataDirectoryForTesting(QString());
    // The empty serial puts the underscore first; the wildcard covers the clock's time, and other
    // files in the directory do not count.
    const QStringList written = QDir(m_dir->path()).entryList({QStringLiteral("_Config_*")}, QDir::Files);
    QCOMPARE(written.size(), 1);
}

void TestExportCfg::exportedFunctionsWriteBesideTheProgram_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("plain") << QStringLiteral("AB12") << QStringLiteral("AB12_Config_") << QStringList();
    QTest::newRow("without an exporter object")
        << QStringLiteral("AB12") << QStringLiteral("AB12_Config_") << QStringList { QStringLiteral("--no-exporter") };
    // Each dot and slash becomes one underscore, so "../evil" gives "___evil" and the name cannot
    // climb out of the directory.
    QTest::newRow("parent directory") << QStringLiteral("../evil") << QStringLiteral("___evil_Config_")
                                      << QStringList();
    QTest::newRow("absolute path") << QStringLiteral("/tmp/evil") << QStringLiteral("_tmp_evil_Config_")
                                   << QStringList();
}

void TestExportCfg::exportedFunctionsWriteBesideTheProgram()
{
    QFETCH(QString, serial);
    QFETCH(QString, prefix);
    QFETCH(QStringList, arguments);

    // The stand-in program runs from a directory of its own inside the
    // temporary one, a portable install by its marker.
    const QString programDir = m_dir->filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(programDir));
    const QString program = QDir(programDir).filePath(QStringLiteral("export_child"));
    // EXPORT_CHILD is set by the build. QFile::copy carries the permissions over, so the copy can
    // be executed.
    QVERIFY(QFile::copy(QStringLiteral(EXPORT_CHILD), program));
    QFile marker(QDir(programDir).filePath(QStringLiteral("Corvane.portable")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();

    QProcess child;
    child.start(program, QStringList { serial } + arguments);
    QVERIFY(child.waitForFinished(10000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    const QStringList written = QDir(programDir).entryList(QDir::Files);
    // The program, the marker and one export. An export written elsewhere would leave two.
    QCOMPARE(written.size(), 3);
    QString exported;
    for (const QString &name : written) {
        if (name != QStringLiteral("export_child") && name != QStringLiteral("Corvane.portable"))
            exported = name;
    }
    QVERIFY2(exported.startsWith(prefix), qPrintable(exported));
    // The rest of the name must be a time in exactly this form; a suffix or an extension behind it
    // would make the parse fail.
    QVERIFY(QDateTime::fromString(exported.mid(prefix.size()), QStringLiteral("yyyy-MM-dd hh-mm-ss")).isValid());
    QCOMPARE(contentOf(QDir(programDir).filePath(exported)),
             QByteArray("SuperNode:FFFFFE06\n    Key:00000000\n        Node:00000105\n"));
    // Nothing beside the program's directory.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList { QStringLiteral("program") });
}

QTEST_GUILESS_MAIN(TestExportCfg)
#include "tst_export_cfg.moc"
