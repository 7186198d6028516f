#ifndef APPFONTS_H
#define APPFONTS_H

#include <QVector>

// Registers the program's two compiled-in fonts, the regular cut of
// "HarmonyOS Sans SC" first, then the thin one. Failures are ignored: the
// forms then fall back to Qt's default font. Returns the two font ids in that
// order, -1 for a font that did not register; the program itself keeps none.
QVector<int> registerApplicationFonts();

// The two halves of registerApplicationFonts, for the program's start: every
// form names the regular cut, which must be there before the first window is
// built; no form names the thin one, whose registration (fontconfig reads all
// of its 30,000 glyphs) can wait until the main window is on screen. Each
// returns its font id, or -1.
int registerRegularFont();
int registerThinFont();

#endif // APPFONTS_H
