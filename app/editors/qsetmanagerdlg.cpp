#include "qsetmanagerdlg.h"

QSetManagerDlg::QSetManagerDlg(QWidget *parent)
    : QWidget(parent)
{
}
