#ifndef CORVANE_PROGRAMSETTINGS_H
#define CORVANE_PROGRAMSETTINGS_H

#include "halvex.h"

#include <QDir>
#include <QString>

// The program's own settings (language, window memory) in one INI file in the
// data directory, so that corvane-cli reads the same choices and a portable
// copy keeps them in its folder.
inline QString programSettingsFile()
{
    return QDir(MatrixDbDataDirectory()).filePath(QStringLiteral("Corvane.ini"));
}

#endif
