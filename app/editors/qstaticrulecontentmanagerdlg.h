#ifndef QSTATICRULECONTENTMANAGERDLG_H
#define QSTATICRULECONTENTMANAGERDLG_H

#include <QWidget>

// Placeholder until the page is built: it has the entry points and signals
// the main window uses.
class QStaticRuleContentManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QStaticRuleContentManagerDlg(QWidget *parent = nullptr);
    void selectStaticRule(uint rule);

};

#endif // QSTATICRULECONTENTMANAGERDLG_H
