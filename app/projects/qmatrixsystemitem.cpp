/*
 * Ties a project id and name to a tile: the constructor shows the name, and each button slot emits
 * both values, leaving the actual opening or deleting to the receiver of the signal.
 */
#include "qmatrixsystemitem.h"

#include "ui_QMatrixSystemItem.h"

QMatrixSystemItem::QMatrixSystemItem(int sysID, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QMatrixSystemItem)
    , m_sysID(sysID)
    , m_name(name)
{
    m_ui->setupUi(this);
    m_ui->m_labSysName->setText(m_name);
    // A QWidget subclass paints its style sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
}

QMatrixSystemItem::~QMatrixSystemItem() = default;

void QMatrixSystemItem::on_m_btnOpen_clicked()
{
    emit openItemSignal(m_sysID, m_name);
}

void QMatrixSystemItem::on_m_btnDelete_clicked()
{
    emit deleteItemSignal(m_sysID, m_name);
}
