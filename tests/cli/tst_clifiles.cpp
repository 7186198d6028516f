// The file commands of corvane-cli: export, import and report, run as a
// script would run them.

#include "clirunner.h"
#include "temporaryproject.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

const char document[] = R"({
  "format": "corvane-project",
  "version": 1,
  "project": {"id": 1, "name": "剧院"},
  "zones": [
    {"id": 1, "name": "一区"}
  ],
  "commonNodes": [
    {"id": 257, "name": "节点1"},
    {"id": 258, "name": "节点2"}
  ],
  "superNodes": [
    {"id": 4294966790, "name": "主站", "type": 2, "keys": [
      {"key": 0, "name": "导演", "members": [{"id": 5, "type": 3}]}
    ]}
  ],
  "sets": [
    {"id": 5, "name": "舞台", "members": [{"id": 258, "type": 1}]}
  ],
  "staticRules": [
    {"id": 1, "sources": [257], "destinations": [258]}
  ],
  "matrices": [
    {"id": 1, "name": "M1", "serial": "SN0001", "ip": "127.0.0.2"}
  ]
}
)";

} // namespace

// Each command runs in a process of its own, so one command passes its result to the next only
// through the files in the runner's folder.
class TestCliFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void usage_data();
    void usage();
    void importThenExport();
    void badDocumentRefused();
    void importsPassOverTakenIds();
    void concurrentImports();
    void reportHoldsTheSheets();
    void reportInEnglish();
    void logTellsWhereTheProjectCameFrom();

private:
    // Creates or overwrites a file in the runner's folder and returns its path, ready to be passed
    // as an argument. The file is closed when the function returns, so a program started
    // afterwards reads the full text.
    QString write(const char *name, const QByteArray &text)
    {
        QFile file(m_cli->path(QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return file.fileName();
    }
    QScopedPointer<CliRunner> m_cli;
};

void TestCliFiles::init()
{
    // This also runs before each data row. With a new, empty list, ids start at 1 in every test,
    // and the tests count on that.
    m_cli.reset(new CliRunner);
    QVERIFY(m_cli->install());
    QVERIFY(testsupport::createProjectList(m_cli->path(QStringLiteral("MatrixMs.db"))));
}

void TestCliFiles::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Looked at only when the exit code is not 0; help rows are checked on standard output
    // instead.
    QTest::addColumn<QString>("stderrHas");

    QTest::newRow("export --help") << QStringList{QStringLiteral("export"), QStringLiteral("--help")} << 0 << QString();
    QTest::newRow("import --help") << QStringList{QStringLiteral("import"), QStringLiteral("--help")} << 0 << QString();
    QTest::newRow("report --help") << QStringList{QStringLiteral("report"), QStringLiteral("--help")} << 0 << QString();
    QTest::newRow("export without file") << QStringList{QStringLiteral("export"), QStringLiteral("1")} << 2
                                         << QStringLiteral("usage: corvane-cli export ID FILE.json");
    QTest::newRow("export of a word") << QStringList{QStringLiteral("export"), QStringLiteral("one"), QStringLiteral("a.json")}
                                      << 2 << QStringLiteral("not a project id");
    // Ids start at 1, so 0 is wrong usage just like a word and gives code 2. The well-formed id 9
    // in the rows below gets as far as the lookup and gives code 1.
    QTest::newRow("export of project 0") << QStringList { QStringLiteral("export"), QStringLiteral("0"),
                                                          QStringLiteral("a.json") }
                                         << 2 << QStringLiteral("not a project id");
    QTest::newRow("report of project 0") << QStringList { QStringLiteral("report"), QStringLiteral("0"),
                                                          QStringLiteral("a.pdf") }
                                         << 2 << QStringLiteral("not a project id");
    QTest::newRow("import of two files") << QStringList{QStringLiteral("import"), QStringLiteral("a"), QStringLiteral("b")}
                                         << 2 << QStringLiteral("usage: corvane-cli import FILE.json");
    QTest::newRow("report without file") << QStringList{QStringLiteral("report"), QStringLiteral("1")} << 2
                                         << QStringLiteral("usage: corvane-cli report ID FILE.pdf");
    QTest::newRow("export of an unknown project")
        << QStringList{QStringLiteral("export"), QStringLiteral("9"), QStringLiteral("a.json")} << 1
        << QStringLiteral("no project 9");
    QTest::newRow("report of an unknown project")
        << QStringList{QStringLiteral("report"), QStringLiteral("9"), QStringLiteral("a.pdf")} << 1
        << QStringLiteral("no project 9");
    QTest::newRow("log --help") << QStringList { QStringLiteral("log"), QStringLiteral("--help") } << 0 << QString();
    QTest::newRow("log without id") << QStringList { QStringLiteral("log") } << 2
                                    << QStringLiteral("usage: corvane-cli log ID [--since TIME] [--csv]");
    // Project 1 does not exist here either, so code 2 instead of 1 shows that the time is checked
    // before the project is looked up.
    QTest::newRow("log since a word") << QStringList { QStringLiteral("log"), QStringLiteral("1"),
                                                       QStringLiteral("--since"), QStringLiteral("noon") }
                                      << 2 << QStringLiteral("'noon' is not a time");
    QTest::newRow("log of an unknown project")
        << QStringList { QStringLiteral("log"), QStringLiteral("9") } << 1 << QStringLiteral("no project 9");
    // Without --lang the message is expected in Chinese.
    QTest::newRow("import of a missing file")
        << QStringList { QStringLiteral("import"), QStringLiteral("/nonexistent.json") } << 1
        << QStringLiteral("无法读取 /nonexistent.json：文件不存在");
}

