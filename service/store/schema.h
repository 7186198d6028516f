#ifndef HALVEX_STORE_SCHEMA_H
#define HALVEX_STORE_SCHEMA_H

// The tables of the project list and of a project file, written once for the
// stores, the project database writer and the large-site sample alike. Files
// written years ago are read by these names and their declarations are kept
// by SQLite as they were first written, so every text here stays byte for byte
// what it has always been.

#include <QString>

namespace halvex {
namespace store {
namespace schema {

// The one table of the project list (MatrixMs.db).
extern const char projectListTable[];

// The tables every project file holds, whatever it contains; a file without
// one of them is not a project.
constexpr int fixedTableCount = 6;
extern const char *const fixedTableNames[fixedTableCount];
// Their CREATE statements, in the same order. They carry IF NOT EXISTS, so a
// file that has some of them is completed rather than refused.
extern const char *const fixedTables[fixedTableCount];

// The tables each object of a project has of its own, by name.
QString keysTable(unsigned int super); // the keys of a super node
QString keyMembersTable(unsigned int super, unsigned int key); // the members of one key
QString setMembersTable(unsigned int set);
QString ruleSourcesTable(unsigned int rule);
QString ruleDestinationsTable(unsigned int rule);

// Whether a per-object CREATE TABLE meets an existing table quietly (IF NOT
// EXISTS, as the stores create them while the project is edited) or as an
// error (as a new file is written, where the clause only costs a lookup).
enum class Existing { Kept, Error };

QString createKeysTable(unsigned int super, Existing existing);
QString createKeyMembersTable(unsigned int super, unsigned int key, Existing existing);
QString createSetMembersTable(unsigned int set, Existing existing);
QString createRuleSourcesTable(unsigned int rule, Existing existing);
QString createRuleDestinationsTable(unsigned int rule, Existing existing);

} // namespace schema
} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_SCHEMA_H
