#ifndef HALVEX_STORE_STORES_H
#define HALVEX_STORE_STORES_H

// The library's store objects: the project list store created by
// MatrixDbInitial and the project's store objects created by MatrixDbReload.

#include "storeconnection.h"

#include <QHash>
#include <QPointer>
#include <QVector>

class QCoreApplication;

class QMatrixSystemListDB;
class QMatrixListDB;
class QCommDeviceListDB;
class QSuperDeviceListDB;
class QSuperDeviceKeyDB;
class QSuperDeviceKeyContentDB;
class QSetListDb;
class QSetDB;
class QStaticRuleListDB;
class QStaticRule;

namespace halvex {
namespace store {

// The store connections that hold a read transaction open (see
// StoreConnection), so that a write on any of them can end them all first: a
// write must never wait for this process's own shared lock. Only the
// application's thread groups reads, so only it touches these.
struct OpenReads {
    QVector<StoreConnection *> connections;
    // The application the end of the current group is posted to; null when
    // nothing is posted, or when that application is gone with its queue.
    QPointer<QCoreApplication> endPostedTo;
};

struct Stores {
    QMatrixSystemListDB *systemList = nullptr;
    QMatrixListDB *matrixList = nullptr;
    QCommDeviceListDB *commDeviceList = nullptr;
    QSuperDeviceListDB *superDeviceList = nullptr;
    QSuperDeviceKeyDB *superDeviceKey = nullptr;
    QSuperDeviceKeyContentDB *superDeviceKeyContent = nullptr;
    QSetListDb *setList = nullptr;
    QSetDB *set = nullptr;
    QStaticRuleListDB *staticRuleList = nullptr;
    QStaticRule *staticRule = nullptr;
    // Zones have no class of their own: the connection is the store.
    StoreConnection *proxyList = nullptr;
    OpenReads openReads;
    // The driver's text for the most recent failed statement on any
    // connection, so that the program can say why a write did not happen.
    QString lastFailure;
    // Writes made through any store connection of this process, and project
    // openings: with SQLite's data_version they tell whether the project may
    // have changed since a reader last looked (projectChangeMark).
    quint64 writes = 0;
    quint64 reloads = 0;
    // The file of the open project; empty before MatrixDbReload.
    QString projectFile;
    // Its id, 0 before MatrixDbReload: what the network does to the project's
    // matrices goes to this project's event log.
    unsigned int projectId = 0;
    // The table each of those writes went to, as the write number of the
    // latest write to it, and the number of the latest write whose table
    // could not be told from its statement: with them a reader can tell
    // whether this process's writes since its last read touched only tables
    // it does not read (writtenOnlySince).
    QHash<QString, quint64> writtenTables;
    quint64 untoldWrite = 0;
    // Statements that failed on any store connection: a reader that met a
    // failure must not keep what it read.
    quint64 failures = 0;
};

// What the open project's content depends on: this process's writes and
// project openings, and SQLite's data_version, which changes when another
// connection or process has committed to the file. A reader that finds the
// mark equal to the one it took before its last full read may keep what it
// read; any difference, or a mark that could not be taken (valid false),
// means read again.
struct ChangeMark {
    bool valid = false;
    quint64 writes = 0;
    quint64 reloads = 0;
    // The file of the open project; empty before MatrixDbReload.
    QString projectFile;
    qint64 dataVersion = 0;
    bool operator==(const ChangeMark &other) const
    {
        return valid && other.valid && writes == other.writes && reloads == other.reloads
            && dataVersion == other.dataVersion;
    }
    bool operator!=(const ChangeMark &other) const { return !(*this == other); }
};
ChangeMark projectChangeMark();

// Counts a write of this process about to run sql, and notes the table it
// goes to when the statement is one of the plain shapes the store writes with
// (insert into, delete from, update, create or drop table); any other
// statement leaves its table untold.
void noteWrite(const QString &sql);
// The table a plain write statement goes to, in lower case; empty for any
// other statement.
QString writtenTable(const QString &sql);

// Whether mark differs from since only by writes of this process, each to a
// table for which skip(table) holds, with none whose table is untold: then a
// reader of no such table that read under since reads the same under mark.
// False whenever either mark is invalid, or the project was opened again, or
// another connection or process committed in between.
bool writtenOnlySince(const ChangeMark &since, const ChangeMark &mark, bool (*skip)(const QString &table));
// Whether the open project's schema has triggers, through which a write to
// one table can change another: 1 when it has, 0 when not, -1 or -2 when the
// schema could not be read.
int projectHasTriggers();

// The one set of store objects. They are never destroyed by the library
// itself: like every service object they end with the process.
Stores &stores();

// Counts the projects loaded by MatrixDbReload, so that whatever keeps a
// picture of the project can tell it belongs to one no longer open.
unsigned int projectGeneration();

// Deletes the project's store objects and removes their connections.
void releaseProjectStores();
// Deletes every store object, the project list store included (tests).
void releaseAllStores();

// The project database file of project id.
QString projectFilePath(unsigned int id);

// The decimal rendering that table names carry.
inline QString tableId(unsigned int id)
{
    return QString::number(id);
}

// statement (plain ASCII) with %1 replaced by the decimal rendering of first,
// and %2 by that of second. The same text as QString::arg would give; the
// per-object read paths build one for every call, so it skips arg's general
// parse of the template.
QString tableStatement(const char *statement, unsigned int first);
QString tableStatement(const char *statement, unsigned int first, unsigned int second);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_STORES_H
