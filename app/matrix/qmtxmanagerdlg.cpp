#include "qmtxmanagerdlg.h"

QMtxManagerDlg::QMtxManagerDlg(QWidget *parent)
    : QWidget(parent)
{
}
