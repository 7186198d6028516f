/*
 * Keeps the table of registered matrices and answers quickly whether a serial is in it. Statements
 * go through one connection, and negative results are folded into a single code; reads that return
 * a name, serial or address have their own failure values. The serial test at the end does not
 * query the table each time: it keeps a set of serials in memory, filled through all(), and
 * rebuilds it when the project's change mark differs from the one it was read under.
 */
#include "matrixlistdb.h"

#include "recordarrays.h"
#include "stores.h"

#include "halvex_store.h"

#include <QElapsedTimer>
#include <QSet>

using namespace halvex::store;

namespace {

const QString idParameter = QStringLiteral(":id");

// Every failure of this store is reported as -1.
int matrixResult(int result)
{
    // Only negative values are changed. A count of 12 stays 12, and 0 stays 0.
    return result < 0 ? int(StoreOpenFailed) : result;
}

// Columns are read by position, so this relies on the table's order id, name, serial, ip, the same
// order the insert in add() uses. Ids and addresses pass through 64 bits, so that a value above
// the signed 32-bit range, such as 3232235777, arrives whole.
MatrixRow matrixRow(const QSqlQuery &row)
{
    return { static_cast<unsigned int>(row.value(0).toLongLong()), row.value(1).toString(), row.value(2).toString(),
             static_cast<unsigned int>(row.value(3).toLongLong()) };
}

} // namespace

QMatrixListDB::QMatrixListDB(const QString &filePath)
    : m_connection(QStringLiteral("matrix_list_db"), filePath, StoreConnection::Opening::AtCreation)
{
}

int QMatrixListDB::add(unsigned int id, const QString &name, const QString &serial, unsigned int ip)
{
    return matrixResult(m_connection.execute(QStringLiteral("insert into matrix_list VALUES (:id, :name, :serial, :ip)"),
                                             {{idParameter, id},
                                              {QStringLiteral(":name"), name},
                                              {QStringLiteral(":serial"), serial},
                                              {QStringLiteral(":ip"), ip}}));
}

int QMatrixListDB::remove(unsigned int id)
{
    return matrixResult(
        m_connection.execute(QStringLiteral("delete from matrix_list where id=:id"), {{idParameter, id}}));
}

// A re-registration that lost its insert after the delete went through would
// leave the matrix unregistered while the page still shows it; either both
// statements take effect or neither does.
int QMatrixListDB::replace(unsigned int id, const QString &name, const QString &serial, unsigned int ip)
{
    return matrixResult(m_connection.transaction([&] {
        // A failed delete is returned at once and the insert is not tried.
        const int removed = remove(id);
        return removed != StoreOk ? removed : add(id, name, serial, ip);
    }));
}

int QMatrixListDB::changeIp(unsigned int id, unsigned int ip)
{
    return matrixResult(m_connection.execute(QStringLiteral("update matrix_list set ip=:ip where id=:id"),
                                             {{QStringLiteral(":ip"), ip}, {idParameter, id}}));
}

int QMatrixListDB::idOfSerial(const QString &serial)
{
    QVariant value;
    const int found = m_connection.lookup(QStringLiteral("select id from matrix_list where serial=:serial"),
                                          {{QStringLiteral(":serial"), serial}}, &value);
    if (found < 0)
        return StoreOpenFailed;
    return found ? int(value.toLongLong()) : 0;
}

unsigned int QMatrixListDB::ip(unsigned int id)
{
    QVariant value;
    const int found =
        m_connection.lookup(QStringLiteral("select ip from matrix_list where id=:id"), {{idParameter, id}}, &value);
    if (found < 0)
        return 0xFFFFFFFFu;
    // 0 stands for an id that has no row, as distinct from the all-ones value for a failed read.
    return found ? static_cast<unsigned int>(value.toLongLong()) : 0;
}

QString QMatrixListDB::name(unsigned int id)
{
    QVariant value;
    if (m_connection.lookup(QStringLiteral("select name from matrix_list where id=:id"), {{idParameter, id}}, &value) != 1)
        return QString();
    return value.toString();
}

QString QMatrixListDB::serial(unsigned int id)
{
    QVariant value;
    if (m_connection.lookup(QStringLiteral("select serial from matrix_list where id=:id"), {{idParameter, id}},
                            &value) != 1)
        return QString();
    return value.toString();
}

int QMatrixListDB::count()
{
    return matrixResult(m_connection.count(QStringLiteral("select count(*) from matrix_list")));
}

int QMatrixListDB::fill(MATRIX_DB_INFO *info, int num)
{
    if (!info || num <= 0)
        return 0;
    return matrixResult(
        m_connection.rows(QStringLiteral("select * from matrix_list"), num, [info](const QSqlQuery &row, int i) {
            const MatrixRow read = matrixRow(row);
            info[i].id = read.id;
            assignString(info[i].name, read.name);
            assignString(info[i].serial, read.serial);
            info[i].ip = read.ip;
        }));
}

std::vector<MatrixRow> QMatrixListDB::all(int *result)
{
    std::vector<MatrixRow> rows
        = m_connection.all<MatrixRow>(QStringLiteral("select * from matrix_list"), matrixRow, result);
    // The code is adjusted only for a caller who asked for it; others see a failed read as an
    // empty list.
    if (result)
        *result = matrixResult(*result);
    return rows;
}

namespace halvex {
namespace store {

namespace {

const qint64 RegisteredRecheckMs = 1000;

// The mark belongs to the serials: it records the state of the project they were read under. The
// timer stays invalid until the first check.
struct RegisteredSerials {
    QSet<QString> serials;
    ChangeMark mark;
    QElapsedTimer checked;
};

} // namespace

bool isRegisteredSerial(const QString &serial)
{
    static RegisteredSerials picture;
    Stores &s = stores();
    if (!s.matrixList)
        return false;
    // Comparing two counters costs no file access, so this process's own writes and reloads are
    // noticed on the very next call. An invalid timer marks the first call.
    const bool ownChange
        = !picture.checked.isValid() || s.writes != picture.mark.writes || s.reloads != picture.mark.reloads;
    if (ownChange || picture.checked.elapsed() >= RegisteredRecheckMs) {
        // The mark is taken before the rows are read. A write that lands in between then shows as
        // a difference at a later check; taken afterwards, the mark would hide it.
        const ChangeMark mark = projectChangeMark();
        // The timer restarts even when nothing changed, so a flood of calls leads to one such
        // check in 1000 ms while this process writes nothing.
        picture.checked.start();
        if (mark != picture.mark) {
            picture.serials.clear();
            for (const MatrixRow &row : s.matrixList->all())
                picture.serials.insert(row.serial);
            picture.mark = mark;
        }
    }
    return picture.serials.contains(serial);
}

} // namespace store
} // namespace halvex
