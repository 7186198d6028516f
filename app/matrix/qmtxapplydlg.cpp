/*
 * Lets the user tick matrices and send them their settings, showing the progress for each one. The
 * pre-flight check fills the model, Apply hands the ticked rows to the run, and the run's signals
 * write each step's result back into the model. Two states decide what is allowed: while the run
 * is going, the table and options are locked and only Cancel is shown; after it ends,
 * m_showingResults keeps the results from being overwritten until recheck() clears it.
 */
#include "qmtxapplydlg.h"

#include "buttonstyles.h"
#include "framelesswindow.h"
#include "mtxapplymodel.h"
#include "mtxapplyrun.h"
#include "ui_QMtxApplyDlg.h"

#include <QHeaderView>

QMtxApplyDlg::QMtxApplyDlg(unsigned int projectId, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QMtxApplyDlg)
    , m_projectId(projectId)
    , m_model(new MtxApplyModel(this))
    , m_run(new MtxApplyRun(this))
{
    m_ui->setupUi(this);
    makeFramelessShadowed(this, Qt::Dialog);
    for (QPushButton *button : { m_ui->m_btnRecheck, m_ui->m_btnApply, m_ui->m_btnClose })
        button->setStyleSheet(ButtonStyles::blue());
    m_ui->m_btnCancel->setStyleSheet(ButtonStyles::red());

    QTableView *view = m_ui->m_viewMatrices;
    view->setModel(m_model);
    view->verticalHeader()->hide();
    // Reasons and results wrap in their cells instead of being cut off.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QHeaderView *header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(MtxApplyModel::VerdictColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(MtxApplyModel::ResultColumn, QHeaderView::Stretch);
    // Ticks and new rows both change what is selected, so either one updates the Apply button.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &QMtxApplyDlg::updateApplyButton);
    connect(m_model, &QAbstractItemModel::modelReset, this, &QMtxApplyDlg::updateApplyButton);

    connect(m_run, &MtxApplyRun::stepChanged, this, &QMtxApplyDlg::onStepChanged);
    connect(m_run, &MtxApplyRun::progress, this, [this](int done, int total) {
        // At least 1, because a progress bar whose minimum and maximum are both 0 shows a busy
        // animation instead of a value.
        m_ui->m_progress->setMaximum(qMax(1, total));
        m_ui->m_progress->setValue(done);
    });
    connect(m_run, &MtxApplyRun::finished, this, &QMtxApplyDlg::onFinished);
    showRunning(false);
    recheck();
}

// Defined where the Ui class is complete, as QScopedPointer needs it for deleting.
QMtxApplyDlg::~QMtxApplyDlg() = default;

void QMtxApplyDlg::refresh()
{
    // New rows would replace the ones the run reports on, or wipe the results the user is still
    // reading.
    if (m_run->isRunning() || m_showingResults)
        return;
    MtxApplyCheck::Options options;
    options.baseSettings = m_ui->m_checkBase->isChecked();
    m_model->setRows(MtxApplyCheck::check(options));
}

void QMtxApplyDlg::recheck()
{
    // Cleared before refresh(), which would otherwise return early and leave the old rows in
    // place.
    m_showingResults = false;
    m_ui->m_labelSummary->clear();
    m_ui->m_progress->setValue(0);
    refresh();
}

void QMtxApplyDlg::updateApplyButton()
{
    m_ui->m_btnApply->setEnabled(!m_run->isRunning() && !m_model->selectedRows().isEmpty());
}

void QMtxApplyDlg::showRunning(bool running)
{
    m_model->setLocked(running);
    m_ui->m_checkBase->setEnabled(!running);
    m_ui->m_btnRecheck->setEnabled(!running);
    // The styled buttons look the same disabled: only the one that works is shown.
    m_ui->m_btnCancel->setVisible(running);
    m_ui->m_btnClose->setVisible(!running);
    m_ui->m_btnRecheck->setVisible(!running);
    // The button goes by m_run->isRunning(), not by the argument, so this has to be called after
    // the run's state has changed.
    updateApplyButton();
}

void QMtxApplyDlg::on_m_btnApply_clicked()
{
    const QList<MtxApplyCheck::Row> rows = m_model->selectedRows();
    if (rows.isEmpty() || m_run->isRunning())
        return;
    MtxApplyCheck::Options options;
    options.baseSettings = m_ui->m_checkBase->isChecked();
    QString problem;
    // When the run does not start, its reason is shown and the dialog stays as it was, with the
    // ticks still editable.
    if (!m_run->start(m_projectId, rows, options, &problem)) {
        m_ui->m_labelSummary->setText(problem);
        return;
    }
    // From here on refresh() leaves the rows alone, also after the run has ended.
    m_showingResults = true;
    for (const MtxApplyCheck::Row &row : rows)
        m_model->setResult(row.serial, MtxApplyRun::Result::Waiting, QString());
    m_ui->m_labelSummary->setText(tr("正在下发到 %n 台矩阵……", nullptr, rows.size()));
    showRunning(true);
}

void QMtxApplyDlg::onStepChanged(int index)
{
    const MtxApplyRun::Step &step = m_run->steps().at(index);
    // The index counts the run's steps, not the table's rows, so the row is found by serial. The
    // text counts from 1: index 0 of 3 steps reads as the first of 3.
    m_model->setResult(step.serial, step.result, step.text);
    if (step.result == MtxApplyRun::Result::Sending)
        m_ui->m_labelSummary->setText(tr("正在向 %1 发送并等待确认（第 %2 台，共 %3 台）……")
                                          .arg(step.serial)
                                          .arg(index + 1)
                                          .arg(m_run->steps().size()));
}

void QMtxApplyDlg::onFinished()
{
    m_ui->m_labelSummary->setText(MtxApplyRun::summaryText(m_run->summary()));
    // m_showingResults stays set, so the results remain while the controls are released.
    showRunning(false);
}

void QMtxApplyDlg::on_m_btnCancel_clicked()
{
    // The controls are not switched here; that happens in onFinished when the run reports its end.
    m_run->cancel();
}

void QMtxApplyDlg::on_m_btnClose_clicked()
{
    close();
}

void QMtxApplyDlg::on_m_btnRecheck_clicked()
{
    recheck();
}

void QMtxApplyDlg::on_m_checkBase_toggled(bool)
{
    // The option is an input of the check, so the old verdicts and results no longer apply.
    recheck();
}

void QMtxApplyDlg::reject()
{
    // QDialog also sends a window close through reject(), so closing during a run cancels it too
    // and the dialog stays open. A second attempt after the run has ended closes it.
    if (m_run->isRunning()) {
        m_run->cancel();
        return;
    }
    QDialog::reject();
}
