#ifndef QSTATICRULEMANAGERDLG_H
#define QSTATICRULEMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QStaticRuleManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QStaticRuleManagerDlg(QWidget *parent = nullptr);
    void refreshList();

signals:
    void changeSig();
};

#endif // QSTATICRULEMANAGERDLG_H
