#ifndef LANGUAGE_H
#define LANGUAGE_H

#include <QString>

class QCoreApplication;
class QLocale;

// The language of the program's texts. Chinese is written in the sources and
// needs no translation file; English comes from corvane_en.qm, compiled into
// the program. Only what people read follows the choice: the texts sent to
// the matrices, the SQL and the names stored in project files are the same in
// either language.
namespace language {

enum class Language { Chinese, English };

// "zh" or "en", as stored and as given to --lang.
QString code(Language language);
// Reads a code ("zh", "en"; also "zh_CN", "en_GB" and the like). False, and
// *language unchanged, for anything else.
bool fromCode(const QString &text, Language *language);

// The language for a system locale: Chinese for a Chinese or a C/POSIX
// locale, English for every other, since a user who reads neither is better
// served by English.
Language forLocale(const QLocale &locale);

// The user's choice from the menu, kept in the data directory's settings so
// that corvane-cli follows the program; without one, the system's language.
Language chosen();
// Keeps a choice for the next start. False when the settings file cannot be
// written.
bool store(Language language);

// The English translation compiled into the program.
QString translationFile();

// Puts the texts of the given language into force for app: for English the
// translation from qmFile, for Chinese Qt's own Chinese dialogs. A missing or
// damaged translation leaves every text Chinese. Returns the language now in
// force.
Language install(QCoreApplication *app, Language language, const QString &qmFile = translationFile());

// The language install() put in force (Chinese before any call).
Language current();

} // namespace language

#endif // LANGUAGE_H
