// Whole projects out to a JSON document and back in as new projects.

#include "filestestsupport.h"

#include "halvex_events.h"
#include "halvex_files.h"
#include "halvex_store.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// The test data carries these as int, which QFETCH handles without registering the enum as a
// metatype.
enum Content { Empty, EveryKind, AwkwardNames, DeepSetChain };

// Fills project 1, which init() has just started, through the same store calls for each kind of
// content.
void build(Content content)
{
    switch (content) {
    case Empty:
        break;
    case EveryKind:
        filestest::addEveryKind();
        break;
    case AwkwardNames: {
        // Control characters are refused by the editors and the import alike.
        const QString awkward = QStringLiteral("\"quoted\", 'single'; \\ back /line 😀 𠀀 drop table x;-- \u00E9");
        // Zone 2 has to exist for node 0x200, whose upper 24 bits are 2: the import refuses a node
        // whose zone is absent.
        MatrixDbProxyAdd(2, awkward);
        MatrixDbCommDevAdd(0x200, awkward + QStringLiteral("1"));
        MatrixDbSuperDevAdd(0xFFFFFE07, awkward, SUPER_DEVICE_TYPE_WIRED);
        // The name holds a backslash followed by u0001 as plain text. Unless the export escapes
        // the backslash, the import would read a control character instead. The first character
        // lies beyond the BMP.
        MatrixDbSuperDevKeyAdd(0xFFFFFE07, 3, QStringLiteral("𝄞 \\u0001"));
        MatrixDbSetAdd(9, awkward);
        MatrixDbMatrixAdd(3, awkward, QStringLiteral("S\"N"), 0x7F000001u);
        MatrixDbSystemChangeName(1, awkward);
        break;
    }
    case DeepSetChain:
        // Set n lists set n + 1; the last one lists a node.
        MatrixDbProxyAdd(1, QStringLiteral("一区"));
        MatrixDbCommDevAdd(0x101, QStringLiteral("节点"));
        // Set n + 1 is added one pass after set n lists it. By the time of the export each listed
        // set exists, which the import insists on.
        for (unsigned int set = 1; set <= 40; ++set) {
            MatrixDbSetAdd(set, QStringLiteral("链%1").arg(set));
            if (set < 40)
                MatrixDbSetContentAdd(set, set + 1, SET_TYPE_SET);
        }
        // Ends the chain at a node, so 40 levels of nesting contain no cycle.
        MatrixDbSetContentAdd(40, 0x101, SET_TYPE_COMM_DEVICE);
        break;
    }
}

// A file that cannot be opened gives an empty array, which the content checks of the callers then
// reject.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The document without its project header line, which names the project.
QByteArray withoutHeader(QByteArray document)
{
    // The opening quote and the colon keep this from matching the format value, which ends in the
    // same word. The cut runs up to the line break, so the project object has to stand on one
    // line. Without the key the document comes back unchanged.
    const int start = document.indexOf("\"project\":");
    const int end = document.indexOf('\n', start);
    return start < 0 ? document : document.remove(start, end - start);
}

// A small valid document; the refusal cases change one spot of it.
const char baseDocument[] = R"({
  "format": "corvane-project",
  "version": 1,
  "project": {"id": 1, "name": "p"},
  "zones": [
    {"id": 1, "name": "一区"}
  ],
  "commonNodes": [
    {"id": 257, "name": "节点1"}, {"id": 258, "name": "节点2"}, {"id": 4294967045, "name": "全区节点"}
  ],
  "superNodes": [
    {"id": 4294966790, "name": "主站", "type": 1,
      "keys": [
        {"key": 0, "name": "键1", "members": [{"id": 257, "type": 1}, {"id": 5, "type": 3}]}
      ]
    }
  ],
  "sets": [
    {"id": 5, "name": "集合", "members": [{"id": 257, "type": 1}]}
  ],
  "staticRules": [
    {"id": 1, "sources": [257], "destinations": [258]}
  ],
  "matrices": [
    {"id": 1, "name": "M1", "serial": "SN1", "ip": "192.168.1.10"}
  ]
}
)";

} // namespace

