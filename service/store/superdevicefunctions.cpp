// Exported functions of the super nodes, their keys and the keys' members.

#include "domain/constants.h"
#include "recordarrays.h"
#include "stores.h"
#include "superdevicedb.h"

#include "halvex_store.h"

using namespace halvex::store;

int MatrixDbSuperDevAdd(unsigned int id, QString name, SUPER_DEVICE_TYPE type)
{
    Stores &s = stores();
    if (!s.superDeviceList)
        return StoreOpenFailed;
    const int inserted = s.superDeviceList->add(id, name, static_cast<int>(type));
    if (inserted != StoreOk)
        return inserted;
    return withAuxiliary(inserted, s.superDeviceKey->createTable(id));
}

int MatrixDbSuperDevDelete(unsigned int id)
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

QString MatrixDbSuperDevGetNameByID(unsigned int id)
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    return store ? store->name(id) : QString();
}

unsigned int MatrixDbSuperDevGetTypeByID(unsigned int id)
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    return store ? store->type(id) : 0;
}

int MatrixDbSuperDevChangeName(unsigned int id, QString name)
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    return store ? store->changeName(id, name) : StoreOpenFailed;
}

int MatrixDbSuperDevGetDeviceNum()
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    return store ? store->count() : StoreOpenFailed;
}

int MatrixDbSuperDevGetDeviceInfo(SUPER_DEVICE_DB_INFO *info, int num)
{
    QSuperDeviceListDB *store = stores().superDeviceList;
    return store ? store->fill(info, num) : StoreOpenFailed;
}

SUPER_DEVICE_DB_INFO *MatrixDbSuperDevGetDeviceInfoMalloc(int num)
{
    return allocateRecords<SUPER_DEVICE_DB_INFO, &SUPER_DEVICE_DB_INFO::name>(num);
}

int MatrixDbSuperDevGetDeviceInfoFree(SUPER_DEVICE_DB_INFO *info, int num)
{
    releaseRecords<SUPER_DEVICE_DB_INFO, &SUPER_DEVICE_DB_INFO::name>(info, num);
    return 0;
}

// ---- Keys -------------------------------------------------------------------------

int MatrixDbSuperDevKeyAdd(unsigned int super, unsigned int key, QString name)
{
    Stores &s = stores();
    if (!s.superDeviceKey)
        return StoreOpenFailed;
    // The member table is created even when the row exists already, so that a
    // key whose table went missing gets it back.
    const int inserted = s.superDeviceKey->add(super, key, name);
    return withAuxiliary(inserted, s.superDeviceKeyContent->createTable(super, key));
}

int MatrixDbSuperDevKeyDelete(unsigned int super, unsigned int key)
{
    Stores &s = stores();
    if (!s.superDeviceKey)
        return StoreOpenFailed;
    const int deleted = s.superDeviceKey->remove(super, key);
    return withAuxiliary(deleted, s.superDeviceKeyContent->dropTable(super, key));
}

QString MatrixDbSuperDevKeyGetName(unsigned int super, unsigned int key)
{
    QSuperDeviceKeyDB *store = stores().superDeviceKey;
    return store ? store->name(super, key) : QString();
}

int MatrixDbSuperDevKeyChangeName(unsigned int super, unsigned int key, QString name)
{
    QSuperDeviceKeyDB *store = stores().superDeviceKey;
    return store ? store->changeName(super, key, name) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyGetKeyNum(unsigned int super)
{
    QSuperDeviceKeyDB *store = stores().superDeviceKey;
    return store ? store->count(super) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyGetKeyInfo(unsigned int super, SUPER_DEVICE_KEY_INFO *info, int num)
{
    QSuperDeviceKeyDB *store = stores().superDeviceKey;
    return store ? store->fill(super, info, num) : StoreOpenFailed;
}

SUPER_DEVICE_KEY_INFO *MatrixDbSuperDevKeyGetKeyInfoMalloc(int num)
{
    return allocateRecords<SUPER_DEVICE_KEY_INFO, &SUPER_DEVICE_KEY_INFO::name>(num);
}

int MatrixDbSuperDevKeyGetKeyInfoFree(SUPER_DEVICE_KEY_INFO *info, int num)
{
    releaseRecords<SUPER_DEVICE_KEY_INFO, &SUPER_DEVICE_KEY_INFO::name>(info, num);
    return 0;
}

// ---- Key members ------------------------------------------------------------------

int MatrixDbSuperDevKeyContentAdd(unsigned int super, unsigned int key, unsigned int member,
                                  SUPER_DEVICE_KEY_CONTENT_TYPE type)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    return store ? store->add(super, key, member, static_cast<int>(type)) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyContentDelete(unsigned int super, unsigned int key, unsigned int member)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    return store ? store->remove(super, key, member) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyContentGetType(unsigned int super, unsigned int key, unsigned int member)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    return store ? store->type(super, key, member) : 0;
}

int MatrixDbSuperDevKeyContentGetNum(unsigned int super, unsigned int key)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    return store ? store->count(super, key) : StoreOpenFailed;
}

int MatrixDbSuperDevKeyContentGetInfo(unsigned int super, unsigned int key, SUPER_DEVICE_KEY_CONTENT_INFO *info,
                                      int num)
{
    QSuperDeviceKeyContentDB *store = stores().superDeviceKeyContent;
    return store ? store->fill(super, key, info, num) : StoreOpenFailed;
}

SUPER_DEVICE_KEY_CONTENT_INFO *MatrixDbSuperDevKeyContentGetInfoMalloc(int num)
{
    return allocateRecords<SUPER_DEVICE_KEY_CONTENT_INFO>(num);
}

int MatrixDbSuperDevKeyContentGetInfoFree(SUPER_DEVICE_KEY_CONTENT_INFO *info, int)
{
    releaseRecords<SUPER_DEVICE_KEY_CONTENT_INFO>(info, 0);
    return 0;
}
