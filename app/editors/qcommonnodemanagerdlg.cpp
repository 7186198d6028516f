#include "qcommonnodemanagerdlg.h"

QCommonNodeManagerDlg::QCommonNodeManagerDlg(QWidget *parent)
    : QWidget(parent)
{
}

void QCommonNodeManagerDlg::refreshZoneChoices()
{
}
