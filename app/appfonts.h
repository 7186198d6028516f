#ifndef APPFONTS_H
#define APPFONTS_H

#include <QVector>

// Registers the program's two compiled-in fonts, the regular cut of
// "HarmonyOS Sans SC" first, then the thin one. Failures are ignored: the
// forms then fall back to Qt's default font. Returns the two font ids in that
// order, -1 for a font that did not register; the program itself keeps none.
QVector<int> registerApplicationFonts();

#endif // APPFONTS_H
