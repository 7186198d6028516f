// The picture of the project the matrix checks compare with is kept between
// checks only while a fresh read would give the same: after each kind of
// change it must equal a fresh read, and it may be kept only where nothing it
// is made of can have changed. The project reader's grouped reads of the
// per-object tables must give what the tables hold one by one, a missing
// table included.

#include "compare/checker.h"
#include "compare/comparison.h"
#include "halvex.h"
#include "halvex_platform.h"
#include "project_fixture.h"
#include "registry/registry.h"
#include "store/storeconnection.h"
#include "store/stores.h"
#include "transfer/project_reader.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <cstring>

namespace {

// In decimal this is 4294966785, the number in the names of the key tables that the SQL below
// addresses directly.
const unsigned int kSuper = 0xFFFFFE01u;

bool sameRules(const std::vector<transfer::ProjectRule> &a, const std::vector<transfer::ProjectRule> &b)
{
    // Given both ends, std::equal also compares the lengths, so a missing or extra rule at the end
    // counts as a difference.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.id == y.id && x.position == y.position && x.src == y.src && x.dst == y.dst;
    });
}

bool sameKeys(const std::vector<transfer::ProjectKey> &a, const std::vector<transfer::ProjectKey> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        // Compares the sorted form as well as the nodes, so a held picture whose two forms had
        // drifted apart would not pass as fresh.
        return x.super == y.super && x.key == y.key && x.nodes == y.nodes && x.sorted == y.sorted;
    });
}

// Whether the held picture is what a fresh read of the project gives now.
bool heldIsFresh()
{
    const compare::Picture &held = compare::currentPicture();
    compare::Picture fresh;
    compare::load(fresh);
    return sameRules(held.project.rules, fresh.project.rules) && held.project.supers == fresh.project.supers
        && sameKeys(held.project.keys, fresh.project.keys) && held.registered == fresh.registered;
}

// Statements run on a connection of their own, as another program would.
bool runElsewhere(const QStringList &statements)
{
    // The inner block ends the life of the database handle before the connection is removed; Qt
    // requires that no handle still uses a connection being removed. After the first failure the
    // remaining statements are skipped.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        // Opens the file of project 1, so the fixture's project has to be that one for these
        // writes to reach it.
        db.setDatabaseName(halvex::store::projectFilePath(1));
        ok = db.open();
        for (const QString &statement : statements)
            ok = ok && QSqlQuery(db).exec(statement);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    return ok;
}

// Runs one background check and waits for its end, as the matrix page does.
bool checkInBackground()
{
    bool done = false;
    if (MatrixManagerDiffCheckStart([](void *flag) { *static_cast<bool *>(flag) = true; }, &done) != 0)
        return false;
    const QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The store's grouped reads end when control is back in the event loop.
    halvex::store::endReadTransactions();
    return done;
}

// Whether the background check's picture, now held, and its outcome for
// serial are what a fresh read of the project and a fresh comparison give.
bool checkedIsFresh(const QString &serial)
{
    const compare::Picture *held = compare::heldPictureIfCurrent();
    const MatrixEntry *matrix = halvex::registry::readEntry(serial);
    if (!held || !matrix)
        return false;
    compare::Picture fresh;
    compare::load(fresh);
    const MATRIX_DIFF_SUMMARY *outcome = compare::heldOutcome(*matrix);
    const MATRIX_DIFF_SUMMARY expected = compare::summarise(fresh, *matrix);
    return compare::sameProject(*held, fresh) && outcome && std::memcmp(outcome, &expected, sizeof expected) == 0;
}

} // namespace

class TestHeldPicture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void followsOwnWrites_data();
    void followsOwnWrites();
    void writtenTable_data();
    void writtenTable();
    void groupedReadsMatchEachTable();
    void backgroundCheckFollowsEveryChange_data();
    void backgroundCheckFollowsEveryChange();
    void backgroundCheckReadsOnlyWhatWasWritten();

