#ifndef QMAINTITLEFORM_H
#define QMAINTITLEFORM_H

#include <QPoint>
#include <QScopedPointer>
#include <QWidget>

class QLabel;

namespace Ui {
class QMainTitleForm;
}

// The title bar the frameless windows draw for themselves: minimise, maximise
// and close buttons, and dragging by the left mouse button. It only reports;
// the window that embeds it decides what each signal does.
class QMainTitleForm : public QWidget
{
    Q_OBJECT

public:
    explicit QMainTitleForm(QWidget *parent = nullptr);
    ~QMainTitleForm() override;

    // Shows text (the open project's name) in the bar, just left of the
    // window buttons' spacer; empty text hides it.
    void setTitle(const QString &text);
    QString title() const;

signals:
    void sendCloseSignal();
    void sendMinSignal();
    void sendMaxSignal();
    // Movement of the mouse since the previous event, in screen pixels.
    void mouseMoveSignal(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void on_m_btnMin_clicked();
    void on_m_btnMax_clicked();
    void on_m_btnClose_clicked();

private:
    const QScopedPointer<Ui::QMainTitleForm> m_ui;
    QLabel *m_title = nullptr;
    bool m_dragging = false;
    int m_lastX = 0;
    int m_lastY = 0;
};

#endif // QMAINTITLEFORM_H
