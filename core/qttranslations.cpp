/*
 * Loads one Qt translation file into a translator and installs it on the application.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace {
Q_LOGGING_CATEGORY(lcTranslations, "corvane.translations", QtWarningMsg)
}

bool installQtTranslations(QCoreApplication *app)
{
    // The application is its parent and so keeps it alive after success; on failure it is deleted
    // below.
    auto *translator = new QTranslator(app);
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder) || !app->installTranslator(translator)) {
        qCDebug(lcTranslations) << "no qtbase_zh_CN.qm in" << folder;
        delete translator;
        return false;
    }
    return true;
}
