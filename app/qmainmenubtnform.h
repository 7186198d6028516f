#ifndef QMAINMENUBTNFORM_H
#define QMAINMENUBTNFORM_H

#include <QScopedPointer>
#include <QString>
#include <QWidget>

namespace Ui {
class QMainMenuBtnForm;
}

// One entry of the main window's menu: a picture button on a grey band that
// turns bold with its selected image when chosen. The main window deselects
// the others, so the button only ever selects itself.
class QMainMenuBtnForm : public QWidget
{
    Q_OBJECT

public:
    QMainMenuBtnForm(const QString &text, const QString &normalImage, const QString &selectedImage,
                     QWidget *parent = nullptr);
    ~QMainMenuBtnForm() override;

    QString text() const { return m_text; }
    bool isSelected() const { return m_selected; }
    void deselect();
    // Looks chosen without telling anyone: the window chose the entry itself.
    void select();

signals:
    void menuBtnClicked(QString text);

private slots:
    void on_m_btn_clicked();

private:
    void applyLook();

    const QScopedPointer<Ui::QMainMenuBtnForm> m_ui;
    const QString m_text;
    const QString m_normalImage;
    const QString m_selectedImage;
    bool m_selected = false;
};

#endif // QMAINMENUBTNFORM_H
