/*
 * Loads a whole project from its SQLite file into a ProjectModel and writes a model out as a new
 * file. Fixed tables list the objects, and each super node, key, set and rule has further tables
 * whose names are built from its id, so the lists must be read before the tables that hang on
 * them. Reading goes through Reader, which knows the tables that exist; writing creates all tables
 * first and then fills them through Rows. Columns are matched by position in both directions, so
 * the read and write functions must agree on their order. Each direction runs inside a single
 * transaction.
 */
#include "projectmodel.h"
#include "store/privateconnection.h"
#include "store/schema.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace halvex {
namespace files {

using namespace store;

namespace {

// Runs the queries of one load and keeps the text of the error that stopped it. The table names
// are fetched once, so asking whether one of many per-object tables exists costs a set lookup and
// not a query.
class Reader
{
public:
    explicit Reader(PrivateConnection &connection) : m_db(connection.database())
    {
        QSqlQuery tables(m_db);
        tables.setForwardOnly(true);
        if (tables.exec(QStringLiteral("select name from sqlite_master where type='table'")))
            while (tables.next())
                m_tables.insert(tables.value(0).toString());
    }

    bool has(const QString &table) const { return m_tables.contains(table); }

    // Calls perRow for every row; a missing table reads as empty when optional.
    bool rows(const QString &table, const QString &sql, bool optional,
              const std::function<void(const QSqlQuery &)> &perRow)
    {
        if (!has(table)) {
            if (!optional)
                m_error = QCoreApplication::translate("ProjectDatabase", "缺少表 %1").arg(table);
            return optional;
        }
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            m_error = query.lastError().text();
            return false;
        }
        while (query.next())
            perRow(query);
        // next() returns false both at the end of the rows and on an error; without this test a
        // read broken off halfway would pass for a complete table.
        if (query.lastError().isValid()) {
            m_error = query.lastError().text();
            return false;
        }
        return true;
    }

