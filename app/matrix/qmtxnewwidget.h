#ifndef QMTXNEWWIDGET_H
#define QMTXNEWWIDGET_H

#include <QScopedPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace Ui {
class QMtxNewWidget;
}

// The tile shown for a matrix the online registry knows but the project does
// not: its serial, the address it reported, and a button that registers it.
class QMtxNewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QMtxNewWidget(QString serial, QWidget *parent = nullptr);
    ~QMtxNewWidget() override;

    QString getSerial() const { return m_serial; }

    // Shows a warning sign with text as its tooltip on the tile, or takes it
    // away when text is empty. Unlike the labels, it follows every check.
    void setWarning(const QString &text);

signals:
    void add(QString serial);

private slots:
    void on_m_btnAdd_clicked();

private:
    const QScopedPointer<Ui::QMtxNewWidget> m_ui;
    QString m_serial;
    QLabel *m_labWarning = nullptr;
};

#endif // QMTXNEWWIDGET_H
