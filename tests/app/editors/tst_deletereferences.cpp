// Deleting a zone, a common node, a super node or a set that the project
// still uses: the page asks first, lists where the object is used, and on
// "删除并移除" takes it out of every one of those places; on "取消" nothing
// in the store changes.

#include "confirmanswer.h"
#include "editortestsupport.h"
#include "listeditorkit.h"
#include "membertexts.h"
#include "qcommonnodemanagerdlg.h"
#include "qsetmanagerdlg.h"
#include "qsupernodemanagerdlg.h"
#include "qzonemanagerdlg.h"
#include "references.h"
#include "windowfixture.h"

#include "halvex_store.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace EditorTest;
using ConfirmTest::Answer;
using ConfirmTest::Choice;

namespace {

// The zone is the part above the low byte, so 0x0301 is node 1 of zone 3. The page shows it as the
// eight-digit text 00000301, which the tests use to find its row.
constexpr uint Desk = 0x0301;  // zone 3, used everywhere
constexpr uint Door = 0x0302;  // zone 3, used by rule 1 only
constexpr uint Spare = 0x0401; // zone 4, used nowhere
// The super node page shows the low part of these identifiers as the number: 0xFFFFFE06 is found
// there under the row text 6, and 0xFFFFFE07 under 7.
constexpr uint Console6 = 0xFFFFFE06;
constexpr uint Console7 = 0xFFFFFE07;

// Zone 3 holds Desk and Door; zone 4 holds Spare; zone 5 is empty. Rule 1 goes from Desk to
// Door; key 2 (index 1) of "调度台6" holds Desk and set 1; key 1 of "调度台7"
// holds super node 6; set 1 holds Desk and super node 6; set 2 holds set 1.
void buildProject()
{
    // The store calls must follow the fixture's init(), which sets up the project they write to.
    MatrixDbProxyAdd(3, QStringLiteral("Hall"));
    MatrixDbProxyAdd(4, QStringLiteral("Yard"));
    MatrixDbProxyAdd(5, QStringLiteral("Lobby"));
    MatrixDbCommDevAdd(Desk, QStringLiteral("Desk"));
    MatrixDbCommDevAdd(Door, QStringLiteral("Door"));
    MatrixDbCommDevAdd(Spare, QStringLiteral("Spare"));
    MatrixDbStaticRuleListAdd(1);
    MatrixDbStaticRuleAddSrc(1, Desk);
    MatrixDbStaticRuleAddDst(1, Door);
    MatrixDbSuperDevAdd(Console6, QStringLiteral("调度台6"), SUPER_DEVICE_TYPE_WIRED);
    // Keys are stored by an index that starts at 0, while the name and the question text count
    // from 1: index 1 is K2 and is listed as “调度台6”的按键2.
    MatrixDbSuperDevKeyAdd(Console6, 1, QStringLiteral("K2"));
    MatrixDbSuperDevKeyContentAdd(Console6, 1, Desk, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyContentAdd(Console6, 1, 1, KEY_CONTENT_TYPE_SET);
    MatrixDbSuperDevAdd(Console7, QStringLiteral("调度台7"), SUPER_DEVICE_TYPE_WIRED);
    MatrixDbSuperDevKeyAdd(Console7, 0, QStringLiteral("K1"));
    MatrixDbSuperDevKeyContentAdd(Console7, 0, Console6, KEY_CONTENT_TYPE_SUPER_DEVICE);
    MatrixDbSetAdd(1, QStringLiteral("S1"));
    MatrixDbSetContentAdd(1, Desk, SET_TYPE_COMM_DEVICE);
    MatrixDbSetContentAdd(1, Console6, SET_TYPE_SUPER_DEVICE);
    MatrixDbSetAdd(2, QStringLiteral("S2"));
    // Set 2 is itself used nowhere, which makes it the set that can go without a question,
    // although it has a member.
    MatrixDbSetContentAdd(2, 1, SET_TYPE_SET);
}

// Every row of every table of the project file, so that "nothing changed"
// can be compared whole.
QStringList storeContents(const QString &path)
{
    QStringList rows;
    {
        // A named connection of its own keeps this reading apart from the store's connection. The
        // inner block ends the life of db and of the queries before removeDatabase() is called,
        // because Qt wants no object left using a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("contents"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery tables(db);
            // Sorted by name so that the order of the tables in the result does not depend on how
            // they were created.
            tables.exec(QStringLiteral("select name from sqlite_master where type='table' order by name"));
            while (tables.next()) {
                const QString table = tables.value(0).toString();
                QSqlQuery query(db);
                query.exec(QStringLiteral("select * from \"%1\"").arg(table));
                // The table's name is added even when it has no rows, so creating or dropping an
                // empty table also counts as a change.
                rows << table;
                while (query.next()) {
                    QStringList values;
                    for (int i = 0; i < query.record().count(); ++i)
                        values << query.value(i).toString();
                    rows << table + QLatin1Char(':') + values.join(QLatin1Char(','));
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("contents"));
    return rows;
}

// What a test needs to open a page by its short name: a factory, and the object name of the table
// whose row buttons it clicks. The widget comes back without a parent, so the caller owns it.
struct PageCase {
    std::function<QWidget *()> make;
    const char *table;
};

// Maps the short names zone, node and super; any other name gives the set page. The table names
// must match the object names exactly as they are spelled in the forms.
PageCase pageFor(const QString &page)
{
    if (page == QLatin1String("zone"))
        return { [] { return new QZoneManagerDlg; }, "m_tableZoneWidget" };
    if (page == QLatin1String("node"))
        return { [] { return new QCommonNodeManagerDlg; }, "m_tableCommonNodeList" };
    if (page == QLatin1String("super"))
        return { [] { return new QSuperNodeManagerDlg; }, "m_tabelSuperNodeList" };
    return { [] { return new QSetManagerDlg; }, "m_tableSetList" };
}

// Whether the object is still stored under its own list.
bool stillStored(const QString &page, uint id)
{
    // An object counts as stored when its name comes back non-empty. This works because
    // buildProject() gives every zone, node, super node and set a name.
    if (page == QLatin1String("zone"))
        return !MatrixDbProxyGetName(int(id)).isEmpty();
    if (page == QLatin1String("node"))
        return !MatrixDbCommDevGetNameByID(id).isEmpty();
    if (page == QLatin1String("super"))
        return !MatrixDbSuperDevGetNameByID(id).isEmpty();
    return !MatrixDbSetGetName(id).isEmpty();
}

// A zone has no member kind of its own and would fall through to CommonNode, so the tests handle
// zones through placesOfZone() before they come here.
MemberKind kindOf(const QString &page)
{
    if (page == QLatin1String("super"))
        return MemberKind::SuperNode;
    if (page == QLatin1String("set"))
        return MemberKind::Set;
    return MemberKind::CommonNode;
}

// ---- The places found table by table, one statement per member table ----------

std::vector<uint> ruleSide(uint rule, bool sources)
{
    // The count may come back as zero or negative. It is clamped before it sizes the vector, and
    // the read is skipped in that case, so a side whose table is gone simply gives an empty list.
    const int n = sources ? MatrixDbStaticRuleGetSrcNum(rule) : MatrixDbStaticRuleGetDstNum(rule);
    std::vector<uint> ids(size_t(std::max(n, 0)));
    const int got = n <= 0 ? 0
        : sources          ? MatrixDbStaticRuleGetSrcInfo(rule, ids.data(), n)
                           : MatrixDbStaticRuleGetDstInfo(rule, ids.data(), n);
    // Cuts the list to what was really read, so that zeros from the initial sizing never pass for
    // identifiers.
    ids.resize(size_t(std::max(got, 0)));
    return ids;
}

std::vector<uint> superIds()
{
    std::vector<uint> ids;
    const int n = MatrixDbSuperDevGetDeviceNum();
    // The array is given back through the matching Free call with the same count. The read happens
    // only when there is an array and n is positive, so an empty list passes through with got at
    // 0.
    SUPER_DEVICE_DB_INFO *info = MatrixDbSuperDevGetDeviceInfoMalloc(n);
    const int got = info && n > 0 ? MatrixDbSuperDevGetDeviceInfo(info, n) : 0;
    for (int i = 0; i < got; ++i)
        ids.push_back(info[i].id);
    MatrixDbSuperDevGetDeviceInfoFree(info, n);
    return ids;
}

// Returns the stored key indexes, which start at 0, in the order the store lists them. It uses the
// same count, allocate, read and free steps as superIds().
std::vector<uint> keyIds(uint super)
{
    std::vector<uint> ids;
    const int n = MatrixDbSuperDevKeyGetKeyNum(super);
    SUPER_DEVICE_KEY_INFO *info = MatrixDbSuperDevKeyGetKeyInfoMalloc(n);
    const int got = info && n > 0 ? MatrixDbSuperDevKeyGetKeyInfo(super, info, n) : 0;
    for (int i = 0; i < got; ++i)
        ids.push_back(info[i].id);
    MatrixDbSuperDevKeyGetKeyInfoFree(info, n);
    return ids;
}

// The order in which the store lists the sets is kept, because the walk below is compared with the
// library's answer line by line.
std::vector<uint> setIds()
{
    std::vector<uint> ids;
    const int n = MatrixDbSetGetNum();
    SET_LIST_INFO *info = MatrixDbSetGetInfoMalloc(n);
    const int got = info && n > 0 ? MatrixDbSetGetInfo(info, n) : 0;
    for (int i = 0; i < got; ++i)
        ids.push_back(info[i].id);
    MatrixDbSetGetInfoFree(info, n);
    return ids;
}

// One line per place, every field, so that a difference shows whole.
QString line(References::Holder holder, uint owner, uint key, uint member, const QString &text)
{
    // Owner and member are written in hex and the key in decimal: Desk in key index 1 of Console6
    // gives the holder's number followed by fffffe06 1 301 and the text. The text is filled in
    // last, so a percent sign with a digit inside a name cannot be taken for a placeholder.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(int(holder))
        .arg(owner, 0, 16)
        .arg(key)
        .arg(member, 0, 16)
        .arg(text);
}

QStringList lines(const QList<References::Place> &places)
{
    QStringList out;
    for (const References::Place &p : places)
        out << line(p.holder, p.owner, p.key, p.member, p.text);
    return out;
}

// Builds the expected answer with plain reads of one member table at a time. The order is part of
// the result: rules first, each with its sources before its destinations, then the keys super node
// by super node, then the sets.
QStringList walkedPlaces(MemberKind kind, const QSet<uint> &ids)
{
    using References::Holder;
    QStringList out;
    // Only common nodes are looked for in rules; for super nodes and sets the walk starts with the
    // keys.
    if (kind == MemberKind::CommonNode) {
        int position = 0;
        const int n = MatrixDbStaticRuleListGetNum();
        std::vector<uint> rules(size_t(std::max(n, 0)));
        rules.resize(size_t(std::max(n > 0 ? MatrixDbStaticRuleListGetInfo(rules.data(), n) : 0, 0)));
        for (const uint rule : rules) {
            // The text names a rule by its place in the list, counted from 1, while the owner
            // field keeps the rule's own number. Every rule is counted, including those that do
            // not use the node; otherwise later rules would be named wrongly.
            ++position;
            for (const uint node : ruleSide(rule, true))
                if (ids.contains(node))
                    out << line(Holder::RuleSources, rule, 0, node, QStringLiteral("规则%1的源").arg(position));
            for (const uint node : ruleSide(rule, false))
                if (ids.contains(node))
                    out << line(Holder::RuleDestinations, rule, 0, node, QStringLiteral("规则%1的目标").arg(position));
        }
    }
    for (const uint super : superIds()) {
        // The keys of the super node being looked up are left out, as they belong to the object
        // itself. Console6 standing in its own key 0 is therefore not a place, but Console6 in a
        // key of Console7 is.
        if (kind == MemberKind::SuperNode && ids.contains(super))
            continue;
        for (const uint key : keyIds(super)) {
            const int n = MatrixDbSuperDevKeyContentGetNum(super, key);
            std::vector<SUPER_DEVICE_KEY_CONTENT_INFO> members(size_t(std::max(n, 0)));
            const int got = n > 0 ? MatrixDbSuperDevKeyContentGetInfo(super, key, members.data(), n) : 0;
            for (int i = 0; i < got; ++i)
                if (memberKindOf(members[size_t(i)].type) == kind && ids.contains(members[size_t(i)].id))
                    out << line(Holder::Key, super, key, members[size_t(i)].id,
                                QStringLiteral("“%1”的按键%2").arg(MatrixDbSuperDevGetNameByID(super)).arg(key + 1));
        }
    }
    for (const uint set : setIds()) {
        // The same holds for a set: set 4 lists itself, and that entry is not a place where
        // something else uses it.
        if (kind == MemberKind::Set && ids.contains(set))
            continue;
        const int n = MatrixDbSetContentGetNum(set);
        std::vector<SET_INFO> members(size_t(std::max(n, 0)));
        const int got = n > 0 ? MatrixDbSetContentGetInfo(set, members.data(), n) : 0;
        for (int i = 0; i < got; ++i)
            if (memberKindOf(members[size_t(i)].type) == kind && ids.contains(members[size_t(i)].id))
                out << line(Holder::Set, set, 0, members[size_t(i)].id,
                            QStringLiteral("集合%1“%2”").arg(set).arg(MatrixDbSetGetName(set)));
    }
    return out;
}

// More of every kind of place on top of buildProject: rules out of number
// order, a node on both sides of one rule, sets nested three deep, a set that
// lists itself, and member tables of a rule side, a key and a set that are gone.
void extendProject(const QString &path)
{
    // Rules are added as 9, 5, 7 after rule 1, so a rule's number and its place in the list
    // differ. Mixing the two up would show in the compared lines.
    MatrixDbStaticRuleListAdd(9);
    MatrixDbStaticRuleAddSrc(9, Door);
    MatrixDbStaticRuleAddDst(9, Desk);
    MatrixDbStaticRuleListAdd(5);
    MatrixDbStaticRuleAddSrc(5, Desk);
    MatrixDbStaticRuleAddSrc(5, Door);
    MatrixDbStaticRuleAddDst(5, Desk);
    // Rule 7 has Desk on both sides, but its destination table is dropped below, so only the
    // source side remains to be found.
    MatrixDbStaticRuleListAdd(7);
    MatrixDbStaticRuleAddSrc(7, Desk);
    MatrixDbStaticRuleAddDst(7, Desk);
    MatrixDbSetAdd(3, QStringLiteral("S3"));
    MatrixDbSetContentAdd(3, 2, SET_TYPE_SET);
    MatrixDbSetContentAdd(3, Desk, SET_TYPE_COMM_DEVICE);
    MatrixDbSetContentAdd(3, Console7, SET_TYPE_SUPER_DEVICE);
    MatrixDbSetAdd(4, QStringLiteral("S4"));
    // Set 4 contains itself as well as set 3, which contains set 2, which contains set 1. Only
    // direct membership counts as a place, so looking up set 1 finds set 2 but neither set 3 nor
    // set 4.
    MatrixDbSetContentAdd(4, 4, SET_TYPE_SET);
    MatrixDbSetContentAdd(4, 3, SET_TYPE_SET);
    MatrixDbSetContentAdd(4, Door, SET_TYPE_COMM_DEVICE);
    MatrixDbSetAdd(6, QStringLiteral("S6"));
    MatrixDbSetContentAdd(6, Desk, SET_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyAdd(Console7, 3, QStringLiteral("K4"));
    MatrixDbSuperDevKeyContentAdd(Console7, 3, Door, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyContentAdd(Console7, 3, Desk, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyContentAdd(Console7, 3, 4, KEY_CONTENT_TYPE_SET);
    MatrixDbSuperDevKeyAdd(Console7, 5, QStringLiteral("K6"));
    MatrixDbSuperDevKeyContentAdd(Console7, 5, Desk, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyAdd(Console6, 0, QStringLiteral("K1"));
    MatrixDbSuperDevKeyContentAdd(Console6, 0, Console7, KEY_CONTENT_TYPE_SUPER_DEVICE);
    // Console6 in one of its own keys is the entry that the walk has to pass over.
    MatrixDbSuperDevKeyContentAdd(Console6, 0, Console6, KEY_CONTENT_TYPE_SUPER_DEVICE);
    MatrixDbSuperDevKeyContentAdd(Console6, 0, 3, KEY_CONTENT_TYPE_SET);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // Only the member tables are dropped. Rule 7, set 6 and key 5 are still listed by
            // their owners, so both ways of reading must cope with an owner whose members cannot
            // be read and still go on to the places after it.
            query.exec(QStringLiteral("DROP TABLE static_rule_7_dst"));
            query.exec(QStringLiteral("DROP TABLE set_6"));
            // The table name holds the super node's identifier in decimal, here
            // super_dev_4294966791_key_5.
            query.exec(QStringLiteral("DROP TABLE super_dev_%1_key_5").arg(Console7));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("drop"));
}

} // namespace

class TestDeleteReferences : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deleteAsksAndRemovesReferences_data();
    void deleteAsksAndRemovesReferences();
    void failedRemovalKeepsTheObject_data();
    void failedRemovalKeepsTheObject();
    void longListsAreCut();
    void placesEqualTheTableWalk_data();
    void placesEqualTheTableWalk();

private:
    windowtest::Fixture m_fixture;
};

void TestDeleteReferences::init()
{
    QVERIFY(m_fixture.init());
    // Reached only if the fixture came up, since a failed QVERIFY returns from init() first.
    buildProject();
}

void TestDeleteReferences::cleanup()
{
    m_fixture.cleanup();
}

void TestDeleteReferences::deleteAsksAndRemovesReferences_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("rowText"); // column 0 of the row to delete
    QTest::addColumn<uint>("id");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("places"); // what the question lists, in order
    QTest::addColumn<bool>("agree");

    // Each list ends with the line giving the total, so three places make four entries. The order
    // is that of the question: a zone's nodes, then rules, keys and sets.
    const QStringList deskPlaces = { QStringLiteral("规则1的源"), QStringLiteral("“调度台6”的按键2"),
                                     QStringLiteral("集合1“S1”"), QStringLiteral("共 3 处") };
    const QStringList setPlaces
        = { QStringLiteral("“调度台6”的按键2"), QStringLiteral("集合2“S2”"), QStringLiteral("共 2 处") };
    const QStringList superPlaces
        = { QStringLiteral("“调度台7”的按键1"), QStringLiteral("集合1“S1”"), QStringLiteral("共 2 处") };
    // Door is used only by rule 1 as its destination, yet it appears here because deleting zone 3
    // takes both of its nodes along. Two nodes and four uses make the six places.
    const QStringList zonePlaces = { QStringLiteral("节点00000301“Desk”"), QStringLiteral("节点00000302“Door”"),
                                     QStringLiteral("规则1的源"),          QStringLiteral("规则1的目标"),
                                     QStringLiteral("“调度台6”的按键2"),   QStringLiteral("集合1“S1”"),
                                     QStringLiteral("共 6 处") };
    for (const bool agree : { true, false }) {
        const char *answer = agree ? "删除" : "取消";
        QTest::addRow("used node, %s", answer) << "node" << "00000301" << Desk << true << deskPlaces << agree;
        QTest::addRow("used set, %s", answer) << "set" << "1" << 1u << true << setPlaces << agree;
        QTest::addRow("used super node, %s", answer)
            << "super" << "6" << Console6 << true << superPlaces << agree;
        // A super node is asked about even though nothing uses it; an unused node or set is not.
        // With an empty list only the question itself and the result are checked.
        QTest::addRow("unused super node, %s", answer) << "super" << "7" << Console7 << true << QStringList() << agree;
        QTest::addRow("zone with nodes, %s", answer) << "zone" << "3" << 3u << true << zonePlaces << agree;
    }
    QTest::newRow("unused node goes at once") << "node" << "00000401" << Spare << false << QStringList() << true;
    QTest::newRow("unused set goes at once") << "set" << "2" << 2u << false << QStringList() << true;
    // Nothing uses Spare, but the question still comes, because the zone's node would be deleted
    // with it.
    QTest::newRow("zone with an unused node") << "zone" << "4" << 4u << true
                                              << QStringList { QStringLiteral("节点00000401“Spare”"),
                                                               QStringLiteral("共 1 处") }
                                              << true;
    QTest::newRow("zone without nodes goes at once") << "zone" << "5" << 5u << false << QStringList() << true;
}

void TestDeleteReferences::deleteAsksAndRemovesReferences()
{
    QFETCH(QString, page);
    QFETCH(QString, rowText);
    QFETCH(uint, id);
    QFETCH(bool, asked);
    QFETCH(QStringList, places);
    QFETCH(bool, agree);

    const PageCase pageCase = pageFor(page);
    std::unique_ptr<QWidget> widget(pageCase.make());
    showPage(widget.get());
    auto *table = widget->findChild<QTableView *>(QLatin1String(pageCase.table));
    QVERIFY(table);
    const int row = columnTexts(table, 0).indexOf(rowText);
    QVERIFY(row >= 0);
    // Taken once the page is open and its row is found, so that only what the click does can make
    // a difference.
    const QStringList before = storeContents(m_fixture.databasePath());

    // Must exist before the click: the checks right after the click expect the question to have
    // been answered already.
    Answer answer(agree ? Choice::GoOn : Choice::Cancel);
    clickRowButton(table, row);

    QCOMPARE(answer.asked(), asked ? 1 : 0);
    if (asked) {
        QVERIFY(answer.cancelWasDefault());
        for (const QString &place : places)
            QVERIFY2(answer.text().contains(place), qPrintable(answer.text()));
        // Listed in this order, nothing else.
        const QStringList lines = answer.text().split(QLatin1Char('\n'));
        // Compares the end of the question with the expected entries. For Desk these are the last
        // four lines, three places and the total, while the wording above them stays free.
        QCOMPARE(lines.mid(lines.size() - places.size()), places);
    }
    if (!agree) {
        // Compares each row of each table, so a removal that began before the user was asked would
        // be found even if the object itself were still there.
        QCOMPARE(storeContents(m_fixture.databasePath()), before);
        QVERIFY(columnTexts(table, 0).contains(rowText));
        return;
    }
    QVERIFY(!stillStored(page, id));
    QVERIFY(!columnTexts(table, 0).contains(rowText));
    // Nothing names it any more: neither it nor, for a zone, its nodes.
    if (page == QLatin1String("zone")) {
        QVERIFY(References::placesOfZone(int(id)).isEmpty());
    } else {
        // Asks the library again after the deletion. A single member entry left behind in a rule,
        // key or set would still name the identifier and appear here.
        QVERIFY(References::placesOf(kindOf(page), id).isEmpty());
    }
    // What was not listed is untouched: Door stays in rule 1 unless its zone went.
    QCOMPARE(MatrixDbStaticRuleGetDstNum(1), page == QLatin1String("zone") && id == 3 ? 0 : 1);
}

void TestDeleteReferences::failedRemovalKeepsTheObject_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<uint>("id");
    // Each of these objects is named by set 1 or set 2, directly or, for the zone, through Desk.
    // Without that, the refusing triggers would never come into play.
    QTest::newRow("node") << QStringLiteral("node") << QStringLiteral("00000301") << Desk;
    QTest::newRow("set") << QStringLiteral("set") << QStringLiteral("1") << 1u;
    QTest::newRow("super node") << QStringLiteral("super") << QStringLiteral("6") << Console6;
    QTest::newRow("zone") << QStringLiteral("zone") << QStringLiteral("3") << 3u;
}

// The project file refuses to let members out of the sets (set 1 names Desk
// and "调度台6", set 2 names set 1): the object must stay, with its row, and
// a zone's nodes with it, so that nothing is left naming what is gone.
void TestDeleteReferences::failedRemovalKeepsTheObject()
{
    QFETCH(QString, page);
    QFETCH(QString, rowText);
    QFETCH(uint, id);

    const PageCase pageCase = pageFor(page);
    std::unique_ptr<QWidget> widget(pageCase.make());
    showPage(widget.get());
    auto *table = widget->findChild<QTableView *>(QLatin1String(pageCase.table));
    QVERIFY(table);
    const int row = columnTexts(table, 0).indexOf(rowText);
    QVERIFY(row >= 0);
    {
        // The triggers are made after the page has opened and its row is found, over a separate
        // connection that is closed again before the click, so the page meets the refusal only
        // while deleting.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refuse_deletes"));
        db.setDatabaseName(m_fixture.databasePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const char *set : { "set_1", "set_2" })
            QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE DELETE ON %1 "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(QLatin1String(set))));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refuse_deletes"));

    Answer answer(Choice::GoOn);
    clickRowButton(table, row);
    // The user agrees here, so it is the store's refusal and not a cancelled question that keeps
    // the object.
    QCOMPARE(answer.asked(), 1);
    QVERIFY(stillStored(page, id));
    QVERIFY(columnTexts(table, 0).contains(rowText));
    QVERIFY(!MatrixDbCommDevGetNameByID(Desk).isEmpty());
    // No set names Door, so nothing would have stopped its own deletion. That it stays shows that
    // deleting the zone gives up as a whole and not just for Desk.
    QVERIFY(!MatrixDbCommDevGetNameByID(Door).isEmpty());
}

// Eleven rules use one node: the question shows ten of them and the count.
void TestDeleteReferences::longListsAreCut()
{
    // Rule 1 from buildProject() does not use Spare, so the eleven new rules take places 2 to 12
    // in the list and their numbers in the text match.
    for (uint rule = 2; rule <= 12; ++rule) {
        MatrixDbStaticRuleListAdd(rule);
        MatrixDbStaticRuleAddDst(rule, Spare);
    }
    QCommonNodeManagerDlg page;
    showPage(&page);
    auto *table = page.findChild<QTableView *>(QStringLiteral("m_tableCommonNodeList"));
    Answer answer(Choice::GoOn);
    clickRowButton(table, columnTexts(table, 0).indexOf(QStringLiteral("00000401")));
    QCOMPARE(answer.asked(), 1);
    const QStringList lines = answer.text().split(QLatin1Char('\n'));
    // Ten lines are shown, for rules 2 to 11. Rule 12 is left out of the list but still counted in
    // the total of 11.
    QCOMPARE(lines.filter(QStringLiteral("的目标")).size(), 10);
    QVERIFY(lines.contains(QStringLiteral("规则11的目标")));
    QVERIFY(!lines.contains(QStringLiteral("规则12的目标")));
    QCOMPARE(lines.last(), QStringLiteral("共 11 处"));
    // Cutting the list affects only what is shown: Spare must leave all eleven rules, including
    // the one the question did not name.
    for (uint rule = 2; rule <= 12; ++rule)
        QCOMPARE(MatrixDbStaticRuleGetDstNum(rule), 0);
}

void TestDeleteReferences::placesEqualTheTableWalk_data()
{
    QTest::addColumn<uint>("kind"); // 0: a zone
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("atLeast"); // places the fixture is known to hold

    // Desk's nine places are sources of rules 1, 5 and 7, destinations of rules 9 and 5, key 1 of
    // Console6, key 3 of Console7, and sets 1 and 3. The dropped tables of rule 7, key 5 and set 6
    // add none.
    QTest::newRow("node on both sides and in nested sets") << memberKindValue(MemberKind::CommonNode) << Desk << 9;
    QTest::newRow("node in rules, a key and a set") << memberKindValue(MemberKind::CommonNode) << Door << 5;
    QTest::newRow("node used nowhere") << memberKindValue(MemberKind::CommonNode) << Spare << 0;
    QTest::newRow("super node in keys, its own and others', and sets")
        << memberKindValue(MemberKind::SuperNode) << Console6 << 2;
    QTest::newRow("super node in a key and a set") << memberKindValue(MemberKind::SuperNode) << Console7 << 2;
    QTest::newRow("set in keys and sets") << memberKindValue(MemberKind::Set) << 1u << 2;
    QTest::newRow("nested set") << memberKindValue(MemberKind::Set) << 3u << 2;
    QTest::newRow("set that lists itself") << memberKindValue(MemberKind::Set) << 4u << 1;
    // The two nodes of the zone, the nine places of Desk and the five of Door make 16.
    QTest::newRow("zone") << 0u << 3u << 16;
}

// The answer of the library's compound reads is the table-by-table walk's:
// the same places, fields and words, in the same order.
void TestDeleteReferences::placesEqualTheTableWalk()
{
    QFETCH(uint, kind);
    QFETCH(uint, id);
    QFETCH(int, atLeast);

    extendProject(m_fixture.databasePath());
    QStringList expected;
    QStringList found;
    if (kind == 0) {
        QSet<uint> nodes;
        // The walk has no step for a zone's own nodes, so those lines are taken from the library's
        // answer. The check that they are exactly Desk and Door keeps this from being circular;
        // all remaining places are then walked independently.
        for (const References::Place &p : References::placesOfZone(int(id))) {
            if (p.holder == References::Holder::Zone) {
                nodes.insert(p.member);
                expected << line(p.holder, p.owner, p.key, p.member, p.text);
            }
        }
        QCOMPARE(nodes, (QSet<uint>{ Desk, Door }));
        expected += walkedPlaces(MemberKind::CommonNode, nodes);
        found = lines(References::placesOfZone(int(id)));
    } else {
        const std::optional<MemberKind> memberKind = memberKindOf(kind);
        QVERIFY(memberKind);
        expected = walkedPlaces(*memberKind, { id });
        found = lines(References::placesOf(*memberKind, id));
    }
    // Guards the comparison below, which would also hold if both ways of reading found nothing or
    // stopped equally early.
    QVERIFY2(expected.size() >= atLeast, qPrintable(expected.join(QLatin1Char('\n'))));
    QCOMPARE(found, expected);
}

QTEST_MAIN(TestDeleteReferences)
#include "tst_deletereferences.moc"
