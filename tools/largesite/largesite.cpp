/*
 * Builds a sample project straight through SQL, as one SQLite file for the project and one for the
 * list that names it. Both files go through the same helper, which opens a private connection,
 * hands a statement runner to a fill callback and commits once. The runner keeps its first error
 * and ignores later statements, so the functions that write rows return nothing and check nothing.
 * Members are computed from the shape by modular arithmetic, so equal shapes give equal rows. A
 * table must be created before the first insert that names it, because each statement is prepared
 * on first use.
 */
#include "largesite.h"

#include "domain/constants.h"
#include "halvex_records.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>

namespace largesite {

namespace {

namespace schema = halvex::store::schema;

// The sample is written the way the editors build a project, table by table,
// so its tables are declared as theirs are.
const schema::Existing kept = schema::Existing::Kept;

const unsigned int firstSuperNode = 6;
// A zone holds groups 0 to 32, and zone numbers end where the all-zones
// choice begins.
const unsigned int groupsPerZone = 33;
// Also the largest zone that survives the shift in commonNode: 0xFFFFFF << 8 still fits 32 bits.
const unsigned int lastZone = 0xFFFFFF;
// The lowest common node identifier: zone 1, group 0.
const unsigned int firstNodeId = 0x100;

// Runs statements on one connection, stopping at the first failure.
class Writer
{
public:
    explicit Writer(QSqlDatabase db) : m_db(db) {}

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Values are bound by position, so their order must follow the placeholders. After a failure
    // this does nothing, and that includes the closing COMMIT.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        if (!ok())
            return;
        QSqlQuery &query = prepared(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        // The stored text starts with the statement, so it is non-empty even if the driver gives
        // no message, and ok() turns false.
        if (!query.exec())
            m_error = sql + QStringLiteral(": ") + query.lastError().text();
    }

private:
    // Caches one query per distinct SQL text, so thousands of rows for one table are parsed once.
    // The reference stays valid as the cache grows, because std::map does not move its elements.
    QSqlQuery &prepared(const QString &sql)
    {
        auto found = m_queries.find(sql);
        if (found == m_queries.end()) {
            found = m_queries.emplace(sql, QSqlQuery(m_db)).first;
            found->second.prepare(sql);
        }
        return found->second;
    }

