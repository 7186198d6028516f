#ifndef HALVEX_STORE_PROJECTSTORE_H
#define HALVEX_STORE_PROJECTSTORE_H

// The store operations that span more than one store object (a row and the
// per-object tables that go with it), the zones, whose store is a bare
// connection, and the whole-project file operations. Each returns what the
// exported function of the same purpose documents in halvex_store.h or
// halvex_files.h; those are thin wrappers around these.

#include "storerows.h"

#include "halvex_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace halvex {
namespace store {

// Project list and project opening.
void openProjectList();
void openProject(unsigned int id);

// Super nodes with their key table, keys with their member table.
int addSuperNode(unsigned int id, const QString &name, int type);
int deleteSuperNode(unsigned int id);
int addKey(unsigned int super, unsigned int key, const QString &name);
int deleteKey(unsigned int super, unsigned int key);

// Sets with their member table, static rules with their two member tables.
int addSet(unsigned int id, const QString &name);
int deleteSet(unsigned int id);
int addStaticRule(unsigned int rule);
int deleteStaticRule(unsigned int rule);

// Zones (proxy_list): every failure, an unopened project included, is -2.
int addZone(int id, const QString &name);
int deleteZone(int id);
int renameZone(int id, const QString &name);
QString zoneName(int id);
int zoneCount();
// Fills at most num zones in ascending id: the number filled or -2.
int fillZones(PROXY_DB_INFO *info, int num);

// Whole projects, backups and the common node import.
int exportProject(unsigned int id, const QString &filePath, QString *error);
int importProject(const QString &filePath, unsigned int newId, const QString &name, QString *error);
int backupList(unsigned int id, QStringList *names);
int restoreBackup(const QString &backupName, unsigned int newId, const QString &name);
int duplicateProject(unsigned int id, unsigned int newId, const QString &name);
int checkNodeCsv(unsigned int id, const QString &csvPath, const QString &encoding, QList<unsigned int> *ids,
                 QStringList *names, QStringList *problems);
int importNodeCsv(unsigned int id, const QString &csvPath, const QString &encoding, QStringList *problems);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_PROJECTSTORE_H
