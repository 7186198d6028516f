#ifndef HALVEX_STORE_PROJECTSTORE_H
#define HALVEX_STORE_PROJECTSTORE_H

// The store operations that span more than one store object (a row and the
// per-object tables that go with it) and the zones, whose store is a bare
// connection. Each returns what the exported function of the same purpose
// documents in halvex_store.h; those are thin wrappers around these.

#include "storerows.h"

#include "halvex_records.h"

#include <QString>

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

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_PROJECTSTORE_H
