#include "qsupernodekeymanagerdlg.h"

QSuperNodeKeyManagerdlg::QSuperNodeKeyManagerdlg(QWidget *parent)
    : QWidget(parent)
{
}

void QSuperNodeKeyManagerdlg::selectSuperNode(uint superId)
{
    Q_UNUSED(superId)
}
