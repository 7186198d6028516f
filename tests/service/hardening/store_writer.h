#ifndef STORE_WRITER_H
#define STORE_WRITER_H

#include <QString>
// The child side of the store crash test: a process that writes to one project
// through the store without pause and reports every write that returned 0 as one
// line on its standard output, before it starts the next one.

// Arguments: the directory of the store's files; project id; whether to create the project first (it is deleted
// beforehand, in case an earlier creation was cut short); round number, which keeps
// identifiers of different rounds apart; random seed. Returns only on a failure,
// with a non-zero exit code.
int runStoreWriter(const QString &directory, unsigned int project, bool create, unsigned int round, unsigned int seed);

#endif // STORE_WRITER_H
