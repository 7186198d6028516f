#include "qstaticrulecontentmanagerdlg.h"

QStaticRuleContentManagerDlg::QStaticRuleContentManagerDlg(QWidget *parent)
    : QWidget(parent)
{
}

void QStaticRuleContentManagerDlg::selectStaticRule(uint rule)
{
    Q_UNUSED(rule)
}
