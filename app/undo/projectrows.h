#ifndef PROJECTROWS_H
#define PROJECTROWS_H

// The rows a change touches, named by table and identifiers, and the rows a
// delete takes with it. A step of the history keeps such rows as they were
// before and after it, never pointers, so that it can be put back exactly
// whatever other steps did to other rows meanwhile.

#include "halvex_store.h"

#include <QList>
#include <QVector>

namespace ProjectRows {

using Row = MATRIX_DB_ROW_INFO;
using Rows = QVector<Row>;

// One row named, absent and without values: the state is read or set later.
Row zone(int id);
Row commonNode(unsigned int id);
Row superNode(unsigned int id);
Row key(unsigned int super, unsigned int key);
Row keyMember(unsigned int super, unsigned int key, unsigned int member);
Row set(unsigned int id);
Row setMember(unsigned int set, unsigned int member);
Row rule(unsigned int rule);
Row ruleSource(unsigned int rule, unsigned int node);
Row ruleDestination(unsigned int rule, unsigned int node);
Row matrix(unsigned int id);

// The same row, present with the given values.
Row named(Row row, const QString &name);
Row typed(Row row, unsigned int type);
Row present(Row row);

// Every row of rows made absent.
Rows absent(Rows rows);

// Reads the current state of every row (MatrixDbRowsRead): true when all
// were read.
bool read(Rows &rows);
// Writes every row's state in one transaction (MatrixDbRowsWrite): the
// store's result code.
int write(const Rows &rows);
// write(rows), but only when the rows hold the states of expected now, read
// in the same transaction: 1 when they do not (nothing is written).
int replace(const Rows &expected, const Rows &rows);
// Whether two lists of the same rows hold the same states.
bool sameStates(const Rows &a, const Rows &b);

// The member rows that name one of ids, of kind, in the places of rules, keys
// and sets: what a delete of them must take away with them.
Rows placesOf(MemberKind kind, const QList<unsigned int> &ids);

// The whole of one object as a delete takes it away: the record, what it
// holds (keys and their members, members, sources and destinations; the
// nodes of a zone), and every place that names it or them.
Rows wholeZone(int zone);
Rows wholeCommonNode(unsigned int id);
Rows wholeSuperNode(unsigned int id);
Rows wholeKey(unsigned int super, unsigned int key);
Rows wholeSet(unsigned int id);
Rows wholeRule(unsigned int rule);

} // namespace ProjectRows

#endif // PROJECTROWS_H
