#include "nodecsvreader.h"

#include "domain/constants.h"
#include "projectfiles.h"
#include "store/namecheck.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextCodec>

namespace halvex {
namespace files {

using namespace store;

namespace {

const unsigned int lastGroup = 32;
const int lastZone = 0xFFFFFF; // the zone must fit above the 8 group bits

// One line split at commas; a field in double quotes may hold commas, and a
// doubled quote inside it stands for one. False when a quote is left open:
// the fields would then run on to the line's end, where a stray quote is
// more likely than a name with commas and line breaks.
bool splitLine(const QString &line, QStringList *out)
{
    QStringList &fields = *out;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    // Spreadsheets pad short rows with empty columns.
    while (fields.size() > 3 && fields.last().trimmed().isEmpty())
        fields.removeLast();
    return !quoted;
}

// The file's text. A byte-order mark says UTF-16 or UTF-8 whatever was asked
// for; without one the bytes are read as encoding (UTF-8 when empty). Bytes
// that are no text in that encoding would be stored as replacement
// characters, so the file is refused instead, with *why naming the first line
// they are on.
bool decode(const QByteArray &bytes, const QString &encoding, QString *text, QString *why)
{
    QByteArray name = encoding.isEmpty() ? QByteArray("UTF-8") : encoding.toLatin1();
    int skip = 0;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        name = bytes.at(0) == '\xFF' ? "UTF-16LE" : "UTF-16BE";
        skip = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        name = "UTF-8";
        skip = 3;
    }
    QTextCodec *codec = QTextCodec::codecForName(name);
    if (!codec) {
        *why = QCoreApplication::translate("NodeCsvReader", "不认识的文字编码 %1").arg(QString::fromLatin1(name));
        return false;
    }
    // A codec may drop a character cut off at the end without a word; bytes
    // that come back unchanged from the text were all read.
    const QByteArray data = bytes.mid(skip);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    *text = codec->toUnicode(data.constData(), data.size(), &state);
    QTextCodec::ConverterState back(QTextCodec::IgnoreHeader);
    const QByteArray again = codec->fromUnicode(text->constData(), text->size(), &back);
    if (state.invalidChars == 0 && state.remainingChars == 0 && again == data)
        return true;
    int at = 0;
    while (at < data.size() && at < again.size() && data.at(at) == again.at(at))
        ++at;
    const int line = 1 + data.left(at).count('\n');
    *why = QCoreApplication::translate("NodeCsvReader", "文件不是有效的 %1 文字（第 %2 行起）")
               .arg(QString::fromLatin1(name))
               .arg(line);
    return false;
}

class CsvChecker
{
public:
    CsvChecker(const QSet<int> &zones, const QSet<unsigned int> &nodes, NodeCsv *result)
        : m_zones(zones)
        , m_nodes(nodes)
        , m_result(result)
    {
    }

    void line(int number, const QString &text)
    {
        if (text.trimmed().isEmpty())
            return;
        // Text after a NUL would vanish on its way through C strings.
        if (text.contains(QChar(0)))
            return bad(number, text, QCoreApplication::translate("NodeCsvReader", "含有空字符（NUL）"));
        QStringList fields;
        const bool closed = splitLine(text, &fields);
        bool zoneOk = false;
        const int zone = fields.value(0).trimmed().toInt(&zoneOk);
        if (number == 1 && !zoneOk)
            return; // a heading
        if (!closed)
            return bad(number, text, QCoreApplication::translate("NodeCsvReader", "引号没有闭合"));
        if (fields.size() != 3)
            return bad(number, text,
                       QCoreApplication::translate("NodeCsvReader", "应有 3 列（区域,组号,名字），实有 %1 列")
                           .arg(fields.size()));
        bool groupOk = false;
        const int group = fields.at(1).trimmed().toInt(&groupOk);
        const QString name = fields.at(2).trimmed();
        if (!zoneOk || zone < 1 || zone > lastZone)
            return bad(number, text,
                       QCoreApplication::translate("NodeCsvReader", "区域编号应为 1 到 %1 的整数").arg(lastZone));
        if (!m_zones.contains(zone))
            return bad(number, text, QCoreApplication::translate("NodeCsvReader", "区域 %1 不在项目中").arg(zone));
        if (!groupOk || group < 0 || group > int(lastGroup))
            return bad(number, text,
                       QCoreApplication::translate("NodeCsvReader", "组号应为 0 到 %1 的整数").arg(lastGroup));
        if (name.isEmpty())
            return bad(number, text, QCoreApplication::translate("NodeCsvReader", "名字为空"));
        // Judged as the node editor judges the name it is typed into.
        const QString nameRefusal = nameProblem(name);
        if (!nameRefusal.isEmpty())
            return bad(number, text, nameRefusal);
        const unsigned int id = (unsigned(zone) << 8) | unsigned(group);
        const QString shown = halvex::domain::nodeText(id);
        if (m_nodes.contains(id))
            return bad(number, text, QCoreApplication::translate("NodeCsvReader", "节点 %1 已在项目中").arg(shown));
        if (m_lineOf.contains(id))
            return bad(number, text,
                       QCoreApplication::translate("NodeCsvReader", "节点 %1 与第 %2 行重复")
                           .arg(shown)
                           .arg(m_lineOf.value(id)));
        m_lineOf.insert(id, number);
        m_result->ids << id;
        m_result->names << name;
    }

private:
    void bad(int number, QString text, const QString &why)
    {
        text.replace(QChar(0), QChar(0x2400)); // the symbol for NUL, which a list can show
        // The line is quoted to be recognised, not read whole: a line of a
        // million characters would make the preview's list crawl.
        const int shownLength = 80;
        if (text.size() > shownLength)
            text = text.left(shownLength) + QStringLiteral("…");
        m_result->problems
            << QCoreApplication::translate("NodeCsvReader", "第 %1 行：%2（%3）").arg(number).arg(why, text);
    }

    const QSet<int> &m_zones;
    const QSet<unsigned int> &m_nodes;
    NodeCsv *m_result;
    QHash<unsigned int, int> m_lineOf;
};

} // namespace

int readNodeCsv(const QByteArray &bytes, const QString &encoding, const QSet<int> &zones,
                const QSet<unsigned int> &nodes, NodeCsv *result)
{
    QString text;
    QString why;
    if (!decode(bytes, encoding, &text, &why)) {
        result->problems << why;
        return FilesRefused;
    }
    CsvChecker checker(zones, nodes, result);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        checker.line(i + 1, line);
    }
    return FilesOk;
}

} // namespace files
} // namespace halvex
