#ifndef HALVEX_STORE_STATICRULEDB_H
#define HALVEX_STORE_STATICRULEDB_H

#include "storeconnection.h"
#include "storerows.h"

#include <QObject>

// The project's static rule numbers (static_rule_list).
class QStaticRuleListDB : public QObject
{
public:
    explicit QStaticRuleListDB(const QString &filePath);

    int add(unsigned int rule);
    int remove(unsigned int rule);
    int count();
    int fill(unsigned int *ids, int num);
    // Every rule number in ascending order; none when the read failed.
    halvex::store::IdList all(int *result = nullptr);

private:
    halvex::store::StoreConnection m_connection;
};

// The members of the static rules: static_rule_<rule>_src and _dst per rule.
class QStaticRule : public QObject
{
public:
    enum Side { Sources, Destinations };

    explicit QStaticRule(const QString &filePath);

    // 0; -1 (not open); -2 (sources table); -3 (destinations table).
    int createTables(unsigned int rule);
    int dropTables(unsigned int rule);
    int add(Side side, unsigned int rule, unsigned int node);
    int remove(Side side, unsigned int rule, unsigned int node);
    int count(Side side, unsigned int rule);
    int fill(Side side, unsigned int rule, unsigned int *ids, int num);
    // Every node of one side of rule in ascending order; none when the read failed.
    halvex::store::IdList all(Side side, unsigned int rule, int *result = nullptr);
    // all(side, rule) for each of rules, in few statements.
    std::vector<halvex::store::IdList> allOf(Side side, const halvex::store::IdList &rules);

private:
    halvex::store::StoreConnection m_connection;
};

#endif // HALVEX_STORE_STATICRULEDB_H
