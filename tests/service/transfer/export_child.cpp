// A stand-in for the program in the export test: it fills the registry with one
// matrix and calls the exported export functions, so the file lands in this
// executable's own directory, wherever the test has copied it.
//
// Usage: export_child <serial> [--no-exporter]

#include "halvex.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const QString serial = args.at(1);
    MatrixManagerInitial();
    MatrixManageraddMatrix(serial);
    MatrixManageraddSuper(serial, int(0xFFFFFE06));
    MatrixManageraddKey(serial, int(0xFFFFFE06), 0);
    MatrixManageraddNode(serial, int(0xFFFFFE06), 0, 0x105);
    const bool withExporter = !args.contains(QStringLiteral("--no-exporter"));
    if (withExporter)
        MatrixExportCfgInitialize();
    MatrixExportCfgGenericFile(serial);
    if (withExporter)
        MatrixExportCfgDeinitialize();
    return 0;
}
