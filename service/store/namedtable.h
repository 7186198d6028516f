#ifndef HALVEX_STORE_NAMEDTABLE_H
#define HALVEX_STORE_NAMEDTABLE_H

// The operations shared by the tables that hold (id, name) rows. Each table
// keeps its own statement texts; these functions only run them.

#include "recordarrays.h"
#include "storeconnection.h"
#include "storerows.h"

namespace halvex {
namespace store {

struct NamedTable {
    QString insert; // binds :id, :name
    QString remove; // binds :id
    QString rename; // binds :name, :id
    QString name;   // binds :id
    QString count;
    QString all;
};

inline int namedAdd(StoreConnection &c, const NamedTable &t, const QVariant &id, const QString &name)
{
    return c.execute(t.insert, {{QStringLiteral(":id"), id}, {QStringLiteral(":name"), name}});
}

inline int namedRemove(StoreConnection &c, const NamedTable &t, const QVariant &id)
{
    return c.execute(t.remove, {{QStringLiteral(":id"), id}});
}

inline int namedRename(StoreConnection &c, const NamedTable &t, const QVariant &id, const QString &name)
{
    return c.execute(t.rename, {{QStringLiteral(":name"), name}, {QStringLiteral(":id"), id}});
}

inline QString namedName(StoreConnection &c, const NamedTable &t, const QVariant &id)
{
    QVariant value;
    if (c.lookup(t.name, {{QStringLiteral(":id"), id}}, &value) != 1)
        return QString();
    return value.toString();
}

// Fills id and name of at most num records: the number filled, -1 or -2.
template <typename Record>
int namedFill(StoreConnection &c, const QString &all, Record *info, int num)
{
    if (!info || num <= 0)
        return 0;
    return c.rows(all, num, [info](const QSqlQuery &row, int i) {
        info[i].id = static_cast<decltype(info[i].id)>(row.value(0).toLongLong());
        assignString(info[i].name, row.value(1).toString());
    });
}

// Every (id, name) row of the statement all; none when the read failed.
inline std::vector<NamedRow> namedAll(StoreConnection &c, const QString &all, int *result = nullptr)
{
    return c.all<NamedRow>(
        all,
        [](const QSqlQuery &row) {
            return NamedRow { unsigned(row.value(0).toLongLong()), row.value(1).toString() };
        },
        result);
}

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_NAMEDTABLE_H
