/*
 * Replaces a dialog's window flags and gives it a shadow effect that the dialog owns.
 */
#include "mtxframelessdialog.h"

#include <QDialog>
#include <QGraphicsDropShadowEffect>

void mtxMakeFramelessShadowed(QDialog *dialog)
{
    // Changing the flags hides a visible window, so call this before show().
    dialog->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    auto *shadow = new QGraphicsDropShadowEffect(dialog);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(8.0);
    dialog->setGraphicsEffect(shadow);
}
