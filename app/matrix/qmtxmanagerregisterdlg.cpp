#include "qmtxmanagerregisterdlg.h"

#include "framelesswindow.h"
#include "halvex.h"
#include "inputcheck.h"
#include "nodetexts.h"
#include "statusline.h"
#include "ui_QMtxManagerRegisterDlg.h"

QMtxManagerRegisterDlg::QMtxManagerRegisterDlg(QString serial, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QMtxManagerRegisterDlg)
    , m_serial(serial)
{
    m_ui->setupUi(this);
    makeFramelessShadowed(this);
    setWindowTitle(tr("注册矩阵 %1").arg(m_serial));
    // The reason for a refused field is shown right under the fields.
    m_ui->verticalLayout_2->insertWidget(2, new QStatusLineWidget(m_ui->m_widgetCentral));
    m_ui->m_lineSerial->setText(m_serial);

    const int id = MatrixDbMatrixGetID(m_serial);
    if (id > 0) {
        const auto storeId = static_cast<unsigned int>(id);
        m_ui->m_lineIp->setText(NodeTexts::address(MatrixDbMatrixGetIp(storeId)));
        m_ui->m_lineName->setText(MatrixDbMatrixGetName(storeId));
    } else if (const unsigned int heard = MatrixManagerGetSrcIP(m_serial)) {
        // A matrix registered from its tile: the address its reports state,
        // which the tile shows, is the one to keep in most cases.
        m_ui->m_lineIp->setText(NodeTexts::address(heard));
    }
}

QMtxManagerRegisterDlg::~QMtxManagerRegisterDlg() = default;

bool QMtxManagerRegisterDlg::checkFields(unsigned int *ip)
{
    using namespace inputcheck;
    QLineEdit *ipField = m_ui->m_lineIp;
    QLineEdit *nameField = m_ui->m_lineName;
    unmark(ipField);
    unmark(nameField);
    if (ipField->text().isEmpty())
        return refuse(ipField, tr("请输入IP地址"));
    if (!parseDottedQuad(ipField->text(), ip))
        return refuse(ipField,
                      tr("IP地址“%1”无效：应为四个 0 到 255 的数，以点分隔，如 192.168.1.10").arg(ipField->text()));
    // Neither is one matrix's: what is sent there would reach none, or all.
    if (*ip == 0 || *ip == 0xFFFFFFFFu)
        return refuse(ipField, tr("IP地址 %1 不能是矩阵的地址").arg(ipField->text()));
    if (nameField->text().isEmpty())
        return refuse(nameField, tr("请输入名字"));
    const QString problem = nameProblem(nameField->text());
    if (!problem.isEmpty())
        return refuse(nameField, problem);
    return true;
}

void QMtxManagerRegisterDlg::on_m_btnAdd_clicked()
{
    // A local, since checkFields can fill in the address and still refuse the name.
    unsigned int ip = 0;
    if (!checkFields(&ip))
        return;
    m_added = true;
    m_ip = ip;
    m_name = m_ui->m_lineName->text();
    accept();
}

void QMtxManagerRegisterDlg::on_m_btnExit_clicked()
{
    m_added = false;
    reject();
}
