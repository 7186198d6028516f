#ifndef HALVEX_STORE_SUPERDEVICEDB_H
#define HALVEX_STORE_SUPERDEVICEDB_H

#include "halvex_records.h"
#include "storeconnection.h"
#include "storerows.h"

#include <QObject>

// The project's super nodes (super_device_list).
class QSuperDeviceListDB : public QObject
{
public:
    explicit QSuperDeviceListDB(const QString &filePath);

    int add(unsigned int id, const QString &name, int type);
    int remove(unsigned int id);
    int changeName(unsigned int id, const QString &name);
    QString name(unsigned int id);
    unsigned int type(unsigned int id);
    int count();
    int fill(SUPER_DEVICE_DB_INFO *info, int num);
    // Every super node in ascending id; none when the read failed.
    std::vector<halvex::store::SuperNodeRow> all(int *result = nullptr);

private:
    halvex::store::StoreConnection m_connection;
};

// The keys of the super nodes: one table super_dev_<super>_key per super node.
class QSuperDeviceKeyDB : public QObject
{
public:
    explicit QSuperDeviceKeyDB(const QString &filePath);

    int createTable(unsigned int super);
    int dropTable(unsigned int super);
    int add(unsigned int super, unsigned int key, const QString &name);
    int remove(unsigned int super, unsigned int key);
    int changeName(unsigned int super, unsigned int key, const QString &name);
    QString name(unsigned int super, unsigned int key);
    int count(unsigned int super);
    int fill(unsigned int super, SUPER_DEVICE_KEY_INFO *info, int num);
    // Every key of super in ascending key number; none when the read failed.
    std::vector<halvex::store::NamedRow> all(unsigned int super, int *result = nullptr);
    // The key numbers of each of supers (all(super)'s ids), in few statements.
    std::vector<halvex::store::IdList> keysOf(const halvex::store::IdList &supers);

private:
    halvex::store::StoreConnection m_connection;
};

// The members of the keys: one table super_dev_<super>_key_<key> per key.
class QSuperDeviceKeyContentDB : public QObject
{
public:
    explicit QSuperDeviceKeyContentDB(const QString &filePath);

    int createTable(unsigned int super, unsigned int key);
    int dropTable(unsigned int super, unsigned int key);
    int add(unsigned int super, unsigned int key, unsigned int member, int type);
    int remove(unsigned int super, unsigned int key, unsigned int member);
    int type(unsigned int super, unsigned int key, unsigned int member);
    int count(unsigned int super, unsigned int key);
    int fill(unsigned int super, unsigned int key, SUPER_DEVICE_KEY_CONTENT_INFO *info, int num);
    // Every member of the key in ascending member id; none when the read failed.
    std::vector<halvex::store::MemberRow> all(unsigned int super, unsigned int key, int *result = nullptr);
    // all(super, key) for each (super, key) of keys, in few statements.
    std::vector<std::vector<halvex::store::MemberRow>>
    allOf(const std::vector<std::pair<unsigned int, unsigned int>> &keys);

private:
    halvex::store::StoreConnection m_connection;
};

#endif // HALVEX_STORE_SUPERDEVICEDB_H
