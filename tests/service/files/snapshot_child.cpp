// Helper of tst_projectsnapshots: starts a snapshot of a project and stops
// half way through the copy, to be killed there.
//   snapshot_child <data directory> <project id>
// Prints "midway" once the first part of the copy is written, then waits.

#include "files/projectfiles.h"
#include "store/datadir.h"

#include "halvex_store.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    halvex::store::setDataDirectoryForTesting(QString::fromLocal8Bit(argv[1]));
    MatrixDbInitial();
    halvex::files::takeSnapshot(QByteArray(argv[2]).toUInt(), false, [] {
        std::printf("midway\n");
        std::fflush(stdout);
        for (;;)
            pause();
    });
    return 1;
}
