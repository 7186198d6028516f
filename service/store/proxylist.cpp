// Zones (proxy_list). Their store is the connection alone, opened once when
// the project is loaded; every failure is a failed statement (-2).

#include "projectstore.h"
#include "recordarrays.h"
#include "stores.h"

#include "domain/logging.h"

namespace halvex {
namespace store {

namespace {

// Adds, deletes, renames, looks up, counts and lists zones, with one SQL statement per call on the
// connection that stores() holds for the loaded project. The functions fetch that pointer anew and
// give up when it is null. Integer results of the connection pass through zoneResult(), which
// folds its error codes into one, while zoneName() answers with a string and so cannot tell
// failures apart.
const QString idParameter = QStringLiteral(":id");
const QString nameParameter = QStringLiteral(":name");

int zoneResult(int result)
{
    // Zero and above pass unchanged, so a count of 3 stays 3, while -1 and -5 both come out as the
    // same code.
    return result < 0 ? int(StoreStatementFailed) : result;
}

} // namespace

int addZone(int id, const QString &name)
{
    StoreConnection *store = stores().proxyList;
    if (!store)
        return StoreStatementFailed;
    return zoneResult(store->execute(QStringLiteral("insert into proxy_list values (:id, :name)"),
                                     {{idParameter, id}, {nameParameter, name}}));
}

int deleteZone(int id)
{
    StoreConnection *store = stores().proxyList;
    if (!store)
        return StoreStatementFailed;
    const int result =
        zoneResult(store->execute(QStringLiteral("delete from proxy_list where id=:id"), {{idParameter, id}}));
    if (result != StoreOk)
        qCDebug(halvex::storeLog) << store->lastError();
    return result;
}

int renameZone(int id, const QString &name)
{
    StoreConnection *store = stores().proxyList;
    if (!store)
        return StoreStatementFailed;
    return zoneResult(store->execute(QStringLiteral("update proxy_list set name=:name where id=:id"),
                                     {{nameParameter, name}, {idParameter, id}}));
}

QString zoneName(int id)
{
    StoreConnection *store = stores().proxyList;
    QVariant value;
    // A failed statement and an id without a row both end in a null string.
    if (!store ||
        store->lookup(QStringLiteral("select name from proxy_list where id=:id"), {{idParameter, id}}, &value) != 1)
        return QString();
    return value.toString();
}

int zoneCount()
{
    StoreConnection *store = stores().proxyList;
    if (!store)
        return StoreStatementFailed;
    return zoneResult(store->count(QStringLiteral("select count(*) from proxy_list")));
}

int fillZones(PROXY_DB_INFO *info, int num)
{
    StoreConnection *store = stores().proxyList;
    if (!store)
        return StoreStatementFailed;
    // Tested after the store, so an unopened project is reported even when there is no room to
    // fill.
    if (!info || num <= 0)
        return 0;
    // Columns are taken by position: id must stay first and name second in proxy_list.
    return zoneResult(store->rows(QStringLiteral("select * from proxy_list"), num,
                                  [info](const QSqlQuery &row, int i) {
                                      info[i].id = static_cast<int>(row.value(0).toLongLong());
                                      assignString(info[i].name, row.value(1).toString());
                                  }));
}

} // namespace store
} // namespace halvex
