#ifndef QMTXMANAGERREGISTERDLG_H
#define QMTXMANAGERREGISTERDLG_H

#include <QDialog>
#include <QScopedPointer>
#include <QString>

namespace Ui {
class QMtxManagerRegisterDlg;
}

// Asks for the address and name under which a matrix is registered, prefilled
// from the store when the serial is registered already. It writes nothing to
// the store; the caller reads the result after exec().
class QMtxManagerRegisterDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QMtxManagerRegisterDlg(QString serial, QWidget *parent = nullptr);
    ~QMtxManagerRegisterDlg() override;

    bool isAdded() const { return m_added; }
    // The entered address in network order, as inet_addr returns it.
    unsigned int getIp() const { return m_ip; }
    QString getName() const { return m_name; }
    // Always the serial the dialog was opened for, whatever the field shows.
    QString getSerial() const { return m_serial; }

private slots:
    void on_m_btnAdd_clicked();
    void on_m_btnExit_clicked();

private:
    // Marks the first refused field and says why; on success ip receives
    // the address in network order.
    bool checkFields(unsigned int *ip);

    const QScopedPointer<Ui::QMtxManagerRegisterDlg> m_ui;
    const QString m_serial;
    QString m_name;
    unsigned int m_ip = 0;
    bool m_added = false;
};

#endif // QMTXMANAGERREGISTERDLG_H