// Exports a project and imports the result, comparing both the text and the database contents; the
// refusals feed in damaged documents. Project 1 comes from init(), and imports go to a free
// identifier, mostly 2. Failed imports must leave nothing behind.
class TestProjectDocument : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.startProject()); }
    void cleanup() { m_fixture.stop(); }

    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void exportOfMissingProjectFails();
    void importIntoTakenIdFails();
    void preparedOnAnotherThread_data();
    void preparedOnAnotherThread();

private:
    QString file(const char *name) const { return m_fixture.path(QLatin1String(name)); }
    storetest::Fixture m_fixture;
};

void TestProjectDocument::roundTrip_data()
{
    QTest::addColumn<int>("content");
    QTest::newRow("empty project") << int(Empty);
    QTest::newRow("every kind of record") << int(EveryKind);
    // The control character is only spelled out in a name, as a backslash and digits.
    QTest::newRow("quotes, control and non-BMP characters") << int(AwkwardNames);
    QTest::newRow("40-deep set chain") << int(DeepSetChain);
}

// Exports project 1, imports it as project 2 and exports that again. Both the documents and the
// databases must match.
void TestProjectDocument::roundTrip()
{
    QFETCH(int, content);
    build(Content(content));
    QString error;
    QCOMPARE(MatrixDbProjectExport(1, file("first.json"), &error), 0);
    // An empty name argument keeps the name in the document, as the comparison of the two project
    // names shows.
    QCOMPARE(MatrixDbProjectImport(file("first.json"), 2, QString(), &error), 0);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(MatrixDbSystemGetName(2), MatrixDbSystemGetName(1));
    QCOMPARE(MatrixDbProjectExport(2, file("second.json"), &error), 0);

    const QByteArray first = readAll(file("first.json"));
    const QByteArray second = readAll(file("second.json"));
    QVERIFY(first.contains("\"format\": \"corvane-project\""));
    // Byte equality also requires the export to write records in a repeatable order. Only the
    // header may differ, as it holds the identifier.
    QCOMPARE(withoutHeader(second), withoutHeader(first));
    QVERIFY(second.contains("\"project\": {\"id\": 2,"));
    // The documents alone would not show a record that the export leaves out, since it would be
    // missing from both. The databases would differ.
    QCOMPARE(filestest::contentOf(m_fixture.projectFile(2)), filestest::contentOf(m_fixture.projectFile(1)));
    // The import must not leave its .new file beside the finished database.
    QVERIFY(!QFile::exists(m_fixture.projectFile(2) + QStringLiteral(".new")));

    // The imported project is an ordinary one for the store.
    MatrixDbReload(2);
    if (content == EveryKind) {
        QCOMPARE(MatrixDbSuperDevGetTypeByID(0xFFFFFE06), 2u);
        QCOMPARE(MatrixDbSetContentGetType(5, 2999), int(SET_TYPE_SET));
        QCOMPARE(MatrixDbStaticRuleGetDstNum(1), 2);
        QCOMPARE(MatrixDbMatrixGetIp(1), 3232235786u);
    }
}

