#ifndef HALVEX_STORE_ROWSDB_H
#define HALVEX_STORE_ROWSDB_H

// Rows of the open project read and written whole, by table and identifiers,
// for putting a change back (MatrixDbRowsRead, MatrixDbRowsWrite). All of it
// runs on one connection, so that a write of many tables is one transaction.

#include "halvex_store.h"

namespace halvex {
namespace store {

// What MatrixDbRowsRead and MatrixDbRowsWrite document.
int readRows(MATRIX_DB_ROW_INFO *rows, int n);
int writeRows(const MATRIX_DB_ROW_INFO *rows, int n);
int replaceRows(const MATRIX_DB_ROW_INFO *expected, const MATRIX_DB_ROW_INFO *rows, int n);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_ROWSDB_H
