#ifndef QSUPERNODEMANAGERDLG_H
#define QSUPERNODEMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QSuperNodeManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSuperNodeManagerDlg(QWidget *parent = nullptr);

signals:
    void addSuperNode(uint SuperNodeID);
    void deleteSuperNode(uint SuperNodeID);
};

#endif // QSUPERNODEMANAGERDLG_H
