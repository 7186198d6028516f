#ifndef QABOUTDLG_H
#define QABOUTDLG_H

#include <QDialog>

class QPushButton;

// The program's version, the licence note of its compiled-in font and the
// data directory it keeps its projects in.
class QAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QAboutDlg(QWidget *parent = nullptr);

    // The text the dialog shows, as plain lines; also the program's --version.
    static QString aboutText();
};

// Puts a "关于" entry (object name m_btnAbout) into the title bar, in front of
// its window buttons; a click opens the about dialog over window.
QPushButton *addAboutEntry(QWidget *titleBar, QWidget *window);

#endif // QABOUTDLG_H