// Each row replaces the first occurrence of from in baseDocument, so from must be long enough to
// hit the intended spot. where is the start of the error: the line, counted from 1 at the opening
// brace, then the path to the value.
void TestProjectDocument::refused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("where");

    // The low byte of a super node's identifier is its number. 4294966790 is 0xFFFFFE06, number 6,
    // while 4294966824 ends in 0x28, which is 40.
    QTest::newRow("super node number 40") << QByteArray("4294966790") << QByteArray("4294966824")
                                          << QStringLiteral("第 12 行 superNodes[0].id");
    // One below the 6 that baseDocument uses, so 6 is the lowest number taken.
    QTest::newRow("super node number 5") << QByteArray("4294966790") << QByteArray("4294966789")
                                         << QStringLiteral("第 12 行 superNodes[0].id");
    QTest::newRow("key 8 on a wireless super node") << QByteArray("\"key\": 0") << QByteArray("\"key\": 8")
                                                    << QStringLiteral("第 14 行 superNodes[0].keys[0].key");
    QTest::newRow("member type 4") << QByteArray("{\"id\": 5, \"type\": 3}") << QByteArray("{\"id\": 5, \"type\": 4}")
                                   << QStringLiteral("第 14 行 superNodes[0].keys[0].members[1].type");
    // Duplicates go by identifier alone: 257 is refused although the first member is a node and
    // this one claims to be a set.
    QTest::newRow("member twice") << QByteArray("{\"id\": 5, \"type\": 3}") << QByteArray("{\"id\": 257, \"type\": 3}")
                                  << QStringLiteral("第 14 行 superNodes[0].keys[0].members[1]：编号 257 重复");
    // 289 is 256 + 33, zone 1 with a group above 32. The members further down still name 257, but
    // the error for the node itself comes first.
    QTest::newRow("group 33") << QByteArray("{\"id\": 257,") << QByteArray("{\"id\": 289,")
                              << QStringLiteral("第 9 行 commonNodes[0].id");
    // 5 is less than 256, so its zone part is 0.
    QTest::newRow("node without zone") << QByteArray("{\"id\": 257,") << QByteArray("{\"id\": 5,")
                                       << QStringLiteral("第 9 行 commonNodes[0].id");
    // 2999 is still a set number, as the round trip uses it as a member.
    QTest::newRow("set 3000") << QByteArray("{\"id\": 5, \"name\": \"集合\"") << QByteArray("{\"id\": 3000, \"name\": \"集合\"")
                              << QStringLiteral("第 19 行 sets[0].id");
    QTest::newRow("zone 0") << QByteArray("{\"id\": 1, \"name\": \"一区\"}") << QByteArray("{\"id\": 0, \"name\": \"一区\"}")
                            << QStringLiteral("第 6 行 zones[0].id");
    QTest::newRow("empty zone name") << QByteArray("\"一区\"") << QByteArray("\"\"")
                                     << QStringLiteral("第 6 行 zones[0].name");
    // A fraction is refused and not cut down to 1.
    QTest::newRow("fractional rule") << QByteArray("{\"id\": 1, \"sources\"") << QByteArray("{\"id\": 1.5, \"sources\"")
                                     << QStringLiteral("第 22 行 staticRules[0].id");
    QTest::newRow("source as text") << QByteArray("[257]") << QByteArray("[\"257\"]")
                                    << QStringLiteral("第 22 行 staticRules[0].sources[0]");
    QTest::newRow("matrix 1000") << QByteArray("{\"id\": 1, \"name\": \"M1\"") << QByteArray("{\"id\": 1000, \"name\": \"M1\"")
                                 << QStringLiteral("第 25 行 matrices[0].id");
    QTest::newRow("short address") << QByteArray("192.168.1.10") << QByteArray("192.168.1")
                                   << QStringLiteral("第 25 行 matrices[0].ip");
    // The replacement ends in the same line break, so the lines keep their numbers. A field the
    // import does not know is an error and is not passed over.
    QTest::newRow("unknown field") << QByteArray("\"type\": 1,\n") << QByteArray("\"type\": 1, \"colour\": 2,\n")
                                   << QStringLiteral("第 12 行 superNodes[0].colour：未知字段");
    // The empty replacement removes the field. The path then names the object, and the missing
    // field follows in the message.
    QTest::newRow("missing field") << QByteArray("\"serial\": \"SN1\", ") << QByteArray()
                                   << QStringLiteral("第 25 行 matrices[0]：缺少字段 serial");
    QTest::newRow("newer version") << QByteArray("\"version\": 1") << QByteArray("\"version\": 2")
                                   << QStringLiteral("第 3 行 version");
    QTest::newRow("other format") << QByteArray("corvane-project") << QByteArray("something")
                                  << QStringLiteral("第 2 行 format");
    // A syntax error has no path, only the line where parsing stopped.
    QTest::newRow("broken JSON") << QByteArray("\"sets\": [") << QByteArray("\"sets\" [")
                                 << QStringLiteral("第 18 行：JSON");

    // Which of two values a reader meant is a guess, and Qt's parser loses
    // the memory of the one it drops.
    QTest::newRow("field twice") << QByteArray("\"version\": 1,") << QByteArray("\"version\": 1, \"version\": 1,")
                                 << QStringLiteral("第 3 行：字段 version 在同一个对象中出现了两次");
    // The document spells the second key with an escape for the letter a. Keys are therefore
    // compared after unescaping, or this pair would pass as two fields.
    QTest::newRow("field twice, once escaped")
        << QByteArray("\"name\": \"p\"") << QByteArray("\"name\": \"p\", \"n\\u0061me\": \"q\"")
        << QStringLiteral("第 4 行：字段 name 在同一个对象中出现了两次");
    // Zones end where a node's identifier has no more bits for them.
    QTest::newRow("zone 2^24") << QByteArray("{\"id\": 1, \"name\": \"一区\"}")
                               << QByteArray("{\"id\": 16777216, \"name\": \"一区\"}")
                               << QStringLiteral("第 6 行 zones[0].id");
    // 16777217 * 256 wraps in 32 bits to 256, so its nodes would take the identifiers of zone 1.
    QTest::newRow("zone 2^24 + 1") << QByteArray("{\"id\": 1, \"name\": \"一区\"}")
                                   << QByteArray("{\"id\": 16777217, \"name\": \"一区\"}")
                                   << QStringLiteral("第 6 行 zones[0].id");
    // What the editors never make: every member names a record of the project.
    QTest::newRow("node in an absent zone") << QByteArray("{\"id\": 258,") << QByteArray("{\"id\": 514,")
                                            << QStringLiteral("第 9 行 commonNodes[1].id：区域 2 不在项目中");
    // The closing brackets are part of the pattern to pin the last member of the key. Only set 5
    // exists.
    QTest::newRow("key member: absent set")
        << QByteArray("{\"id\": 5, \"type\": 3}]}") << QByteArray("{\"id\": 6, \"type\": 3}]}")
        << QStringLiteral("第 14 行 superNodes[0].keys[0].members[1]：集合 6 不在项目中");
    // 259 is 0x103. The opening bracket and the second member tie the match to the key's list and
    // not to the set's.
    QTest::newRow("key member: absent node")
        << QByteArray("[{\"id\": 257, \"type\": 1}, {\"id\": 5")
        << QByteArray("[{\"id\": 259, \"type\": 1}, {\"id\": 5")
        << QStringLiteral("第 14 行 superNodes[0].keys[0].members[0]：普通节点 00000103");
    QTest::newRow("key member: absent super node")
        << QByteArray("[{\"id\": 257, \"type\": 1}, {\"id\": 5")
        << QByteArray("[{\"id\": 4294966791, \"type\": 2}, {\"id\": 5")
        << QStringLiteral("第 14 行 superNodes[0].keys[0].members[0]：超级节点 7");
    // 5 exists as a set, so the declared type decides where a member is looked up. The second
    // member becomes 6, or the repeated 5 could be reported as a duplicate instead.
    QTest::newRow("key member: a set's number as a node")
        << QByteArray("[{\"id\": 257, \"type\": 1}, {\"id\": 5") << QByteArray("[{\"id\": 5, \"type\": 1}, {\"id\": 6")
        << QStringLiteral("第 14 行 superNodes[0].keys[0].members[0]");
    // The path ends in id: 0 is refused as a value, unlike the absent records, which are reported
    // at the member.
    QTest::newRow("member id 0") << QByteArray("[{\"id\": 257, \"type\": 1}, {\"id\": 5")
                                 << QByteArray("[{\"id\": 0, \"type\": 1}, {\"id\": 5")
                                 << QStringLiteral("第 14 行 superNodes[0].keys[0].members[0].id");
    QTest::newRow("set member: absent node")
        << QByteArray("\"集合\", \"members\": [{\"id\": 257") << QByteArray("\"集合\", \"members\": [{\"id\": 260")
        << QStringLiteral("第 19 行 sets[0].members[0]：普通节点 00000104");
    QTest::newRow("set containing itself") << QByteArray("\"集合\", \"members\": [{\"id\": 257, \"type\": 1}")
                                           << QByteArray("\"集合\", \"members\": [{\"id\": 5, \"type\": 3}")
                                           << QStringLiteral("第 19 行 sets[0].members[0]：集合 5 包含它自己");
    // Set 6 also lists a valid node, so the cycle is the only thing wrong. The message spells out
    // the whole loop, starting from the set listed first.
    QTest::newRow("sets containing each other")
        << QByteArray("{\"id\": 5, \"name\": \"集合\", \"members\": [{\"id\": 257, \"type\": 1}]}")
        << QByteArray(
               "{\"id\": 5, \"name\": \"集合\", \"members\": [{\"id\": 6, \"type\": 3}]}, "
               "{\"id\": 6, \"name\": \"集合6\", \"members\": [{\"id\": 257, \"type\": 1}, {\"id\": 5, \"type\": 3}]}")
        << QStringLiteral("第 19 行 sets[0].members[0]：集合循环：5 → 6 → 5");
    QTest::newRow("rule source: no node") << QByteArray("\"sources\": [257]") << QByteArray("\"sources\": [5]")
                                          << QStringLiteral("第 22 行 staticRules[0].sources[0]：普通节点 00000005");
    // This super node is in the document, but a rule takes common nodes only.
    QTest::newRow("rule destination: a super node")
        << QByteArray("\"destinations\": [258]") << QByteArray("\"destinations\": [4294966790]")
        << QStringLiteral("第 22 行 staticRules[0].destinations[0]");
    QTest::newRow("duplicate serial") << QByteArray("\"ip\": \"192.168.1.10\"}")
                                      << QByteArray("\"ip\": \"192.168.1.10\"}, {\"id\": 2, \"name\": \"M2\", "
                                                    "\"serial\": \"SN1\", \"ip\": \"192.168.1.11\"}")
                                      << QStringLiteral("第 25 行 matrices[1].serial：序列号 SN1 与 matrices[0] 重复");
    // Four well-formed parts are not enough: this address and the one in the next row are refused
    // as values.
    QTest::newRow("address 0.0.0.0") << QByteArray("192.168.1.10") << QByteArray("0.0.0.0")
                                     << QStringLiteral("第 25 行 matrices[0].ip");
    QTest::newRow("address 255.255.255.255")
        << QByteArray("192.168.1.10") << QByteArray("255.255.255.255") << QStringLiteral("第 25 行 matrices[0].ip");
    // Names as the editors take them.
    QTest::newRow("NUL in a zone name") << QByteArray("\"一区\"") << QByteArray("\"一\\u0000区\"")
                                        << QStringLiteral("第 6 行 zones[0].name：名字不能含有换行");
    // The JSON escape is itself harmless ASCII, so names have to be checked after decoding.
    QTest::newRow("ESC in a node name") << QByteArray("\"节点1\"") << QByteArray("\"\\u001b[2J\"")
                                        << QStringLiteral("第 9 行 commonNodes[0].name");
    QTest::newRow("CR in a super node name")
        << QByteArray("\"主站\"") << QByteArray("\"主\\r站\"") << QStringLiteral("第 12 行 superNodes[0].name");
    QTest::newRow("LF in a key name") << QByteArray("\"键1\"") << QByteArray("\"键1\\n2=x\"")
                                      << QStringLiteral("第 14 行 superNodes[0].keys[0].name");
    // The message speaks of key names, unlike the general rule on names in the rows around it.
    QTest::newRow("= in a key name") << QByteArray("\"键1\"") << QByteArray("\"键=1\"")
                                     << QStringLiteral("第 14 行 superNodes[0].keys[0].name：按键名字不能含有");
    QTest::newRow("right-to-left override in a set name")
        << QByteArray("\"集合\"") << QByteArray("\"集\\u202e合\"")
        << QStringLiteral("第 19 行 sets[0].name：名字不能含有改变文字方向");
    // D800 is the first half of a surrogate pair with no second half, which is no character and
    // has no valid UTF-8 form.
    QTest::newRow("lone surrogate in a matrix name")
        << QByteArray("\"M1\"") << QByteArray("\"M\\ud800\"") << QStringLiteral("第 25 行 matrices[0].name");
    // The import is called without a name of its own, so the one in the document has to hold up.
    QTest::newRow("blanks only in a project name") << QByteArray("\"name\": \"p\"") << QByteArray("\"name\": \"  \"")
                                                   << QStringLiteral("第 4 行 project.name：名字不能只有空白");
    QTest::newRow("LF in a serial") << QByteArray("\"SN1\"") << QByteArray("\"SN1\\nMtxChannelList:0,\"")
                                    << QStringLiteral("第 25 行 matrices[0].serial");
    // One more than the 32767 characters a name may have, the same limit as for names from CSV
    // files.
    QTest::newRow("name longer than a field takes")
        << QByteArray("\"节点1\"") << QByteArray("\"") + QByteArray(32768, 'x') + QByteArray("\"")
        << QStringLiteral("第 9 行 commonNodes[0].name：名字有 32768 个字符");
}

