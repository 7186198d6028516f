/*
 * Loads a whole project database into a ProjectModel and writes a ProjectModel out as a database
 * file. Both directions go through the fixed list tables first and use the ids found there to name
 * the member tables, such as super_dev_4_key_2 for key 2 of super node 4. Each direction works on
 * a private connection inside one transaction. Steps are chained so that the first failure stops
 * the work and its message reaches the caller through *error.
 */
#include "privateconnection.h"
#include "projectmodel.h"
#include "stores.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSet>

#include <functional>

namespace halvex {
namespace store {

namespace {

// The store's own table statements. A project written here must be read by the
// store exactly as one it built itself, so these are the same texts, in the
// same order of columns.
const char *const fixedTables[] = {
    "CREATE TABLE IF NOT EXISTS set_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) ",
    "CREATE TABLE IF NOT EXISTS static_rule_list (id INTEGER PRIMARY KEY AUTOINCREMENT)",
    "CREATE TABLE IF NOT EXISTS comm_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) ",
    "CREATE TABLE IF NOT EXISTS super_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,type TEXT) ",
    "CREATE TABLE IF NOT EXISTS matrix_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,serial TEXT,ip INTEGER) ",
    "CREATE TABLE IF NOT EXISTS proxy_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) ",
};
// %1 is the super node's id and, in the next text, %2 the key's number; tableStatement fills them
// in.
const char keyTable[] =
    "CREATE TABLE IF NOT EXISTS super_dev_%1_key (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL) ";
const char keyMemberTable[] =
    "CREATE TABLE IF NOT EXISTS super_dev_%1_key_%2 (id INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER) ";
// Here type is the first column and id the second, the reverse of the key member tables. The rows
// are read with select * and inserted without column names, so the typeFirst arguments below must
// agree with this order.
const char setTable[] = "CREATE TABLE IF NOT EXISTS set_%1 (type INT,id INTEGER PRIMARY KEY AUTOINCREMENT)";
const char ruleSourceTable[] = "CREATE TABLE IF NOT EXISTS static_rule_%1_src (id INTEGER PRIMARY KEY AUTOINCREMENT)";
const char ruleDestinationTable[] =
    "CREATE TABLE IF NOT EXISTS static_rule_%1_dst (id INTEGER PRIMARY KEY AUTOINCREMENT)";

// Runs the reading queries and keeps the message of a failed one. The table names are collected
// once, on construction, so a table created later counts as missing. It refers to the connection's
// database and must not outlive the connection.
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
                m_error = QStringLiteral("缺少表 %1").arg(table);
            // A missing optional table is a success with no rows and no message; a missing
            // required one fails with the message set above.
            return optional;
        }
        QSqlQuery query(m_db);
        // Each row is visited once, in order, so the driver need not cache the rows already
        // passed.
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            m_error = query.lastError().text();
            return false;
        }
        while (query.next())
            perRow(query);
        // next() returns false both at the end of the rows and on an error, so only lastError()
        // tells a full read from one cut short. Rows handed to perRow before the error stay with
        // the caller.
        if (query.lastError().isValid()) {
            m_error = query.lastError().text();
            return false;
        }
        return true;
    }

    QString error() const { return m_error; }

private:
    QSqlDatabase &m_db;
    QSet<QString> m_tables;
    QString m_error;
};

// Appends the rows of one member table. typeFirst selects the column order: a set_%1 row (3, 17)
// is type 3, id 17, whereas a key member row (17, 3) means the same member. A project without the
// table simply has no members there.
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

// Reads in three levels: the super nodes, the keys of each node, then the members of each key.
// Every level is read to its end before the next begins, because the ids it yields name the tables
// below it.
bool readSuperNodes(Reader &reader, ProjectModel *project)
{
    if (!reader.rows(QStringLiteral("super_device_list"), QStringLiteral("select * from super_device_list"), false,
                     [&](const QSqlQuery &row) {
                         SuperNodeRecord super;
                         super.id = row.value(0).toUInt();
                         super.name = row.value(1).toString();
                         // The column is declared TEXT, so the number 2 that writeSuperNodes
                         // inserts is stored as '2'; toUInt turns it back into 2.
                         super.type = row.value(2).toUInt();
                         project->superNodes.append(super);
                     }))
        return false;
    // Nothing is appended to superNodes from here on, so the reference super stays valid while its
    // keys are filled in.
    for (SuperNodeRecord &super : project->superNodes) {
        const QString keys = tableStatement("super_dev_%1_key", super.id);
        if (!reader.rows(keys, QStringLiteral("select * from ") + keys, true, [&](const QSqlQuery &row) {
                KeyRecord key;
                key.key = row.value(0).toUInt();
                key.name = row.value(1).toString();
                super.keys.append(key);
            }))
            return false;
        // A separate loop, for the same reason: the keys list must have stopped growing before
        // pointers to its elements' members are passed on.
        for (KeyRecord &key : super.keys)
            if (!readMembers(reader, tableStatement("super_dev_%1_key_%2", super.id, key.key), false, &key.members))
                return false;
    }
    return true;
}

