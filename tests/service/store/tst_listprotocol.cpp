// The count, allocate, fill and release steps, family by family.

#include "storetestsupport.h"

#include "store/commdevicelistdb.h"
#include "store/matrixlistdb.h"
#include "store/setdb.h"
#include "store/staticruledb.h"
#include "store/stores.h"
#include "store/superdevicedb.h"

#include <QtTest>

#include <functional>
#include <vector>

using storetest::Fixture;

namespace {

// In decimal this is 4294966790, the number in the table name that the keys family clears. A
// change here needs the same change there.
const unsigned int superNode = 0xFFFFFE06u;
const unsigned int keyNumber = 3;
const unsigned int setId = 5;
// The set, key and rule numbers here belong to the rows init() makes; the member families hang
// their own rows under them.
const unsigned int ruleId = 1;

// One table as the program reads it. Every family renders a record as text,
// so that one test compares them all.
struct Family {
    const char *name;
    // The identifiers the rows are added with, not in ascending order.
    QList<unsigned int> ids;
    // Families whose table has no name column take the name and ignore it, so that one loop can
    // add to them all.
    std::function<int(unsigned int id, const QString &name)> add;
    std::function<int()> count;
    // Allocates n records, fills them and releases them. Returns the fill
    // result; *rows gets the filled records, *restEmpty whether the strings
    // of the records beyond them stayed empty.
    std::function<int(int n, QStringList *rows, bool *restEmpty)> read;
    // The rendering of the row added with id and the name nameOf(id).
    std::function<QString(unsigned int id)> expected;
    // Deletes the row that init() made in this family's table, if any.
    QString clearHostRow;
    // The library's own read of the whole table, rendered as read renders
    // it, with *result its code; empty for a family the library never reads whole.
    std::function<QStringList(int *result)> whole = {};
};

using halvex::store::stores;

// One of the library's whole-table reads: the number of rows it gave.
using Read = std::function<int(int *result)>;

// Renders rows the way the families render their records.
template <typename Rows, typename Render>
QStringList rendered(const Rows &rows, Render render)
{
    QStringList out;
    for (const auto &row : rows)
        out << render(row);
    return out;
}

QString rowIdAndName(const halvex::store::NamedRow &r)
{
    return QString::number(r.id) + QLatin1Char(':') + r.name;
}

QString rowIdAndType(const halvex::store::MemberRow &r)
{
    return QString::number(r.id) + QLatin1Char(':') + QString::number(r.type);
}

QString rowId(unsigned int id)
{
    return QString::number(id);
}

QString nameOf(unsigned int id)
{
    // The apostrophe is deliberate: nameOf(10) is n'10, which would end an SQL string early if a
    // name were pasted into a statement unquoted. Getting it back whole shows that names survive
    // the trip.
    return QStringLiteral("n'%1").arg(id);
}

// Takes one family through allocate, fill and release with the same n. Records are rendered to
// strings of their own before the release, so the rows outlive the array.
template <typename Record, typename Malloc, typename Fill, typename Release, typename Render, typename Unfilled>
int readRecords(int n, QStringList *rows, bool *restEmpty, Malloc malloc, Fill fill, Release release, Render render,
                Unfilled unfilledIsEmpty)
{
    Record *records = malloc(n);
    // -100 is a result no test expects, so a failed allocation shows as a wrong fill count instead
    // of a crash.
    if (!records)
        return -100;
    const int filled = fill(records, n);
    *restEmpty = true;
    // With n = 5 and three rows in the table, records 0 to 2 are rendered and records 3 and 4 must
    // still hold their empty strings. With n = 0 or -1 the loop does not run and restEmpty stays
    // true.
    for (int i = 0; i < n; ++i) {
        if (i < filled)
            rows->append(render(records[i]));
        else
            *restEmpty = *restEmpty && unfilledIsEmpty(records[i]);
    }
    // The release needs the count given to the allocation, because it also frees the strings the
    // records point to.
    release(records, n);
    return filled;
}

// The name is a pointer to a string the allocation made, so it may be followed for filled and
// unfilled records alike.
template <typename Record>
QString idAndName(const Record &r)
{
    return QString::number(r.id) + QLatin1Char(':') + *r.name;
}

template <typename Record>
bool nameIsEmpty(const Record &r)
{
    return r.name->isEmpty();
}

template <typename Record>
QString idAndType(const Record &r)
{
    return QString::number(r.id) + QLatin1Char(':') + QString::number(r.type);
}

// Stands in for nameIsEmpty where a record holds only numbers: there is nothing to check beyond
// the filled part.
template <typename Record>
bool noStrings(const Record &)
{
    return true;
}

// The counterpart of readRecords for families whose record is a bare identifier. There are no
// strings to inspect, so restEmpty is simply true.
int readIds(int n, QStringList *rows, bool *restEmpty, const std::function<int(unsigned int *, int)> &fill)
{
    unsigned int *ids = MatrixDbStaticRuleMalloc(n);
    if (!ids)
        return -100;
    const int filled = fill(ids, n);
    // Bounded by n as well as by the answer, so a fill that reported more than it was given room
    // for would not lead to a read past the array.
    for (int i = 0; i < filled && i < n; ++i)
        rows->append(QString::number(ids[i]));
    *restEmpty = true;
    // Arrays of either allocator go to either release.
    MatrixDbStaticRuleListFree(ids);
    return filled;
}

// Must match what idAndName makes of a filled record: withName(10) gives 10:n'10.
QString withName(unsigned int id)
{
    return QString::number(id) + QLatin1Char(':') + nameOf(id);
}

// The type follows from the identifier by the same formula the add functions use. 0xFFFFFE20
// leaves 1 when divided by 3 and so gets type 2; 0xFFFFFE07 and 0xFFFFFE10 leave 0 and get type 1.
QString withType(unsigned int id)
{
    return QStringLiteral("%1:%2").arg(id).arg(id % 3 + 1);
}

QString idOnly(unsigned int id)
{
    return QString::number(id);
}

// Added as 30, 10, 20 and expected back as 10, 20, 30, so reading in insertion order would be
// noticed.
const QList<unsigned int> unsortedIds = {30, 10, 20};
// These lie above the range of a signed int. An identifier that came back through a signed number
// would be rendered as negative and fail the comparison.
const QList<unsigned int> superIds = {0xFFFFFE20u, 0xFFFFFE07u, 0xFFFFFE10u};

// Builds the table the data-driven tests run over. Only functions are stored, none is called here,
// so it can be built before a project is open. A family's position is the index the test rows
// carry.
std::vector<Family> families()
{
    using namespace std::placeholders;
    std::vector<Family> all;
    // The project list is not part of a project, and init() leaves it empty, so this family needs
    // no host row cleared.
    all.push_back({"projects", unsortedIds, MatrixDbSystemAdd, MatrixDbSystemGetNum,
                   [](int n, QStringList *rows, bool *rest) {
                       return readRecords<MATRIX_SYSTEM_INFO>(
                           n, rows, rest, MatrixDbSystemGetInfoMalloc, MatrixDbSystemGetInfo,
                           MatrixDbSystemGetInfoFree, idAndName<MATRIX_SYSTEM_INFO>, nameIsEmpty<MATRIX_SYSTEM_INFO>);
                   },
                   withName, QString()});
    // Renders the four columns, so that a swapped name and serial would show. The row for 10 reads
    // 10:n'10|n'10-sn|10000.
    all.push_back({"matrices", unsortedIds,
                   [](unsigned int id, const QString &n) {
                       return MatrixDbMatrixAdd(id, n, n + QStringLiteral("-sn"), id * 1000);
                   },
                   MatrixDbMatrixGetNum,
                   [](int n, QStringList *rows, bool *rest) {
                       return readRecords<MATRIX_DB_INFO>(
                           n, rows, rest, MatrixDbMatrixGetInfoMalloc, MatrixDbMatrixGetInfo,
                           MatrixDbMatrixGetInfoFree,
                           [](const MATRIX_DB_INFO &r) {
                               // Name and serial go into one arg call, which replaces both at
                               // once; in separate calls a percent sign in the name could be taken
                               // for the next placeholder.
                               return QStringLiteral("%1:%2|%3|%4").arg(r.id).arg(*r.name, *r.serial).arg(r.ip);
                           },
                           [](const MATRIX_DB_INFO &r) { return r.name->isEmpty() && r.serial->isEmpty(); });
                   },
                   [](unsigned int id) {
                       return QStringLiteral("%1:%2|%3|%4")
                           .arg(id)
                           .arg(nameOf(id), nameOf(id) + QStringLiteral("-sn"))
                           .arg(id * 1000);
                   },
                   QString(), [](int *result) {
                       // The same format as the exported read above, since wholeTable compares the
                       // two texts directly.
                       return rendered(stores().matrixList->all(result), [](const halvex::store::MatrixRow &r) {
                           return QStringLiteral("%1:%2|%3|%4").arg(r.id).arg(r.name, r.serial).arg(r.ip);
                       });
                   }});
    // The zone functions take a signed identifier, hence the cast; the identifiers used here are
    // small enough for it.
    all.push_back({"zones", unsortedIds, [](unsigned int id, const QString &n) { return MatrixDbProxyAdd(int(id), n); },
                   MatrixDbProxyGetNum,
                   [](int n, QStringList *rows, bool *rest) {
                       return readRecords<PROXY_DB_INFO>(n, rows, rest, MatrixDbProxyGetInfoMalloc,
                                                         MatrixDbProxyGetInfo, MatrixDbProxyGetInfoFree,
                                                         idAndName<PROXY_DB_INFO>, nameIsEmpty<PROXY_DB_INFO>);
                   },
                   withName, QString()});
    all.push_back({"common nodes", unsortedIds, MatrixDbCommDevAdd, MatrixDbCommDevGetDeviceNum,
                   [](int n, QStringList *rows, bool *rest) {
                       return readRecords<COMM_DEVICE_DB_INFO>(
                           n, rows, rest, MatrixDbCommDevGetInfoMalloc, MatrixDbCommDevGetDeviceInfo,
                           MatrixDbCommDevGetInfoFree, idAndName<COMM_DEVICE_DB_INFO>,
                           nameIsEmpty<COMM_DEVICE_DB_INFO>);
                   },
                   withName, QString(),
                   [](int *result) { return rendered(stores().commDeviceList->all(result), rowIdAndName); }});
    // init() adds superNode to this table, so its row has to go before three rows can be counted.
    all.push_back({"super nodes", superIds,
                   [](unsigned int id, const QString &n) {
                       return MatrixDbSuperDevAdd(id, n, SUPER_DEVICE_TYPE(id % 3 + 1));
                   },
                   MatrixDbSuperDevGetDeviceNum,
                   [](int n, QStringList *rows, bool *rest) {
                       return readRecords<SUPER_DEVICE_DB_INFO>(
                           n, rows, rest, MatrixDbSuperDevGetDeviceInfoMalloc, MatrixDbSuperDevGetDeviceInfo,
                           MatrixDbSuperDevGetDeviceInfoFree,
                           [](const SUPER_DEVICE_DB_INFO &r) {
                               return idAndName(r) + QLatin1Char('|') + QString::number(r.type);
                           },
                           nameIsEmpty<SUPER_DEVICE_DB_INFO>);
                   },
                   [](unsigned int id) { return withName(id) + QLatin1Char('|') + QString::number(id % 3 + 1); },
                   QStringLiteral("delete from super_device_list"), [](int *result) {
                       return rendered(stores().superDeviceList->all(result), [](const halvex::store::SuperNodeRow &r) {
                           return QString::number(r.id) + QLatin1Char(':') + r.name + QLatin1Char('|')
                               + QString::number(r.type);
                       });
                   }});
    // Zero is among the identifiers on purpose: key 0 has to be stored and read back as an
    // ordinary key, first in the order 0, 7, 31.
    all.push_back({"keys", {31, 0, 7},
                   [](unsigned int id, const QString &n) { return MatrixDbSuperDevKeyAdd(superNode, id, n); },
                   [] { return MatrixDbSuperDevKeyGetKeyNum(superNode); },
                   [](int n, QStringList *rows, bool *rest) {
                       // The key functions also take the super node. bind fixes it and leaves the
                       // array and its size open, which is the shape readRecords calls.
                       return readRecords<SUPER_DEVICE_KEY_INFO>(
                           n, rows, rest, MatrixDbSuperDevKeyGetKeyInfoMalloc,
                           std::bind(MatrixDbSuperDevKeyGetKeyInfo, superNode, _1, _2),
                           MatrixDbSuperDevKeyGetKeyInfoFree, idAndName<SUPER_DEVICE_KEY_INFO>,
                           nameIsEmpty<SUPER_DEVICE_KEY_INFO>);
                   },
                   withName, QStringLiteral("delete from super_dev_4294966790_key"),
                   [](int *result) { return rendered(stores().superDeviceKey->all(superNode, result), rowIdAndName); }});
    // Members belong to one key of one super node, so both numbers are fixed here. init() makes
    // that key but no members, so there is no row to clear.
    all.push_back({"key members", superIds,
                   [](unsigned int id, const QString &) {
                       return MatrixDbSuperDevKeyContentAdd(superNode, keyNumber, id,
                                                            SUPER_DEVICE_KEY_CONTENT_TYPE(id % 3 + 1));
                   },
                   [] { return MatrixDbSuperDevKeyContentGetNum(superNode, keyNumber); },
                   [](int n, QStringList *rows, bool *rest) {
                       return readRecords<SUPER_DEVICE_KEY_CONTENT_INFO>(
                           n, rows, rest, MatrixDbSuperDevKeyContentGetInfoMalloc,
                           std::bind(MatrixDbSuperDevKeyContentGetInfo, superNode, keyNumber, _1, _2),
                           MatrixDbSuperDevKeyContentGetInfoFree, idAndType<SUPER_DEVICE_KEY_CONTENT_INFO>,
                           noStrings<SUPER_DEVICE_KEY_CONTENT_INFO>);
                   },
                   withType, QString(), [](int *result) {
                       return rendered(stores().superDeviceKeyContent->all(superNode, keyNumber, result), rowIdAndType);
                   }});
    // Clearing deletes the row of the host set from the list by plain SQL, so that the count
    // starts at zero.
    all.push_back({"sets", unsortedIds, MatrixDbSetAdd, MatrixDbSetGetNum,
                   [](int n, QStringList *rows, bool *rest) {
                       return readRecords<SET_LIST_INFO>(n, rows, rest, MatrixDbSetGetInfoMalloc, MatrixDbSetGetInfo,
                                                         MatrixDbSetGetInfoFree, idAndName<SET_LIST_INFO>,
                                                         nameIsEmpty<SET_LIST_INFO>);
                   },
                   withName, QStringLiteral("delete from set_list"),
                   [](int *result) { return rendered(stores().setList->all(result), rowIdAndName); }});
    // The members of the set init() made; it starts without any, so nothing has to be cleared.
    all.push_back({"set members", superIds,
                   [](unsigned int id, const QString &) {
                       return MatrixDbSetContentAdd(setId, id, SET_TYPE(id % 3 + 1));
                   },
                   [] { return MatrixDbSetContentGetNum(setId); },
                   [](int n, QStringList *rows, bool *rest) {
                       return readRecords<SET_INFO>(n, rows, rest, MatrixDbSetContentGetInfoMalloc,
                                                    std::bind(MatrixDbSetContentGetInfo, setId, _1, _2),
                                                    MatrixDbSetContentGetInfoFree, idAndType<SET_INFO>,
                                                    noStrings<SET_INFO>);
                   },
                   withType, QString(),
                   [](int *result) { return rendered(stores().set->all(setId, result), rowIdAndType); }});
    // These identifiers include 1, which is also ruleId. Unless the row from init() is deleted
    // first, adding rule 1 would meet a row that is already there.
    all.push_back({"static rules", {3, 1, 2},
                   [](unsigned int id, const QString &) { return MatrixDbStaticRuleListAdd(id); },
                   MatrixDbStaticRuleListGetNum,
                   [](int n, QStringList *rows, bool *rest) {
                       return readIds(n, rows, rest, MatrixDbStaticRuleListGetInfo);
                   },
                   idOnly, QStringLiteral("delete from static_rule_list"),
                   [](int *result) { return rendered(stores().staticRuleList->all(result), rowId); }});
    // Sources and destinations are two lists of the same rule, read through different functions;
    // each family starts with its own list empty.
    all.push_back({"rule sources", {0x30, 0x10, 0x20},
                   [](unsigned int id, const QString &) { return MatrixDbStaticRuleAddSrc(ruleId, id); },
                   [] { return MatrixDbStaticRuleGetSrcNum(ruleId); },
                   [](int n, QStringList *rows, bool *rest) {
                       // Only the rule number is fixed; readIds supplies the array and its size.
                       return readIds(n, rows, rest, std::bind(MatrixDbStaticRuleGetSrcInfo, ruleId, _1, _2));
                   },
                   idOnly, QString(), [](int *result) {
                       return rendered(stores().staticRule->all(QStaticRule::Sources, ruleId, result), rowId);
                   }});
    all.push_back({"rule destinations", superIds,
                   [](unsigned int id, const QString &) { return MatrixDbStaticRuleAddDst(ruleId, id); },
                   [] { return MatrixDbStaticRuleGetDstNum(ruleId); },
                   [](int n, QStringList *rows, bool *rest) {
                       return readIds(n, rows, rest, std::bind(MatrixDbStaticRuleGetDstInfo, ruleId, _1, _2));
                   },
                   idOnly, QString(), [](int *result) {
                       return rendered(stores().staticRule->all(QStaticRule::Destinations, ruleId, result), rowId);
                   }});
    return all;
}

} // namespace

