#ifndef QMTXDIFFDLG_H
#define QMTXDIFFDLG_H

#include <QDialog>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

namespace Ui {
class QMtxDiffDlg;
}

// What differs between one matrix and the project, in words. The matrix page
// refreshes it after every check while it is open, so it always shows what
// the page's icons show.
class QMtxDiffDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QMtxDiffDlg(QString serial, QWidget *parent = nullptr);
    ~QMtxDiffDlg() override;

    QString serial() const { return m_serial; }
    // Shows another matrix (the page keeps one dialog).
    void setSerial(const QString &serial);
    // Reads the comparison again, against the picture of the project the
    // last check took.
    void refresh();
    QStringList lines() const;

private slots:
    void on_m_btnClose_clicked();

private:
    const QScopedPointer<Ui::QMtxDiffDlg> m_ui;
    QString m_serial;
};

#endif // QMTXDIFFDLG_H