void TestCliFiles::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);
    const CliResult result = m_cli->run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    // The help must be that of the command given, not the global one, so the command's name is
    // part of the expected start.
    if (exitCode == 0)
        QVERIFY2(result.out.startsWith(QStringLiteral("usage: corvane-cli ") + arguments.first()), qPrintable(result.out));
    else
        QVERIFY2(result.err.contains(stderrHas), qPrintable(result.err));
}

void TestCliFiles::importThenExport()
{
    const QString in = write("in.json", document);
    CliResult result = m_cli->run({QStringLiteral("import"), in});
    QCOMPARE(result.exitCode, 0);
    // The new id is the only output, so a script can use it directly.
    QCOMPARE(result.out, QStringLiteral("1\n"));
    // The document says id 1, but that is now taken: the same file becomes project 2 instead of
    // replacing the first.
    result = m_cli->run({QStringLiteral("import"), in});
    QCOMPARE(result.out, QStringLiteral("2\n"));
    QCOMPARE(m_cli->run({QStringLiteral("projects")}).out, QStringLiteral("1\t剧院\n2\t剧院\n"));

    // Project 2 is exported because its id differs from the one in the document, which shows that
    // export writes the project's real id.
    result = m_cli->run({QStringLiteral("export"), QStringLiteral("2"), m_cli->path(QStringLiteral("out.json"))});
    QCOMPARE(result.exitCode, 0);
    QFile out(m_cli->path(QStringLiteral("out.json")));
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QJsonObject exported = QJsonDocument::fromJson(out.readAll()).object();
    QJsonObject original = QJsonDocument::fromJson(document).object();
    // insert replaces the existing "project" value, so the id is the only thing that changes in
    // the expected document.
    original.insert(QStringLiteral("project"), QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("name"), QStringLiteral("剧院")}});
    // Objects are compared by content, so spacing and the order of keys do not matter, but the
    // order of array elements does.
    QCOMPARE(exported, original);
}

void TestCliFiles::badDocumentRefused()
{
    QByteArray bad(document);
    // The new id is 0xFFFFFE2A, and 0x2A is 42. It sits on the same line as the old one, so the
    // expected line number still holds.
    bad.replace("4294966790", "4294966826"); // super node 42
    const CliResult result = m_cli->run({QStringLiteral("import"), write("bad.json", bad)});
    QCOMPARE(result.exitCode, 1);
    // The message gives the line, counted from 1, and the path of the field within the document.
    QVERIFY2(result.err.startsWith(QStringLiteral("corvane-cli: 第 13 行 superNodes[0].id")), qPrintable(result.err));
    QCOMPARE(result.out, QString());
    // A refused import leaves nothing behind: neither a list row nor the file that project 1 would
    // have had.
    QCOMPARE(m_cli->run({QStringLiteral("projects")}).out, QString());
    QVERIFY(!QFile::exists(m_cli->path(QStringLiteral("matrix_system_1.db"))));
}