    QString error() const { return m_error; }

private:
    // Refers to the connection's own database object, so the connection must outlive the Reader.
    QSqlDatabase &m_db;
    QSet<QString> m_tables;
    QString m_error;
};

// Key member tables hold id then type, set member tables type then id; typeFirst picks the order.
// With typeFirst a row (2, 257) becomes type 2, id 257, and without it id 2, type 257. A missing
// table leaves the list empty and counts as success. The table name is joined into the SQL because
// a bound value cannot stand for a name.
bool readMembers(Reader &reader, const QString &table, bool typeFirst, QVector<MemberRecord> *members)
{
    return reader.rows(table, QStringLiteral("select * from ") + table, true, [&](const QSqlQuery &row) {
        MemberRecord member;
        member.id = row.value(typeFirst ? 1 : 0).toUInt();
        member.type = row.value(typeFirst ? 0 : 1).toUInt();
        members->append(member);
    });
}

bool readIds(Reader &reader, const QString &table, QVector<unsigned int> *ids)
{
    return reader.rows(table, QStringLiteral("select * from ") + table, true,
                       [&](const QSqlQuery &row) { ids->append(row.value(0).toUInt()); });
}

// Works down three levels: the super nodes, the keys of each, the members of each key. The list of
// super nodes is required, while a missing keys or members table reads as empty.
bool readSuperNodes(Reader &reader, ProjectModel *project)
{
    if (!reader.rows(QStringLiteral("super_device_list"), QStringLiteral("select * from super_device_list"), false,
                     [&](const QSqlQuery &row) {
                         SuperNodeRecord super;
                         super.id = row.value(0).toUInt();
                         super.name = row.value(1).toString();
                         super.type = row.value(2).toUInt();
                         project->superNodes.append(super);
                     }))
        return false;
    // The list is complete by now. Appending to it inside this loop could move its elements and
    // leave super dangling; for the same reason super.keys is filled before the loop that passes
    // on &key.members.
    for (SuperNodeRecord &super : project->superNodes) {
        const QString keys = schema::keysTable(super.id);
        if (!reader.rows(keys, QStringLiteral("select * from ") + keys, true, [&](const QSqlQuery &row) {
                KeyRecord key;
                key.key = row.value(0).toUInt();
                key.name = row.value(1).toString();
                super.keys.append(key);
            }))
            return false;
        for (KeyRecord &key : super.keys)
            if (!readMembers(reader, schema::keyMembersTable(super.id, key.key), false, &key.members))
                return false;
    }
    return true;
}

// Sets and rules follow the same pattern of list first, then the tables of each entry. A rule's
// own row supplies just its id; its sources and destinations are two separate tables of ids.
bool readSetsAndRules(Reader &reader, ProjectModel *project)
{
    if (!reader.rows(QStringLiteral("set_list"), QStringLiteral("select * from set_list"), false,
                     [&](const QSqlQuery &row) {
                         SetRecord set;
                         set.id = row.value(0).toUInt();
                         set.name = row.value(1).toString();
                         project->sets.append(set);
                     }))
        return false;
    for (SetRecord &set : project->sets)
        if (!readMembers(reader, schema::setMembersTable(set.id), true, &set.members))
            return false;
    if (!reader.rows(QStringLiteral("static_rule_list"), QStringLiteral("select * from static_rule_list"), false,
                     [&](const QSqlQuery &row) {
                         RuleRecord rule;
                         rule.id = row.value(0).toUInt();
                         project->rules.append(rule);
                     }))
        return false;
    for (RuleRecord &rule : project->rules) {
        if (!readIds(reader, schema::ruleSourcesTable(rule.id), &rule.sources)
            || !readIds(reader, schema::ruleDestinationsTable(rule.id), &rule.destinations))
            return false;
    }
    return true;
}

// The three tables are required, and && stops at the first that fails, so the error kept in the
// reader is the one that ended the load.
bool readFlatTables(Reader &reader, ProjectModel *project)
{
    return reader.rows(QStringLiteral("proxy_list"), QStringLiteral("select * from proxy_list"), false,
                       [&](const QSqlQuery &row) {
                           project->zones.append({row.value(0).toInt(), row.value(1).toString()});
                       })
        && reader.rows(QStringLiteral("comm_device_list"), QStringLiteral("select * from comm_device_list"), false,
                       [&](const QSqlQuery &row) {
                           project->commonNodes.append({row.value(0).toUInt(), row.value(1).toString()});
                       })
        && reader.rows(QStringLiteral("matrix_list"), QStringLiteral("select * from matrix_list"), false,
                       [&](const QSqlQuery &row) {
                           MatrixRecord matrix;
                           matrix.id = row.value(0).toUInt();
                           matrix.name = row.value(1).toString();
                           matrix.serial = row.value(2).toString();
                           // Read as 64 bits and then cut to 32, so a value above 0x7FFFFFFF
                           // survives whichever sign it was stored with: 4294967295 and -1 both
                           // give 0xFFFFFFFF.
                           matrix.ip = static_cast<unsigned int>(row.value(3).toLongLong());
                           project->matrices.append(matrix);
                       });
}

// Rows for one table, written with as few statements as the bound-variable
// limit allows. Every table of the store uses AUTOINCREMENT, and SQLite looks
// its counter up by scanning sqlite_sequence, which holds a row per table, at
// every run of an INSERT: one run per table instead of one per row keeps a
// project of thousands of tables from paying that scan tens of thousands of
// times.
class Rows
{
public:
    Rows(const QString &table, int columns) : m_table(table), m_columns(columns) {}

    // Appends one row to a flat list in which row r starts at r * m_columns. Each call must pass
    // exactly m_columns values, or every later row shifts into the wrong columns.
    void add(std::initializer_list<QVariant> values)
    {
        for (const QVariant &value : values)
            m_values.append(value);
    }