private:
    std::unique_ptr<ProjectFixture> m_project;
};

// Both the change rows and groupedReadsMatchEachTable() depend on these exact identifiers;
// changing one here means changing the SQL and the expected nodes there.
void TestHeldPicture::init()
{
    m_project.reset(new ProjectFixture);
    QVERIFY(m_project->open());
    // Two rules, a super node whose key names a node, a set and a nested set,
    // a zone, a node and a matrix.
    QCOMPARE(MatrixDbProxyAdd(1, QStringLiteral("hall")), 0);
    QCOMPARE(MatrixDbCommDevAdd(0x10, QStringLiteral("gate")), 0);
    // Rule 1 gets source 0x11 and destination 0x21, rule 2 gets 0x12 and 0x22.
    for (unsigned int rule = 1; rule <= 2; ++rule) {
        QCOMPARE(MatrixDbStaticRuleListAdd(rule), 0);
        QCOMPARE(MatrixDbStaticRuleAddSrc(rule, 0x10 + rule), 0);
        QCOMPARE(MatrixDbStaticRuleAddDst(rule, 0x20 + rule), 0);
    }
    QCOMPARE(MatrixDbSetAdd(100, QStringLiteral("outer")), 0);
    QCOMPARE(MatrixDbSetAdd(101, QStringLiteral("inner")), 0);
    QCOMPARE(MatrixDbSetContentAdd(100, 0x30, SET_TYPE_COMM_DEVICE), 0);
    // Nests set 101 in set 100, so key 0, which names node 0x10 and set 100, expands to 0x10, 0x30
    // and 0x31.
    QCOMPARE(MatrixDbSetContentAdd(100, 101, SET_TYPE_SET), 0);
    QCOMPARE(MatrixDbSetContentAdd(101, 0x31, SET_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSuperDevAdd(kSuper, QStringLiteral("desk"), SUPER_DEVICE_TYPE(0)), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(kSuper, 0, QStringLiteral("k0")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper, 0, 0x10, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper, 0, 100, KEY_CONTENT_TYPE_SET), 0);
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("m"), QStringLiteral("SN1"), 0x7F000002u), 0);
}

void TestHeldPicture::cleanup()
{
    m_project.reset();
}

// "kept" tells whether the same picture object must survive the change. A row with false demands a
// new read even where, as for a renamed node, the content may come out equal.
void TestHeldPicture::followsOwnWrites_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("withTrigger");
    QTest::addColumn<bool>("kept");
    // The one change that may keep the picture: the zone list is no part of what is compared.
    QTest::newRow("zone renamed") << QStringLiteral("zone") << false << true;
    // Written through connections whose commits the zone connection's
    // data_version cannot tell from another program's: read again.
    QTest::newRow("node renamed") << QStringLiteral("node") << false << false;
    QTest::newRow("set renamed") << QStringLiteral("setname") << false << false;
    QTest::newRow("rule member added") << QStringLiteral("rule") << false << false;
    QTest::newRow("key member added") << QStringLiteral("key") << false << false;
    QTest::newRow("nested set member added") << QStringLiteral("set") << false << false;
    QTest::newRow("set added") << QStringLiteral("newset") << false << false;
    QTest::newRow("matrix address changed") << QStringLiteral("matrix") << false << false;
    // The same rename as in the first row, but now it also changes rule 1. Judging by the table
    // named in the statement alone would keep an outdated picture.
    QTest::newRow("zone renamed, a trigger adds a rule member") << QStringLiteral("zone") << true << false;
    // An own harmless write must not hide a foreign one that follows it before the next refresh.
    QTest::newRow("zone renamed, then a write elsewhere") << QStringLiteral("zone+elsewhere") << false << false;
}

