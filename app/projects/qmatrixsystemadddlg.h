#ifndef QMATRIXSYSTEMADDDLG_H
#define QMATRIXSYSTEMADDDLG_H

#include <QDialog>
#include <QScopedPointer>
#include <QString>

namespace Ui {
class QMatrixSystemAddDlg;
}

// Asks for a new project's name. The id is chosen by the caller and handed
// back unchanged; added() tells whether the user confirmed a non-empty name.
class QMatrixSystemAddDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QMatrixSystemAddDlg(int sysID, QWidget *parent = nullptr);
    ~QMatrixSystemAddDlg() override;

    bool added() const { return m_added; }
    int sysID() const { return m_sysID; }
    QString name() const { return m_name; }

private slots:
    void on_m_btnAdd_clicked();
    void on_m_btnClose_clicked();

private:
    const QScopedPointer<Ui::QMatrixSystemAddDlg> m_ui;
    bool m_added = false;
    const int m_sysID;
    QString m_name;
};

#endif // QMATRIXSYSTEMADDDLG_H
