#include "appfonts.h"
#include "halvex.h"
#include "instancelock.h"
#include "mainwindow.h"
#include "qaboutdlg.h"
#include "qmatrixsystemdlg.h"
#include "qttranslations.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>

#include <cstdio>

namespace {

int printVersion(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    out << QAboutDlg::aboutText() << '\n';
    return 0;
}

// Tells the user why this program goes away again: on the terminal always,
// and in a message box when there is a screen to show it on.
void reportPortTaken(const InstanceLock::Claim &claim)
{
    const QString text = QStringLiteral("另一个 Corvane 程序（进程 %1）已占用矩阵通信端口 23458，本程序将退出。")
                             .arg(claim.holderPid);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Corvane"), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

// Start-up runs in a fixed order: the store, the registry and the device link
// come up before any window, so matrices are heard while the user is still
// choosing a project. None of their results stops the program; each service
// deals with its own failures.
int main(int argc, char *argv[])
{
    // Answered before any window system is needed, so it works without a display.
    if (argc == 2 && qstrcmp(argv[1], "--version") == 0)
        return printVersion(argc, argv);

    auto *app = new QApplication(argc, argv);

    // Checked before any service starts, so a second program never opens the
    // port at all. A lock that cannot be made at all does not stop the
    // program: it only loses the guard.
    const InstanceLock::Claim instance = InstanceLock::claim();
    if (instance.outcome == InstanceLock::Outcome::HeldElsewhere) {
        reportPortTaken(instance);
        delete app;
        return 1;
    }

    MatrixDbInitial();
    MatrixManagerInitial();
    WxapInitial();

    // Registered before the first form is built, so forms naming the family
    // find it on machines that do not have it installed.
    registerApplicationFonts();
    installQtTranslations(app);

    // "切换项目" closes the window and comes back here for another choice.
    int result = 0;
    for (bool choosing = true; choosing;) {
        auto *chooser = new QMatrixSystemDlg;
        chooser->exec();
        const int id = chooser->selectedSystemId();
        delete chooser;

        if (id < 0)
            break;

        MatrixDbReload(static_cast<unsigned int>(id));
        // Every opening leaves a snapshot to go back to; the last ten are kept.
        MatrixDbBackupCreate(static_cast<unsigned int>(id));
        auto *window = new MainWindow;
        window->setProjectId(static_cast<unsigned int>(id));
        // The window is designed taller than a 1366 x 768 laptop's screen; it
        // opens inside the screen's free area, so its bottom edge and status line
        // are never off the screen.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            window->fitInto(screen->availableGeometry());
        window->show();
        result = app->exec();
        choosing = window->switchRequested();
        delete window;
    }
    delete app;
    return result;
}
