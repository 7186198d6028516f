#include "editorfixture.h"

#include "halvex_store.h"
#include "store/datadir.h"

#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

namespace {

// The project list ships with the program, table and all; a test directory
// needs its own copy before a project can be added.
bool createProjectList(const QString &directory)
{
    const QString connection = QStringLiteral("editor_test_project_list");
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(directory + QStringLiteral("/MatrixMs.db"));
        if (db.open())
            created = QSqlQuery(db).exec(QStringLiteral("CREATE TABLE matrix_system_list (id INTEGER, name TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return created;
}

} // namespace

TemporaryProject::TemporaryProject()
{
    if (!m_dir.isValid() || !createProjectList(m_dir.path()))
        return;
    halvex::store::setDataDirectoryForTesting(m_dir.path());
    // Reloading releases the previous test's project before this one is opened.
    m_open = MatrixDbInitial() == 0 && MatrixDbSystemAdd(1, QStringLiteral("editors")) == 0
        && MatrixDbReload(1) == 0;
}

TemporaryProject::~TemporaryProject()
{
    halvex::store::setDataDirectoryForTesting(QString());
}

QPushButton *rowButton(QTableWidget *table, int row, const char *buttonName)
{
    QWidget *ops = table->cellWidget(row, table->columnCount() - 1);
    return ops ? ops->findChild<QPushButton *>(QLatin1String(buttonName)) : nullptr;
}

QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

QList<uint> columnIds(const QTableWidget *table, int column)
{
    QList<uint> ids;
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
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // An open editor is the index widget of its cell; no text cell has another.
    QWidget *editor = table->indexWidget(table->model()->index(row, column));
    if (editor)
        QTest::keyClick(editor, Qt::Key_Escape);
    return editor != nullptr;
}
