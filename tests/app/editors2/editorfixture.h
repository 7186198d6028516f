#ifndef EDITORFIXTURE_H
#define EDITORFIXTURE_H

#include <QScopedPointer>
#include <QStringList>
#include <QTemporaryDir>

class QPushButton;
class QTableWidget;

// A project of its own in a temporary directory, loaded into the store for
// one test function and gone with it.
class TemporaryProject
{
public:
    TemporaryProject();
    ~TemporaryProject();
    bool isOpen() const { return m_open; }

private:
    QTemporaryDir m_dir;
    bool m_open = false;
};

// The button inside the operation widget of a row (the table's last column).
QPushButton *rowButton(QTableWidget *table, int row, const char *buttonName);
// The display texts of one column, top to bottom.
QStringList columnTexts(const QTableWidget *table, int column);
// The user-role values of one column, read as unsigned identifiers.
QList<uint> columnIds(const QTableWidget *table, int column);

// Double-clicks the cell as a user would and tells whether an editor opened;
// the editor, if any, is closed again without committing.
bool doubleClickOpensEditor(QTableWidget *table, int row, int column);

#endif // EDITORFIXTURE_H
