// The super node and key operations that keep a row and its per-object
// tables together.

#include "domain/constants.h"
#include "projectstore.h"
#include "stores.h"
#include "superdevicedb.h"

namespace halvex {
namespace store {

int addSuperNode(unsigned int id, const QString &name, int type)
{
    Stores &s = stores();
    if (!s.superDeviceList)
        return StoreOpenFailed;
    const int inserted = s.superDeviceList->add(id, name, type);
    if (inserted != StoreOk)
        return inserted;
    return withAuxiliary(inserted, s.superDeviceKey->createTable(id));
}

int deleteSuperNode(unsigned int id)
{
    Stores &s = stores();
    if (!s.superDeviceList)
        return StoreOpenFailed;
    int dropped = StoreOk;
    // Deleting a super node removes the member tables of its 32 key numbers only.
    for (unsigned int key = 0; key < halvex::domain::KeysPerSuperNode; ++key) {
        const int result = s.superDeviceKeyContent->dropTable(id, key);
        if (result != StoreOk)
            dropped = result;
    }
    const int keyTable = s.superDeviceKey->dropTable(id);
    if (keyTable != StoreOk)
        dropped = keyTable;
    return withAuxiliary(s.superDeviceList->remove(id), dropped);
}

int addKey(unsigned int super, unsigned int key, const QString &name)
{
    Stores &s = stores();
    if (!s.superDeviceKey)
        return StoreOpenFailed;
    // The member table is created even when the row exists already, so that a
    // key whose table went missing gets it back.
    const int inserted = s.superDeviceKey->add(super, key, name);
    return withAuxiliary(inserted, s.superDeviceKeyContent->createTable(super, key));
}

int deleteKey(unsigned int super, unsigned int key)
{
    Stores &s = stores();
    if (!s.superDeviceKey)
        return StoreOpenFailed;
    const int deleted = s.superDeviceKey->remove(super, key);
    return withAuxiliary(deleted, s.superDeviceKeyContent->dropTable(super, key));
}

} // namespace store
} // namespace halvex
