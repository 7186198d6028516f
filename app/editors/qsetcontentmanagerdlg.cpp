#include "qsetcontentmanagerdlg.h"

QSetContentManagerDlg::QSetContentManagerDlg(QWidget *parent)
    : QWidget(parent)
{
}

void QSetContentManagerDlg::selectSet(uint setId)
{
    Q_UNUSED(setId)
}
