#ifndef QMATRIXSYSTEMITEM_H
#define QMATRIXSYSTEMITEM_H

#include <QScopedPointer>
#include <QString>
#include <QWidget>

namespace Ui {
class QMatrixSystemItem;
}

// One project's tile in the project dialog: its name and an open and a delete
// button, which report the project back to the dialog.
class QMatrixSystemItem : public QWidget
{
    Q_OBJECT

public:
    QMatrixSystemItem(int sysID, const QString &name, QWidget *parent = nullptr);
    ~QMatrixSystemItem() override;

    int sysID() const { return m_sysID; }
    QString name() const { return m_name; }

signals:
    void openItemSignal(int sysID, QString name);
    void deleteItemSignal(int sysID, QString name);

private slots:
    void on_m_btnOpen_clicked();
    void on_m_btnDelete_clicked();

private:
    const QScopedPointer<Ui::QMatrixSystemItem> m_ui;
    const int m_sysID;
    const QString m_name;
};

#endif // QMATRIXSYSTEMITEM_H