void TestHeldPicture::followsOwnWrites()
{
    QFETCH(QString, change);
    QFETCH(bool, withTrigger);
    QFETCH(bool, kept);
    if (withTrigger) {
        // Created before the first refresh, so that the only change between the two refreshes is
        // the rename that fires it.
        QVERIFY(runElsewhere({QStringLiteral("CREATE TRIGGER zone_rule AFTER UPDATE ON proxy_list BEGIN "
                                             "INSERT INTO static_rule_1_dst VALUES (0x55); END")}));
    }
    compare::refreshPicture();
    // The object's address is what tells a kept picture from a replaced one; equal content could
    // not.
    const compare::Picture *before = &compare::currentPicture();
    QVERIFY(heldIsFresh());

    // Matches both "zone" and "zone+elsewhere". The chain below starts with an if of its own, so
    // the second of these makes the rename and then the foreign write.
    if (change.startsWith(QLatin1String("zone")))
        QCOMPARE(MatrixDbProxyChangeName(1, QStringLiteral("lobby")), 0);
    if (change == QLatin1String("zone+elsewhere"))
        QVERIFY(runElsewhere({QStringLiteral("insert into super_dev_4294966785_key_0 values (64, 1)")}));
    else if (change == QLatin1String("node"))
        QCOMPARE(MatrixDbCommDevChangeName(0x10, QStringLiteral("door")), 0);
    else if (change == QLatin1String("setname"))
        QCOMPARE(MatrixDbSetChangeName(101, QStringLiteral("core")), 0);
    else if (change == QLatin1String("rule"))
        QCOMPARE(MatrixDbStaticRuleAddSrc(2, 0x40), 0);
    else if (change == QLatin1String("key"))
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper, 0, 0x41, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    else if (change == QLatin1String("set"))
        QCOMPARE(MatrixDbSetContentAdd(101, 0x42, SET_TYPE_COMM_DEVICE), 0);
    else if (change == QLatin1String("newset"))
        QCOMPARE(MatrixDbSetAdd(102, QStringLiteral("new")), 0);
    else if (change == QLatin1String("matrix"))
        QCOMPARE(MatrixDbMatrixChangeIp(1, 0x7F000003u), 0);

    // Decides whether to keep or reread. The check after it holds for every row: whichever was
    // chosen, the picture has to equal a fresh read.
    compare::refreshPicture();
    QCOMPARE(&compare::currentPicture() == before, kept);
    QVERIFY(heldIsFresh());
}

// The upper rows name exactly one table, given back in lower case. The lower ones expect an empty
// name, because their form is not one the function resolves to a single table.
void TestHeldPicture::writtenTable_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::newRow("insert") << QStringLiteral("insert into set_5 VALUES (:type, :id)") << QStringLiteral("set_5");
    // The name ends at the opening parenthesis although no space comes before it.
    QTest::newRow("insert with columns") << QStringLiteral("insert into proxy_list(id) values (1)")
                                         << QStringLiteral("proxy_list");
    // Leading spaces and letter case must not matter: "Proxy_List" has to equal the name the
    // tables are known by.
    QTest::newRow("update, other case") << QStringLiteral("  UPDATE Proxy_List set name=:name where id=:id")
                                        << QStringLiteral("proxy_list");
    QTest::newRow("delete") << QStringLiteral("delete from comm_device_list where id=:id")
                            << QStringLiteral("comm_device_list");
    // The words between TABLE and the name have to be skipped, or "IF" would be taken for the
    // table.
    QTest::newRow("create") << QStringLiteral("CREATE TABLE IF NOT EXISTS static_rule_1_src (id INTEGER)")
                            << QStringLiteral("static_rule_1_src");
    QTest::newRow("drop") << QStringLiteral("DROP TABLE IF EXISTS super_dev_7_key_3")
                          << QStringLiteral("super_dev_7_key_3");
    QTest::newRow("insert or replace") << QStringLiteral("insert or replace into proxy_list values (1, 'a')")
                                       << QString();
    QTest::newRow("quoted name") << QStringLiteral("delete from \"proxy_list\"") << QString();
    QTest::newRow("qualified name") << QStringLiteral("update main.proxy_list set name='a'") << QString();
    // Naming only the first table would hide the write to set_1, so the whole text counts as
    // unresolved.
    QTest::newRow("two statements") << QStringLiteral("delete from proxy_list;delete from set_1") << QString();
    QTest::newRow("other statement") << QStringLiteral("VACUUM") << QString();
    QTest::newRow("no name") << QStringLiteral("insert into ") << QString();
}