    bool write(QSqlDatabase &db, QString *error) const
    {
        // Well below SQLite's smallest limit on bound variables (999).
        const int rowsPerStatement = 900 / m_columns;
        const int rowCount = m_values.size() / m_columns;
        // With 2 columns a statement takes 450 rows, so 1000 rows go out as 450, 450 and 100. With
        // no rows the loop does not run and the write succeeds without touching the database.
        for (int first = 0; first < rowCount; first += rowsPerStatement) {
            const int rows = qMin(rowsPerStatement, rowCount - first);
            QString sql = QStringLiteral("insert into ") + m_table + QStringLiteral(" VALUES ");
            // One row's placeholders: "(?)" for 1 column, "(?,?,?)" for 3. The INSERT names no
            // columns, so the values must come in the order of the table's definition.
            const QString one = QLatin1Char('(') + QStringLiteral("?,").repeated(m_columns - 1) + QStringLiteral("?)");
            for (int row = 0; row < rows; ++row)
                sql += row ? QLatin1Char(',') + one : one;
            QSqlQuery query(db);
            if (!query.prepare(sql)) {
                *error = query.lastError().text();
                return false;
            }
            // Placeholders count from 0 in each statement while the values run on through the
            // list: with 2 columns the second statement has first = 450 and starts at value 900.
            for (int i = 0; i < rows * m_columns; ++i)
                query.bindValue(i, m_values.at(first * m_columns + i));
            if (!query.exec()) {
                *error = query.lastError().text();
                return false;
            }
        }
        return true;
    }

private:
    QString m_table;
    int m_columns;
    QVector<QVariant> m_values;
};

// Executes one statement and copies the connection's error text on failure, so that callers can
// chain statements and stop at the first that fails.
bool run(PrivateConnection &connection, const QString &sql, QString *error)
{
    if (connection.exec(sql))
        return true;
    *error = connection.lastError();
    return false;
}

// Every per-object table, before any row goes in: a statement prepared before
// a CREATE TABLE of its connection would be prepared again at its next run.
// The file is new, so the tables go in without IF NOT EXISTS, which costs a
// lookup per table.
bool createObjectTables(PrivateConnection &connection, const ProjectModel &project, QString *error)
{
    const schema::Existing newTable = schema::Existing::Error;
    QSqlQuery query(connection.database());
    const auto create = [&](const QString &sql) {
        if (query.exec(sql))
            return true;
        *error = query.lastError().text();
        return false;
    };
    // Tables are created for objects with empty lists too. Their names depend on the ids alone, so
    // two super nodes, sets or rules with the same id, or two equal keys in one super node, make
    // the second CREATE TABLE fail and the whole write with it.
    for (const SuperNodeRecord &super : project.superNodes) {
        if (!create(schema::createKeysTable(super.id, newTable)))
            return false;
        for (const KeyRecord &key : super.keys)
            if (!create(schema::createKeyMembersTable(super.id, key.key, newTable)))
                return false;
    }
    for (const SetRecord &set : project.sets)
        if (!create(schema::createSetMembersTable(set.id, newTable)))
            return false;
    for (const RuleRecord &rule : project.rules)
        if (!create(schema::createRuleSourcesTable(rule.id, newTable))
            || !create(schema::createRuleDestinationsTable(rule.id, newTable)))
            return false;
    return true;
}

// Collects the rows of the six fixed tables and writes them table by table. The values stand in
// the order in which the read functions fetch them: for a matrix id, name, serial and ip, which
// come back as columns 0 to 3.
bool writeFlatTables(QSqlDatabase &db, const ProjectModel &project, QString *error)
{
    Rows zones(QStringLiteral("proxy_list"), 2);
    for (const ZoneRecord &zone : project.zones)
        zones.add({zone.id, zone.name});
    Rows nodes(QStringLiteral("comm_device_list"), 2);
    for (const NodeRecord &node : project.commonNodes)
        nodes.add({node.id, node.name});
    Rows matrices(QStringLiteral("matrix_list"), 4);
    for (const MatrixRecord &matrix : project.matrices)
        matrices.add({matrix.id, matrix.name, matrix.serial, matrix.ip});
    Rows supers(QStringLiteral("super_device_list"), 3);
    for (const SuperNodeRecord &super : project.superNodes)
        supers.add({super.id, super.name, int(super.type)});
    Rows sets(QStringLiteral("set_list"), 2);
    for (const SetRecord &set : project.sets)
        sets.add({set.id, set.name});
    Rows rules(QStringLiteral("static_rule_list"), 1);
    for (const RuleRecord &rule : project.rules)
        rules.add({rule.id});
    return zones.write(db, error) && nodes.write(db, error) && matrices.write(db, error) && supers.write(db, error)
        && sets.write(db, error) && rules.write(db, error);
}

// typeFirst must match what readMembers is given for the same kind of table, false for keys and
// true for sets; otherwise id and type change places when the file is loaded again.
bool writeMembers(QSqlDatabase &db, const QString &table, const QVector<MemberRecord> &members, bool typeFirst,
                  QString *error)
{
    Rows rows(table, 2);
    for (const MemberRecord &member : members) {
        if (typeFirst)
            rows.add({int(member.type), member.id});
        else
            rows.add({member.id, int(member.type)});
    }
    return rows.write(db, error);
}

bool writeIds(QSqlDatabase &db, const QString &table, const QVector<unsigned int> &ids, QString *error)
{
    Rows rows(table, 1);
    for (unsigned int id : ids)
        rows.add({id});
    return rows.write(db, error);
}

// The counterpart of readSuperNodes and readSetsAndRules. The tables must already exist, as
// createObjectTables leaves them; an object with an empty list adds no rows to its table.
bool writeObjectTables(QSqlDatabase &db, const ProjectModel &project, QString *error)
{
    for (const SuperNodeRecord &super : project.superNodes) {
        Rows keys(schema::keysTable(super.id), 2);
        for (const KeyRecord &key : super.keys)
            keys.add({key.key, key.name});
        if (!keys.write(db, error))
            return false;
        for (const KeyRecord &key : super.keys)
            if (!writeMembers(db, schema::keyMembersTable(super.id, key.key), key.members, false, error))
                return false;
    }
    for (const SetRecord &set : project.sets)
        if (!writeMembers(db, schema::setMembersTable(set.id), set.members, true, error))
            return false;
    for (const RuleRecord &rule : project.rules) {
        if (!writeIds(db, schema::ruleSourcesTable(rule.id), rule.sources, error)
            || !writeIds(db, schema::ruleDestinationsTable(rule.id), rule.destinations, error))
            return false;
    }
    return true;
}

} // namespace

