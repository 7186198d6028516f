/*
 * Drives table pages with synthetic mouse and key events, reads back what their models show, and
 * counts database writes. Row operations come in two forms: a real button set as the index widget
 * of the last column, or a button painted by that column's delegate. The helpers try the widget
 * first and fall back on the delegate, so a test need not know which form a table uses. Write
 * counting goes through a log table that triggers fill inside the database itself.
 */
#include "editortestsupport.h"

#include "recordlist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QSqlError>

namespace EditorTest {

namespace {
// Gives each counter its own connection name; adding a connection under a name already in use
// would replace the earlier one.
int nextCounter = 0;
} // namespace

WriteCounter::WriteCounter(const QString &databasePath, const QStringList &tables)
    : m_connection(QStringLiteral("write_counter_%1").arg(nextCounter++))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(databasePath);
    if (!db.open())
        return;
    QSqlQuery query(db);
    // The log table must exist before a trigger writes to it. It stays in the database file with
    // its rows, so a later counter on the same file starts from what is already logged; compare
    // counts before and after an action.
    m_valid = query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS test_write_log (tbl TEXT)"));
    for (const QString &table : tables) {
        for (const QString &event : {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}) {
            // SQLite fires a trigger once per affected row, so an UPDATE that touches three rows
            // adds three log entries. After the first failure the && skips the remaining
            // statements, and the comma expression logs the error and yields false.
            m_valid = m_valid && (query.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS log_%1_%2 AFTER %2 ON %1 "
                                                           "BEGIN INSERT INTO test_write_log VALUES ('%1'); END")
                                                .arg(table, event))
                                  || (qWarning("write counter: %s", qPrintable(query.lastError().text())), false));
        }
    }
}

WriteCounter::~WriteCounter()
{
    // The temporary handle is gone at the end of this statement, as removeDatabase expects no
    // handle to the connection still in use.
    QSqlDatabase::database(m_connection).close();
    QSqlDatabase::removeDatabase(m_connection);
}

int WriteCounter::count() const
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    // A failed query gives -1, which a test can tell from 0, no rows written.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM test_write_log")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QPushButton *rowButton(QTableView *table, int row)
{
    const QModelIndex index = table->model()->index(row, table->model()->columnCount() - 1);
    QWidget *ops = table->indexWidget(index);
    return ops ? ops->findChild<QPushButton *>() : nullptr;
}

QRect operationButtonRect(QTableView *table, int row)
{
    const QModelIndex index = table->model()->index(row, table->model()->columnCount() - 1);
    if (!index.isValid())
        return QRect();
    // Scrolling comes first because visualRect depends on the current scroll position.
    table->scrollTo(index);
    const QRect cell = table->visualRect(index);
    if (auto *delegate = qobject_cast<ListEditorKit::OperationDelegate *>(table->itemDelegateForColumn(index.column())))
        return delegate->buttonRect(cell);
    return QRect();
}

QString operationOf(QTableView *table, int row)
{
    if (QPushButton *button = rowButton(table, row))
        return button->objectName();
    const QModelIndex index = table->model()->index(row, table->model()->columnCount() - 1);
    auto *delegate = qobject_cast<ListEditorKit::OperationDelegate *>(table->itemDelegateForColumn(index.column()));
    if (!index.isValid() || !delegate)
        return QString();
    // Any look other than AddIcon is reported as the delete button.
    return delegate->look() == ListEditorKit::OperationLook::AddIcon ? QStringLiteral("m_btnAdd")
                                                                     : QStringLiteral("m_btnDelete");
}

void clickRowButton(QTableView *table, int row)
{
    if (QPushButton *button = rowButton(table, row)) {
        // An index widget may not be shown or sized yet, and a click needs a real area to hit.
        QTRY_VERIFY(button->isVisible() && button->width() > 0);
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    const QRect button = operationButtonRect(table, row);
    QVERIFY2(!button.isEmpty(), "the row has no operation button");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
}

bool editCell(QTableView *table, int row, int column, const QString &text)
{
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    const QRect cell = table->visualRect(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QLineEdit *editor = nullptr;
    // Hidden line edits, such as a closed editor still waiting for deletion, are passed over.
    for (QLineEdit *candidate : table->viewport()->findChildren<QLineEdit *>()) {
        if (candidate->isVisible())
            editor = candidate;
    }
    if (!editor)
        return false;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    // The view may delete the editor while the wait below runs the event loop; the guarded pointer
    // then turns null instead of dangling, and either outcome counts as closed.
    QPointer<QLineEdit> guard(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the text and closes the editor from the event loop.
    return QTest::qWaitFor([&] { return guard.isNull() || !guard->isVisible(); });
}

int rowCount(const QTableView *table)
{
    return table->model()->rowCount();
}

QString cellText(const QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QVariant cellRole(const QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data(Qt::UserRole);
}

bool cellEditable(const QTableView *table, int row, int column)
{
    return table->model()->index(row, column).flags() & Qt::ItemIsEditable;
}

QStringList columnTexts(const QTableView *table, int column)
{
    QStringList texts;
    for (int row = 0; row < rowCount(table); ++row)
        texts << cellText(table, row, column);
    return texts;
}

void typeAndAdd(QWidget *page, const QString &name)
{
    auto *line = page->findChild<QLineEdit *>(QStringLiteral("m_lineName"));
    line->clear();
    // Typing key by key runs the field's own input handling, which setting the text directly would
    // bypass.
    QTest::keyClicks(line, name);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);
}

void showPage(QWidget *page)
{
    page->resize(1200, 900);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

} // namespace EditorTest
