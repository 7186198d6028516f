#ifndef TEMPORARYPROJECT_H
#define TEMPORARYPROJECT_H

// A data directory of a test's own, with the project list and, on request, an
// opened project; the store's files go there and disappear with it.

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// The statement that makes the project list's one table, as the program's
// list file holds it.
QString projectListSchema();

// Creates the database file `file` holding the empty project list. False when
// the file cannot be opened or the table is there already.
bool createProjectList(const QString &file);

class TemporaryProject
{
public:
    enum class Backing {
        Disk,
        // Memory-backed where the machine has it: a test that writes a
        // thousand rows should not wait for a thousand disk syncs.
        Memory,
    };

    explicit TemporaryProject(Backing backing = Backing::Disk);
    // Stops, so that no store outlives its directory.
    ~TemporaryProject();

    // A new, empty directory; the store is not pointed at it.
    bool makeDirectory();
    // A new directory holding an empty project list; the store's files go
    // there from now on and the list's store is created.
    bool startEmpty();
    // startEmpty, then the project added and loaded.
    bool startProject(unsigned int id = 1, const QString &name = QStringLiteral("project"));
    // Every store released, the process's own data directory back, the
    // directory removed. Nothing happens when nothing was started.
    void stop();

    bool isStarted() const { return m_dir != nullptr; }
    // The directory, empty when nothing was started.
    QString path() const;
    // The directory, a slash, then file: path(QString()) ends with the slash.
    QString path(const QString &file) const;
    QString listFile() const { return path(QStringLiteral("MatrixMs.db")); }
    QString projectFile(unsigned int id = 1) const;

private:
    Backing m_backing;
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace testsupport

#endif // TEMPORARYPROJECT_H
