// event_child DIRECTORY PROJECT COUNT: appends COUNT events to PROJECT's log in
// DIRECTORY and returns at once, leaving the writing to the library.

#include "halvex_events.h"

#include "store/datadir.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    halvex::store::setDataDirectoryForTesting(args.at(1));
    const int project = args.at(2).toInt();
    const int count = args.at(3).toInt();
    for (int i = 0; i < count; ++i)
        MatrixDbEventAppend(project, QStringLiteral("C%1").arg(i), MATRIX_EVENT_MESSAGE,
                            QStringLiteral("child %1").arg(i));
    return 0;
}
