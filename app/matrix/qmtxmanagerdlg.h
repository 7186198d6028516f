#ifndef QMTXMANAGERDLG_H
#define QMTXMANAGERDLG_H

#include "capacitytexts.h"
#include "mtxdbicontype.h"
#include "mtxdownloadwatch.h"
#include "mtxlistmodel.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class MtxDiagnosticsPanel;
class MtxNetworkPanel;
class QLabel;
class QLineEdit;
class QModelIndex;
class QMtxApplyDlg;
class QMtxDiffDlg;
class QMtxNewWidget;
class QTimer;

namespace ListEditorKit {
class RowFilter;
}

namespace Ui {
class QMtxManagerDlg;
}

// The matrix manager page: the project's matrices with four status icons and
// a delete icon per row, and a tile for every matrix heard on the network that
// the project does not hold yet. A timer re-runs the whole check every 2000 ms
// from construction on, whether the page is shown or not.
class QMtxManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QMtxManagerDlg(QWidget *parent = nullptr);
    ~QMtxManagerDlg() override;

    // One run of the periodic check: the icons of every registered matrix and
    // the discovery tiles. The timer calls it; so do downloads and "刷新".
    // The project is read and compared on the library's check thread; the
    // page follows when that is done (checked()).
    void runCheck();
    // Brings the rows in line with the matrices the project registers now:
    // rows of matrices no longer registered go, new ones come, names follow.
    void reloadRows();
    // Whether a check has been started and has not ended yet.
    bool checking() const { return m_checksRunning > 0; }

protected:
    // Delete on the table deletes the selected rows.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The rows and tiles show the outcome of the latest check.
    void checked();

public:
    // The discovery tiles in display order. When a check finds many new
    // matrices, their tiles follow a few at a time over the next passes of
    // the event loop.
    const QList<QMtxNewWidget *> &tiles() const { return m_tiles; }
    MtxNetworkPanel *networkPanel() const { return m_networkPanel; }
    MtxDiagnosticsPanel *diagnostics() const { return m_diagnostics; }
    // What differs between a matrix and the project, in words; one dialog,
    // made on first use and refreshed by every check while shown.
    void openDetails(const QString &serial);
    QMtxDiffDlg *detailsDialog() const { return m_details; }
    // The project the page shows, for what is logged and locked per project.
    void setProjectId(unsigned int id) { m_projectId = id; }
    // "下发到全网": the project to every registered matrix, in a dialog made
    // on first use, shown without blocking the page.
    void openApply();
    QMtxApplyDlg *applyDialog() const { return m_apply; }

public slots:
    void on_addMtx(QString serial);
    void on_iconClicked(QString Serial, MTX_DB_ICON_TYPE type);

private slots:
    void on_m_btnRefresh_clicked();
    void on_checkTimeout();

private:
    static void checkDone(void *page);
    // Shows a check's outcome; compared when the background check has just
    // compared every registered matrix.
    void applyCheck(bool compared);
    void setUpTable();
    void addEventLogButton();
    void addApplyButton();
    void download(const QString &serial, MtxDownloadWatch::Part part);
    void openSettings(const QString &serial);
    bool partAgrees(const QString &serial, MtxDownloadWatch::Part part) const;
    QString sendBlocker(const QString &serial) const;
    void setRowWaiting(const QString &serial, bool waiting);
    void setUpTileArea();
    void fillRows();
    void addRow(const QString &serial);
    void removeRow(const QString &serial);
    bool hasRow(const QString &serial) const;
    void onCellDoubleClicked(const QModelIndex &index);
    void setRowName(const QString &serial, const QString &name);
    void reRegister(const QString &serial);
    void deleteMatrix(const QString &serial);
    void deleteSelected();
    // Ctrl+F: the search field above the table, made on first use.
    void startSearch();

    void updateTiles(const QStringList &newSerials);
    void showUnshownCount(int unshown);
    void addPendingTiles();
    void addTile(const QString &serial);
    void removeTile(QMtxNewWidget *tile);
    void retireTile(QMtxNewWidget *tile);
    int tileColumns() const;
    void placeTile(int index, int columns);
    void layOutTiles();

    const QScopedPointer<Ui::QMtxManagerDlg> m_ui;
    QList<QMtxNewWidget *> m_tiles;
    // The grid cell (column, row) each tile was put into.
    QHash<QMtxNewWidget *, QPoint> m_tileCells;
    // Serials whose tiles are still to be made, in display order.
    QStringList m_pendingTiles;
    QTimer *m_tileTimer = nullptr;
    // Says how many unregistered matrices were heard beyond the shown tiles.
    QLabel *m_labMoreTiles = nullptr;
    QTimer *m_checkTimer = nullptr;
    MtxNetworkPanel *m_networkPanel = nullptr;
    MtxDiagnosticsPanel *m_diagnostics = nullptr;
    // The tile whose registration dialog is open; a check running inside that
    // dialog must not destroy the widget whose click is still being handled.
    QMtxNewWidget *m_tileBeingAdded = nullptr;
    MtxDownloadWatch *m_downloads = nullptr;
    QMtxDiffDlg *m_details = nullptr;
    QMtxApplyDlg *m_apply = nullptr;
    unsigned int m_projectId = 0;
    int m_checksRunning = 0;
    // The table's rows, with what the last check gave each; the view shows
    // them through m_sorted, in the order they were made unless the view is
    // sorted.
    MtxListModel *m_matrices = nullptr;
    ListEditorKit::RowFilter *m_sorted = nullptr;
    QLineEdit *m_search = nullptr;
    // Why the project's rules or super nodes cannot be sent at all; their
    // download buttons are off while it holds. Read at most once per check,
    // and only when some matrix disagrees: what agrees needs no download.
    const CapacityTexts::Blockers &capacity();
    CapacityTexts::Blockers m_capacity;
    bool m_capacityRead = false;
};

#endif // QMTXMANAGERDLG_H
