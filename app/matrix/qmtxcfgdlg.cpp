#include "qmtxcfgdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"

#include "confirm.h"
#include "framelesswindow.h"
#include "halvex.h"
#include "inputcheck.h"
#include "mtxaddress.h"
#include "nodetexts.h"
#include "statusline.h"
#include "ui_QMtxCfgDlg.h"

#include <QLineEdit>

#include <climits>

namespace {

struct AddressField {
    QLineEdit *line;
    const char *label; // UTF-8, translated when shown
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
    setWindowTitle(tr("设置矩阵 %1").arg(m_serial));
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
        { m_ui->m_lineIp, QT_TRANSLATE_NOOP("QMtxCfgDlg", "IP地址"), &MATRIX_BASE_CFG::ipAddress },
        { m_ui->m_lineNetmask, QT_TRANSLATE_NOOP("QMtxCfgDlg", "子网掩码"), &MATRIX_BASE_CFG::netmask },
        { m_ui->m_lineGateway, QT_TRANSLATE_NOOP("QMtxCfgDlg", "网关地址"), &MATRIX_BASE_CFG::gateway },
        { m_ui->m_lineManagerIp, QT_TRANSLATE_NOOP("QMtxCfgDlg", "服务器地址"), &MATRIX_BASE_CFG::managerIp },
        { m_ui->m_lineBackupIp, QT_TRANSLATE_NOOP("QMtxCfgDlg", "备用IP地址"), &MATRIX_BASE_CFG::backupMsIp },
    };
    for (const AddressField &address : addresses)
        unmark(address.line);
    unmark(m_ui->m_lineDepth);
    for (const AddressField &address : addresses) {
        if (!parseDottedQuad(address.line->text(), &(cfg->*address.field)))
            return refuse(address.line,
                          tr("%1“%2”无效：应为四个 0 到 255 的数，以点分隔，如 192.168.1.10")
                              .arg(tr(address.label), address.line->text()));
    }
    // The depth is shown unsigned, so a negative depth a matrix reported
    // shows as a large number: left as shown, it goes back as reported.
    const QString depthText = m_ui->m_lineDepth->text();
    if (depthText == m_shownDepth)
        return true;
    qint64 depth = 0;
    if (!parseDecimal(depthText, 0, INT_MAX, &depth))
        return refuse(m_ui->m_lineDepth, tr("缓冲深度“%1”无效：应为 0 到 %2 的十进制数").arg(depthText).arg(INT_MAX));
    cfg->jbDepth = static_cast<int>(depth);
    return true;
}

void QMtxCfgDlg::on_m_btnSet_clicked()
{
    const unsigned int reportedIp = m_cfg.ipAddress;
    MATRIX_BASE_CFG cfg = m_cfg;
    if (!readFields(&cfg))
        return;
    m_cfg = cfg;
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
    const QString question
        = tr("矩阵 %1 的地址已改为 %2。项目中登记的地址是 %3，也改为 %2 吗？")
              .arg(m_serial, newText, NodeTexts::address(MatrixDbMatrixGetIp(static_cast<unsigned int>(id))));
    if (!Confirm::ask(this, tr("更改登记地址"), question, tr("更改登记地址"), tr("不更改")))
        return;
    if (ProjectHistory::run(ProjectSteps::changeMatrixIp(static_cast<unsigned int>(id), newHostOrder)) != 0)
        statusline::post(this, tr("矩阵 %1 的登记地址未能更改：项目文件无法写入。").arg(m_serial),
                         statusline::Kind::Error);
}

void QMtxCfgDlg::on_m_btnExit_clicked()
{
    reject();
}