// Needed for a std::function to be used as a test data column and fetched again in
// wholeTableOfAMissingTable.
Q_DECLARE_METATYPE(Read)

class TestListProtocol : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.stop(); }

    void emptyTable_data() { families_data(); }
    void emptyTable();
    void fill_data();
    void fill();
    void wholeTable_data();
    void wholeTable();
    void wholeTableOfAMissingTable_data();
    void wholeTableOfAMissingTable();
    void releaseAcceptsNull();
    void allocateCreatesEmptyStrings_data();
    void allocateCreatesEmptyStrings();

private:
    void families_data();
    // Returns a copy; the index comes from families_data or one of the crossed data functions,
    // which count over the same vector.
    Family family(int index) const { return m_families.at(std::size_t(index)); }
    void clearHostRow(const Family &family);

    Fixture m_fixture;
    // Filled when the test object is made, before init() runs; the data functions need the names
    // then and call nothing in the store.
    std::vector<Family> m_families = families();
};

void TestListProtocol::init()
{
    // Project 1's tables are made directly, so that the project list itself
    // stays empty for the projects family.
    QVERIFY(m_fixture.startEmpty());
    // The tables are made through a separate connection that is closed again before MatrixDbReload
    // opens the project, so the store finds them in place.
    QVERIFY(storetest::runSql(
        m_fixture.projectFile(1),
        {QStringLiteral("CREATE TABLE set_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"),
         QStringLiteral("CREATE TABLE static_rule_list (id INTEGER PRIMARY KEY AUTOINCREMENT)"),
         QStringLiteral("CREATE TABLE comm_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"),
         QStringLiteral("CREATE TABLE super_device_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,type TEXT)"),
         QStringLiteral(
             "CREATE TABLE matrix_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,serial TEXT,ip INTEGER)"),
         QStringLiteral("CREATE TABLE proxy_list (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)")}));
    QCOMPARE(MatrixDbReload(1), 0);
    // The tables the member families live in.
    QCOMPARE(MatrixDbSuperDevAdd(superNode, QStringLiteral("host"), SUPER_DEVICE_TYPE_WIRED), 0);
    // The order matters: the super node comes before its key, because a key is stored in a table
    // belonging to its node.
    QCOMPARE(MatrixDbSuperDevKeyAdd(superNode, keyNumber, QStringLiteral("host key")), 0);
    QCOMPARE(MatrixDbSetAdd(setId, QStringLiteral("host set")), 0);
    QCOMPARE(MatrixDbStaticRuleListAdd(ruleId), 0);
}

