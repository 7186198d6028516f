/*
 * Checks a CSV of zone, group and name lines against a project and adds the acceptable ones as
 * nodes. The preview and the import share checkCsv, which loads the project's zones and nodes and
 * passes the lines one by one to CsvChecker, collecting accepted nodes and problem texts in a
 * CsvResult. A bad line is reported and skipped without stopping the others. The import takes a
 * snapshot before it writes, then inserts all accepted nodes in one transaction.
 */
#include "domain/constants.h"
#include "privateconnection.h"
#include "projectfiles.h"
#include "projectstore.h"
#include "stores.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace halvex {
namespace store {

namespace {

const unsigned int lastGroup = 32;
const int lastZone = 0xFFFFFF; // the zone must fit above the 8 group bits

// ids and names run in parallel: names[i] belongs to ids[i], so both must be appended together.
struct CsvResult {
    QList<unsigned int> ids;
    QStringList names;
    QStringList problems;
};

// One line split at commas; a field in double quotes may hold commas, and a
// doubled quote inside it stands for one.
QStringList splitLine(const QString &line)
{
    // For example, 3,5,"A ""x"", B" yields the fields 3, 5 and A "x", B. A quote left open takes
    // the rest of the line, commas included, into its field.
    QStringList fields;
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
            // A quote opens a quoted field only when nothing but blanks precede it, and those
            // blanks are dropped. Later in an unquoted field it is an ordinary character.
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
    return fields;
}

// On false the sets may be partly filled and must not be used.
bool readProject(unsigned int id, QSet<int> *zones, QSet<unsigned int> *nodes)
{
    PrivateConnection connection(projectFilePath(id), PrivateConnection::Mode::ReadOnly);
    if (!connection.isOpen())
        return false;
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("select id from proxy_list")))
        return false;
    while (query.next())
        zones->insert(query.value(0).toInt());
    if (!query.exec(QStringLiteral("select id from comm_device_list")))
        return false;
    while (query.next())
        nodes->insert(query.value(0).toUInt());
    return true;
}

// Keeps references to the two sets and a pointer to the result, so all three must outlive it.
// Lines are to be passed in file order, since a duplicate is reported against the earlier accepted
// line.
class CsvChecker
{
public:
    CsvChecker(const QSet<int> &zones, const QSet<unsigned int> &nodes, CsvResult *result)
        : m_zones(zones), m_nodes(nodes), m_result(result)
    {
    }

    void line(int number, const QString &text)
    {
        if (text.trimmed().isEmpty())
            return;
        const QStringList fields = splitLine(text);
        bool zoneOk = false;
        const int zone = fields.value(0).trimmed().toInt(&zoneOk);
        if (number == 1 && !zoneOk)
            return; // a heading
        // This must precede the at(1) and at(2) reads below, which require those fields to exist.
        if (fields.size() != 3)
            return bad(number, text, QStringLiteral("应有 3 列（区域,组号,名字），实有 %1 列").arg(fields.size()));
        bool groupOk = false;
        const int group = fields.at(1).trimmed().toInt(&groupOk);
        const QString name = fields.at(2).trimmed();
        if (!zoneOk || zone < 1 || zone > lastZone)
            return bad(number, text, QStringLiteral("区域编号应为 1 到 %1 的整数").arg(lastZone));
        if (!m_zones.contains(zone))
            return bad(number, text, QStringLiteral("区域 %1 不在项目中").arg(zone));
        if (!groupOk || group < 0 || group > int(lastGroup))
            return bad(number, text, QStringLiteral("组号应为 0 到 %1 的整数").arg(lastGroup));
        if (name.isEmpty())
            return bad(number, text, QStringLiteral("名字为空"));
        // The zone fills the upper 24 bits and the group the lower 8: zone 3, group 5 gives 3 *
        // 256 + 5 = 773. The range checks above keep the two parts from overlapping.
        const unsigned int id = (unsigned(zone) << 8) | unsigned(group);
        const QString shown = halvex::domain::nodeText(id);
        if (m_nodes.contains(id))
            return bad(number, text, QStringLiteral("节点 %1 已在项目中").arg(shown));
        if (m_lineOf.contains(id))
            return bad(number, text, QStringLiteral("节点 %1 与第 %2 行重复").arg(shown).arg(m_lineOf.value(id)));
        // Only accepted lines are remembered, so a rejected line does not make a later correct one
        // a duplicate.
        m_lineOf.insert(id, number);
        m_result->ids << id;
        m_result->names << name;
    }

private:
    void bad(int number, const QString &text, const QString &why)
    {
        // The two texts are substituted in one call, so a %1 or %2 occurring in the user's line is
        // kept as text and not taken for a placeholder.
        m_result->problems << QStringLiteral("第 %1 行：%2（%3）").arg(number).arg(why, text);
    }

    const QSet<int> &m_zones;
    const QSet<unsigned int> &m_nodes;
    CsvResult *m_result;
    QHash<unsigned int, int> m_lineOf;
};

// False means the CSV or the project could not be read, and the result is then untouched. Bad
// lines still give true.
bool checkCsv(unsigned int id, const QString &csvPath, CsvResult *result)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QSet<int> zones;
    QSet<unsigned int> nodes;
    if (!readProject(id, &zones, &nodes))
        return false;
    CsvChecker checker(zones, nodes, result);
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        checker.line(i + 1, line);
    }
    return true;
}

bool addNodes(unsigned int id, const CsvResult &result)
{
    // The store's own connections may be reading this file.
    endReadTransactions();
    PrivateConnection connection(projectFilePath(id), PrivateConnection::Mode::ReadWrite);
    if (!connection.isOpen() || !connection.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    // Declared after the connection, so it is destroyed first; the connection can then close with
    // no query still using it.
    QSqlQuery insert(connection.database());
    if (!insert.prepare(QStringLiteral("insert into comm_device_list VALUES (?, ?)")))
        return false;
    for (int i = 0; i < result.ids.size(); ++i) {
        insert.bindValue(0, result.ids.at(i));
        insert.bindValue(1, result.names.at(i));
        // The id is a primary key, so a node that appeared in the project since the check fails
        // here, and none of the import is kept.
        if (!insert.exec())
            return false; // the connection's end rolls the transaction back
    }
    return connection.exec(QStringLiteral("COMMIT"));
}

} // namespace

// Changes nothing in the project. Each output may be null; on a read failure those given are
// emptied.
int checkNodeCsv(unsigned int id, const QString &csvPath, QList<unsigned int> *ids, QStringList *names,
                 QStringList *problems)
{
    CsvResult result;
    const bool read = checkCsv(id, csvPath, &result);
    if (ids)
        *ids = result.ids;
    if (names)
        *names = result.names;
    if (problems)
        *problems = result.problems;
    return read ? result.ids.size() : int(FilesReadFailed);
}

int importNodeCsv(unsigned int id, const QString &csvPath, QStringList *problems)
{
    CsvResult result;
    if (!checkCsv(id, csvPath, &result))
        return FilesReadFailed;
    if (problems)
        *problems = result.problems;
    // The snapshot precedes the first write, and a partial one is accepted. It is taken even when
    // no line was acceptable.
    const int snapshot = takeSnapshot(id);
    if (snapshot != FilesOk && snapshot != FilesPartly)
        return FilesReadFailed;
    if (result.ids.isEmpty())
        return 0;
    return addNodes(id, result) ? result.ids.size() : int(FilesWriteFailed);
}

} // namespace store
} // namespace halvex
