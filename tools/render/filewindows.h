#ifndef RENDER_FILEWINDOWS_H
#define RENDER_FILEWINDOWS_H

#include <QString>

// Draws the file actions' windows for the open sample project: the main
// window's file menu, the CSV import preview and the copies and snapshots
// dialog of the project chooser.
bool renderFileWindows(const QString &out);

#endif // RENDER_FILEWINDOWS_H