// One row per family, carrying its position rather than the family itself, which would need a
// metatype of its own.
void TestListProtocol::families_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < m_families.size(); ++i)
        QTest::newRow(m_families[i].name) << int(i);
}

// Goes to the file directly instead of through the store's delete functions, so only the listed
// rows vanish. A failed check returns from this helper alone, not from the test that called it.
void TestListProtocol::clearHostRow(const Family &f)
{
    if (!f.clearHostRow.isEmpty())
        QVERIFY(storetest::runSql(m_fixture.projectFile(1), {f.clearHostRow}));
}

void TestListProtocol::emptyTable()
{
    QFETCH(int, index);
    const Family f = family(index);
    clearHostRow(f);
    QCOMPARE(f.count(), 0);
    QStringList rows;
    bool restEmpty = false;
    // Room for four records and none to put in them: the fill reports 0 and the strings of all
    // four stay empty.
    QCOMPARE(f.read(4, &rows, &restEmpty), 0);
    QCOMPARE(rows, QStringList());
    QVERIFY(restEmpty);
}

// Crosses the twelve families with five array sizes, which makes sixty rows.
void TestListProtocol::fill_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("filled");
    struct Case {
        const char *name;
        int n;
        int filled;
    };
    // filled is the smaller of n and the three rows added, and never below zero. For n = -1 the
    // allocation must still return an array, or readRecords would answer -100 instead of 0.
    const Case cases[] = {
        {"more than the rows", 5, 3}, {"exactly the rows", 3, 3}, {"fewer than the rows", 2, 2},
        {"zero", 0, 0},               {"negative", -1, 0},
    };
    for (std::size_t i = 0; i < m_families.size(); ++i) {
        for (const Case &c : cases)
            QTest::addRow("%s, %s", m_families[i].name, c.name) << int(i) << c.n << c.filled;
    }
}

