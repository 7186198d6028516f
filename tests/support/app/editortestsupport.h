#ifndef EDITORTESTSUPPORT_H
#define EDITORTESTSUPPORT_H

// Shared by the editor tests: a counter of the rows the store writes, and
// helpers that drive a page the way a user does.

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace EditorTest {

// Counts the rows inserted, updated or deleted in the named tables of the
// project database, by every connection (persistent triggers write a log).
class WriteCounter
{
public:
    WriteCounter(const QString &databasePath, const QStringList &tables);
    ~WriteCounter();
    int count() const;
    bool isValid() const { return m_valid; }

private:
    QString m_connection;
    bool m_valid = false;
};

// The push button of a row's operation widget (tables that still hold row
// widgets), once the table has laid it out; nullptr for a painted button.
QPushButton *rowButton(QTableView *table, int row);

// Where the operation button of a row sits, in viewport coordinates, after
// scrolling the row into view; an empty rect when the row has none.
QRect operationButtonRect(QTableView *table, int row);

// What the button of a row's operation cell does, named as the row forms
// named it: "m_btnDelete" or "m_btnAdd"; empty when the row has none.
QString operationOf(QTableView *table, int row);

// Clicks the button in a row's operation cell, as a user does.
void clickRowButton(QTableView *table, int row);

// Edits a cell the way a user does: double-click to open the editor, replace
// the text, press Enter. Returns false when no editor opened.
bool editCell(QTableView *table, int row, int column, const QString &text);

// What the table shows, row by row as the user sees them.
int rowCount(const QTableView *table);
QString cellText(const QTableView *table, int row, int column);
QVariant cellRole(const QTableView *table, int row, int column);
bool cellEditable(const QTableView *table, int row, int column);

// Texts of one column, top to bottom.
QStringList columnTexts(const QTableView *table, int column);

// Replaces the text of the page's name field and clicks its add button.
void typeAndAdd(QWidget *page, const QString &name);

// Shows a page big enough for its rows and waits until it is exposed.
void showPage(QWidget *page);

} // namespace EditorTest

#endif // EDITORTESTSUPPORT_H
