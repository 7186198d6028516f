/*
 * Finds row buttons by name, collects a column's identifiers and probes whether a cell can be
 * edited, taking rows and roles through the EditorTest helpers.
 */
#include "editorfixture.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

QPushButton *rowButton(QTableView *table, int row, const char *buttonName)
{
    QWidget *ops = table->indexWidget(table->model()->index(row, table->model()->columnCount() - 1));
    return ops ? ops->findChild<QPushButton *>(QLatin1String(buttonName)) : nullptr;
}

QList<uint> columnIds(const QTableView *table, int column)
{
    QList<uint> ids;
    for (int row = 0; row < EditorTest::rowCount(table); ++row)
        ids << EditorTest::cellRole(table, row, column).toUInt();
    return ids;
}

bool doubleClickOpensEditor(QTableView *table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    if (!index.isValid())
        return false;
    // The cell is not scrolled to first, so it must already be in view for the clicks to land on
    // it.
    const QPoint centre = table->visualRect(index).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // An open editor is the index widget of its cell; no text cell has another.
    QWidget *editor = table->indexWidget(index);
    // Escape goes to the editor itself, so a later step does not find it still open.
    if (editor)
        QTest::keyClick(editor, Qt::Key_Escape);
    return editor != nullptr;
}
