/*
 * Builds the export's file names from a serial and a time, replacing each unwanted character of
 * the serial by one underscore, so its length stays the same.
 */
#include "transfer/qexportcfg.h"

#include <QDir>
#include <QFile>

namespace {

bool unsafeInFileName(QChar c)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control || reserved.contains(c);
}

QString safeSerial(const QString &serial)
{
    QString safe = serial;
    for (int i = 0; i < safe.size(); ++i) {
        // The neighbours are looked up in serial, not in safe, where an earlier dot of the run is
        // already an underscore and the last dot would be kept. So "a..b" becomes "a__b", while
        // "1.2" keeps its dot.
        const bool dotRun = safe.at(i) == QLatin1Char('.')
            && ((i > 0 && serial.at(i - 1) == QLatin1Char('.'))
                || (i + 1 < serial.size() && serial.at(i + 1) == QLatin1Char('.')));
        if (dotRun || unsafeInFileName(safe.at(i)))
            safe[i] = QLatin1Char('_');
    }
    return safe;
}

} // namespace

QExportCfg::QExportCfg(QObject *parent)
    : QObject(parent)
{
}

QString QExportCfg::fileName(const QString &serial, const QDateTime &when)
{
    return safeSerial(serial) + QStringLiteral("_Config_") + when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
}

QString QExportCfg::textFileName(const QString &serial, const QDateTime &when)
{
    return safeSerial(serial) + QStringLiteral("_Config_") + when.toString(QStringLiteral("yyyyMMdd-hhmmss"))
        + QStringLiteral(".txt");
}
