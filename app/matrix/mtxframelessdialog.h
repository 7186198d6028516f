#ifndef MTXFRAMELESSDIALOG_H
#define MTXFRAMELESSDIALOG_H

class QDialog;

// The frameless, translucent look with a soft black shadow that the matrix
// dialogs share.
void mtxMakeFramelessShadowed(QDialog *dialog);

#endif // MTXFRAMELESSDIALOG_H