// Damages the document in one spot and expects the import to fail there without a trace, then
// imports the intact one under the same identifier.
void TestProjectDocument::refused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, where);

    QByteArray document(baseDocument);
    // Guards the row itself: indexOf() would give -1 for a pattern that is not there, and the case
    // would not test what it names.
    QVERIFY(document.contains(from));
    // Replaces the first occurrence only. Replacing by value would change all of them, such as
    // each 257, and could move the error elsewhere.
    document.replace(document.indexOf(from), from.size(), to);
    QFile out(file("bad.json"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(document);
    // Flushes the buffered bytes to disk before the import opens the file by its path.
    out.close();

    QString error;
    QCOMPARE(MatrixDbProjectImport(file("bad.json"), 2, QString(), &error), -2);
    QVERIFY2(error.startsWith(where), qPrintable(error));
    // Only project 1 is listed, and the two checks after this look for a database or a half-built
    // file under identifier 2.
    QCOMPARE(MatrixDbSystemGetNum(), 1);
    QVERIFY(!QFile::exists(m_fixture.projectFile(2)));
    QVERIFY(!QFile::exists(m_fixture.projectFile(2) + QStringLiteral(".new")));

    // The untouched document goes in.
    out.open(QIODevice::WriteOnly);
    out.write(baseDocument);
    out.close();
    // Also shows that the refusal has not used up identifier 2, and that a name passed in replaces
    // the p of the document.
    QCOMPARE(MatrixDbProjectImport(file("bad.json"), 2, QStringLiteral("new"), &error), 0);
    QCOMPARE(MatrixDbSystemGetName(2), QStringLiteral("new"));
}

void TestProjectDocument::exportOfMissingProjectFails()
{
    QString error;
    QCOMPARE(MatrixDbProjectExport(7, file("none.json"), &error), -1);
    QVERIFY(!error.isEmpty());
    // Opening a database by path can create it, so a failed export must not leave an empty project
    // 7.
    QVERIFY(!QFile::exists(m_fixture.projectFile(7)));
    QVERIFY(!QFile::exists(file("none.json")));
    // Project 1 exists, so this fails at writing the output and gives -3, not the -1 of a missing
    // project.
    QCOMPARE(MatrixDbProjectExport(1, m_fixture.path(QStringLiteral("no/such/dir/x.json")), &error), -3);
    // The file is still absent because the failed export wrote none. An unreadable document gives
    // -1, while a readable but invalid one gives -2.
    QCOMPARE(MatrixDbProjectImport(file("none.json"), 2, QString(), &error), -1);
}

void TestProjectDocument::importIntoTakenIdFails()
{
    filestest::addEveryKind();
    QString error;
    QCOMPARE(MatrixDbProjectExport(1, file("p.json"), &error), 0);
    // Taken before the attempt, so that a merge or a partial overwrite would show as a difference.
    const QList<QVariantList> before = filestest::contentOf(m_fixture.projectFile(1));
    QCOMPARE(MatrixDbProjectImport(file("p.json"), 1, QString(), &error), -3);
    QCOMPARE(filestest::contentOf(m_fixture.projectFile(1)), before);
    // A file left behind by another program is not merged into.
    QFile stray(m_fixture.projectFile(3));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.write("keep");
    stray.close();
    // Project 3 is not listed, but a file already stands at its path. That is enough to refuse it,
    // and its bytes stay as they were.
    QCOMPARE(MatrixDbProjectImport(file("p.json"), 3, QString(), &error), -3);
    QCOMPARE(readAll(m_fixture.projectFile(3)), QByteArray("keep"));
    QVERIFY(MatrixDbSystemGetName(3).isEmpty());
}

void TestProjectDocument::preparedOnAnotherThread_data()
{
    // Polls count from 1, so 0 never matches and the import runs to its end.
    QTest::addColumn<int>("cancelAtPoll"); // 0: never
    QTest::addColumn<bool>("install");
    QTest::newRow("built, then listed") << 0 << true;
    QTest::newRow("cancelled after reading") << 1 << true;
    QTest::newRow("cancelled after building") << 2 << true;
    // The document is built but never installed; freeing it has to remove what was built.
    QTest::newRow("built, then dropped") << 0 << false;
}

// The reading and building run on a thread of their own; a cancelled or
// dropped import leaves no project, no list row and no file.
void TestProjectDocument::preparedOnAnotherThread()
{
    QFETCH(int, cancelAtPoll);
    QFETCH(bool, install);
    filestest::addEveryKind();
    QString error;
    QCOMPARE(MatrixDbProjectExport(1, file("p.json"), &error), 0);
    const QDir dataDir = QFileInfo(m_fixture.projectFile(1)).absoluteDir();
    // Listed after the export, so that the exported document does not count as a new file if it
    // lies in the same directory.
    const QStringList filesBefore = dataDir.entryList(QDir::Files);
    const int projectsBefore = MatrixDbSystemGetNum();

    // Belongs to this function until MatrixDbPreparedFree(), also after an install or a cancelled
    // preparation.
    MatrixDbPreparedProject *prepared = MatrixDbPreparedMalloc();
    std::atomic<int> polls(0);
    // 1 is neither of the expected results, so a worker that never ran cannot pass for a success.
    int prepareResult = 1;
    // The lambda captures locals by reference. They are read here only after wait() has returned,
    // which also orders the worker's writes before those reads.
    QScopedPointer<QThread> worker(QThread::create([&] {
        // Asking counts as a poll, and the answer is true at the chosen one alone. Cancelling at
        // the second needs the preparation to ask at least twice.
        prepareResult = MatrixDbProjectImportPrepare(file("p.json"), QString(), prepared, &error,
                                                     [&] { return ++polls == cancelAtPoll; });
    }));
    worker->start();
    QVERIFY(worker->wait(30000));
    // -6 stands for a cancelled preparation, apart from the codes for unreadable or refused
    // documents.
    QCOMPARE(prepareResult, cancelAtPoll ? -6 : 0);
    QCOMPARE(MatrixDbPreparedIsReady(prepared), cancelAtPoll == 0);

    if (cancelAtPoll == 0 && install) {
        // With 0 as identifier the install picks a free one and returns it; next to project 1 that
        // is 2.
        QCOMPARE(MatrixDbPreparedInstall(prepared, 0, &error), 2);
        // Installing uses up the prepared project, so it is no longer ready.
        QVERIFY(!MatrixDbPreparedIsReady(prepared));
        QCOMPARE(MatrixDbSystemGetName(2), MatrixDbSystemGetName(1));
        QCOMPARE(filestest::contentOf(m_fixture.projectFile(2)), filestest::contentOf(m_fixture.projectFile(1)));
    } else if (install) {
        // A cancelled preparation has nothing to install. The dropped case takes neither branch.
        QCOMPARE(MatrixDbPreparedInstall(prepared, 0, &error), -3);
    }
    // Has to come before the files are listed below, as a project that was built and not installed
    // is only cleared away here.
    MatrixDbPreparedFree(prepared);
    if (cancelAtPoll == 0 && install) {
        QCOMPARE(MatrixDbSystemGetNum(), projectsBefore + 1);
        // The new project's event log holds where it came from.
        QVERIFY(MatrixDbEventFlush(5000));
        QStringList expected = QStringList(filesBefore)
            << QStringLiteral("matrix_system_2.db") << QStringLiteral("matrix_system_2.db.events.db");
        // Both lists are sorted the same way, because entryList() has an order of its own that
        // need not match that of QStringList::sort().
        expected.sort();
        QStringList after = dataDir.entryList(QDir::Files);
        after.sort();
        QCOMPARE(after, expected);
    } else {
        QCOMPARE(MatrixDbSystemGetNum(), projectsBefore);
        // Both lists come straight from entryList(), so their order agrees without sorting.
        QCOMPARE(dataDir.entryList(QDir::Files), filesBefore);
    }
}

QTEST_GUILESS_MAIN(TestProjectDocument)
#include "tst_projectdocument.moc"
