#include "qmtxdiffdlg.h"

#include "buttonstyles.h"
#include "framelesswindow.h"
#include "halvex.h"
#include "mtxdiffwords.h"
#include "ui_QMtxDiffDlg.h"

QMtxDiffDlg::QMtxDiffDlg(QString serial, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QMtxDiffDlg)
    , m_serial(serial)
{
    m_ui->setupUi(this);
    makeFramelessShadowed(this, Qt::Dialog);
    m_ui->m_btnClose->setStyleSheet(ButtonStyles::blue());
    refresh();
}

QMtxDiffDlg::~QMtxDiffDlg() = default;

void QMtxDiffDlg::setSerial(const QString &serial)
{
    m_serial = serial;
    refresh();
}

void QMtxDiffDlg::refresh()
{
    const QString name = MatrixDbMatrixGetName(unsigned(qMax(0, MatrixDbMatrixGetID(m_serial))));
    m_ui->m_labelTitle->setText(name.isEmpty() ? tr("%1 与项目的差异").arg(m_serial)
                                               : tr("%1 %2 与项目的差异").arg(m_serial, name));
    // The task bar and the window list show this title.
    setWindowTitle(m_ui->m_labelTitle->text());
    MATRIX_DIFF_SUMMARY summary = {};
    QStringList lines;
    if (MatrixManagerDiffGetSummary(m_serial, &summary) != 0) {
        m_ui->m_labelSummary->setText(tr("尚未收到该矩阵的报告"));
    } else {
        // Rules lacking a side are no difference the library can see, yet
        // the user must learn that the matrix never gets them.
        const QStringList unsent = MtxDiffWords::unsentRules();
        m_ui->m_labelSummary->setText(MtxDiffWords::summaryText(summary, unsent.size()));
        lines = MtxDiffWords::lines(m_serial) + unsent;
    }
    if (lines != this->lines()) {
        m_ui->m_listDiff->clear();
        m_ui->m_listDiff->addItems(lines);
    }
}

QStringList QMtxDiffDlg::lines() const
{
    QStringList out;
    for (int i = 0; i < m_ui->m_listDiff->count(); ++i)
        out << m_ui->m_listDiff->item(i)->text();
    return out;
}

void QMtxDiffDlg::on_m_btnClose_clicked()
{
    close();
}
