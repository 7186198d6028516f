#ifndef MTXDBICONTYPE_H
#define MTXDBICONTYPE_H

#include <QMetaType>

// Which column of the matrix table an icon serves; carried by the icon cells'
// clicked signal so that the page knows what the click asks for.
enum MTX_DB_ICON_TYPE {
    MTX_DB_ICON_IP = 1,
    MTX_DB_ICON_ONLINE = 2,
    MTX_DB_ICON_STATIC_RULE = 3,
    MTX_DB_ICON_SUPER_NODE = 4,
    MTX_DB_ICON_DELETE = 5,
};

Q_DECLARE_METATYPE(MTX_DB_ICON_TYPE)

#endif // MTXDBICONTYPE_H
