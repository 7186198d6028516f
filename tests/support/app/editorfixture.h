#ifndef EDITORFIXTURE_H
#define EDITORFIXTURE_H

#include "editortestsupport.h"

#include <QList>

class QPushButton;
class QTableView;

using EditorTest::cellEditable;
using EditorTest::cellRole;
using EditorTest::cellText;
using EditorTest::clickRowButton;
using EditorTest::columnTexts;
using EditorTest::operationButtonRect;
using EditorTest::operationOf;
using EditorTest::rowCount;

// The named button inside the operation widget of a row (the table's last
// column), so that a test presses the add or the delete button it means.
QPushButton *rowButton(QTableView *table, int row, const char *buttonName);
// The user-role values of one column, read as unsigned identifiers.
QList<uint> columnIds(const QTableView *table, int column);
// Double-clicks the cell as a user would and tells whether an editor opened;
// an editor that did open is closed again with Escape, committing nothing.
bool doubleClickOpensEditor(QTableView *table, int row, int column);

#endif // EDITORFIXTURE_H
