#ifndef HALVEX_STORE_STORES_H
#define HALVEX_STORE_STORES_H

// The library's store objects: the project list store created by
// MatrixDbInitial and the project's store objects created by MatrixDbReload.

#include "storeconnection.h"

class QMatrixSystemListDB;
class QMatrixListDB;
class QCommDeviceListDB;
class QSuperDeviceListDB;
class QSuperDeviceKeyDB;
class QSuperDeviceKeyContentDB;
class QSetListDb;
class QSetDB;
class QStaticRuleListDB;
class QStaticRule;

namespace halvex {
namespace store {

struct Stores {
    QMatrixSystemListDB *systemList = nullptr;
    QMatrixListDB *matrixList = nullptr;
    QCommDeviceListDB *commDeviceList = nullptr;
    QSuperDeviceListDB *superDeviceList = nullptr;
    QSuperDeviceKeyDB *superDeviceKey = nullptr;
    QSuperDeviceKeyContentDB *superDeviceKeyContent = nullptr;
    QSetListDb *setList = nullptr;
    QSetDB *set = nullptr;
    QStaticRuleListDB *staticRuleList = nullptr;
    QStaticRule *staticRule = nullptr;
    // Zones have no class of their own: the connection is the store.
    StoreConnection *proxyList = nullptr;
};

// The one set of store objects. They are never destroyed by the library
// itself: like every service object they end with the process.
Stores &stores();

// Deletes the project's store objects and removes their connections.
void releaseProjectStores();
// Deletes every store object, the project list store included (tests).
void releaseAllStores();

// The project database file of project id.
QString projectFilePath(unsigned int id);

// The decimal rendering that table names carry.
inline QString tableId(unsigned int id)
{
    return QString::number(id);
}

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_STORES_H
