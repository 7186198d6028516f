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

// Every shape these defaults and overCapacity() give is one the editors could
// build and the project import takes: 30 common nodes in each zone (groups 0
// to 29; a zone holds groups 0 to 32), every member naming a record that
// exists, sets nested without cycles.
//
// The defaults are a site the matrices can receive. Each super node's record
// is 6 + 32 x (5 + 4 x 10) = 1,446 of the 1,460 bytes one frame carries: a
// key's 10 members once expanded (one super node, a set of one node holding
// a set of two, a plain set of two and four common nodes). The channel list
// of 24 rules of 4 members takes 24 x (4 x 9 + 11) + 4 = 1,132 characters:
// the download text is 1,163 of its 1,459, and the matrix's report, which
// repeats the list beside its serial, four addresses and versions (about 207
// characters at their longest), about 1,339 of its 1,459.
struct Shape {
    unsigned int zones = 100;
    unsigned int nodesPerZone = 30; // groups 0 to nodesPerZone - 1, at most 33
    unsigned int superNodes = 27; // numbers 6 upwards, all wired
    unsigned int keysPerSuperNode = 32;
    unsigned int membersPerKey = 7; // common nodes, one super node, two sets
    unsigned int sets = 300;
    unsigned int membersPerSet = 2; // every third set holds the next one
    unsigned int rules = 24;
    unsigned int membersPerRule = 4; // half sources, half destinations
    unsigned int matrices = 100; // registered at 127.0.1.x and up
};

// The large site the hardware cannot receive, for what must measure or refuse
// it: keys of 10 members through sets of 10 expand past one super node
// record, and a thousand rules of 10 members make a channel list of about
// 101,000 characters.
Shape overCapacity();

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
