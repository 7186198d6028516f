#include "qstaticrulemanagerdlg.h"

QStaticRuleManagerDlg::QStaticRuleManagerDlg(QWidget *parent)
    : QWidget(parent)
{
}

void QStaticRuleManagerDlg::refreshList()
{
}