void TestHeldPicture::writtenTable()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QCOMPARE(halvex::store::writtenTable(sql), table);
}

void TestHeldPicture::groupedReadsMatchEachTable()
{
    // Enough rules and keys for several grouped statements, with tables
    // missing here and there: each missing table reads as empty and costs no
    // other table its rows.
    const unsigned int rules = 205;
    // Starts at 3 because init() has made rules 1 and 2. Each rule gets its own number as source
    // and the next one as destination, so rows mixed up between tables would show.
    for (unsigned int rule = 3; rule <= rules; ++rule) {
        QCOMPARE(MatrixDbStaticRuleListAdd(rule), 0);
        QCOMPARE(MatrixDbStaticRuleAddSrc(rule, rule), 0);
        QCOMPARE(MatrixDbStaticRuleAddDst(rule, rule + 1), 0);
    }
    QCOMPARE(MatrixDbSuperDevKeyAdd(kSuper, 1, QStringLiteral("k1")), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper, 1, 0x12, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    // Drops only member tables. Rule 100 and key 1 stay in their lists and must still be read,
    // just without those members.
    QVERIFY(runElsewhere({QStringLiteral("DROP TABLE static_rule_100_src"), QStringLiteral("DROP TABLE set_101"),
                          QStringLiteral("DROP TABLE super_dev_4294966785_key_1")}));

    const std::vector<transfer::ProjectRule> read = transfer::readProjectRules();
    QCOMPARE(read.size(), size_t(rules));
    for (const transfer::ProjectRule &rule : read) {
        // Rules 1 and 2 carry the values from init(), the others those of the loop: rule 2 expects
        // 0x12 and 0x22, rule 3 expects 3 and 4.
        const unsigned int src = rule.id > 2 ? rule.id : 0x10 + rule.id;
        const unsigned int dst = rule.id > 2 ? rule.id + 1 : 0x20 + rule.id;
        // Rule 100 has lost its source table and reads as empty there, while its destination 101
        // below must survive.
        QCOMPARE(rule.src, rule.id == 100 ? transfer::NodeSet() : transfer::NodeSet{src});
        QCOMPARE(rule.dst, transfer::NodeSet{dst});
    }
    // Key 0 names a node and the set whose nested set is gone; key 1's
    // member table is gone.
    transfer::ProjectPicture keys;
    transfer::readProjectKeys(keys);
    QCOMPARE(keys.keys.size(), size_t(2));
    // Node 0x31 was held by the dropped set 101 and is gone; 0x30, a direct member of set 100,
    // remains.
    QCOMPARE(keys.keys[0].nodes, (transfer::NodeSet{0x10, 0x30}));
    QVERIFY(keys.keys[1].nodes.empty());
}

// What each kind of change looks like to the background check, which keeps
// the rows it read and reads again only the tables this process wrote to,
// or everything after another connection's commit: after its next run the
// picture and the outcome are always what fresh reads give.
void TestHeldPicture::backgroundCheckFollowsEveryChange_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : { "zone",
                                "node",
                                "setname",
                                "rule member added",
                                "rule member removed",
                                "rule added",
                                "rule deleted",
                                "key member added",
                                "key member removed",
                                "key added",
                                "key deleted",
                                "super node added",
                                "super node deleted",
                                "nested set member added",
                                "set gains a nested set",
                                "set member removed",
                                "set added to key",
                                "matrix address changed",
                                "matrix deleted",
                                "elsewhere",
                                "elsewhere and here",
                                "trigger" })
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TestHeldPicture::backgroundCheckFollowsEveryChange()
{
    QFETCH(QString, change);
    const QString serial = QStringLiteral("SN1");
    MatrixManagerInitial();
    MatrixManagerclearMatrix();
    MatrixManageraddMatrix(serial);
    MatrixManagerReportBaseCfg(serial, nullptr);
    MatrixManagersetBaseInfoGetFlag(serial);
    MatrixManageraddRule(serial, 1);
    MatrixManageraddSrcNode(serial, 1, 0x11);
    MatrixManageraddDstNode(serial, 1, 0x21);
    MatrixManageraddSuper(serial, int(kSuper));
    MatrixManageraddKey(serial, int(kSuper), 0);
    MatrixManageraddNode(serial, int(kSuper), 0, 0x10);
    QVERIFY(checkInBackground());
    QVERIFY(checkedIsFresh(serial));
    if (change == QLatin1String("trigger")) {
        QVERIFY(runElsewhere({ QStringLiteral("CREATE TRIGGER zone_rule AFTER UPDATE ON proxy_list BEGIN "
                                              "INSERT INTO static_rule_1_dst VALUES (0x55); END") }));
        QVERIFY(checkInBackground());
    }

    if (change == QLatin1String("zone") || change == QLatin1String("trigger"))
        QCOMPARE(MatrixDbProxyChangeName(1, QStringLiteral("lobby")), 0);
    else if (change == QLatin1String("node"))
        QCOMPARE(MatrixDbCommDevChangeName(0x10, QStringLiteral("door")), 0);
    else if (change == QLatin1String("setname"))
        QCOMPARE(MatrixDbSetChangeName(101, QStringLiteral("core")), 0);
    else if (change == QLatin1String("rule member added"))
        QCOMPARE(MatrixDbStaticRuleAddSrc(2, 0x40), 0);
    else if (change == QLatin1String("rule member removed"))
        QCOMPARE(MatrixDbStaticRuleDeleteDst(1, 0x21), 0);
    else if (change == QLatin1String("rule added")) {
        QCOMPARE(MatrixDbStaticRuleListAdd(3), 0);
        QCOMPARE(MatrixDbStaticRuleAddSrc(3, 0x13), 0);
        QCOMPARE(MatrixDbStaticRuleAddDst(3, 0x23), 0);
    } else if (change == QLatin1String("rule deleted"))
        QCOMPARE(MatrixDbStaticRuleListDelete(1), 0);
    else if (change == QLatin1String("key member added"))
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper, 0, 0x41, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    else if (change == QLatin1String("key member removed"))
        QCOMPARE(MatrixDbSuperDevKeyContentDelete(kSuper, 0, 100), 0);
    else if (change == QLatin1String("key added")) {
        QCOMPARE(MatrixDbSuperDevKeyAdd(kSuper, 5, QStringLiteral("k5")), 0);
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper, 5, 101, KEY_CONTENT_TYPE_SET), 0);
    } else if (change == QLatin1String("key deleted"))
        QCOMPARE(MatrixDbSuperDevKeyDelete(kSuper, 0), 0);
    else if (change == QLatin1String("super node added")) {
        QCOMPARE(MatrixDbSuperDevAdd(kSuper + 1, QStringLiteral("desk 2"), SUPER_DEVICE_TYPE(0)), 0);
        QCOMPARE(MatrixDbSuperDevKeyAdd(kSuper + 1, 0, QStringLiteral("k0")), 0);
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper + 1, 0, 0x44, KEY_CONTENT_TYPE_COMM_DEVICE), 0);
    } else if (change == QLatin1String("super node deleted"))
        QCOMPARE(MatrixDbSuperDevDelete(kSuper), 0);
    else if (change == QLatin1String("nested set member added"))
        QCOMPARE(MatrixDbSetContentAdd(101, 0x42, SET_TYPE_COMM_DEVICE), 0);
    else if (change == QLatin1String("set gains a nested set")) {
        QCOMPARE(MatrixDbSetAdd(103, QStringLiteral("deeper")), 0);
        QCOMPARE(MatrixDbSetContentAdd(103, 0x45, SET_TYPE_COMM_DEVICE), 0);
        QCOMPARE(MatrixDbSetContentAdd(101, 103, SET_TYPE_SET), 0);
    } else if (change == QLatin1String("set member removed"))
        QCOMPARE(MatrixDbSetContentDelete(100, 101), 0);
    else if (change == QLatin1String("set added to key")) {
        QCOMPARE(MatrixDbSetAdd(102, QStringLiteral("new")), 0);
        QCOMPARE(MatrixDbSetContentAdd(102, 0x43, SET_TYPE_COMM_DEVICE), 0);
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(kSuper, 0, 102, KEY_CONTENT_TYPE_SET), 0);
    } else if (change == QLatin1String("matrix address changed"))
        QCOMPARE(MatrixDbMatrixChangeIp(1, 0x7F000003u), 0);
    else if (change == QLatin1String("matrix deleted"))
        QCOMPARE(MatrixDbMatrixDelete(1), 0);
    else if (change == QLatin1String("elsewhere"))
        QVERIFY(runElsewhere({ QStringLiteral("insert into super_dev_4294966785_key_0 values (64, 1)") }));
    if (change == QLatin1String("elsewhere and here")) {
        // Both show as one new data version: what was written here is read
        // at once, and the whole project by the next check that follows no
        // write here, or once the check has been idle.
        QCOMPARE(MatrixDbStaticRuleAddSrc(2, 0x40), 0);
        QVERIFY(runElsewhere({ QStringLiteral("insert into super_dev_4294966785_key_0 values (64, 1)") }));
        QVERIFY(checkInBackground());
        QTRY_VERIFY_WITH_TIMEOUT(checkInBackground() && checkedIsFresh(serial), 5000);
        return;
    }
    QVERIFY(checkInBackground());
    QVERIFY(checkedIsFresh(serial));
}

