#include "appfonts.h"
#include "halvex.h"
#include "instancelock.h"
#include "language.h"
#include "mainwindow.h"
#include "openingsnapshot.h"
#include "qaboutdlg.h"
#include "qmatrixsystemdlg.h"
#include "storedrecords.h"
#include "windowmemory.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

int printVersion(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    out << QAboutDlg::aboutText() << '\n';
    return 0;
}

int printHelp(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    out << "usage: Corvane [--open ID] [--lang zh|en] [--exit-after-paint] [Qt options]\n"
           "       Corvane --help | --version\n"
           "\n"
           "  --open ID           open project ID at once, without the project dialog\n"
           "  --lang zh|en        show the texts in Chinese or English this time; without\n"
           "                      it, the one chosen in the menu (文件), else the system's\n"
           "  --exit-after-paint  quit as soon as the main window has been painted (and\n"
           "                      its opening snapshot written): for measuring start-up\n"
           "  --version           print the version and the data directory\n";
    return 0;
}

// Tells the user why this program goes away again: on the terminal always,
// and in a message box when there is a screen to show it on.
void reportPortTaken(const InstanceLock::Claim &claim)
{
    const QString text
        = QCoreApplication::translate("main", "另一个 Corvane 程序（进程 %1）已占用矩阵通信端口 23458，本程序将退出。")
              .arg(claim.holderPid);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Corvane"), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
struct Options {
    int openId = -1;
    bool exitAfterPaint = false;
    bool languageGiven = false;
    language::Language language = language::Language::Chinese;
};

// The program's own options; anything else is left to Qt, which has taken
// out the options it knows already.
bool readOptions(const QStringList &arguments, Options *options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--exit-after-paint")) {
            options->exitAfterPaint = true;
        } else if (arguments.at(i) == QLatin1String("--open") && i + 1 < arguments.size()) {
            bool ok = false;
            options->openId = arguments.at(++i).toInt(&ok);
            if (!ok || options->openId <= 0)
                return false;
        } else if (arguments.at(i) == QLatin1String("--lang")) {
            if (i + 1 >= arguments.size() || !language::fromCode(arguments.at(++i), &options->language))
                return false;
            options->languageGiven = true;
        }
    }
    return true;
}

bool isListed(int id)
{
    bool listed = false;
    StoredRecords::forEachStored(MatrixDbSystemGetNum(), MatrixDbSystemGetInfoMalloc, MatrixDbSystemGetInfo,
                                 MatrixDbSystemGetInfoFree,
                                 [&](const MATRIX_SYSTEM_INFO &system) { listed = listed || int(system.id) == id; });
    return listed;
}

// Runs then() from the event loop once window has been painted for the
// first time.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, m_then);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
};

// With --exit-after-paint: the moment of the first paint on standard output,
// as nanoseconds of the monotonic clock, for whoever measures the start.
void reportPainted()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("painted %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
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
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0))
        return printHelp(argc, argv);

    auto *app = new QApplication(argc, argv);
    Options options;
    if (!readOptions(app->arguments(), &options)) {
        std::fprintf(stderr, "Corvane: --open needs a project id, --lang zh or en (see Corvane --help)\n");
        delete app;
        return 2;
    }

    // Before the first text is shown; the choice in the menu counts from the
    // next start.
    language::install(app, options.languageGiven ? options.language : language::chosen());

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
    // find it on machines that do not have it installed. The thin cut follows
    // once the first main window is on screen.
    registerRegularFont();
    bool thinRegistered = false;

    // "切换项目" closes the window and comes back here for another choice.
    int result = 0;
    if (options.openId > 0 && !isListed(options.openId)) {
        std::fprintf(stderr, "Corvane: there is no project %d\n", options.openId);
        delete app;
        return 2;
    }
    int openNow = options.openId;
    QSettings settings(WindowMemory::settingsFile(), QSettings::IniFormat);
    for (bool choosing = true; choosing;) {
        int id = openNow;
        openNow = -1;
        if (id < 0) {
            auto *chooser = new QMatrixSystemDlg;
            chooser->exec();
            id = chooser->selectedSystemId();
            delete chooser;
        }

        if (id < 0)
            break;

        MatrixDbReload(static_cast<unsigned int>(id));
        auto *window = new MainWindow;
        // Every opening leaves a snapshot to go back to (the last ten are
        // kept), taken once the window is on screen.
        auto *snapshot = new QOpeningSnapshot(static_cast<unsigned int>(id), window);
        new AfterFirstPaint(window, [&thinRegistered, &options] {
            if (options.exitAfterPaint) {
                reportPainted();
                QCoreApplication::quit();
            }
            if (!thinRegistered) {
                registerThinFont();
                thinRegistered = true;
            }
        });
        window->setProjectId(static_cast<unsigned int>(id));
        // The window is designed taller than a 1366 x 768 laptop's screen; it
        // opens inside the screen's free area, so its bottom edge and status line
        // are never off the screen, where it was last time or else centred.
        const bool placed
            = WindowMemory::restore(window, settings, static_cast<unsigned int>(id), WindowMemory::screenAreas());
        if (!placed) {
            if (QScreen *screen = QGuiApplication::primaryScreen())
                window->fitInto(screen->availableGeometry());
        }
        window->show();
        result = app->exec();
        WindowMemory::save(window, settings, static_cast<unsigned int>(id));
        snapshot->wait();
        choosing = window->switchRequested() && !options.exitAfterPaint;
        delete window;
    }
    delete app;
    return result;
}
