#ifndef RENDER_PICTURES_H
#define RENDER_PICTURES_H

#include <QString>

// Adds zones, nodes, rules, key members and heard matrices to the open sample
// project and draws the crosspoint grid, a key panel and the network picture.
bool renderPictures(const QString &out);

#endif // RENDER_PICTURES_H