// Reads the set list and then the members of each set, the rule list and then both ends of each
// rule. The lists are required; the tables belonging to a single set or rule are optional.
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
        if (!readMembers(reader, tableStatement("set_%1", set.id), true, &set.members))
            return false;
    if (!reader.rows(QStringLiteral("static_rule_list"), QStringLiteral("select * from static_rule_list"), false,
                     [&](const QSqlQuery &row) {
                         RuleRecord rule;
                         rule.id = row.value(0).toUInt();
                         project->rules.append(rule);
                     }))
        return false;
    for (RuleRecord &rule : project->rules) {
        if (!readIds(reader, tableStatement("static_rule_%1_src", rule.id), &rule.sources)
            || !readIds(reader, tableStatement("static_rule_%1_dst", rule.id), &rule.destinations))
            return false;
    }
    return true;
}

// Reads the three lists that have no tables of their own per row. All three are required, and the
// && chain leaves the later ones unread once one fails.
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
                           // Read as 64 bits and then narrowed, because an unsigned value may
                           // exceed the signed 32-bit range. 3232235777 comes through unchanged,
                           // and a row holding the same bits as the signed -1062731519 gives
                           // 3232235777 too.
                           matrix.ip = static_cast<unsigned int>(row.value(3).toLongLong());
                           project->matrices.append(matrix);
                       });
}

// Inserts rows through one prepared statement.
class Inserter
{
public:
    // Prepares the statement at once, and SQLite refuses to prepare an insert into a table that
    // does not exist. The table must therefore be created before its Inserter is constructed. db
    // and error must outlive the object.
    Inserter(QSqlDatabase &db, const QString &sql, QString *error) : m_query(db), m_error(error)
    {
        m_ok = m_query.prepare(sql);
        if (!m_ok)
            *m_error = m_query.lastError().text();
    }
    bool insert(std::initializer_list<QVariant> values)
    {
        // After a failed prepare or insert, m_ok stays false and further calls return here, so
        // *error keeps the first message.
        if (!m_ok)
            return false;
        // Values are bound by position from 0, so they must be given in the order of the
        // statement's question marks and in the same number.
        int i = 0;
        for (const QVariant &value : values)
            m_query.bindValue(i++, value);
        m_ok = m_query.exec();
        if (!m_ok)
            *m_error = m_query.lastError().text();
        return m_ok;
    }

private:
    QSqlQuery m_query;
    QString *m_error;
    bool m_ok = false;
};

bool run(PrivateConnection &connection, const QString &sql, QString *error)
{
    if (connection.exec(sql))
        return true;
    *error = connection.lastError();
    return false;
}

bool writeFlatTables(PrivateConnection &connection, const ProjectModel &project, QString *error)
{
    QSqlDatabase &db = connection.database();
    Inserter zones(db, QStringLiteral("insert into proxy_list values (?, ?)"), error);
    for (const ZoneRecord &zone : project.zones)
        if (!zones.insert({zone.id, zone.name}))
            return false;
    Inserter nodes(db, QStringLiteral("insert into comm_device_list VALUES (?, ?)"), error);
    for (const NodeRecord &node : project.commonNodes)
        if (!nodes.insert({node.id, node.name}))
            return false;
    Inserter matrices(db, QStringLiteral("insert into matrix_list VALUES (?, ?, ?, ?)"), error);
    for (const MatrixRecord &matrix : project.matrices)
        if (!matrices.insert({matrix.id, matrix.name, matrix.serial, matrix.ip}))
            return false;
    return true;
}

// Writes the members in the column order that typeFirst names, which must be that of the table in
// sql. id is the primary key of these tables, so a list that repeats an id, even with another
// type, fails on the second insert.
bool writeMembers(PrivateConnection &connection, const QString &sql, const QVector<MemberRecord> &members,
                  bool typeFirst, QString *error)
{
    // Returns before preparing anything; an empty member table needs only its create statement,
    // which the caller has already run.
    if (members.isEmpty())
        return true;
    Inserter rows(connection.database(), sql, error);
    for (const MemberRecord &member : members) {
        const bool ok = typeFirst ? rows.insert({int(member.type), member.id}) : rows.insert({member.id, int(member.type)});
        if (!ok)
            return false;
    }
    return true;
}

