// Common nodes read from CSV files: the check that previews, and the import.

#include "filestestsupport.h"

#include "halvex_files.h"
#include "halvex_store.h"

#include <QFile>
#include <QtTest>

using IdList = QList<unsigned int>;

namespace {

// text as UTF-16 with its byte-order mark.
QByteArray utf16(const QString &text, bool bigEndian)
{
    // The order mark is FE FF with the high byte first and FF FE the other way round, and it must
    // match the order used in the loop below.
    QByteArray bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    // Goes by UTF-16 code unit, so a character beyond the BMP is written as its two surrogates. 前
    // is U+524D: 52 4D in big-endian order, 4D 52 in little-endian.
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

// CE opens a two-byte sequence in UTF-8 and needs a byte from 80 to BF after it; E8 is none, so
// decoding fails at the first character.
const QByteArray gbStage("\xCE\xE8\xCC\xA8"); // 舞台 in GB18030, which is no UTF-8

} // namespace

// Each case writes a CSV file and gives it to the check and then to the import, whose return
// values, problems and effect on project 1 must agree. A return of 0 or more counts the good
// lines; -1, -2 and -3 are failures of the whole file.
class TestNodeCsv : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row too, so a row never sees nodes imported by an earlier
    // one.
    void init()
    {
        QVERIFY(m_fixture.startProject());
        MatrixDbProxyAdd(1, QStringLiteral("一区"));
        MatrixDbProxyAdd(7, QStringLiteral("Hall"));
        // What an older program let the user add: its nodes would be zone 1's.
        MatrixDbProxyAdd(16777217, QStringLiteral("too wide"));
        // The one node there before any import. The counts below start from 1 because of it, and a
        // line for zone 1, group 1 collides with it.
        MatrixDbCommDevAdd(0x101, QStringLiteral("existing"));
    }
    void cleanup() { m_fixture.stop(); }

