#ifndef HALVEX_STORE_COMMDEVICELISTDB_H
#define HALVEX_STORE_COMMDEVICELISTDB_H

#include "halvex_records.h"
#include "storeconnection.h"
#include "storerows.h"

#include <QObject>

// The project's common nodes (comm_device_list).
class QCommDeviceListDB : public QObject
{
public:
    explicit QCommDeviceListDB(const QString &filePath);

    int add(unsigned int id, const QString &name);
    int remove(unsigned int id);
    int changeName(unsigned int id, const QString &name);
    QString name(unsigned int id);
    int count();
    int fill(COMM_DEVICE_DB_INFO *info, int num);
    // Every common node in ascending id; none when the read failed.
    std::vector<halvex::store::NamedRow> all(int *result = nullptr);

private:
    halvex::store::StoreConnection m_connection;
};

#endif // HALVEX_STORE_COMMDEVICELISTDB_H
