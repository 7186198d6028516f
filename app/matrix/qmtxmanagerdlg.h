#ifndef QMTXMANAGERDLG_H
#define QMTXMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QMtxManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QMtxManagerDlg(QWidget *parent = nullptr);

};

#endif // QMTXMANAGERDLG_H
