#include "qmatrixsystemadddlg.h"

#include "inputcheck.h"
#include "projectnames.h"
#include "statusline.h"
#include "ui_QMatrixSystemAddDlg.h"

QMatrixSystemAddDlg::QMatrixSystemAddDlg(int sysID, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QMatrixSystemAddDlg)
    , m_sysID(sysID)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_ui->verticalLayout->insertWidget(1, new QStatusLineWidget(this));
}

QMatrixSystemAddDlg::~QMatrixSystemAddDlg() = default;

void QMatrixSystemAddDlg::on_m_btnAdd_clicked()
{
    // Blanks around a name are kept; blanks alone are no name.
    const QString text = m_ui->m_lineName->text();
    inputcheck::unmark(m_ui->m_lineName);
    if (text.isEmpty()) {
        inputcheck::refuse(m_ui->m_lineName, tr("请输入项目名称"));
        return;
    }
    const QString problem = inputcheck::nameProblem(text);
    if (!problem.isEmpty()) {
        inputcheck::refuse(m_ui->m_lineName, problem);
        return;
    }
    if (ProjectNames::taken(text)) {
        inputcheck::refuse(m_ui->m_lineName, tr("已有名为“%1”的项目，请换一个名称").arg(text.trimmed()));
        return;
    }
    m_name = text;
    m_added = true;
    close();
}

void QMatrixSystemAddDlg::on_m_btnClose_clicked()
{
    m_added = false;
    close();
}
