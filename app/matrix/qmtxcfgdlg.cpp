#include "qmtxcfgdlg.h"

#include "confirm.h"
#include "halvex.h"
#include "statusline.h"
#include "mtxaddress.h"
#include "framelesswindow.h"
#include "ui_QMtxCfgDlg.h"

namespace {

// The depth is shown unsigned, so a negative depth a matrix reported comes
// back as a large number; reading that back as its 32-bit pattern keeps
// "设置" without edits from turning it into 0.
int depthFromText(const QString &text)
{
    bool ok = false;
    const int depth = text.toInt(&ok);
    if (ok)
        return depth;
    const unsigned int pattern = text.toUInt(&ok);
    return ok ? static_cast<int>(pattern) : 0;
}

} // namespace

QMtxCfgDlg::QMtxCfgDlg(QString serial, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QMtxCfgDlg)
    , m_serial(serial)
    , m_cfg()
{
    m_ui->setupUi(this);
    MatrixManagerGetBaseCfg(m_serial, &m_cfg);
    makeFramelessShadowed(this);

    m_ui->m_lineSerial->setText(m_serial);
    m_ui->m_lineIp->setText(MtxAddress::networkToText(m_cfg.ipAddress));
    m_ui->m_lineNetmask->setText(MtxAddress::networkToText(m_cfg.netmask));
    m_ui->m_lineGateway->setText(MtxAddress::networkToText(m_cfg.gateway));
    m_ui->m_lineManagerIp->setText(MtxAddress::networkToText(m_cfg.managerIp));
    m_ui->m_lineBackupIp->setText(MtxAddress::networkToText(m_cfg.backupMsIp));
    m_ui->m_lineDepth->setText(QString::number(static_cast<unsigned int>(m_cfg.jbDepth)));
}

QMtxCfgDlg::~QMtxCfgDlg() = default;

void QMtxCfgDlg::on_m_btnSet_clicked()
{
    const unsigned int reportedIp = m_cfg.ipAddress;
    m_cfg.ipAddress = MtxAddress::textToNetwork(m_ui->m_lineIp->text());
    m_cfg.netmask = MtxAddress::textToNetwork(m_ui->m_lineNetmask->text());
    m_cfg.gateway = MtxAddress::textToNetwork(m_ui->m_lineGateway->text());
    m_cfg.managerIp = MtxAddress::textToNetwork(m_ui->m_lineManagerIp->text());
    m_cfg.backupMsIp = MtxAddress::textToNetwork(m_ui->m_lineBackupIp->text());
    m_cfg.jbDepth = depthFromText(m_ui->m_lineDepth->text());
    MatrixManagerSetBaseCfg(m_serial, &m_cfg);
    MatrixManagerDownloadBaseInfo(m_serial);
    followInRegistration(reportedIp);
    accept();
}

// A matrix given a new address here reports from it from now on; a project
// that still registers the old one would show the address alarm until the
// registration was retyped. The registration follows, once the user agrees.
void QMtxCfgDlg::followInRegistration(unsigned int reportedIp)
{
    if (m_cfg.ipAddress == reportedIp)
        return;
    const int id = MatrixDbMatrixGetID(m_serial);
    const unsigned int newHostOrder = MtxAddress::networkToHost(m_cfg.ipAddress);
    if (id <= 0 || MatrixDbMatrixGetIp(static_cast<unsigned int>(id)) == newHostOrder)
        return;
    const QString newText = MtxAddress::networkToText(m_cfg.ipAddress);
    const QString question = QStringLiteral("矩阵 %1 的地址已改为 %2。项目中登记的地址是 %3，也改为 %2 吗？")
                                 .arg(m_serial, newText,
                                      MtxAddress::hostToText(MatrixDbMatrixGetIp(static_cast<unsigned int>(id))));
    if (!Confirm::ask(this, QStringLiteral("更改登记地址"), question, QStringLiteral("更改登记地址"),
                      QStringLiteral("不更改")))
        return;
    if (MatrixDbMatrixChangeIp(static_cast<unsigned int>(id), newHostOrder) != 0)
        statusline::post(this, QStringLiteral("矩阵 %1 的登记地址未能更改：项目文件无法写入。").arg(m_serial),
                         statusline::Kind::Error);
}

void QMtxCfgDlg::on_m_btnExit_clicked()
{
    reject();
}
