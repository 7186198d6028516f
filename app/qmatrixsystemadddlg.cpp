#include "qmatrixsystemadddlg.h"

#include "ui_QMatrixSystemAddDlg.h"

QMatrixSystemAddDlg::QMatrixSystemAddDlg(int sysID, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QMatrixSystemAddDlg)
    , m_sysID(sysID)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

QMatrixSystemAddDlg::~QMatrixSystemAddDlg() = default;

void QMatrixSystemAddDlg::on_m_btnAdd_clicked()
{
    // An empty name is ignored without a word; blanks are a name like any other.
    const QString text = m_ui->m_lineName->text();
    if (text.isEmpty())
        return;
    m_name = text;
    m_added = true;
    close();
}

void QMatrixSystemAddDlg::on_m_btnClose_clicked()
{
    m_added = false;
    close();
}
