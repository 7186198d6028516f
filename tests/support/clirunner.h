#ifndef CLIRUNNER_H
#define CLIRUNNER_H

// A private copy of corvane-cli and the library in a temporary folder, made a
// portable install by its marker: the folder is the copy's data directory, and
// nothing a test does reaches the build folder's own project list.

#include "rawsql.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliRunner
{
public:
    bool install()
    {
        QFile marker(path(QStringLiteral("Corvane.portable")));
        return m_dir.isValid() && QFile::copy(QStringLiteral(CORVANE_CLI), program())
            && QFile::copy(QStringLiteral(HALVEX_LIBRARY), path(QStringLiteral(HALVEX_SONAME)))
            && marker.open(QIODevice::WriteOnly);
    }

    QString path(const QString &file) const { return m_dir.path() + QLatin1Char('/') + file; }
    QString program() const { return path(QStringLiteral("corvane-cli")); }

    // Runs statements on a database file of the data directory.
    bool sql(const QString &file, const QStringList &statements) const
    {
        return testsupport::runSql(path(file), statements);
    }

    CliResult run(const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program(), arguments);
        CliResult result;
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private:
    QTemporaryDir m_dir;
};

#endif // CLIRUNNER_H