// Adds three rows out of order, then reads them back through an array of n records. Count, order,
// content and the untouched remainder are checked separately.
void TestListProtocol::fill()
{
    QFETCH(int, index);
    QFETCH(int, n);
    QFETCH(int, filled);
    const Family f = family(index);
    clearHostRow(f);
    for (unsigned int id : f.ids)
        QCOMPARE(f.add(id, nameOf(id)), 0);
    // Exactly three, which also proves that no host row was left in the table.
    QCOMPARE(f.count(), 3);

    // Sorted as unsigned numbers, the order in which the store is expected to list them. For the
    // identifiers 30, 10, 20 and n = 2, the expected rows are those of 10 and 20.
    QList<unsigned int> ascending = f.ids;
    std::sort(ascending.begin(), ascending.end());
    QStringList expected;
    for (int i = 0; i < filled; ++i)
        expected << f.expected(ascending.at(i));

    QStringList rows;
    bool restEmpty = false;
    QCOMPARE(f.read(n, &rows, &restEmpty), filled);
    QCOMPARE(rows, expected);
    QVERIFY(restEmpty);
}

// The library's own readers take a table in one read, in the order the
// exported fill gives, with no count asked first.
void TestListProtocol::wholeTable_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < m_families.size(); ++i) {
        // Projects and zones have no whole-table read, so their function is empty and calling it
        // would throw; they get no row here.
        if (m_families[i].whole)
            QTest::newRow(m_families[i].name) << int(i);
    }
}

