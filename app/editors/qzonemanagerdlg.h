#ifndef QZONEMANAGERDLG_H
#define QZONEMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QZoneManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QZoneManagerDlg(QWidget *parent = nullptr);

};

#endif // QZONEMANAGERDLG_H
