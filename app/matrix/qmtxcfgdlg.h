#ifndef QMTXCFGDLG_H
#define QMTXCFGDLG_H

#include "halvex_records.h"

#include <QDialog>
#include <QScopedPointer>
#include <QString>

namespace Ui {
class QMtxCfgDlg;
}

// Shows the base settings a matrix last reported and, on "设置", stores the
// edited ones in the registry and has the library send them to the matrix.
class QMtxCfgDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QMtxCfgDlg(QString serial, QWidget *parent = nullptr);
    ~QMtxCfgDlg() override;

private slots:
    void on_m_btnSet_clicked();
    void on_m_btnExit_clicked();

private:
    // Checks every field and fills cfg; marks the first refused field and
    // says why, leaving cfg partly filled, when one is not valid.
    bool readFields(MATRIX_BASE_CFG *cfg);
    void followInRegistration(unsigned int reportedIp);

    const QScopedPointer<Ui::QMtxCfgDlg> m_ui;
    const QString m_serial;
    MATRIX_BASE_CFG m_cfg;
    QString m_shownDepth;
};

#endif // QMTXCFGDLG_H