// Checks the library's read twice: on the empty table, where it gives no rows and the code 0, and
// after three adds, where the code is the number of rows.
void TestListProtocol::wholeTable()
{
    QFETCH(int, index);
    const Family f = family(index);
    clearHostRow(f);
    // Starts at a value the read should not give, so a read that left the result unwritten would
    // fail the check for 0.
    int result = -100;
    QCOMPARE(f.whole(&result), QStringList());
    QCOMPARE(result, 0);
    for (unsigned int id : f.ids)
        QCOMPARE(f.add(id, nameOf(id)), 0);
    QStringList rows;
    bool restEmpty = false;
    QCOMPARE(f.read(3, &rows, &restEmpty), 3);
    // Compared with what the exported fill gave, not with the expected text, so the two ways of
    // reading are held to the same content and order.
    QCOMPARE(f.whole(&result), rows);
    QCOMPARE(result, 3);
}

// A read that fails gives no rows at all and the store's code, as a failed
// count or fill does.
void TestListProtocol::wholeTableOfAMissingTable_data()
{
    QTest::addColumn<Read>("read");
    // Adding 1 to a number from init() names something never created: here super node 0xFFFFFE07,
    // which has no key table in this test.
    QTest::newRow("keys of a super node without its table")
        << Read([](int *result) { return int(stores().superDeviceKey->all(superNode + 1, result).size()); });
    // The super node exists and has a key 3; only key 4, and with it the member table, is absent.
    QTest::newRow("members of a key without its table") << Read(
        [](int *result) { return int(stores().superDeviceKeyContent->all(superNode, keyNumber + 1, result).size()); });
    QTest::newRow("members of a set without its table")
        << Read([](int *result) { return int(stores().set->all(setId + 1, result).size()); });
    QTest::newRow("sources of a rule without its tables") << Read(
        [](int *result) { return int(stores().staticRule->all(QStaticRule::Sources, ruleId + 1, result).size()); });
}

