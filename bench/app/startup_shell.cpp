// The program's start-up, in the entry routine's order, with the project
// chosen by a click on the first tile as soon as the project dialog is
// painted, ending once the main window is painted. It reports the moments
// "dialog" (painted), "chosen" (closed), "built" (main window constructed)
// and "shown".
//
//   bench_startup_shell <data dir>

#include "firstpaint.h"

#include "appfonts.h"
#include "halvex.h"
#include "mainwindow.h"
#include "qmatrixsystemdlg.h"
#include "store/datadir.h"

#include <QApplication>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    halvex::store::setDataDirectoryForTesting(app.arguments().at(1));

    MatrixDbInitial();
    MatrixManagerInitial();
    WxapInitial();
    registerApplicationFonts();

    int id = -1;
    {
        QMatrixSystemDlg chooser;
        // The user opens the first project once the dialog is on screen.
        new FirstPaint(&chooser, "dialog", [&chooser]() {
            if (auto *open = chooser.findChild<QPushButton *>(QStringLiteral("m_btnOpen")))
                open->click();
        });
        chooser.exec();
        reportMoment("chosen");
        id = chooser.selectedSystemId();
    }
    if (id < 0)
        return 1;
    MatrixDbReload(static_cast<unsigned int>(id));
    MainWindow window;
    reportMoment("built");
    new FirstPaint(&window, "shown");
    window.show();
    return app.exec();
}
