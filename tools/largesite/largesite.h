#ifndef CORVANE_TOOLS_LARGESITE_H
#define CORVANE_TOOLS_LARGESITE_H

// A sample project of a large site's size, for benchmarks, profiling and the
// demo: every kind of record the store keeps, in the numbers a big
// installation reaches. The file is written in one transaction with the same
// tables and rows the store's own writes produce, so that making it takes
// seconds instead of the minutes that tens of thousands of durable writes and
// thousands of CREATE TABLEs through the library would.

#include <QString>

namespace largesite {

struct Shape {
    unsigned int zones = 30;
    unsigned int nodesPerZone = 100;  // groups 0 to nodesPerZone - 1
    unsigned int superNodes = 27;     // numbers 6 upwards, all wired
    unsigned int keysPerSuperNode = 32;
    unsigned int membersPerKey = 10;  // common nodes, one super node, two sets
    unsigned int sets = 300;
    unsigned int membersPerSet = 10;  // every third set holds the next one
    unsigned int rules = 1000;
    unsigned int membersPerRule = 10; // half sources, half destinations
    unsigned int matrices = 100;      // registered at 127.0.1.x and up
};

// The identifier of the common node with index i (0 to zones * nodesPerZone
// - 1): zone i / nodesPerZone + 1, group i % nodesPerZone.
unsigned int commonNode(const Shape &shape, unsigned int index);
// The serial number the sample registers for matrix id (1 to matrices).
QString matrixSerial(unsigned int id);
// The registered address of matrix id, host order, inside 127.0.0.0/8.
unsigned int matrixAddress(unsigned int id);

// Writes the project tables and rows of shape into the SQLite file at
// dbPath, which must not exist yet. False, with *error set, on any failure.
// A shape of no zones (or no nodes per zone) must hold no sets, super nodes
// or rules either: that is the empty project, tables and all.
bool writeProject(const QString &dbPath, const Shape &shape, QString *error);

// Writes a project list "MatrixMs.db" holding project 1, named name, and
// that project's file "matrix_system_1.db" into dir, which must exist and
// hold no project list yet.
bool writeSite(const QString &dir, const QString &name, const Shape &shape, QString *error);

} // namespace largesite

#endif // CORVANE_TOOLS_LARGESITE_H