    void lines_data();
    void lines();
    void notText_data();
    void notText();
    void importIsOneTransaction();
    void unreadable();

private:
    // Writes the bytes unchanged, as no text mode is set: CRLF, marks and NUL reach the reader as
    // given. The file is flushed and closed when the function returns, before the caller uses the
    // path. A second call replaces the first file.
    QString write(const QByteArray &text)
    {
        const QString path = m_fixture.path(QStringLiteral("nodes.csv"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    storetest::Fixture m_fixture;
};

void TestNodeCsv::lines_data()
{
    QTest::addColumn<QByteArray>("csv");
    // Identifiers of the accepted lines in file order, parallel to names. An identifier is zone *
    // 256 + group.
    QTest::addColumn<IdList>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("badLines"); // the start of each problem

    // The heading is skipped without a problem. Group 32 is the highest taken: 7 * 256 + 32 =
    // 0x720.
    QTest::newRow("heading, BOM, CRLF") << QByteArray("\xEF\xBB\xBFzone,group,name\r\n1,2,前台\r\n7,32,Stage\r\n")
                                        << IdList{0x102, 0x720} << QStringList{QStringLiteral("前台"), QStringLiteral("Stage")}
                                        << QStringList();
    // A mark left on the first field would make it no number, and the line a heading.
    QTest::newRow("BOM, data on the first line")
        << QByteArray("\xEF\xBB\xBF"
                      "1,2,前台\n7,3,Stage\n")
        << IdList { 0x102, 0x703 } << QStringList { QStringLiteral("前台"), QStringLiteral("Stage") } << QStringList();
    // Blanks around a field are dropped but a comma inside quotes stays, a doubled quote stands
    // for one, and empty columns after the name are ignored.
    QTest::newRow("no BOM, quoted names, blank lines")
        << QByteArray("1,3,\"Desk, left\"\n\n 7 , 4 , \"say \"\"hi\"\"\" \n1,5,x,,\n")
        << IdList{0x103, 0x704, 0x105}
        << QStringList{QStringLiteral("Desk, left"), QStringLiteral("say \"hi\""), QStringLiteral("x")} << QStringList();
    // Lines count from 1 with the heading included. Of two lines for the same node the first is
    // kept and the later one refused, naming the line it repeats. A bad line does not stop the
    // ones after it.
    QTest::newRow("every kind of bad line")
        << QByteArray("zone,group,name\n"
                      "1,1,duplicate of the project\n"
                      "2,1,no such zone\n"
                      "1,33,group too big\n"
                      "1,-1,negative group\n"
                      "x,1,zone not a number\n"
                      "1,6,\n"
                      "1,7\n"
                      "1,8,fine\n"
                      "1,8,again\n")
        << IdList{0x108} << QStringList{QStringLiteral("fine")}
        << QStringList{QStringLiteral("第 2 行：节点 00000101 已在项目中"), QStringLiteral("第 3 行：区域 2 不在项目中"),
                       QStringLiteral("第 4 行：组号"), QStringLiteral("第 5 行：组号"), QStringLiteral("第 6 行：区域编号"),
                       QStringLiteral("第 7 行：名字为空"), QStringLiteral("第 8 行：应有 3 列"),
                       QStringLiteral("第 10 行：节点 00000108 与第 9 行重复")};
    // Pins the limit from both sides: 32768 characters are refused and 32767 accepted. The problem
    // quotes only the start of the long line. The third name hides U+202E, the right-to-left
    // override.
    QTest::newRow("names the node editor refuses")
        << (QByteArray("1,2,") + QByteArray(32768, 'n') + "\n1,3,a\x1b[2Jb\n1,4,left\xe2\x80\xaeright\n1,5,"
            + QByteArray(32767, 'k') + "\n")
        << IdList { 0x105 } << QStringList { QString(32767, QLatin1Char('k')) }
        << QStringList { QStringLiteral("第 1 行：名字有 32768 个字符，最多 32767 个（1,2,nnnn"),
                         QStringLiteral("第 2 行：名字不能含有换行、制表符等控制字符"),
                         QStringLiteral("第 3 行：名字不能含有改变文字方向的控制字符") };
    // Zone 16777217 is in the project, yet its number is refused: 16777217 * 256 + 5 wraps in 32
    // bits to 261, which is 0x105, the node of the last line. 16777215 still fits in 24 bits and
    // is refused only because the project has no such zone.
    QTest::newRow("zone past 24 bits") << QByteArray("16777217,5,wide\n16777215,5,all zones\n1,5,fine\n")
                                       << IdList { 0x105 } << QStringList { QStringLiteral("fine") }
                                       << QStringList { QStringLiteral("第 1 行：区域编号"),
                                                        QStringLiteral("第 2 行：区域 16777215") };
    // The NUL is added as a char, since a QByteArray made from a literal ends at the first NUL.
    // The problem shows it as a visible sign.
    QTest::newRow("NUL in a line, the lines after it still read")
        << (QByteArray("1,2,a") + '\0' + QByteArray("b\n1,3,after\n")) << IdList { 0x103 }
        << QStringList { QStringLiteral("after") }
        << QStringList { QStringLiteral("第 1 行：含有空字符（NUL）（1,2,a␀b）") };
    // No encoding is passed for these rows, so the reader has to recognise UTF-16 from the file
    // itself.
    QTest::newRow("UTF-16 little-endian")
        << utf16(QStringLiteral("区域,组号,名字\r\n1,2,前台\r\n7,3,Stage\r\n"), false) << IdList { 0x102, 0x703 }
        << QStringList { QStringLiteral("前台"), QStringLiteral("Stage") } << QStringList();
    QTest::newRow("UTF-16 big-endian") << utf16(QStringLiteral("1,2,前台\n"), true) << IdList { 0x102 }
                                       << QStringList { QStringLiteral("前台") } << QStringList();
    // An open quote spoils its own line only and does not swallow the next. In the last line the
    // two quotes after the a are one escaped quote, so the field is never closed.
    QTest::newRow("quote left open") << QByteArray("1,2,\"Desk, left\n1,3,fine\n1,4,\"a\"\"\n") << IdList { 0x103 }
                                     << QStringList { QStringLiteral("fine") }
                                     << QStringList { QStringLiteral("第 1 行：引号没有闭合"),
                                                      QStringLiteral("第 3 行：引号没有闭合") };
}

void TestNodeCsv::lines()
{
    QFETCH(QByteArray, csv);
    QFETCH(IdList, ids);
    QFETCH(QStringList, names);
    QFETCH(QStringList, badLines);
    const QString path = write(csv);

    IdList checkedIds;
    QStringList checkedNames;
    QStringList problems;
    // Bad lines do not make the call fail; it returns the number of good ones.
    QCOMPARE(MatrixDbCommDevCsvCheck(1, path, &checkedIds, &checkedNames, &problems), ids.size());
    QCOMPARE(checkedIds, ids);
    QCOMPARE(checkedNames, names);
    // Must come before the loop: a mismatch returns here, so the index stays within both lists.
    QCOMPARE(problems.size(), badLines.size());
    for (int i = 0; i < badLines.size(); ++i)
        QVERIFY2(problems.at(i).startsWith(badLines.at(i)), qPrintable(problems.at(i)));
    // The check writes nothing.
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1);
    QStringList snapshots;
    QCOMPARE(MatrixDbBackupGetList(1, &snapshots), 0);

    // The import reads the file again and must report just what the check did, while storing the
    // good lines and skipping the bad.
    QStringList importProblems;
    QCOMPARE(MatrixDbCommDevCsvImport(1, path, &importProblems), ids.size());
    QCOMPARE(importProblems, problems);
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1 + ids.size());
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(MatrixDbCommDevGetNameByID(ids.at(i)), names.at(i));
    // The line that repeats 0x101 under another name must not rename it.
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("existing"));
    // The snapshot holds the project as it was before the import.
    QCOMPARE(MatrixDbBackupGetList(1, &snapshots), 1);
    QList<QVariantList> rows;
    // The list holds file names relative to the backups directory. first() relies on the count of
    // 1 compared just above.
    storetest::runSql(m_fixture.path(QStringLiteral("backups/") + snapshots.first()),
                      {QStringLiteral("select count(*) from comm_device_list")}, &rows);
    QCOMPARE(rows.value(0).value(0).toInt(), 1);
}

