#include "qmtxmanagerregisterdlg.h"

#include "halvex.h"
#include "mtxaddress.h"
#include "framelesswindow.h"
#include "ui_QMtxManagerRegisterDlg.h"

QMtxManagerRegisterDlg::QMtxManagerRegisterDlg(QString serial, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QMtxManagerRegisterDlg)
    , m_serial(serial)
{
    m_ui->setupUi(this);
    makeFramelessShadowed(this);
    m_ui->m_lineSerial->setText(m_serial);

    const int id = MatrixDbMatrixGetID(m_serial);
    if (id > 0) {
        const auto storeId = static_cast<unsigned int>(id);
        m_ui->m_lineIp->setText(MtxAddress::hostToText(MatrixDbMatrixGetIp(storeId)));
        m_ui->m_lineName->setText(MatrixDbMatrixGetName(storeId));
    }
}

QMtxManagerRegisterDlg::~QMtxManagerRegisterDlg() = default;

void QMtxManagerRegisterDlg::on_m_btnAdd_clicked()
{
    // No message for a missing field: the dialog just stays open.
    if (m_ui->m_lineIp->text().isEmpty() || m_ui->m_lineName->text().isEmpty())
        return;
    m_added = true;
    m_ip = MtxAddress::textToNetwork(m_ui->m_lineIp->text());
    m_name = m_ui->m_lineName->text();
    accept();
}

void QMtxManagerRegisterDlg::on_m_btnExit_clicked()
{
    m_added = false;
    reject();
}
