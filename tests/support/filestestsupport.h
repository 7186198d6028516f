/*
 * Gives a test one project with records of many kinds and a way to reduce a database file to plain
 * values. addEveryKind writes through the store, so a project must already be open there.
 * contentOf reads the file on a connection of its own, so it sees what the store has committed and
 * nothing still pending.
 */
#ifndef FILESTESTSUPPORT_H
#define FILESTESTSUPPORT_H

// Projects built through the store's exported functions, and a comparison of
// two project databases table by table.

#include "storetestsupport.h"

#include "halvex_store.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace filestest {

// Every table of file with its declaration and all of its rows, in one list
// that two databases can be compared by. SQLite's own bookkeeping is left out.
inline QList<QVariantList> contentOf(const QString &file)
{
    QList<QVariantList> tables;
    storetest::runSql(file,
                      {QStringLiteral("select name, sql from sqlite_master where type='table' and name not like "
                                      "'sqlite_%' order by name")},
                      &tables);
    QList<QVariantList> content;
    // Each table adds one entry for its name and declaration, then one entry per row: two tables
    // with 2 rows and 0 rows give 4 entries, so an empty table still counts in a comparison.
    for (const QVariantList &table : tables) {
        content << table;
        QList<QVariantList> rows;
        // The rows come in the order SQLite scans them, as nothing sorts them here, so a
        // comparison depends on row order as well as on values.
        storetest::runSql(file, {QStringLiteral("select * from \"%1\"").arg(table.value(0).toString())}, &rows);
        content << rows;
    }
    return content;
}

inline void addEveryKind()
{
    MatrixDbProxyAdd(1, QStringLiteral("一区"));
    MatrixDbProxyAdd(7, QStringLiteral("Hall"));
    MatrixDbCommDevAdd(0x101, QStringLiteral("节点1"));
    MatrixDbCommDevAdd(0x120, QStringLiteral("Desk"));
    MatrixDbCommDevAdd(0x705, QStringLiteral("Stage"));
    MatrixDbSuperDevAdd(0xFFFFFE06, QStringLiteral("主站"), SUPER_DEVICE_TYPE_WIRED);
    MatrixDbSuperDevAdd(0xFFFFFE20, QStringLiteral("Wireless"), SUPER_DEVICE_TYPE_WIRELESS);
    MatrixDbSuperDevKeyAdd(0xFFFFFE06, 0, QStringLiteral("键1"));
    MatrixDbSuperDevKeyAdd(0xFFFFFE06, 31, QString(QLatin1String("")));
    MatrixDbSuperDevKeyAdd(0xFFFFFE20, 7, QStringLiteral("last"));
    MatrixDbSuperDevKeyContentAdd(0xFFFFFE06, 0, 0x101, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyContentAdd(0xFFFFFE06, 0, 0xFFFFFE20, KEY_CONTENT_TYPE_SUPER_DEVICE);
    // Names set 5 as a member before the set itself is added two calls further down.
    MatrixDbSuperDevKeyContentAdd(0xFFFFFE06, 0, 5, KEY_CONTENT_TYPE_SET);
    MatrixDbSuperDevKeyContentAdd(0xFFFFFE20, 7, 0x705, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSetAdd(5, QStringLiteral("集合"));
    MatrixDbSetAdd(2999, QStringLiteral("last"));
    MatrixDbSetContentAdd(5, 0x120, SET_TYPE_COMM_DEVICE);
    MatrixDbSetContentAdd(5, 0xFFFFFE06, SET_TYPE_SUPER_DEVICE);
    MatrixDbSetContentAdd(5, 2999, SET_TYPE_SET);
    MatrixDbSetContentAdd(2999, 0x705, SET_TYPE_COMM_DEVICE);
    MatrixDbStaticRuleListAdd(1);
    MatrixDbStaticRuleListAdd(4);
    MatrixDbStaticRuleAddSrc(1, 0x101);
    MatrixDbStaticRuleAddSrc(1, 0x120);
    MatrixDbStaticRuleAddDst(1, 0x705);
    // Node 0x101 is a source of rule 1 too, so the rule has a node on both sides.
    MatrixDbStaticRuleAddDst(1, 0x101);
    MatrixDbStaticRuleAddSrc(4, 0x120); // a rule without destinations
    MatrixDbMatrixAdd(1, QStringLiteral("M1"), QStringLiteral("SN0001"), 3232235786u);
    MatrixDbMatrixAdd(999, QStringLiteral("highest"), QStringLiteral("SN9"), 0xFFFFFFFEu);
}

} // namespace filestest

#endif // FILESTESTSUPPORT_H