void TestListProtocol::wholeTableOfAMissingTable()
{
    QFETCH(Read, read);
    // Starts at 0, the code of an empty table, so the failing read has to write -2 itself to pass.
    // An empty table and a missing one thus stay distinguishable.
    int result = 0;
    QCOMPARE(read(&result), 0);
    QCOMPARE(result, -2);
}

// The count of 3 is passed with the null pointer on purpose: a release that looped over the count
// before looking at the pointer would crash here.
void TestListProtocol::releaseAcceptsNull()
{
    QCOMPARE(MatrixDbSystemGetInfoFree(nullptr, 3), 0);
    QCOMPARE(MatrixDbMatrixGetInfoFree(nullptr, 3), 0);
    QCOMPARE(MatrixDbProxyGetInfoFree(nullptr, 3), 0);
    QCOMPARE(MatrixDbCommDevGetInfoFree(nullptr, 3), 0);
    QCOMPARE(MatrixDbSuperDevGetDeviceInfoFree(nullptr, 3), 0);
    QCOMPARE(MatrixDbSuperDevKeyGetKeyInfoFree(nullptr, 3), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentGetInfoFree(nullptr, 3), 0);
    QCOMPARE(MatrixDbSetGetInfoFree(nullptr, 3), 0);
    QCOMPARE(MatrixDbSetContentGetInfoFree(nullptr, 3), 0);
    QCOMPARE(MatrixDbStaticRuleListFree(nullptr), 0);
    QCOMPARE(MatrixDbStaticRuleFree(nullptr), 0);
    // Arrays of no records are still arrays, and are released like any other.
    QCOMPARE(MatrixDbSetGetInfoFree(MatrixDbSetGetInfoMalloc(0), 0), 0);
    // A negative count is treated like zero on both sides; the release gets the same -4 the
    // allocation got.
    QCOMPARE(MatrixDbMatrixGetInfoFree(MatrixDbMatrixGetInfoMalloc(-4), -4), 0);
    QCOMPARE(MatrixDbStaticRuleFree(MatrixDbStaticRuleListMalloc(0)), 0);
    QCOMPARE(MatrixDbSetContentGetInfoFree(MatrixDbSetContentGetInfoMalloc(0), 0), 0);
    // Fill functions write nothing through a null array.
    QCOMPARE(MatrixDbSetGetInfo(nullptr, 5), 0);
    // The table does hold a row here, rule 1 from init(), so 0 comes from the missing array and
    // not from an empty table.
    QCOMPARE(MatrixDbStaticRuleListGetInfo(nullptr, 5), 0);
}

