#ifndef HALVEX_STORE_MATRIXLISTDB_H
#define HALVEX_STORE_MATRIXLISTDB_H

#include "halvex_records.h"
#include "storeconnection.h"
#include "storerows.h"

#include <QObject>

// The matrices registered in the project (matrix_list). The connection is
// opened once, so every failure, an unopened file included, is a failed
// statement, and this store reports each as -1.
class QMatrixListDB : public QObject
{
public:
    explicit QMatrixListDB(const QString &filePath);

    int add(unsigned int id, const QString &name, const QString &serial, unsigned int ip);
    int remove(unsigned int id);
    // The delete and the insert of a re-registration, in one transaction.
    int replace(unsigned int id, const QString &name, const QString &serial, unsigned int ip);
    int changeIp(unsigned int id, unsigned int ip);
    int idOfSerial(const QString &serial);
    unsigned int ip(unsigned int id);
    QString name(unsigned int id);
    QString serial(unsigned int id);
    int count();
    int fill(MATRIX_DB_INFO *info, int num);
    // Every registered matrix in ascending id; none when the read failed (-1).
    std::vector<halvex::store::MatrixRow> all(int *result = nullptr);

private:
    halvex::store::StoreConnection m_connection;
};

namespace halvex {
namespace store {

// Whether serial is registered in the open project. Answered from a picture
// of the matrix table that is read again after this process wrote to the
// project or opened one, and at most once a second when another process may
// have written to it, so that it may be asked for every report of a flood.
// False when no project is open.
bool isRegisteredSerial(const QString &serial);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_MATRIXLISTDB_H