// A listed project with an empty name (what an import of a nameless document
// left before) and a project file that has no list row (what a kill between
// the file's rename and its listing leaves) are both taken ids: every later
// import passes over them, and neither is touched.
void TestCliFiles::importsPassOverTakenIds()
{
    // The row has no project file to go with it; being listed is enough to take id 1.
    QVERIFY(
        m_cli->sql(QStringLiteral("MatrixMs.db"), { QStringLiteral("insert into matrix_system_list values (1, '')") }));
    // The name follows the pattern of project files, so this takes id 2. The content is no
    // database, which makes any rewrite show up in the comparison at the end.
    QFile unlisted(m_cli->path(QStringLiteral("matrix_system_2.db")));
    QVERIFY(unlisted.open(QIODevice::WriteOnly));
    unlisted.write("someone's project");
    // Closing writes the text to disk before the program runs and lets the same object be opened
    // again below.
    unlisted.close();

    QByteArray nameless(document);
    // Only the project has this name in the document, so nothing else is changed.
    nameless.replace(R"("name": "剧院")", R"("name": "")");
    const QString in = write("nameless.json", nameless);
    CliResult result = m_cli->run({ QStringLiteral("import"), in });
    QCOMPARE(result.exitCode, 0);
    // 1 is taken in the list and 2 in the folder, so the first free id is 3. Looking at only one
    // of the two places would give 2 or 1.
    QCOMPARE(result.out, QStringLiteral("3\n"));
    result = m_cli->run({ QStringLiteral("import"), in });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringLiteral("4\n"));
    // A nameless document takes its file's name.
    QCOMPARE(m_cli->run({ QStringLiteral("projects") }).out, QStringLiteral("1\t\n3\tnameless\n4\tnameless\n"));
    QVERIFY(unlisted.open(QIODevice::ReadOnly));
    QCOMPARE(unlisted.readAll(), QByteArray("someone's project"));
}

