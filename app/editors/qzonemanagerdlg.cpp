#include "qzonemanagerdlg.h"

QZoneManagerDlg::QZoneManagerDlg(QWidget *parent)
    : QWidget(parent)
{
}
