#include "appfonts.h"
#include "halvex.h"
#include "mainwindow.h"
#include "qmatrixsystemdlg.h"

#include <QApplication>

// Start-up runs in a fixed order: the store, the registry and the device link
// come up before any window, so matrices are heard while the user is still
// choosing a project. None of their results stops the program; each service
// deals with its own failures.
int main(int argc, char *argv[])
{
    auto *app = new QApplication(argc, argv);

    MatrixDbInitial();
    MatrixManagerInitial();
    WxapInitial();

    // Registered before the first form is built, so forms naming the family
    // find it on machines that do not have it installed.
    registerApplicationFonts();

    auto *chooser = new QMatrixSystemDlg;
    chooser->exec();
    const int id = chooser->selectedSystemId();
    delete chooser;

    if (id < 0) {
        delete app;
        return 0;
    }

    MatrixDbReload(static_cast<unsigned int>(id));
    // Every opening leaves a snapshot to go back to; the last ten are kept.
    MatrixDbBackupCreate(static_cast<unsigned int>(id));
    auto *window = new MainWindow;
    window->setProjectId(static_cast<unsigned int>(id));
    window->show();
    const int result = app->exec();
    delete window;
    delete app;
    return result;
}
