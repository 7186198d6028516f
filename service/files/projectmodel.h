#ifndef HALVEX_FILES_PROJECTMODEL_H
#define HALVEX_FILES_PROJECTMODEL_H

// A whole project held in memory: what the project document carries, read from
// or written to a project database in one go.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace halvex {
namespace files {

struct MemberRecord {
    unsigned int id = 0;
    unsigned int type = 0;
};

struct KeyRecord {
    unsigned int key = 0;
    QString name;
    QVector<MemberRecord> members;
};

struct SuperNodeRecord {
    unsigned int id = 0;
    QString name;
    unsigned int type = 0;
    QVector<KeyRecord> keys;
};

struct SetRecord {
    unsigned int id = 0;
    QString name;
    QVector<MemberRecord> members;
};

struct RuleRecord {
    unsigned int id = 0;
    QVector<unsigned int> sources;
    QVector<unsigned int> destinations;
};

struct MatrixRecord {
    unsigned int id = 0;
    QString name;
    QString serial;
    unsigned int ip = 0; // host order, as the matrix table keeps it
};

struct ZoneRecord {
    int id = 0;
    QString name;
};

struct NodeRecord {
    unsigned int id = 0;
    QString name;
};

struct ProjectModel {
    unsigned int id = 0;
    QString name;
    QVector<ZoneRecord> zones;
    QVector<NodeRecord> commonNodes;
    QVector<SuperNodeRecord> superNodes;
    QVector<SetRecord> sets;
    QVector<RuleRecord> rules;
    QVector<MatrixRecord> matrices;
};

// Reads every table of the project database at filePath inside one read
// transaction, so the picture is consistent. Member tables that are missing
// read as empty. False, with *error set, when the file cannot be opened or a
// fixed table cannot be read.
bool readProjectDatabase(const QString &filePath, ProjectModel *project, QString *error);

// Creates the project database at filePath (which must not exist yet) with the
// store's tables and every row of project, in one transaction. False, with
// *error set, on any failure; the file may then be left behind half-written
// and the caller removes it.
bool writeProjectDatabase(const QString &filePath, const ProjectModel &project, QString *error);

// The versioned JSON document of project, UTF-8.
QByteArray projectDocument(const ProjectModel &project);

// Parses and checks a project document. Every record is checked against the
// ranges the editors enforce before anything is returned; on the first fault
// *error names its line and field and false is returned.
bool parseProjectDocument(const QByteArray &text, ProjectModel *project, QString *error);

} // namespace files
} // namespace halvex

#endif // HALVEX_FILES_PROJECTMODEL_H
