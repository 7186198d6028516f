// Helper of tst_storecrash: writes to the store until it is killed.
//   store_writer <data directory> <first id> [<count>]
// For each id from the first on it adds a common node and a set (a row and a
// new table), then prints the id: every printed id was reported written. With
// a count it stops after that many ids.

#include "store/datadir.h"

#include "halvex_store.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4)
        return 2;
    halvex::store::setDataDirectoryForTesting(QString::fromLocal8Bit(argv[1]));
    MatrixDbInitial();
    MatrixDbReload(1);
    const unsigned int first = QByteArray(argv[2]).toUInt();
    const unsigned int count = argc == 4 ? QByteArray(argv[3]).toUInt() : 100000;
    for (unsigned int id = first; id < first + count; ++id) {
        if (MatrixDbCommDevAdd(id, QStringLiteral("node")) != 0 || MatrixDbSetAdd(id, QStringLiteral("set")) != 0)
            return 1;
        std::printf("%u\n", id);
        std::fflush(stdout);
    }
    return 0;
}
