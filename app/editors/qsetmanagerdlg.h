#ifndef QSETMANAGERDLG_H
#define QSETMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QSetManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSetManagerDlg(QWidget *parent = nullptr);

signals:
    void addSetSig(int ID);
    void deleteSetSig(int ID);
};

#endif // QSETMANAGERDLG_H
