#ifndef RENDER_SAVE_H
#define RENDER_SAVE_H

#include <QString>

class QWidget;

// Grabs widget into dir/name.png once pending events are handled, and prints
// the path; false, with a message on stderr, when the file cannot be written.
bool save(QWidget *widget, const QString &dir, const QString &name);

#endif // RENDER_SAVE_H