void TestNodeCsv::notText_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("why"); // read as UTF-8
    QTest::addColumn<QString>("asGb18030"); // the name on line 1 read as GB18030; empty: refused as well

    QTest::newRow("GB18030") << (QByteArray("1,2,") + gbStage + "\n1,3,b\n")
                             << QStringLiteral("文件不是有效的 UTF-8 文字（第 1 行起）") << QStringLiteral("舞台");
    // C3 must be followed by a continuation byte, and 28 is none. It is no second byte in GB18030
    // either, so both readings fail.
    QTest::newRow("invalid UTF-8 on line 3") << QByteArray("1,2,a\n1,3,b\n1,4,\xC3\x28\n")
                                             << QStringLiteral("文件不是有效的 UTF-8 文字（第 3 行起）") << QString();
    // 81 alone is a stray continuation byte in UTF-8 and a lead byte without its partner in
    // GB18030.
    QTest::newRow("cut off inside a character")
        << QByteArray("1,2,a\n1,3,\x81") << QStringLiteral("文件不是有效的 UTF-8 文字（第 2 行起）") << QString();
}

// Bytes that are no text in the encoding are refused with the reason, not
// stored as replacement characters; the file can then be read as GB18030.
void TestNodeCsv::notText()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, why);
    QFETCH(QString, asGb18030);
    const QString path = write(csv);
    // Starts with a leftover entry, so that the comparison with an empty list shows that a refused
    // check clears its output.
    IdList ids { 1 };
    QStringList problems;
    QCOMPARE(MatrixDbCommDevCsvCheck(1, path, &ids, nullptr, &problems), -2);
    QCOMPARE(ids, IdList());
    QCOMPARE(problems, QStringList { why });
    // The list still holds the check's problem; one entry afterwards means the import replaces the
    // contents and does not append.
    QCOMPARE(MatrixDbCommDevCsvImport(1, path, &problems), -2);
    QCOMPARE(problems, QStringList { why });
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1);
    QStringList snapshots;
    QCOMPARE(MatrixDbBackupGetList(1, &snapshots), 0);

    QStringList names;
    const int good = MatrixDbCommDevCsvCheckAs(1, path, QStringLiteral("GB18030"), &ids, &names, &problems);
    // An empty expected name marks the rows that are invalid in GB18030 as well; they end here.
    if (asGb18030.isEmpty()) {
        QCOMPARE(good, -2);
        QVERIFY2(problems.value(0).startsWith(QStringLiteral("文件不是有效的 GB18030 文字")),
                 qPrintable(problems.value(0)));
        return;
    }
    QVERIFY(good > 0);
    QCOMPARE(names.value(0), asGb18030);
    QCOMPARE(MatrixDbCommDevCsvImportAs(1, path, QStringLiteral("GB18030"), &problems), good);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x102), asGb18030);
    // An unknown encoding name gives the same code as undecodable bytes.
    QCOMPARE(MatrixDbCommDevCsvCheckAs(1, path, QStringLiteral("no such encoding"), nullptr, nullptr, &problems), -2);
}

// A write that fails half-way leaves the project as it was.
void TestNodeCsv::importIsOneTransaction()
{
    // 261 is 0x105, zone 1 and group 5, the third line of the file. The first two inserts have
    // succeeded by the time the trigger aborts.
    QVERIFY(storetest::runSql(m_fixture.projectFile(1),
                              { QStringLiteral("create trigger refuse_third before insert on comm_device_list "
                                               "when new.id = 261 begin select raise(abort, 'refused'); end") }));
    const QString path = write("1,2,a\n1,3,b\n1,5,refused by the trigger\n1,6,d\n");
    // The check counts four good lines because it inserts nothing and so never fires the trigger.
    QCOMPARE(MatrixDbCommDevCsvCheck(1, path, nullptr, nullptr, nullptr), 4);
    QCOMPARE(MatrixDbCommDevCsvImport(1, path, nullptr), -3);
    // Nodes 0x102 and 0x103 must be rolled back, which leaves the one from init().
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), 1);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x102), QString());
}

void TestNodeCsv::unreadable()
{
    QCOMPARE(MatrixDbCommDevCsvCheck(1, m_fixture.path(QStringLiteral("absent.csv")), nullptr, nullptr, nullptr), -1);
    QCOMPARE(MatrixDbCommDevCsvImport(1, m_fixture.path(QStringLiteral("absent.csv")), nullptr), -1);
    // The file is readable here but project 9 does not exist, which gives the same -1. Asking must
    // not create its database either.
    QCOMPARE(MatrixDbCommDevCsvCheck(9, write("1,1,a\n"), nullptr, nullptr, nullptr), -1);
    QVERIFY(!QFile::exists(m_fixture.projectFile(9)));
}

// Runs the tests under a QCoreApplication, so no display is needed. The include after it supplies
// the meta-object code of a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestNodeCsv)
#include "tst_nodecsv.moc"