// Imports started at the same moment each get an id of their own; none fails
// and none leaves a file behind.
void TestCliFiles::concurrentImports()
{
    const QString in = write("in.json", document);
    const int count = 12;
    // QProcess cannot be copied or moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> imports;
    for (int i = 0; i < count; ++i) {
        imports.emplace_back(new QProcess);
        // start does not wait for the import to end, so all twelve are under way before the loop
        // below waits for the first.
        imports.back()->start(m_cli->program(), { QStringLiteral("import"), in });
    }
    QSet<int> ids;
    for (const auto &import : imports) {
        // The limit is one minute for each wait, not for all twelve together.
        QVERIFY(import->waitForFinished(60000));
        QCOMPARE(import->exitCode(), 0);
        // Output that is no number becomes 0. That would leave one of the ids 1 to 12 out of the
        // set, so the checks below catch it.
        ids.insert(QString::fromUtf8(import->readAllStandardOutput()).trimmed().toInt());
        QCOMPARE(import->readAllStandardError(), QByteArray());
    }
    // A set drops duplicates, so twelve entries mean that no two imports printed the same id.
    // Together with the loop below this also rules out gaps.
    QCOMPARE(ids.size(), count);
    QStringList expected;
    for (int id = 1; id <= count; ++id) {
        QVERIFY(ids.contains(id));
        expected << QStringLiteral("%1\t剧院").arg(id);
    }
    // Every import must also be in the list, with no row lost to another import writing at the
    // same time.
    QCOMPARE(m_cli->run({ QStringLiteral("projects") }).out, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The pattern matches working files with ".new" in their name, which must be gone once the
    // imports are done.
    const QStringList left = QDir(m_cli->path(QString())).entryList({ QStringLiteral("*.new*") }, QDir::Files);
    QCOMPARE(left, QStringList());
}

// --lang en prints the same sheets in English; the names stay as stored.
void TestCliFiles::reportInEnglish()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // An empty path means the tool was not found. The test is then skipped, not failed, as the PDF
    // text cannot be read without it.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils, see scripts/install-deps) is not installed");
    QCOMPARE(m_cli->run({ QStringLiteral("import"), write("in.json", document) }).exitCode, 0);
    const QString pdf = m_cli->path(QStringLiteral("sheets.pdf"));
    // --lang is a global option and comes before the command.
    QCOMPARE(m_cli
                 ->run({ QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("report"), QStringLiteral("1"),
                         pdf })
                 .exitCode,
             0);
    QProcess extract;
    // The dash makes pdftotext write to standard output instead of a file.
    extract.start(pdftotext, { pdf, QStringLiteral("-") });
    QVERIFY(extract.waitForFinished(30000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    // Labels are English while the stored names 剧院 and 主站 stay as they are. The 6 is the super
    // node's number, not its full id.
    for (const QString &expected :
         { QStringLiteral("剧院"), QStringLiteral("Keys: super node 6 主站 (Wired)"), QStringLiteral("Routing table"),
           QStringLiteral("Matrices"), QStringLiteral("Not checked") })
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    // This is the Chinese heading of the routing table; finding it would mean a sheet in two
    // languages.
    QVERIFY2(!text.contains(QStringLiteral("路由表")), qPrintable(text));

    // --lang must reach error messages too, including the reason why the file cannot be written.
    const CliResult refused = m_cli->run({ QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("report"),
                                           QStringLiteral("1"), QStringLiteral("/nonexistent/dir/a.pdf") });
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(
                 QStringLiteral("Cannot write /nonexistent/dir/a.pdf: the folder /nonexistent/dir does not exist")),
             qPrintable(refused.err));
}

void TestCliFiles::reportHoldsTheSheets()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils, see scripts/install-deps) is not installed");
    QCOMPARE(m_cli->run({QStringLiteral("import"), write("in.json", document)}).exitCode, 0);
    const QString pdf = m_cli->path(QStringLiteral("sheets.pdf"));
    const CliResult result = m_cli->run({QStringLiteral("report"), QStringLiteral("1"), pdf});
    QCOMPARE(result.exitCode, 0);

    QProcess extract;
    extract.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(extract.waitForFinished(30000));
    QCOMPARE(extract.exitCode(), 0);
    // Key 0 holds set 5, whose only member is 258, so the sheet must show 00000102. The matrix is
    // listed as not checked, as a report only prints what is stored.
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    // The set on the key is printed as the node it stands for.
    for (const QString &expected :
         {QStringLiteral("剧院"), QStringLiteral("键表：超级节点 6 主站（有线）"), QStringLiteral("导演"),
          QStringLiteral("00000102 节点2"), QStringLiteral("路由表"), QStringLiteral("00000101 节点1"),
          QStringLiteral("矩阵列表"), QStringLiteral("SN0001"), QStringLiteral("127.0.0.2"), QStringLiteral("未检测")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    // Ids are printed with eight hexadecimal digits, so set 5 would appear in this form if it were
    // not expanded.
    QVERIFY2(!text.contains(QStringLiteral("00000005")), "the set itself is not a member on the sheet");

    // A file that cannot be written is told of in one language.
    for (const QString &command : { QStringLiteral("report"), QStringLiteral("export") }) {
        // export gets the same .pdf name on purpose: both commands must report the missing folder
        // in the same words.
        const CliResult refused
            = m_cli->run({ command, QStringLiteral("1"), QStringLiteral("/nonexistent/dir/a.pdf") });
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(
            refused.err.contains(QStringLiteral("无法写入 /nonexistent/dir/a.pdf：文件夹 /nonexistent/dir 不存在")),
            qPrintable(refused.err));
    }
}

// The import's note in the new project's log, as lines, filtered by time,
// and as the CSV file the program exports.
void TestCliFiles::logTellsWhereTheProjectCameFrom()
{
    const QString in = write("in.json", document);
    QCOMPARE(m_cli->run({ QStringLiteral("import"), in }).out, QStringLiteral("1\n"));
    CliResult result = m_cli->run({ QStringLiteral("log"), QStringLiteral("1") });
    QCOMPARE(result.exitCode, 0);
    const QStringList fields = result.out.split(QLatin1Char('\t'));
    // Only an entry's three tabs give four fields. A second entry would bring more, so this also
    // checks that the import left exactly one.
    QCOMPARE(fields.size(), 4);
    QVERIFY2(QDateTime::fromString(fields.at(0), QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid(),
             qPrintable(fields.at(0)));
    // The second field is empty for the note an import leaves.
    QCOMPARE(fields.at(1), QString());
    // Splitting on tabs leaves the line's newline at the end of the last field.
    QVERIFY2(fields.at(3).contains(QStringLiteral("in.json")) && fields.at(3).endsWith(QLatin1Char('\n')),
             qPrintable(result.out));

    // The options may stand before the id. The date lies far ahead, so no entry is left, and an
    // empty result still counts as success.
    result = m_cli->run(
        { QStringLiteral("log"), QStringLiteral("--since"), QStringLiteral("2999-01-01"), QStringLiteral("1") });
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QString());

    QProcess process;
    // Started directly, without the runner, to compare the raw bytes: the byte order mark and
    // carriage returns are part of what is tested.
    process.start(m_cli->program(), { QStringLiteral("log"), QStringLiteral("1"), QStringLiteral("--csv") });
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    // A header line, the one entry, and the empty piece after the last newline.
    QCOMPARE(lines.size(), 3);
    // The file starts with the UTF-8 byte order mark. Its lines end in CR LF, so splitting on the
    // newline leaves the carriage return behind.
    QVERIFY(lines.at(0).startsWith("\xEF\xBB\xBF") && lines.at(0).endsWith("\r"));
    QVERIFY2(lines.at(1).contains("in.json"), lines.at(1).constData());
}

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_clifiles.moc"
