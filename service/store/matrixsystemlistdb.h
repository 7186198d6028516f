#ifndef HALVEX_STORE_MATRIXSYSTEMLISTDB_H
#define HALVEX_STORE_MATRIXSYSTEMLISTDB_H

#include "halvex_records.h"
#include "storeconnection.h"

#include <QObject>

// The project list in "MatrixMs.db", and the creation and removal of the
// project databases it lists.
class QMatrixSystemListDB : public QObject
{
public:
    QMatrixSystemListDB();

    int add(unsigned int id, const QString &name);
    int remove(unsigned int id);
    int check(unsigned int id);
    int changeName(unsigned int id, const QString &name);
    QString name(unsigned int id);
    int count();
    int fill(MATRIX_SYSTEM_INFO *info, int num);

private:
    halvex::store::StoreConnection m_connection;
};

#endif // HALVEX_STORE_MATRIXSYSTEMLISTDB_H
