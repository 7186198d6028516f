#include "qmtxcfgdlg.h"

#include "halvex.h"
#include "mtxaddress.h"
#include "framelesswindow.h"
#include "inputcheck.h"
#include "statusline.h"
#include "ui_QMtxCfgDlg.h"

#include <QLineEdit>

#include <climits>

namespace {

struct AddressField {
    QLineEdit *line;
    const char *label; // UTF-8
    unsigned int MATRIX_BASE_CFG::*field;
};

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
    setWindowTitle(QStringLiteral("设置矩阵 %1").arg(m_serial));
    m_ui->verticalLayout_2->insertWidget(2, new QStatusLineWidget(m_ui->m_centerWidget));

    m_ui->m_lineSerial->setText(m_serial);
    m_ui->m_lineIp->setText(MtxAddress::networkToText(m_cfg.ipAddress));
    m_ui->m_lineNetmask->setText(MtxAddress::networkToText(m_cfg.netmask));
    m_ui->m_lineGateway->setText(MtxAddress::networkToText(m_cfg.gateway));
    m_ui->m_lineManagerIp->setText(MtxAddress::networkToText(m_cfg.managerIp));
    m_ui->m_lineBackupIp->setText(MtxAddress::networkToText(m_cfg.backupMsIp));
    m_shownDepth = QString::number(static_cast<unsigned int>(m_cfg.jbDepth));
    m_ui->m_lineDepth->setText(m_shownDepth);
}

QMtxCfgDlg::~QMtxCfgDlg() = default;

// Every field is checked before anything is written, so a refused field
// leaves the registry and the matrix as they were.
bool QMtxCfgDlg::readFields(MATRIX_BASE_CFG *cfg)
{
    using namespace inputcheck;
    const AddressField addresses[] = {
        { m_ui->m_lineIp, "IP地址", &MATRIX_BASE_CFG::ipAddress },
        { m_ui->m_lineNetmask, "子网掩码", &MATRIX_BASE_CFG::netmask },
        { m_ui->m_lineGateway, "网关地址", &MATRIX_BASE_CFG::gateway },
        { m_ui->m_lineManagerIp, "服务器地址", &MATRIX_BASE_CFG::managerIp },
        { m_ui->m_lineBackupIp, "备用IP地址", &MATRIX_BASE_CFG::backupMsIp },
    };
    for (const AddressField &address : addresses)
        unmark(address.line);
    unmark(m_ui->m_lineDepth);
    for (const AddressField &address : addresses) {
        if (!parseDottedQuad(address.line->text(), &(cfg->*address.field)))
            return refuse(address.line,
                          QStringLiteral("%1“%2”无效：应为四个 0 到 255 的数，以点分隔，如 192.168.1.10")
                              .arg(QString::fromUtf8(address.label), address.line->text()));
    }
    // The depth is shown unsigned, so a negative depth a matrix reported
    // shows as a large number: left as shown, it goes back as reported.
    const QString depthText = m_ui->m_lineDepth->text();
    if (depthText == m_shownDepth)
        return true;
    qint64 depth = 0;
    if (!parseDecimal(depthText, 0, INT_MAX, &depth))
        return refuse(m_ui->m_lineDepth,
                      QStringLiteral("缓冲深度“%1”无效：应为 0 到 %2 的十进制数").arg(depthText).arg(INT_MAX));
    cfg->jbDepth = static_cast<int>(depth);
    return true;
}

void QMtxCfgDlg::on_m_btnSet_clicked()
{
    MATRIX_BASE_CFG cfg = m_cfg;
    if (!readFields(&cfg))
        return;
    m_cfg = cfg;
    MatrixManagerSetBaseCfg(m_serial, &m_cfg);
    MatrixManagerDownloadBaseInfo(m_serial);
    accept();
}

void QMtxCfgDlg::on_m_btnExit_clicked()
{
    reject();
}
