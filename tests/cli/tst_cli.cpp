/*
 * Runs corvane-cli as a separate process and checks what a script would see: exit code, standard
 * output and standard error. The codes tested are 0 for success, 1 for a command that fails and 2
 * for wrong usage. Before each test and each data row, init installs the program afresh with an
 * empty project list. Tests then change that folder or its database before they start the program,
 * and some look at the files afterwards.
 */
#include "clirunner.h"
#include "temporaryproject.h"

#include <QtTest>

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void usage_data();
    void usage();
    void projectsListsEveryProject();
    void projectsReportsAnUnreadableList();
    void projectsStartsAnEmptyFolder();
    void installedUsesTheUsersFolder();

private:
    QScopedPointer<CliRunner> m_cli;
};

void TestCli::init()
{
    // reset deletes the runner of the previous test, so what that test did to its list does not
    // reach this one.
    m_cli.reset(new CliRunner);
    QVERIFY(m_cli->install());
    QVERIFY(testsupport::createProjectList(m_cli->path(QStringLiteral("MatrixMs.db"))));
}

void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutStart");
    QTest::addColumn<bool>("stderrEmpty");

    // CORVANE_VERSION is joined with the literals around it, so it must be defined as a string
    // literal.
    const QString version = QStringLiteral("corvane-cli " CORVANE_VERSION "\n");
    // Cut off after the first option: the test compares only the start, so new global options do
    // not break these rows.
    const QString globalUsage = QStringLiteral("usage: corvane-cli [--help");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << globalUsage << true;
    QTest::newRow("short help") << QStringList{QStringLiteral("-h")} << 0 << globalUsage << true;
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0 << version << true;
    // Running without a command is wrong usage, not a request for help: the usage goes to standard
    // error with code 2.
    QTest::newRow("nothing") << QStringList() << 2 << QString() << false;
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")} << 2 << QString() << false;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << 2 << QString() << false;
    QTest::newRow("command help")
        << QStringList{QStringLiteral("projects"), QStringLiteral("--help")} << 0
        << QStringLiteral("usage: corvane-cli projects\n") << true;
    // A help option wins over an argument that would otherwise be refused; the same "x" without -h
    // fails in the next row.
    QTest::newRow("command help among arguments")
        << QStringList{QStringLiteral("projects"), QStringLiteral("x"), QStringLiteral("-h")} << 0
        << QStringLiteral("usage: corvane-cli projects\n") << true;
    QTest::newRow("extra argument")
        << QStringList{QStringLiteral("projects"), QStringLiteral("x")} << 2 << QString() << false;
    // The list is empty, so success prints nothing at all.
    QTest::newRow("language") << QStringList { QStringLiteral("--lang"), QStringLiteral("en"),
                                               QStringLiteral("projects") }
                              << 0 << QString() << true;
    QTest::newRow("unknown language") << QStringList { QStringLiteral("--lang"), QStringLiteral("xx"),
                                                       QStringLiteral("projects") }
                                      << 2 << QString() << false;
    // Here "en" is the value of --lang and not a command, so the command is still lacking.
    QTest::newRow("language without command")
        << QStringList { QStringLiteral("--lang"), QStringLiteral("en") } << 2 << QString() << false;
}

void TestCli::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutStart);
    QFETCH(bool, stderrEmpty);

    const CliResult result = m_cli->run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    // value(0) gives an empty string when there are no arguments, where first() needs a non-empty
    // list.
    if (arguments.value(0) == QLatin1String("--help")) {
        // chopped(1) takes off the slash that ends the folder path, as the program prints the
        // directory without it.
        QVERIFY2(result.out.contains(QLatin1String("\nData directory: ") + m_cli->path(QString()).chopped(1)
                                     + QLatin1Char('\n')),
                 qPrintable(result.out));
        // Each command's line is a whole sentence, not the start of one.
        for (const QString &line : result.out.split(QLatin1Char('\n'))) {
            // Indented lines that begin with the program's name are usage lines and need no full
            // stop.
            if (line.startsWith(QLatin1String("  ")) && !line.trimmed().startsWith(QLatin1String("corvane-cli")))
                QVERIFY2(line.endsWith(QLatin1Char('.')), qPrintable(line));
        }
    }
    // Every string starts with the empty string, so an empty expectation has to be compared for
    // equality to mean no output.
    if (stdoutStart.isEmpty())
        QCOMPARE(result.out, QString());
    else
        QVERIFY2(result.out.startsWith(stdoutStart), qPrintable(result.out));
    QCOMPARE(result.err.isEmpty(), stderrEmpty);
    // Each usage error must also remind the user of the usage on standard error.
    if (exitCode == 2)
        QVERIFY2(result.err.contains(QLatin1String("usage: corvane-cli")), qPrintable(result.err));
}