// The rows read after this process's own writes: only the tables written,
// and nothing at all when only tables the picture is not made of were.
void TestHeldPicture::backgroundCheckReadsOnlyWhatWasWritten()
{
    compare::ProjectCheck check;
    compare::CheckRequest request;
    request.file = halvex::store::stores().projectFile;
    request.generation = halvex::store::projectGeneration();
    check.run(request);
    QCOMPARE(check.lastRead(), 2);
    check.run(request);
    QCOMPARE(check.lastRead(), 0);

    request.wrote = true;
    request.tables = QStringList { QStringLiteral("proxy_list") };
    QCOMPARE(MatrixDbProxyChangeName(1, QStringLiteral("lobby")), 0);
    check.run(request);
    QCOMPARE(check.lastRead(), 0);
    // The new data version may hide another program's commit as well.
    QVERIFY(check.needsVerifying());

    request.tables = QStringList { QStringLiteral("static_rule_2_src") };
    QCOMPARE(MatrixDbStaticRuleAddSrc(2, 0x40), 0);
    const compare::CheckResult result = check.run(request);
    QCOMPARE(check.lastRead(), 1);
    compare::Picture fresh;
    compare::load(fresh);
    QVERIFY(compare::sameProject(*result.picture, fresh));

    // A table the check cannot place makes it read everything.
    request.tables = QStringList { QStringLiteral("sqlite_sequence") };
    check.run(request);
    QCOMPARE(check.lastRead(), 2);
    QVERIFY(!check.needsVerifying());

    // Another connection's commit, with no write here: everything.
    QVERIFY(runElsewhere({ QStringLiteral("insert into static_rule_1_src values (80)") }));
    request.wrote = false;
    request.tables.clear();
    const compare::CheckResult after = check.run(request);
    QCOMPARE(check.lastRead(), 2);
    compare::load(fresh);
    QVERIFY(compare::sameProject(*after.picture, fresh));
}

QTEST_GUILESS_MAIN(TestHeldPicture)
#include "tst_heldpicture.moc"
