#ifndef HALVEX_STORE_SETDB_H
#define HALVEX_STORE_SETDB_H

#include "halvex_records.h"
#include "storeconnection.h"
#include "storerows.h"

#include <QObject>

// The project's sets (set_list).
class QSetListDb : public QObject
{
public:
    explicit QSetListDb(const QString &filePath);

    int add(unsigned int id, const QString &name);
    int remove(unsigned int id);
    int changeName(unsigned int id, const QString &name);
    QString name(unsigned int id);
    int count();
    int fill(SET_LIST_INFO *info, int num);
    // Every set in ascending id; none when the read failed.
    std::vector<halvex::store::NamedRow> all(int *result = nullptr);

private:
    halvex::store::StoreConnection m_connection;
};

// The members of the sets: one table set_<set> per set, type before id.
class QSetDB : public QObject
{
public:
    explicit QSetDB(const QString &filePath);

    int createTable(unsigned int set);
    int dropTable(unsigned int set);
    int add(unsigned int set, unsigned int member, int type);
    int remove(unsigned int set, unsigned int member);
    int type(unsigned int set, unsigned int member);
    int count(unsigned int set);
    int fill(unsigned int set, SET_INFO *info, int num);
    // Every member of set in ascending member id; none when the read failed.
    std::vector<halvex::store::MemberRow> all(unsigned int set, int *result = nullptr);
    // all(set) for each of sets, in few statements.
    std::vector<std::vector<halvex::store::MemberRow>> allOf(const halvex::store::IdList &sets);

private:
    halvex::store::StoreConnection m_connection;
};

#endif // HALVEX_STORE_SETDB_H