void TestCli::projectsListsEveryProject()
{
    // The ids go in as 12, 3, 7 and must come out as 3, 7, 12. Sorting them as text would put 12
    // first.
    QVERIFY(m_cli->sql(QStringLiteral("MatrixMs.db"),
                       {QStringLiteral("insert into matrix_system_list values (12, 'b')"),
                        QString::fromUtf8("insert into matrix_system_list values (3, '一号楼 \"A\"')"),
                        QStringLiteral("insert into matrix_system_list values (7, 'tab\there\nnew line \\ end')")}));
    const CliResult result = m_cli->run({QStringLiteral("projects")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString());
    // The stored name holds a real tab, a real newline and one backslash. They are printed as \t,
    // \n and a doubled backslash, so each project stays on one line and the only raw tab is the
    // one after the id. Quotes pass through unchanged.
    QCOMPARE(result.out, QString::fromUtf8("3\t一号楼 \"A\"\n"
                                           "7\ttab\\there\\nnew line \\\\ end\n"
                                           "12\tb\n"));
}

void TestCli::projectsReportsAnUnreadableList()
{
    // The database file stays but has no list in it. That is an error with code 1, unlike a
    // missing file, which is simply created.
    QVERIFY(m_cli->sql(QStringLiteral("MatrixMs.db"), {QStringLiteral("DROP TABLE matrix_system_list")}));
    const CliResult result = m_cli->run({QStringLiteral("projects")});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(QLatin1String("corvane-cli: ")), qPrintable(result.err));
}

void TestCli::projectsStartsAnEmptyFolder()
{
    QVERIFY(QFile::remove(m_cli->path(QStringLiteral("MatrixMs.db"))));
    const CliResult result = m_cli->run({QStringLiteral("projects")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, QString());
    // The query succeeds only if the run created the file together with its table and both
    // columns.
    QVERIFY(m_cli->sql(QStringLiteral("MatrixMs.db"), {QStringLiteral("select id, name from matrix_system_list")}));
}

// Without the portable marker the folder is an installed program's, which root
// may write to as well: the data go to the user's folder, and asking where they
// go creates nothing at all.
void TestCli::installedUsesTheUsersFolder()
{
    QVERIFY(QFile::remove(m_cli->path(QStringLiteral("Corvane.portable"))));
    QVERIFY(QFile::remove(m_cli->path(QStringLiteral("MatrixMs.db"))));
    // Taken after the two removals, so the comparison at the end shows whether the program added
    // anything to its own folder.
    const QStringList installed = QDir(m_cli->path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    // By the XDG rules this variable would take precedence over .local/share under HOME, so a
    // value from the tester's session must not leak in.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    const QString data = home.path() + QStringLiteral("/.local/share/Corvane");

    CliResult result = m_cli->run({ QStringLiteral("--help") }, environment);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(QStringLiteral("\nData directory: %1\n").arg(data)), qPrintable(result.out));
    QCOMPARE(m_cli->run({ QStringLiteral("--version") }, environment).exitCode, 0);
    QCOMPARE(m_cli->run({ QStringLiteral("projects"), QStringLiteral("--help") }, environment).exitCode, 0);
    // Has to come before the projects run below, which does create the data folder.
    QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/.local")));

    result = m_cli->run({ QStringLiteral("projects") }, environment);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString());
    QVERIFY(QFileInfo(data + QStringLiteral("/MatrixMs.db")).isFile());
    QCOMPARE(QDir(m_cli->path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), installed);
}

// No GUI application is needed here, since the program under test runs in its own process; the
// tests work without a display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
