#ifndef RENDER_METERS_H
#define RENDER_METERS_H

#include <QString>

// The editing pages with their capacity meters green, amber and red, in a
// window of 1366 x 768, as meters-<level>-<page>.png in out.
bool renderMeters(const QString &out);

#endif // RENDER_METERS_H
