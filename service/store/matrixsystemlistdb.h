#ifndef HALVEX_STORE_MATRIXSYSTEMLISTDB_H
#define HALVEX_STORE_MATRIXSYSTEMLISTDB_H

#include "halvex_records.h"
#include "storeconnection.h"

#include <QObject>

#include <QStringList>

#include <functional>

// The project list in "MatrixMs.db", and the creation and removal of the
// project databases it lists.
class QMatrixSystemListDB : public QObject
{
public:
    QMatrixSystemListDB();

    int add(unsigned int id, const QString &name);
    // Lists a project whose database was built aside. Inside one write
    // transaction of the list, so that other processes choosing an id at the
    // same time wait: takes id (or, for id 0, the lowest id from 1 to last)
    // that is neither listed nor has a project file, calls place(id) to give
    // the built file that id's file name, and inserts the row. An id whose
    // file appears meanwhile (place returns false) is passed over. 0 with
    // *chosen set; -1, -2; -3 when id, or every id, is taken. On failure
    // nothing is listed and a placed file is removed again.
    int addPlaced(unsigned int id, unsigned int last, const QString &name,
                  const std::function<bool(unsigned int)> &place, unsigned int *chosen);
    int remove(unsigned int id);
    int check(unsigned int id);
    int changeName(unsigned int id, const QString &name);
    QString name(unsigned int id);
    int count();
    int fill(MATRIX_SYSTEM_INFO *info, int num);
    // Every listed project's name, in no particular order; *read (when
    // given) is negative when the list could not be read.
    QStringList names(int *read = nullptr);

private:
    halvex::store::StoreConnection m_connection;
};

#endif // HALVEX_STORE_MATRIXSYSTEMLISTDB_H
