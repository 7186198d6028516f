#ifndef QCOMMONNODEMANAGERDLG_H
#define QCOMMONNODEMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QCommonNodeManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QCommonNodeManagerDlg(QWidget *parent = nullptr);
    void refreshZoneChoices();

};

#endif // QCOMMONNODEMANAGERDLG_H
