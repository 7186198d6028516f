#ifndef QTTRANSLATIONS_H
#define QTTRANSLATIONS_H

class QCoreApplication;

// Loads Qt's own Chinese translations (qtbase_zh_CN.qm from Qt's translations
// folder; Debian's qttranslations5-l10n), so that the file, print and message
// dialogs Qt draws speak the program's language. Returns false, and changes
// nothing, when the file is not installed; the dialogs then stay English.
bool installQtTranslations(QCoreApplication *app);

#endif // QTTRANSLATIONS_H
