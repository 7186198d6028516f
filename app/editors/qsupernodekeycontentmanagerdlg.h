#ifndef QSUPERNODEKEYCONTENTMANAGERDLG_H
#define QSUPERNODEKEYCONTENTMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QSuperNodeKeyContentManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSuperNodeKeyContentManagerDlg(QWidget *parent = nullptr);
    void selectKey(uint superId, uint keyId);

};

#endif // QSUPERNODEKEYCONTENTMANAGERDLG_H
