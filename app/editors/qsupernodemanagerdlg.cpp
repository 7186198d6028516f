#include "qsupernodemanagerdlg.h"

QSuperNodeManagerDlg::QSuperNodeManagerDlg(QWidget *parent)
    : QWidget(parent)
{
}
