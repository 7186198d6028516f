/*
 * Helpers for page tests that press row buttons, read identifiers from item data and probe cells
 * for editors.
 */
#include "editorfixture.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

QPushButton *rowButton(QTableWidget *table, int row, const char *buttonName)
{
    QWidget *ops = table->cellWidget(row, table->columnCount() - 1);
    // Null if the row has no operation widget or the widget has no such button.
    return ops ? ops->findChild<QPushButton *>(QLatin1String(buttonName)) : nullptr;
}

QList<uint> columnIds(const QTableWidget *table, int column)
{
    QList<uint> ids;
    // A cell without an item yields 0, so list positions still match row numbers.
    for (int row = 0; row < table->rowCount(); ++row)
        ids << (table->item(row, column) ? table->item(row, column)->data(Qt::UserRole).toUInt() : 0u);
    return ids;
}

bool doubleClickOpensEditor(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item)
        return false;
    const QPoint centre = table->visualItemRect(item).center();
    // A user's double click begins with a plain click, so both are sent.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // An open editor is the index widget of its cell; no text cell has another.
    QWidget *editor = table->indexWidget(table->model()->index(row, column));
    if (editor)
        QTest::keyClick(editor, Qt::Key_Escape);
    return editor != nullptr;
}
