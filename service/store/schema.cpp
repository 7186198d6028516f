/*
 * Holds the SQL that creates a project's tables and makes up the names of those that exist per
 * object. The fixed tables are complete statements, while per-object tables are put together from
 * a name pattern, the object's numbers and a column list. Code that reads, writes or drops such a
 * table should take its name from the functions here, so that it matches the one used at creation.
 */
#include "schema.h"

#include "stores.h"

namespace halvex {
namespace store {
namespace schema {

// Without IF NOT EXISTS, so running it on a database that already has the table fails.
const char projectListTable[] = "CREATE TABLE matrix_system_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)";

// Same tables in the same order as fixedTables; keep both in step when adding one.
const char *const fixedTableNames[fixedTableCount]
    = { "set_list", "static_rule_list", "comm_device_list", "super_device_list", "matrix_list", "proxy_list" };

const char *const fixedTables[fixedTableCount] = {
    "CREATE TABLE IF NOT EXISTS set_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) ",
    "CREATE TABLE IF NOT EXISTS static_rule_list (id INTEGER PRIMARY KEY AUTOINCREMENT)",
    "CREATE TABLE IF NOT EXISTS comm_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) ",
    "CREATE TABLE IF NOT EXISTS super_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,type TEXT) ",
    "CREATE TABLE IF NOT EXISTS matrix_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,serial TEXT,ip INTEGER) ",
    "CREATE TABLE IF NOT EXISTS proxy_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT) ",
};

namespace {

// Filled with numbers only: super node 7 gives super_dev_7_key, and its key 3 gives
// super_dev_7_key_3.
const char keysName[] = "super_dev_%1_key";
const char keyMembersName[] = "super_dev_%1_key_%2";
const char setMembersName[] = "set_%1";
const char ruleSourcesName[] = "static_rule_%1_src";
const char ruleDestinationsName[] = "static_rule_%1_dst";

// NOT NULL makes the insert of a key with a null name fail, unlike the names in the fixed tables.
const char keysColumns[] = " (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL) ";
const char keyMembersColumns[] = " (id INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER) ";
// Here type comes before id. Inserts without column names depend on that order.
const char setMembersColumns[] = " (type INT,id INTEGER PRIMARY KEY AUTOINCREMENT)";
const char ruleSideColumns[] = " (id INTEGER PRIMARY KEY AUTOINCREMENT)";

QString create(const QString &table, const char *columns, Existing existing)
{
    // With a value other than Kept, creating a table that already exists is an error.
    const QLatin1String head(existing == Existing::Kept ? "CREATE TABLE IF NOT EXISTS " : "CREATE TABLE ");
    // The column lists start with a space, which separates them from the table name.
    return head + table + QLatin1String(columns);
}

} // namespace

QString keysTable(unsigned int super)
{
    return tableStatement(keysName, super);
}

QString keyMembersTable(unsigned int super, unsigned int key)
{
    return tableStatement(keyMembersName, super, key);
}

QString setMembersTable(unsigned int set)
{
    return tableStatement(setMembersName, set);
}

QString ruleSourcesTable(unsigned int rule)
{
    return tableStatement(ruleSourcesName, rule);
}

QString ruleDestinationsTable(unsigned int rule)
{
    return tableStatement(ruleDestinationsName, rule);
}

QString createKeysTable(unsigned int super, Existing existing)
{
    return create(keysTable(super), keysColumns, existing);
}

QString createKeyMembersTable(unsigned int super, unsigned int key, Existing existing)
{
    return create(keyMembersTable(super, key), keyMembersColumns, existing);
}

QString createSetMembersTable(unsigned int set, Existing existing)
{
    return create(setMembersTable(set), setMembersColumns, existing);
}

QString createRuleSourcesTable(unsigned int rule, Existing existing)
{
    return create(ruleSourcesTable(rule), ruleSideColumns, existing);
}

QString createRuleDestinationsTable(unsigned int rule, Existing existing)
{
    return create(ruleDestinationsTable(rule), ruleSideColumns, existing);
}

} // namespace schema
} // namespace store
} // namespace halvex
