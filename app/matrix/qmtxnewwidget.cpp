#include "qmtxnewwidget.h"

#include "halvex.h"
#include "mtxaddress.h"
#include "ui_QMtxNewWidget.h"

QMtxNewWidget::QMtxNewWidget(QString serial, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QMtxNewWidget)
    , m_serial(serial)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    m_ui->m_labSerial->setText(m_serial);
    m_ui->m_labIp->setText(MtxAddress::hostToText(MatrixManagerGetSrcIP(m_serial)));
}

QMtxNewWidget::~QMtxNewWidget() = default;

void QMtxNewWidget::on_m_btnAdd_clicked()
{
    emit add(m_serial);
}
