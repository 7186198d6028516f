#ifndef QMTXDBLISTSTATUSICON_H
#define QMTXDBLISTSTATUSICON_H

#include "mtxdbicontype.h"

#include <QScopedPointer>
#include <QString>
#include <QWidget>

namespace Ui {
class QMtxDbListStatusIcon;
}

// The clickable icon of one cell of the matrix table. It remembers its matrix
// and its column and reports clicks with both; its look follows its state
// (1: the condition fails, 2: it holds).
class QMtxDbListStatusIcon : public QWidget
{
    Q_OBJECT

public:
    QMtxDbListStatusIcon(QString serial, int type, QWidget *parent = nullptr);
    ~QMtxDbListStatusIcon() override;

    void setStatus(int state);
    void setStatusImages(QString image1, QString image2, QString pressedImage);

    int getStatus() const { return m_state; }
    QString getSerial() const { return m_serial; }
    MTX_DB_ICON_TYPE getType() const { return m_type; }

signals:
    void clicked(QString Serial, MTX_DB_ICON_TYPE type);

private slots:
    void on_m_btn_clicked();

private:
    void applyStyle(const QString &image);

    const QScopedPointer<Ui::QMtxDbListStatusIcon> m_ui;
    QString m_serial;
    MTX_DB_ICON_TYPE m_type;
    QString m_image1;
    QString m_image2;
    QString m_pressedImage;
    int m_state = 0;
    // The images of the sheet the button carries.
    bool m_styled = false;
    QString m_styledImage;
    QString m_styledPressedImage;
};

#endif // QMTXDBLISTSTATUSICON_H
