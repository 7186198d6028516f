/*
 * Turns mouse and button events on the bar into signals and shows an optional title. A left press
 * records the start point, a move during the drag emits the offset since the last recorded point,
 * and the left release ends the drag. The title label is made on the first setTitle() call and
 * reused afterwards; until then title() is empty.
 */
#include "qmaintitleform.h"

#include "ui_QMainTitleForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>

QMainTitleForm::QMainTitleForm(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QMainTitleForm)
{
    m_ui->setupUi(this);
}

QMainTitleForm::~QMainTitleForm() = default;

void QMainTitleForm::setTitle(const QString &text)
{
    if (!m_title) {
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("m_labTitle"));
        // The bar's own sheet gives every child its background image; the
        // label lies on the bar instead of repeating it.
        m_title->setStyleSheet(QStringLiteral("QLabel#m_labTitle { background: transparent; color: rgb(255, 255, 255); "
                                              "font-size: 16px; font-weight: bold; padding-left: 12px; }"));
        m_title->setTextFormat(Qt::PlainText);
        // The spacer and the three buttons are taken as the row's last four items: with just
        // those, count() is 4 and the label goes to index 0.
        auto *row = qobject_cast<QBoxLayout *>(layout());
        // Before the spacer that pushes the three window buttons right.
        const int spacer = row ? row->count() - 4 : 0;
        if (row)
            row->insertWidget(qMax(0, spacer), m_title);
    }
    m_title->setText(text);
    m_title->setVisible(!text.isEmpty());
}

QString QMainTitleForm::title() const
{
    return m_title ? m_title->text() : QString();
}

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
        // Screen coordinates stay comparable even if the receiver moves the window under the
        // mouse. Going from x 100 to 107 emits 7; storing 107 makes a following move to 105 emit
        // -2.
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