// The readers append, so project should be empty on entry. On failure it may hold whatever was
// read before the error, and *error says what went wrong.
bool readProjectDatabase(const QString &filePath, ProjectModel *project, QString *error)
{
    PrivateConnection connection(filePath, PrivateConnection::Mode::ReadOnly);
    if (!connection.isOpen()) {
        *error = QCoreApplication::translate("ProjectDatabase", "无法打开项目文件 %1").arg(filePath);
        return false;
    }
    // One read transaction: the tables are read as of one moment.
    if (!connection.exec(QStringLiteral("BEGIN"))) {
        *error = connection.lastError();
        return false;
    }
    // Built after BEGIN, so the list of table names comes from the same transaction as the rows
    // read through it.
    Reader reader(connection);
    const bool ok = readFlatTables(reader, project) && readSuperNodes(reader, project)
        && readSetsAndRules(reader, project);
    // Just ends the read transaction. Nothing was written, so its result does not affect the
    // outcome.
    connection.exec(QStringLiteral("COMMIT"));
    if (!ok)
        *error = reader.error();
    return ok;
}

// Expects filePath to be a new file, since the per-object tables are created without IF NOT
// EXISTS. The journal mode is set before BEGIN because SQLite does not change it inside a
// transaction. Moving the finished file into place is left to the caller, who must do so only
// after true.
bool writeProjectDatabase(const QString &filePath, const ProjectModel &project, QString *error)
{
    PrivateConnection connection(filePath, PrivateConnection::Mode::ReadWrite);
    if (!connection.isOpen()) {
        *error = connection.lastError();
        return false;
    }
    // The file only becomes a project when it is complete and renamed into
    // place, so it needs no rollback journal of its own; one commit at the end.
    if (!run(connection, QStringLiteral("PRAGMA journal_mode=MEMORY"), error)
        || !run(connection, QStringLiteral("BEGIN"), error))
        return false;
    for (const char *statement : schema::fixedTables)
        if (!run(connection, QLatin1String(statement), error))
            return false;
    // The order matters: all tables, then the rows of the fixed tables, then those of the
    // per-object tables, then COMMIT. A failure anywhere skips the COMMIT, so the rows written so
    // far do not become part of the file.
    return createObjectTables(connection, project, error) && writeFlatTables(connection.database(), project, error)
        && writeObjectTables(connection.database(), project, error) && run(connection, QStringLiteral("COMMIT"), error);
}

} // namespace files
} // namespace halvex
