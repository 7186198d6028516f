#ifndef PAINTERS_H
#define PAINTERS_H

#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

// One compiled-in image: its resource file name, its pixel size and the
// routine that paints it at that size.
struct CatalogueImage {
    QString name;
    QSize size;
    std::function<QImage(const QSize &)> paint;
};

// Every image of the program's resource catalogue, in catalogue order.
QVector<CatalogueImage> imageCatalogue();

// The executable's file icon.
QImage paintProgramIcon(const QSize &size);

#endif // PAINTERS_H
