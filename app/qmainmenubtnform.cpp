/*
 * Draws one menu entry from its text, two pictures and a selected flag. A click sets the flag and
 * emits the text, while select() and deselect() change only the look, so the window can set the
 * state without a signal coming back.
 */
#include "qmainmenubtnform.h"

#include "ui_QMainMenuBtnForm.h"

#include <QFont>

QMainMenuBtnForm::QMainMenuBtnForm(const QString &text, const QString &normalImage, const QString &selectedImage,
                                   QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QMainMenuBtnForm)
    , m_text(text)
    , m_normalImage(normalImage)
    , m_selectedImage(selectedImage)
{
    m_ui->setupUi(this);
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    applyLook();
}

// Defined here, where the ui class is complete, because QScopedPointer needs that to delete it.
QMainMenuBtnForm::~QMainMenuBtnForm() = default;

void QMainMenuBtnForm::deselect()
{
    m_selected = false;
    applyLook();
}

void QMainMenuBtnForm::select()
{
    if (m_selected)
        return;
    m_selected = true;
    applyLook();
}

void QMainMenuBtnForm::on_m_btn_clicked()
{
    m_selected = true;
    applyLook();
    emit menuBtnClicked(m_text);
}

void QMainMenuBtnForm::applyLook()
{
    m_ui->m_btn->setText(m_text);
    QFont font(QStringLiteral("HarmonyOS Sans SC"));
    font.setPixelSize(18);
    font.setWeight(m_selected ? QFont::Bold : QFont::Normal);
    m_ui->m_btn->setFont(font);
    m_ui->m_btn->setStyleSheet(
        QStringLiteral("QWidget {padding-left: 44px;text-align:left;border: 0px;background-image: url(")
        + (m_selected ? m_selectedImage : m_normalImage) + QStringLiteral(");}"));
}
