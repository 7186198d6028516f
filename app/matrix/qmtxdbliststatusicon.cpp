#include "qmtxdbliststatusicon.h"

#include "ui_QMtxDbListStatusIcon.h"

QMtxDbListStatusIcon::QMtxDbListStatusIcon(QString serial, int type, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::QMtxDbListStatusIcon)
    , m_serial(serial)
    , m_type(static_cast<MTX_DB_ICON_TYPE>(type))
{
    m_ui->setupUi(this);
}

QMtxDbListStatusIcon::~QMtxDbListStatusIcon() = default;

void QMtxDbListStatusIcon::setStatus(int state)
{
    m_state = state;
    if (state == 1)
        applyStyle(m_image1);
    else if (state == 2)
        applyStyle(m_image2);
}

void QMtxDbListStatusIcon::setStatusImages(QString image1, QString image2, QString pressedImage)
{
    m_image1 = image1;
    m_image2 = image2;
    m_pressedImage = pressedImage;
    applyStyle(m_image1);
    m_ui->m_btn->setAttribute(Qt::WA_StyledBackground);
}

void QMtxDbListStatusIcon::on_m_btn_clicked()
{
    emit clicked(m_serial, m_type);
}

void QMtxDbListStatusIcon::applyStyle(const QString &image)
{
    // The page sets every icon's state on each 2-second check, so the sheet
    // is built only when the images differ from the last one applied. Only
    // this class sets the button's sheet.
    if (m_styled && image == m_styledImage && m_pressedImage == m_styledPressedImage)
        return;
    m_styled = true;
    m_styledImage = image;
    m_styledPressedImage = m_pressedImage;
    const QString sheet = QStringLiteral("QPushButton{border:none;background-image:url(") + image
        + QStringLiteral(");}QPushButton:pressed{border:none;background-image:url(") + m_pressedImage
        + QStringLiteral(");}");
    // The page sets every icon's state on each 2-second check; re-applying an
    // unchanged sheet would re-polish hundreds of buttons for nothing.
    if (m_ui->m_btn->styleSheet() != sheet)
        m_ui->m_btn->setStyleSheet(sheet);
}
