#include "qsupernodekeycontentmanagerdlg.h"

QSuperNodeKeyContentManagerDlg::QSuperNodeKeyContentManagerDlg(QWidget *parent)
    : QWidget(parent)
{
}

void QSuperNodeKeyContentManagerDlg::selectKey(uint superId, uint keyId)
{
    Q_UNUSED(superId)
    Q_UNUSED(keyId)
}