void TestListProtocol::allocateCreatesEmptyStrings_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("one") << 1;
    // A thousand records check that the strings are made for the whole array and not just for its
    // start.
    QTest::newRow("many") << 1000;
}

void TestListProtocol::allocateCreatesEmptyStrings()
{
    QFETCH(int, n);
    MATRIX_DB_INFO *matrices = MatrixDbMatrixGetInfoMalloc(n);
    QVERIFY(matrices);
    for (int i = 0; i < n; ++i) {
        QVERIFY(matrices[i].name && matrices[i].serial);
        // Two separate strings are required: with a shared one, filling the serial would overwrite
        // the name and the release would delete the same string twice.
        QVERIFY(matrices[i].name != matrices[i].serial);
        QVERIFY(matrices[i].name->isEmpty() && matrices[i].serial->isEmpty());
    }
    // The strings are still as allocated, so this also releases an array that was never filled.
    MatrixDbMatrixGetInfoFree(matrices, n);

    MATRIX_SYSTEM_INFO *projects = MatrixDbSystemGetInfoMalloc(n);
    QVERIFY(projects);
    for (int i = 0; i < n; ++i)
        QVERIFY(projects[i].name && projects[i].name->isEmpty());
    // A string the caller cleared is skipped by the release.
    delete projects[0].name;
    // The pointer has to be cleared after the delete, since the release tells by null that there
    // is nothing left to free; a stale pointer would be deleted again.
    projects[0].name = nullptr;
    QCOMPARE(MatrixDbSystemGetInfoFree(projects, n), 0);
}

QTEST_GUILESS_MAIN(TestListProtocol)
#include "tst_listprotocol.moc"
