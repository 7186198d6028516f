#include "qmtxnewwidget.h"

#include "halvex.h"
#include "nodetexts.h"
#include "ui_QMtxNewWidget.h"

#include <QLabel>
#include <QPixmap>

QMtxNewWidget::QMtxNewWidget(QString serial, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QMtxNewWidget)
    , m_serial(serial)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    m_ui->m_labSerial->setText(m_serial);
    m_ui->m_labIp->setText(NodeTexts::address(MatrixManagerGetSrcIP(m_serial)));
}

void QMtxNewWidget::setWarning(const QString &text)
{
    // The tooltip doubles as the stored warning state, so repeating the same text changes nothing.
    if (text == toolTip())
        return;
    if (text.isEmpty()) {
        if (m_labWarning)
            m_labWarning->hide();
        setToolTip(QString());
        return;
    }
    if (!m_labWarning) {
        m_labWarning = new QLabel(this);
        m_labWarning->setObjectName(QStringLiteral("m_labWarning"));
        m_labWarning->setGeometry(84, 30, 15, 15);
        m_labWarning->setPixmap(QPixmap(QStringLiteral(":/image/source/MtxListAlarm.png")));
    }
    // A child created after its parent is already visible stays hidden until shown explicitly;
    // this also brings back a sign hidden earlier.
    m_labWarning->show();
    // On the whole tile, so that pointing anywhere at it explains the sign.
    setToolTip(text);
}

QMtxNewWidget::~QMtxNewWidget() = default;

void QMtxNewWidget::on_m_btnAdd_clicked()
{
    emit add(m_serial);
}
