#include "qmaintitleform.h"

#include "ui_QMainTitleForm.h"

#include <QMouseEvent>

QMainTitleForm::QMainTitleForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QMainTitleForm)
{
    m_ui->setupUi(this);
}

QMainTitleForm::~QMainTitleForm() = default;

void QMainTitleForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_lastX = qRound(event->screenPos().x());
        m_lastY = qRound(event->screenPos().y());
    }
    QWidget::mousePressEvent(event);
}

void QMainTitleForm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const int x = qRound(event->screenPos().x());
        const int y = qRound(event->screenPos().y());
        emit mouseMoveSignal(QPoint(x - m_lastX, y - m_lastY));
        m_lastX = x;
        m_lastY = y;
    }
    QWidget::mouseMoveEvent(event);
}

void QMainTitleForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void QMainTitleForm::on_m_btnMin_clicked()
{
    emit sendMinSignal();
}

void QMainTitleForm::on_m_btnMax_clicked()
{
    emit sendMaxSignal();
}

void QMainTitleForm::on_m_btnClose_clicked()
{
    emit sendCloseSignal();
}
