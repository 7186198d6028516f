#ifndef QSUPERNODEKEYMANAGERDLG_H
#define QSUPERNODEKEYMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QSuperNodeKeyManagerdlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSuperNodeKeyManagerdlg(QWidget *parent = nullptr);
    void selectSuperNode(uint superId);

signals:
    void addKeySig(int SuperID, int KeyID);
    void deleteKeySig(int SuperID, int KeyID);
};

#endif // QSUPERNODEKEYMANAGERDLG_H
