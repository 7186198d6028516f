#ifndef MTXTESTSUPPORT_H
#define MTXTESTSUPPORT_H

// Fixtures shared by the matrix page tests: a registry filled directly
// (matrixreports.h), the page's check run to its end, and a driver for modal
// dialogs.

#include "halvex.h"
#include "halvex_platform.h"
#include "matrixreports.h"
#include "mtxlistmodel.h"
#include "mtxstatusdelegate.h"
#include "qmtxmanagerdlg.h"
#include "registry/qmatrixmanager.h"
#include "store/datadir.h"
#include "store/storeconnection.h"
#include "store/stores.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace mtxtest {

// Runs the page's check and waits until the page shows its outcome: the
// project is read and compared on the library's check thread.
inline bool checkNow(QMtxManagerDlg &page)
{
    QSignalSpy checked(&page, &QMtxManagerDlg::checked);
    page.runCheck();
    const bool done = checked.wait(10000);
    // The reads made inside that event loop are grouped into a transaction
    // that ends when control is back in the loop; a test that goes on to
    // block (waiting for another process's write) must not keep it open.
    halvex::store::endReadTransactions();
    return done;
}

// The page's table of registered matrices, and what it shows, asked of the
// view's model as the view itself asks it.
inline QTableView *tableOf(const QWidget &page)
{
    return page.findChild<QTableView *>(QStringLiteral("m_tableMtxList"));
}

inline QModelIndex cellOf(const QWidget &page, int row, int column)
{
    return tableOf(page)->model()->index(row, column);
}

inline int rowCountOf(const QWidget &page)
{
    return tableOf(page)->model()->rowCount();
}

inline QString cellText(const QWidget &page, int row, int column)
{
    return cellOf(page, row, column).data(Qt::DisplayRole).toString();
}

// The state an icon cell shows: 1 its condition fails, 2 it holds.
inline int iconState(const QWidget &page, int row, int column)
{
    return cellOf(page, row, column).data(MtxListModel::StateRole).toInt();
}

inline QString iconTip(const QWidget &page, int row, int column)
{
    return cellOf(page, row, column).data(Qt::ToolTipRole).toString();
}

// The picture an icon cell shows, not held down.
inline QString pictureOf(const QWidget &page, int row, int column)
{
    return MtxStatusDelegate::pictureOf(cellOf(page, row, column));
}

// Whether the icon takes clicks.
inline bool iconEnabled(const QWidget &page, int row, int column)
{
    return cellOf(page, row, column).flags().testFlag(Qt::ItemIsEnabled);
}

// Where in the table's viewport a user clicks the icon of a cell (or, with
// details, the operation cell's "详情" entry).
inline QPoint iconPoint(const QWidget &page, int row, int column, bool details = false)
{
    QTableView *table = tableOf(page);
    const QModelIndex index = cellOf(page, row, column);
    table->scrollTo(index);
    const auto *delegate = qobject_cast<MtxStatusDelegate *>(table->itemDelegateForColumn(column));
    if (!delegate || !index.isValid())
        return QPoint(-1, -1);
    const QRect cell = table->visualRect(index);
    return (details ? delegate->detailsRect(cell, index) : delegate->iconRect(cell, index)).center();
}

// A click on the icon of a cell, pressed and released on it as a user makes it.
inline void clickIcon(const QWidget &page, int row, int column)
{
    const QPoint at = iconPoint(page, row, column);
    QVERIFY2(at.x() >= 0, "the cell has no icon");
    QTest::mouseClick(tableOf(page)->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Runs an action on the next modal dialog that opens, from inside that
// dialog's event loop, so that a test can drive an exec() call it starts.
class ModalDriver
{
public:
    explicit ModalDriver(std::function<void(QWidget *)> action)
        : m_action(std::move(action))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            m_poll.stop();
            m_ran = true;
            m_className = QString::fromLatin1(modal->metaObject()->className());
            m_action(modal);
        });
        m_poll.start();
    }

    bool ran() const { return m_ran; }
    // The class of the dialog the action ran on.
    QString className() const { return m_className; }

private:
    std::function<void(QWidget *)> m_action;
    QTimer m_poll;
    bool m_ran = false;
    QString m_className;
};

} // namespace mtxtest

#endif // MTXTESTSUPPORT_H