    // Declared before the queries, so it is destroyed after them.
    QSqlDatabase m_db;
    std::map<QString, QSqlQuery> m_queries;
    QString m_error;
};

// The divisor of the member formulas below. At the limits writeProject accepts it is 16,777,215 x
// 33 = 553,648,095, which fits 32 bits.
unsigned int nodeCount(const Shape &shape)
{
    return shape.zones * shape.nodesPerZone;
}

// The index wraps, so the successor of the last super node is the first: with 27 of them, index 27
// gives number 6 again.
unsigned int superNode(const Shape &shape, unsigned int index)
{
    return halvex::domain::superNodeId(firstSuperNode + index % shape.superNodes);
}

void writeZonesAndNodes(Writer &w, const Shape &shape)
{
    for (unsigned int zone = 1; zone <= shape.zones; ++zone)
        w.exec(QStringLiteral("insert into proxy_list VALUES (?, ?)"), {zone, QStringLiteral("区域%1").arg(zone)});
    for (unsigned int i = 0; i < nodeCount(shape); ++i)
        w.exec(QStringLiteral("insert into comm_device_list VALUES (?, ?)"),
               {commonNode(shape, i), QStringLiteral("区%1节点%2").arg(i / shape.nodesPerZone + 1).arg(i % shape.nodesPerZone)});
}

// Every third set holds the next one, so keys reach nodes through two levels.
void writeSets(Writer &w, const Shape &shape)
{
    for (unsigned int set = 1; set <= shape.sets; ++set) {
        w.exec(QStringLiteral("insert into set_list VALUES (?, ?)"), {set, QStringLiteral("集合%1").arg(set)});
        w.exec(schema::createSetMembersTable(set, kept));
        const QString insert
            = QStringLiteral("insert into ") + schema::setMembersTable(set) + QStringLiteral(" VALUES (?, ?)");
        unsigned int nodes = shape.membersPerSet;
        // Sets numbered from 256 share their numbers with common nodes of
        // zone 1, and a member table holds each number once.
        if (set % 3 == 0 && set < shape.sets && set + 1 < firstNodeId && nodes > 0) {
            // Set 252 is the last that can nest, since 255 would have to name 256. The set named
            // here is one above a multiple of three and never nests itself, so there are no
            // cycles.
            w.exec(insert, { int(memberKindValue(MemberKind::Set)), set + 1 });
            --nodes;
        }
        // Steps of 13 spread the members over zones and repeat none until the node count is used
        // up, or a thirteenth of it when 13 divides it. With 3,000 nodes, set 300 gets nodes 2100
        // and 2113.
        for (unsigned int j = 0; j < nodes; ++j)
            w.exec(insert,
                   { int(memberKindValue(MemberKind::CommonNode)),
                     commonNode(shape, (set * 7 + j * 13) % nodeCount(shape)) });
    }
}

// Each key: one other super node, a set that holds another set, a plain set,
// and common nodes for the rest.
void writeKeyMembers(Writer &w, const Shape &shape, unsigned int super, unsigned int superIndex, unsigned int key)
{
    // Key member rows hold the number first and the kind second, the reverse of set member rows.
    const QString insert
        = QStringLiteral("insert into ") + schema::keyMembersTable(super, key) + QStringLiteral(" VALUES (?, ?)");
    // Numbers the keys across all super nodes, so neighbouring keys pick different members: super
    // node 1, key 3, with 32 keys each, gives 35.
    const unsigned int index = superIndex * shape.keysPerSuperNode + key;
    unsigned int left = shape.membersPerKey;
    // With a single super node the wrapped successor would be the key's own.
    if (left > 0 && shape.superNodes > 1) {
        w.exec(insert, { superNode(shape, superIndex + 1), int(memberKindValue(MemberKind::SuperNode)) });
        --left;
    }
    // Only sets below 256 are used, so a set never shares its number with a common node in the
    // same key. 300 sets give 255 / 3 = 85 groups; fewer than three give none.
    const unsigned int thirds = std::min(shape.sets, firstNodeId - 1) / 3;
    if (thirds > 0) {
        // Index 35 picks sets 108 and 106; index 85 starts over at 3 and 1. The multiple of three
        // is the nesting one, except for 255 or the last set.
        for (unsigned int set : {3 * (index % thirds) + 3, 3 * (index % thirds) + 1}) {
            if (left == 0)
                break;
            w.exec(insert, { set, int(memberKindValue(MemberKind::Set)) });
            --left;
        }
    }
    for (unsigned int j = 0; j < left; ++j)
        w.exec(insert,
               { commonNode(shape, (index * 11 + j * 17) % nodeCount(shape)),
                 int(memberKindValue(MemberKind::CommonNode)) });
}

void writeSuperNodes(Writer &w, const Shape &shape)
{
    for (unsigned int s = 0; s < shape.superNodes; ++s) {
        const unsigned int super = superNode(shape, s);
        w.exec(QStringLiteral("insert into super_device_list VALUES (?, ?, ?)"),
               {super, QStringLiteral("调度台%1").arg(firstSuperNode + s), int(SUPER_DEVICE_TYPE_WIRED)});
        w.exec(schema::createKeysTable(super, kept));
        const QString insertKey
            = QStringLiteral("insert into ") + schema::keysTable(super) + QStringLiteral(" VALUES (?, ?)");
        for (unsigned int key = 0; key < shape.keysPerSuperNode; ++key) {
            w.exec(insertKey, { key, QStringLiteral("按键%1").arg(key + 1) });
            // Must come before writeKeyMembers, whose insert is prepared against this table.
            w.exec(schema::createKeyMembersTable(super, key, kept));
            writeKeyMembers(w, shape, super, s, key);
        }
    }
}

void writeRules(Writer &w, const Shape &shape)
{
    // An odd member goes to the sources: 5 members make 3 sources and 2 destinations.
    const unsigned int sources = (shape.membersPerRule + 1) / 2;
    for (unsigned int rule = 1; rule <= shape.rules; ++rule) {
        w.exec(QStringLiteral("insert into static_rule_list VALUES (?)"), {rule});
        w.exec(schema::createRuleSourcesTable(rule, kept));
        w.exec(schema::createRuleDestinationsTable(rule, kept));
        // Each rule takes a run of consecutive nodes: with 4 members, rule 1 has nodes 4 and 5 as
        // sources, 6 and 7 as destinations.
        for (unsigned int j = 0; j < shape.membersPerRule; ++j) {
            const QString side = j < sources ? schema::ruleSourcesTable(rule) : schema::ruleDestinationsTable(rule);
            w.exec(QStringLiteral("insert into ") + side + QStringLiteral(" values (?)"),
                   { commonNode(shape, (rule * shape.membersPerRule + j) % nodeCount(shape)) });
        }
    }
}

void writeMatrices(Writer &w, const Shape &shape)
{
    for (unsigned int id = 1; id <= shape.matrices; ++id)
        w.exec(QStringLiteral("insert into matrix_list VALUES (?, ?, ?, ?)"),
               {id, QStringLiteral("机柜%1").arg(id), matrixSerial(id), matrixAddress(id)});
}

// Opens a connection of its own to a new file at path, runs fill inside one
// transaction and removes the connection again.
bool withNewFile(const QString &path, const QString &what, const std::function<void(Writer &)> &fill, QString *error)
{
    // Checked before anything is opened, because SQLite would open an existing file and the
    // failure path below deletes whatever is at path.
    if (QFile::exists(path)) {
        *error = path + QStringLiteral(" exists already");
        return false;
    }
    const QString name = QStringLiteral("largesite_") + what;
    QString failure;
    {
        // The handle lives in this block because removeDatabase needs every copy of it gone first.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            {
                // The inner block destroys the prepared queries before the connection closes.
                Writer w(db);
                w.exec(QStringLiteral("BEGIN"));
                fill(w);
                w.exec(QStringLiteral("COMMIT"));
                // After a failed statement COMMIT was skipped, and closing the connection rolls
                // the transaction back.
                failure = w.error();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty()) {
        // Removing the partial file lets a retry pass the existence check.
        QFile::remove(path);
        *error = QStringLiteral("%1: %2").arg(path, failure);
        return false;
    }
    return true;
}

} // namespace

// Zones, nodes, super nodes and sets keep their defaults. A key then expands to at most 1 + 19 +
// 10 + 7 = 37 members.
Shape overCapacity()
{
    Shape shape;
    shape.membersPerKey = 10;
    shape.membersPerSet = 10;
    shape.rules = 1000;
    shape.membersPerRule = 10;
    return shape;
}

// Index 31 with 30 nodes per zone is zone 2, group 1: 0x201. nodesPerZone must not be zero.
unsigned int commonNode(const Shape &shape, unsigned int index)
{
    return ((index / shape.nodesPerZone + 1) << 8) | (index % shape.nodesPerZone);
}

QString matrixSerial(unsigned int id)
{
    return QStringLiteral("LS%1").arg(id, 5, 10, QLatin1Char('0'));
}

unsigned int matrixAddress(unsigned int id)
{
    // 127.0.1.1 upwards: loopback, so nothing sent to a sample matrix leaves
    // the machine.
    return (127u << 24) + 256u + id;
}

bool writeProject(const QString &dbPath, const Shape &shape, QString *error)
{
    // Without common nodes there is nothing for members to name, so only a
    // project empty of sets, super nodes and rules too can have none.
    const bool noNodes = nodeCount(shape) == 0;
    // Runs before any file is created, so a refused shape leaves nothing behind. The node check
    // also keeps the modulo operations from dividing by zero, and the super node limit is 32 - 6 +
    // 1 = 27.
    if ((noNodes && (shape.sets > 0 || shape.superNodes > 0 || shape.rules > 0)) || shape.nodesPerZone > groupsPerZone
        || shape.zones > lastZone || shape.superNodes > 32 - firstSuperNode + 1 || shape.keysPerSuperNode > 32
        || shape.matrices > 999) {
        *error = QStringLiteral("the shape is outside what the editors allow");
        return false;
    }
    return withNewFile(
        dbPath, QStringLiteral("project"),
        [&shape](Writer &w) {
            for (const char *statement : schema::fixedTables)
                w.exec(QLatin1String(statement));
            writeZonesAndNodes(w, shape);
            writeSets(w, shape);
            writeSuperNodes(w, shape);
            writeRules(w, shape);
            writeMatrices(w, shape);
        },
        error);
}

bool writeSite(const QString &dir, const QString &name, const Shape &shape, QString *error)
{
    const QDir target(dir);
    if (!target.exists()) {
        *error = dir + QStringLiteral(" is not a directory");
        return false;
    }
    // The project comes first, so the list is written only once the project it names exists.
    if (!writeProject(target.filePath(QStringLiteral("matrix_system_1.db")), shape, error))
        return false;
    return withNewFile(
        target.filePath(QStringLiteral("MatrixMs.db")), QStringLiteral("list"),
        [&name](Writer &w) {
            w.exec(QLatin1String(schema::projectListTable));
            // The id 1 must match the number in the project's file name above.
            w.exec(QStringLiteral("insert into matrix_system_list VALUES (?, ?)"), {1, name});
        },
        error);
}

} // namespace largesite