// Creates the tables as it goes: a node's row and key table first, then for each key its row, its
// member table and the members. The order within the conditions matters, because the inserts can
// only be prepared once their table exists.
bool writeSuperNodes(PrivateConnection &connection, const ProjectModel &project, QString *error)
{
    Inserter supers(connection.database(), QStringLiteral("insert into super_device_list VALUES (?, ?, ?)"), error);
    for (const SuperNodeRecord &super : project.superNodes) {
        if (!supers.insert({super.id, super.name, int(super.type)})
            || !run(connection, tableStatement(keyTable, super.id), error))
            return false;
        // Constructed inside the loop because the table name differs per node, and after the run()
        // above, which created that table.
        Inserter keys(connection.database(), tableStatement("insert into super_dev_%1_key VALUES (?, ?)", super.id),
                      error);
        for (const KeyRecord &key : super.keys) {
            if (!keys.insert({key.key, key.name}) || !run(connection, tableStatement(keyMemberTable, super.id, key.key), error)
                || !writeMembers(connection, tableStatement("insert into super_dev_%1_key_%2 VALUES (?, ?)", super.id, key.key),
                                 key.members, false, error))
                return false;
        }
    }
    return true;
}

bool writeIds(PrivateConnection &connection, const QString &sql, const QVector<unsigned int> &ids, QString *error)
{
    if (ids.isEmpty())
        return true;
    Inserter rows(connection.database(), sql, error);
    for (unsigned int id : ids)
        if (!rows.insert({id}))
            return false;
    return true;
}

// Gives each set a member table and each rule a source and a destination table, even when they
// stay empty. Ids are inserted as the model has them instead of being generated, so two records of
// one list with the same id make the write fail.
bool writeSetsAndRules(PrivateConnection &connection, const ProjectModel &project, QString *error)
{
    Inserter sets(connection.database(), QStringLiteral("insert into set_list VALUES (?, ?)"), error);
    for (const SetRecord &set : project.sets) {
        if (!sets.insert({set.id, set.name}) || !run(connection, tableStatement(setTable, set.id), error)
            || !writeMembers(connection, tableStatement("insert into set_%1 VALUES (?, ?)", set.id), set.members, true,
                             error))
            return false;
    }
    Inserter rules(connection.database(), QStringLiteral("insert into static_rule_list VALUES (?)"), error);
    for (const RuleRecord &rule : project.rules) {
        // Both tables of the rule are created before writeIds prepares inserts into them; where
        // the rule's own list row comes in the chain makes no difference inside the transaction.
        if (!run(connection, tableStatement(ruleSourceTable, rule.id), error)
            || !run(connection, tableStatement(ruleDestinationTable, rule.id), error) || !rules.insert({rule.id})
            || !writeIds(connection, tableStatement("insert into static_rule_%1_src values (?)", rule.id), rule.sources,
                         error)
            || !writeIds(connection, tableStatement("insert into static_rule_%1_dst values (?)", rule.id),
                         rule.destinations, error))
            return false;
    }
    return true;
}

} // namespace

// Appends to *project without clearing it, so the caller should pass an empty model. On failure
// the model may already hold part of the project, and *error says why.
bool readProjectDatabase(const QString &filePath, ProjectModel *project, QString *error)
{
    PrivateConnection connection(filePath, PrivateConnection::Mode::ReadOnly);
    if (!connection.isOpen()) {
        *error = QStringLiteral("无法打开项目文件 %1").arg(filePath);
        return false;
    }
    // One read transaction: the tables are read as of one moment.
    if (!connection.exec(QStringLiteral("BEGIN"))) {
        *error = connection.lastError();
        return false;
    }
    // Constructed after BEGIN, so the list of table names belongs to the same transaction as the
    // rows read with it.
    Reader reader(connection);
    // The order of the three is free, as none uses what another has read.
    const bool ok = readFlatTables(reader, project) && readSuperNodes(reader, project)
        && readSetsAndRules(reader, project);
    // Runs after a failed read as well, to end the transaction. Its result is not checked, since
    // nothing was written and the rows are already in the model.
    connection.exec(QStringLiteral("COMMIT"));
    if (!ok)
        *error = reader.error();
    return ok;
}

// Expects a new or empty file: the create statements tolerate existing tables, but rows already in
// them could clash with the ids inserted here. The journal mode is set before BEGIN because SQLite
// does not change it inside a transaction. On failure *error is set and the function returns
// without COMMIT, so closing the connection drops the rows written so far; the file itself is left
// for the caller to deal with.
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
    // Created even for an empty project, because readProjectDatabase treats a missing list table
    // as an error.
    for (const char *statement : fixedTables)
        if (!run(connection, QLatin1String(statement), error))
            return false;
    // COMMIT is reached only when all three writers succeed. Their Inserters are local to them, so
    // the prepared inserts are gone by the time it runs.
    return writeFlatTables(connection, project, error) && writeSuperNodes(connection, project, error)
        && writeSetsAndRules(connection, project, error) && run(connection, QStringLiteral("COMMIT"), error);
}

} // namespace store
} // namespace halvex
