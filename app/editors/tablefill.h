#ifndef TABLEFILL_H
#define TABLEFILL_H

// How the matrix page fills its QTableWidget, whose rows hold status icons:
// rows reserved at once, and the row widgets made only for rows that come on
// screen when the page sits in a page host (see recordlist.h).

#include "recordlist.h"

#include <functional>

class QTableWidget;

namespace ListEditorKit {

// Appends an empty row and returns its index; inside a RowBatch, hands out
// the batch's reserved rows in order first.
int insertRow(QTableWidget *table);

// Rows appended in one go. Each insertRow on a visible table makes Qt re-lay
// out every row widget already in it, so filling n rows one by one costs n²;
// the batch sets the expected row count once, with the table's updates off,
// and removes the reserved rows left unused when it ends.
class RowBatch
{
public:
    RowBatch(QTableWidget *table, int expectedRows);
    ~RowBatch();
    RowBatch(const RowBatch &) = delete;
    RowBatch &operator=(const RowBatch &) = delete;

private:
    QTableWidget *m_table;
    bool m_updatesWereEnabled;
};

// Makes and places the widgets of one row: at once, or, inside a page host,
// once the row is first scrolled or resized into view. place(row) gets the
// row's index at that time (rows inserted or removed above it since move it).
using PlaceRowWidgets = std::function<void(int row)>;
void placeRowWidgetsWhenSeen(QTableWidget *table, int row, PlaceRowWidgets place);

} // namespace ListEditorKit

#endif // TABLEFILL_H
