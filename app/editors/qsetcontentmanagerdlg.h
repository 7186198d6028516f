#ifndef QSETCONTENTMANAGERDLG_H
#define QSETCONTENTMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QSetContentManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSetContentManagerDlg(QWidget *parent = nullptr);
    void selectSet(uint setId);

};

#endif // QSETCONTENTMANAGERDLG_H
