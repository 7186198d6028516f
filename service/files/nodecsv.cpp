/*
 * Checks a CSV file of common nodes against a project and, on import, adds the good lines to the
 * project's database. Both entry points go through checkCsv, which loads the project's zones and
 * nodes and lets readNodeCsv sort the lines into nodes and problems. The import repeats this check
 * itself, so it needs no earlier call to checkNodeCsv. It then takes a snapshot, inserts the nodes
 * in one transaction and records an event.
 */
#include "nodecsvreader.h"
#include "projectfiles.h"
#include "store/privateconnection.h"
#include "store/stores.h"

#include "halvex_events.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>

namespace halvex {
namespace files {

using namespace store;

namespace {

// On false the sets may be partly filled, so the caller must not use them.
bool readProject(unsigned int id, QSet<int> *zones, QSet<unsigned int> *nodes)
{
    PrivateConnection connection(projectFilePath(id), PrivateConnection::Mode::ReadOnly);
    if (!connection.isOpen())
        return false;
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("select id from proxy_list")))
        return false;
    while (query.next())
        zones->insert(query.value(0).toInt());
    if (!query.exec(QStringLiteral("select id from comm_device_list")))
        return false;
    while (query.next())
        nodes->insert(query.value(0).toUInt());
    return true;
}

// A FilesResult: FilesRefused, with the reason as the only problem, when the
// file is no text in the encoding.
int checkCsv(unsigned int id, const QString &csvPath, const QString &encoding, NodeCsv *result)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly))
        return FilesReadFailed;
    QSet<int> zones;
    QSet<unsigned int> nodes;
    if (!readProject(id, &zones, &nodes))
        return FilesReadFailed;
    return readNodeCsv(file.readAll(), encoding, zones, nodes, result);
}

bool addNodes(unsigned int id, const NodeCsv &result)
{
    // The store's own connections may be reading this file.
    endReadTransactions();
    PrivateConnection connection(projectFilePath(id), PrivateConnection::Mode::ReadWrite);
    // IMMEDIATE takes the write lock at once, so a competing writer is met here and not halfway
    // through the inserts.
    if (!connection.isOpen() || !connection.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery insert(connection.database());
    if (!insert.prepare(QStringLiteral("insert into comm_device_list VALUES (?, ?)")))
        return false;
    // ids and names run in parallel: entry i of each comes from the same CSV line.
    for (int i = 0; i < result.ids.size(); ++i) {
        insert.bindValue(0, result.ids.at(i));
        insert.bindValue(1, result.names.at(i));
        if (!insert.exec())
            return false; // the connection's end rolls the transaction back
    }
    return connection.exec(QStringLiteral("COMMIT"));
}

} // namespace

int checkNodeCsv(unsigned int id, const QString &csvPath, const QString &encoding, QList<unsigned int> *ids,
                 QStringList *names, QStringList *problems)
{
    NodeCsv result;
    const int read = checkCsv(id, csvPath, encoding, &result);
    if (ids)
        *ids = result.ids;
    if (names)
        *names = result.names;
    if (problems)
        *problems = result.problems;
    // Failure codes and the node count share the return value; FilesOk itself gives way to the
    // count.
    return read == FilesOk ? result.ids.size() : read;
}

int importNodeCsv(unsigned int id, const QString &csvPath, const QString &encoding, QStringList *problems)
{
    NodeCsv result;
    const int read = checkCsv(id, csvPath, encoding, &result);
    if (problems)
        *problems = result.problems;
    if (read != FilesOk)
        return read;
    // Comes before any insert: a result other than FilesOk or FilesPartly ends the import with no
    // node added.
    const int snapshot = takeSnapshot(id);
    if (snapshot != FilesOk && snapshot != FilesPartly)
        return FilesReadFailed;
    if (result.ids.isEmpty())
        return 0;
    if (!addNodes(id, result))
        return FilesWriteFailed;
    // Reached only after the commit, so the event never reports nodes that were rolled back. Bad
    // lines do not stop the good ones; their number goes into the longer text.
    MatrixDbEventAppend(
        int(id), QString(), MATRIX_EVENT_CSV_IMPORTED,
        result.problems.isEmpty()
            ? QStringLiteral("从 %1 导入了 %2 个普通节点").arg(QDir::toNativeSeparators(csvPath)).arg(result.ids.size())
            : QStringLiteral("从 %1 导入了 %2 个普通节点，%3 行有误未导入")
                  .arg(QDir::toNativeSeparators(csvPath))
                  .arg(result.ids.size())
                  .arg(result.problems.size()));
    return result.ids.size();
}

} // namespace files
} // namespace halvex
