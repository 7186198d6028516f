// A stand-in for the program in the data directory test: it starts the store
// the way the program does and prints the directory chosen and the number of
// projects listed there, one per line. The test copies it into the folder
// that plays the executable's.

#include "halvex.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    MatrixDbInitial();
    QTextStream(stdout) << MatrixDbDataDirectory() << '\n' << MatrixDbSystemGetNum() << '\n';
    return 0;
}
