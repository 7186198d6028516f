#ifndef QMTXAPPLYDLG_H
#define QMTXAPPLYDLG_H

#include <QDialog>
#include <QScopedPointer>

class MtxApplyModel;
class MtxApplyRun;

namespace Ui {
class QMtxApplyDlg;
}

// "下发到全网": every registered matrix with its pre-flight, the ready ones
// ticked, and the run that sends the ticked ones what differs. The dialog is
// shown without a nested event loop and the run is driven by timers, so the
// matrix page and its check go on while it runs.
class QMtxApplyDlg : public QDialog
{
    Q_OBJECT

public:
    QMtxApplyDlg(unsigned int projectId, QWidget *parent = nullptr);
    ~QMtxApplyDlg() override;

    MtxApplyModel *model() const { return m_model; }
    MtxApplyRun *run() const { return m_run; }

public slots:
    // Takes the pre-flight again, unless a run is going on or has just
    // ended (its results stay until 重新检查 or another tick of base settings).
    void refresh();

protected:
    // Escape during a run cancels it instead of closing.
    void reject() override;

private slots:
    void on_m_btnApply_clicked();
    void on_m_btnCancel_clicked();
    void on_m_btnClose_clicked();
    void on_m_btnRecheck_clicked();
    void on_m_checkBase_toggled(bool checked);

private:
    void recheck();
    void onStepChanged(int index);
    void onFinished();
    void showRunning(bool running);
    void updateApplyButton();

    const QScopedPointer<Ui::QMtxApplyDlg> m_ui;
    unsigned int m_projectId;
    MtxApplyModel *m_model;
    MtxApplyRun *m_run;
    bool m_showingResults = false;
};

#endif // QMTXAPPLYDLG_H
