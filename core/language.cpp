/*
 * Picks the language of the interface texts, remembers the choice and puts it into force. chosen()
 * reads the stored code from the program settings file and falls back to forLocale() on the
 * system's locale. install() then sets up the translations and records the outcome in the static
 * behind inForce(), which current() returns. store() writes only the settings file, so current()
 * stays as it is until install() runs again.
 */
#include "language.h"

#include "halvex_store.h"
#include "programsettings.h"
#include "qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QLoggingCategory>
#include <QSettings>
#include <QTranslator>

namespace language {

namespace {

Q_LOGGING_CATEGORY(lcLanguage, "corvane.language", QtWarningMsg)

Language &inForce()
{
    static Language language = Language::Chinese;
    return language;
}

const char *const languageKey = "interface/language";

} // namespace

QString code(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

bool fromCode(const QString &text, Language *language)
{
    // Lower-casing and cutting at either separator leaves the bare language: " EN-gb " becomes
    // "en-gb", then "en".
    const QString name = text.trimmed().toLower().section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    if (name == QLatin1String("zh"))
        *language = Language::Chinese;
    else if (name == QLatin1String("en"))
        *language = Language::English;
    else
        return false;
    return true;
}

Language forLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::Chinese)
        return Language::Chinese;
    return Language::English;
}

Language chosen()
{
    const QSettings settings(programSettingsFile(), QSettings::IniFormat);
    // Set before the stored code is read: fromCode() leaves it alone on an unknown code, so a bad
    // entry falls back to the system's language.
    Language language = forLocale(QLocale::system());
    const QString stored = settings.value(QLatin1String(languageKey)).toString();
    if (!stored.isEmpty() && !fromCode(stored, &language))
        qCDebug(lcLanguage) << "unknown language" << stored << "in" << settings.fileName();
    return language;
}

bool store(Language language)
{
    QSettings settings(programSettingsFile(), QSettings::IniFormat);
    settings.setValue(QLatin1String(languageKey), code(language));
    // setValue() alone changes only memory; the status tells of a failed write only after sync().
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString translationFile()
{
    return QStringLiteral(":/translations/corvane_en.qm");
}

Language install(QCoreApplication *app, Language language, const QString &qmFile)
{
    if (language == Language::English) {
        auto *translator = new QTranslator(app);
        if (translator->load(qmFile) && app->installTranslator(translator)) {
            inForce() = Language::English;
            return Language::English;
        }
        qCDebug(lcLanguage) << "no usable English translation in" << qmFile << "- the texts stay Chinese";
        delete translator;
    }
    // Reached for Chinese and also when the English translation could not be loaded or installed.
    installQtTranslations(app);
    inForce() = Language::Chinese;
    return Language::Chinese;
}

Language current()
{
    return inForce();
}

} // namespace language
