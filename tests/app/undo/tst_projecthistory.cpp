// The project's history: every kind of step undone and redone, compared with
// the project file table by table; steps whose rows other steps changed
// meanwhile; a file changed behind the program's back; the step limit.

#include "projectcommands.h"
#include "projecthistory.h"
#include "temporaryproject.h"

#include "halvex_files.h"
#include "halvex_store.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

using MakeStep = std::function<RowsCommand *()>;
using StoreWay = std::function<void()>;

// The low byte is the number the step texts show: 0xFFFFFE06 appears as 超级节点 6, and the id
// 0xFFFFFE08 added below as 超级节点 8.
constexpr unsigned int Super6 = 0xFFFFFE06u;
constexpr unsigned int Super7 = 0xFFFFFE07u;

// Every table of the project file with its columns and rows in id order, as
// lines of text, read on a connection of the test's own. SQLite's own
// counter of the highest id ever given (sqlite_sequence) is left out: the
// store always names its ids, so nothing reads it.
QStringList dumpProject(const QString &file)
{
    QStringList lines;
    {
        // A named connection keeps these reads apart from the store's own. What the store has not
        // committed is not visible here, so a dump shows what has really reached the file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(file);
        if (!db.open())
            return { QStringLiteral("cannot open") };
        QSqlQuery tables(db);
        tables.exec(QStringLiteral("select name, sql from sqlite_master where type='table' and "
                                   "name <> 'sqlite_sequence' order by name"));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            // The create statement goes into the line with the name, so a table made, dropped or
            // given other columns changes the dump even when it holds no rows.
            lines << QStringLiteral("table %1: %2").arg(table, tables.value(1).toString());
            QSqlQuery rows(db);
            rows.exec(QStringLiteral("select * from \"%1\" order by rowid").arg(table));
            while (rows.next()) {
                QStringList values;
                for (int i = 0; i < rows.record().count(); ++i) {
                    const QVariant v = rows.value(i);
                    // The type name stands before the value, so the number 1 and the text 1 give
                    // different lines. NULL is written without a type, which tells it apart from a
                    // text column that merely holds nothing.
                    values << (v.isNull() ? QStringLiteral("NULL")
                                          : QStringLiteral("%1:%2").arg(QLatin1String(v.typeName()), v.toString()));
                }
                lines << QStringLiteral("  ") + values.join(QLatin1Char('|'));
            }
        }
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection alive when it is removed. The inner
    // block above ends their lives first; without it Qt warns that the connection is still in use
    // and the queries stop working.
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    return lines;
}

// A small project that has every kind of record and every kind of place a
// delete reaches: nodes in rules, keys and sets, a super node in a key of
// another and in a set, a set in a key and in another set.
void seed()
{
    // Records go in before the places that refer to them: a member can only be added to a set or
    // key that exists, as the refused steps further down show with set 77.
    MatrixDbProxyAdd(1, QStringLiteral("一区"));
    MatrixDbProxyAdd(2, QStringLiteral("二区"));
    // The zone of these nodes can be read from the id above its low byte: 0x101 and 0x102 belong
    // to zone 1, 0x201 to zone 2. Deleting zone 1 therefore has to take the first two and leave
    // the third.
    MatrixDbCommDevAdd(0x101, QStringLiteral("甲"));
    MatrixDbCommDevAdd(0x102, QStringLiteral("乙"));
    MatrixDbCommDevAdd(0x201, QStringLiteral("丙"));
    MatrixDbSuperDevAdd(Super6, QStringLiteral("主站六"), SUPER_DEVICE_TYPE_WIRED);
    MatrixDbSuperDevAdd(Super7, QStringLiteral("主站七"), SUPER_DEVICE_TYPE_WIRELESS);
    MatrixDbSuperDevKeyAdd(Super6, 0, QStringLiteral("键一"));
    MatrixDbSuperDevKeyAdd(Super6, 1, QStringLiteral("键二"));
    MatrixDbSuperDevKeyAdd(Super7, 0, QStringLiteral("七键一"));
    MatrixDbSetAdd(5, QStringLiteral("集合五"));
    MatrixDbSetAdd(6, QStringLiteral("集合六"));
    // Set 5 gets three members of two kinds and is itself put into set 6 and into the first key of
    // Super6. Deleting it must clear its own members and both of those places.
    MatrixDbSetContentAdd(5, 0x101, SET_TYPE_COMM_DEVICE);
    MatrixDbSetContentAdd(5, 0x102, SET_TYPE_COMM_DEVICE);
    MatrixDbSetContentAdd(5, Super6, SET_TYPE_SUPER_DEVICE);
    MatrixDbSetContentAdd(6, 5, SET_TYPE_SET);
    MatrixDbSuperDevKeyContentAdd(Super6, 0, 0x101, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyContentAdd(Super6, 0, 5, KEY_CONTENT_TYPE_SET);
    MatrixDbSuperDevKeyContentAdd(Super6, 1, 0x201, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyContentAdd(Super7, 0, Super6, KEY_CONTENT_TYPE_SUPER_DEVICE);
    // Node 0x101 is a source in rule 1 and a destination in rule 2, so deleting it has to reach
    // both sides of the rules.
    MatrixDbStaticRuleListAdd(1);
    MatrixDbStaticRuleAddSrc(1, 0x101);
    MatrixDbStaticRuleAddDst(1, 0x201);
    MatrixDbStaticRuleListAdd(2);
    MatrixDbStaticRuleAddSrc(2, 0x102);
    MatrixDbStaticRuleAddDst(2, 0x101);
    MatrixDbMatrixAdd(1, QStringLiteral("机房"), QStringLiteral("SIM0001"), 0x7F000101u);
}

// What the pages did before there was a history: the references first, then
// the record, through the store's own functions.
void storeDeleteCommonNode(unsigned int id)
{
    // The places are written out for the seed: rules 1 and 2, the first key of Super6, and set 5.
    // A node need not be in each of them; 0x102 is only a source of rule 2 and a member of set 5,
    // and the other calls find nothing to take. If the seed puts 0x101 or 0x102 somewhere else,
    // that place must be added here, or the comparison with the step fails.
    MatrixDbStaticRuleDeleteSrc(2, id);
    MatrixDbStaticRuleDeleteSrc(1, id);
    MatrixDbStaticRuleDeleteDst(2, id);
    MatrixDbStaticRuleDeleteDst(1, id);
    MatrixDbSuperDevKeyContentDelete(Super6, 0, id);
    MatrixDbSetContentDelete(5, id);
    MatrixDbCommDevDelete(id);
}

QString writeCsv(const QString &path)
{
    // Opening for writing truncates, so the step and the store way each import the same two rows
    // although they write the file one after the other. In the literal, a hex escape swallows any
    // hex digits that follow it, so take care when adding text straight after one.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("zone,group,name\n1,5,\xe4\xb8\x81\n2,7,\xe6\x88\x8a\n");
    return path;
}

} // namespace

// Test data columns hold their values as QVariant, which needs a declared metatype for each of the
// two function types. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(MakeStep)
Q_DECLARE_METATYPE(StoreWay)

class tst_ProjectHistory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // a row starts from a newly seeded project and an empty history.
    void init();
    void cleanup();
    // A slot whose name ends in _data fills the table for the slot named like it without the
    // ending, which then runs once for each row.
    void eachKindUndoneAndRedone_data();
    void eachKindUndoneAndRedone();
    void stepsOverTheSameRowsUndoInOrder();
    void keptStatementsFollowAnotherProgramsTables();
    void fileChangedOutsideRefuses_data();
    void fileChangedOutsideRefuses();
    void refusedAndEmptyStepsAreNotKept_data();
    void refusedAndEmptyStepsAreNotKept();
    void withoutHistoryTheStepIsOnlyDone();
    void rowsAreWrittenAllOrNothing();
    void keepsTheNewestThousand();

private:
    QStringList dump() const { return dumpProject(m_project->projectFile()); }
    // Members are destroyed in reverse order, so the history goes before the project its steps
    // write to. Keep the two in this order.
    std::unique_ptr<testsupport::TemporaryProject> m_project;
    std::unique_ptr<ProjectHistory> m_history;
};

void tst_ProjectHistory::init()
{
    // The project must be started before the seed can write to it, and the history is made last,
    // so the first step a test runs is entry 0 of the stack. If the start fails, QVERIFY returns
    // early and Qt Test skips the test for that row.
    m_project.reset(new testsupport::TemporaryProject(testsupport::TemporaryProject::Backing::Memory));
    QVERIFY(m_project->startProject());
    seed();
    m_history.reset(new ProjectHistory);
}

void tst_ProjectHistory::cleanup()
{
    // The history holds steps over this project's rows, so it is let go while the project still
    // exists.
    m_history.reset();
    m_project.reset();
}

void tst_ProjectHistory::eachKindUndoneAndRedone_data()
{
    // The column holds a function that makes the step, not the step itself. Qt Test fills the
    // table before init has run, when there is no project yet, so whatever reads the store has to
    // wait until the row is run.
    QTest::addColumn<MakeStep>("step");
    // The same change through the store's own functions, on the same project:
    // the step must leave the file exactly as they do.
    QTest::addColumn<StoreWay>("storeWay");
    QTest::addColumn<QString>("text");

    QTest::newRow("add zone") << MakeStep([] { return ProjectSteps::addZone(3, QStringLiteral("三区")); })
                              << StoreWay([] { MatrixDbProxyAdd(3, QStringLiteral("三区")); })
                              << QStringLiteral("添加区域 3");
    QTest::newRow("rename zone") << MakeStep([] { return ProjectSteps::renameZone(1, QStringLiteral("东区")); })
                                 << StoreWay([] { MatrixDbProxyChangeName(1, QStringLiteral("东区")); })
                                 << QStringLiteral("重命名区域 1");
    // The zone takes its nodes along, and each node its places. The store way clears 0x101 and
    // 0x102 one by one before the zone itself goes.
    QTest::newRow("delete zone with its nodes and their places")
        << MakeStep([] { return ProjectSteps::deleteZone(1); }) << StoreWay([] {
               storeDeleteCommonNode(0x101);
               storeDeleteCommonNode(0x102);
               MatrixDbProxyDelete(1);
           })
        << QStringLiteral("删除区域 1");
    QTest::newRow("add node") << MakeStep([] { return ProjectSteps::addCommonNode(0x1A3F2, QStringLiteral("丁")); })
                              << StoreWay([] { MatrixDbCommDevAdd(0x1A3F2, QStringLiteral("丁")); })
                              << QStringLiteral("添加节点 0x0001A3F2");
    QTest::newRow("rename node to empty")
        << MakeStep([] { return ProjectSteps::renameCommonNode(0x101, QString()); })
        << StoreWay([] { MatrixDbCommDevChangeName(0x101, QString()); }) << QStringLiteral("重命名节点 0x00000101");
    QTest::newRow("delete node from rules, keys and sets")
        << MakeStep([] { return ProjectSteps::deleteCommonNode(0x101); })
        << StoreWay([] { storeDeleteCommonNode(0x101); }) << QStringLiteral("删除节点 0x00000101");
    // The step takes the type as the plain number 1, and the row it writes must equal the one the
    // store writes for SUPER_DEVICE_TYPE_WIRELESS.
    QTest::newRow("add super node") << MakeStep([] {
        return ProjectSteps::addSuperNode(0xFFFFFE08u, QStringLiteral("八"), 1);
    }) << StoreWay([] { MatrixDbSuperDevAdd(0xFFFFFE08u, QStringLiteral("八"), SUPER_DEVICE_TYPE_WIRELESS); })
                                    << QStringLiteral("添加超级节点 8");
    QTest::newRow("rename super node") << MakeStep([] {
        return ProjectSteps::renameSuperNode(Super6, QStringLiteral("新名"));
    }) << StoreWay([] { MatrixDbSuperDevChangeName(Super6, QStringLiteral("新名")); })
                                       << QStringLiteral("重命名超级节点 6");
    // The two places where others refer to Super6 are cleared by hand: the key of Super7 and set
    // 5. Whatever else MatrixDbSuperDevDelete takes with the record, the step must take as well,
    // or the dumps differ.
    QTest::newRow("delete super node with its keys and places")
        << MakeStep([] { return ProjectSteps::deleteSuperNode(Super6); }) << StoreWay([] {
               MatrixDbSuperDevKeyContentDelete(Super7, 0, Super6);
               MatrixDbSetContentDelete(5, Super6);
               MatrixDbSuperDevDelete(Super6);
           })
        << QStringLiteral("删除超级节点 6");
    // Keys count from 0 in the calls and from 1 in the texts: index 4 is shown as 按键 5.
    QTest::newRow("add key") << MakeStep([] { return ProjectSteps::addKey(Super6, 4, QStringLiteral("键五")); })
                             << StoreWay([] { MatrixDbSuperDevKeyAdd(Super6, 4, QStringLiteral("键五")); })
                             << QStringLiteral("添加按键 5（超级节点 6）");
    QTest::newRow("rename key") << MakeStep([] { return ProjectSteps::renameKey(Super6, 1, QStringLiteral("改")); })
                                << StoreWay([] { MatrixDbSuperDevKeyChangeName(Super6, 1, QStringLiteral("改")); })
                                << QStringLiteral("重命名按键 2（超级节点 6）");
    QTest::newRow("delete key with its members")
        << MakeStep([] { return ProjectSteps::deleteKey(Super6, 0); })
        << StoreWay([] { MatrixDbSuperDevKeyDelete(Super6, 0); }) << QStringLiteral("删除按键 1（超级节点 6）");
    QTest::newRow("add key member") << MakeStep([] {
        return ProjectSteps::addKeyMember(Super6, 1, 6, MemberKind::Set);
    }) << StoreWay([] { MatrixDbSuperDevKeyContentAdd(Super6, 1, 6, KEY_CONTENT_TYPE_SET); })
                                    << QStringLiteral("向按键 2（超级节点 6）添加集合 6");
    // No member kind is passed, yet the text has to say 超级节点 6, so the step must work out by
    // itself what kind of member it removes.
    QTest::newRow("delete key member") << MakeStep([] { return ProjectSteps::deleteKeyMember(Super7, 0, Super6); })
                                       << StoreWay([] { MatrixDbSuperDevKeyContentDelete(Super7, 0, Super6); })
                                       << QStringLiteral("从按键 1（超级节点 7）移除超级节点 6");
    QTest::newRow("add set") << MakeStep([] { return ProjectSteps::addSet(9, QStringLiteral("九")); })
                             << StoreWay([] { MatrixDbSetAdd(9, QStringLiteral("九")); })
                             << QStringLiteral("添加集合 9");
    QTest::newRow("rename set") << MakeStep([] { return ProjectSteps::renameSet(6, QStringLiteral("六")); })
                                << StoreWay([] { MatrixDbSetChangeName(6, QStringLiteral("六")); })
                                << QStringLiteral("重命名集合 6");
    // Set 5 is referred to from the first key of Super6 and from set 6; both rows go before the
    // set does.
    QTest::newRow("delete set with its members and places")
        << MakeStep([] { return ProjectSteps::deleteSet(5); }) << StoreWay([] {
               MatrixDbSuperDevKeyContentDelete(Super6, 0, 5);
               MatrixDbSetContentDelete(6, 5);
               MatrixDbSetDelete(5);
           })
        << QStringLiteral("删除集合 5");
    QTest::newRow("add set member") << MakeStep([] {
        return ProjectSteps::addSetMember(6, 0x201, MemberKind::CommonNode);
    }) << StoreWay([] { MatrixDbSetContentAdd(6, 0x201, SET_TYPE_COMM_DEVICE); })
                                    << QStringLiteral("向集合 6 添加节点 0x00000201");
    QTest::newRow("delete set member") << MakeStep([] { return ProjectSteps::deleteSetMember(5, 0x102); })
                                       << StoreWay([] { MatrixDbSetContentDelete(5, 0x102); })
                                       << QStringLiteral("从集合 5 移除节点 0x00000102");
    QTest::newRow("add rule") << MakeStep([] { return ProjectSteps::addRule(3); })
                              << StoreWay([] { MatrixDbStaticRuleListAdd(3); }) << QStringLiteral("添加静态规则 3");
    QTest::newRow("delete rule with its members")
        << MakeStep([] { return ProjectSteps::deleteRule(1); }) << StoreWay([] { MatrixDbStaticRuleListDelete(1); })
        << QStringLiteral("删除静态规则 1");
    QTest::newRow("add rule source") << MakeStep([] { return ProjectSteps::addRuleSource(1, 0x102); })
                                     << StoreWay([] { MatrixDbStaticRuleAddSrc(1, 0x102); })
                                     << QStringLiteral("向规则 1 添加源节点 0x00000102");
    QTest::newRow("delete rule source") << MakeStep([] { return ProjectSteps::deleteRuleSource(1, 0x101); })
                                        << StoreWay([] { MatrixDbStaticRuleDeleteSrc(1, 0x101); })
                                        << QStringLiteral("从规则 1 移除源节点 0x00000101");
    QTest::newRow("add rule destination")
        << MakeStep([] { return ProjectSteps::addRuleDestination(2, 0x201); })
        << StoreWay([] { MatrixDbStaticRuleAddDst(2, 0x201); }) << QStringLiteral("向规则 2 添加目的节点 0x00000201");
    QTest::newRow("delete rule destination") << MakeStep([] { return ProjectSteps::deleteRuleDestination(2, 0x101); })
                                             << StoreWay([] { MatrixDbStaticRuleDeleteDst(2, 0x101); })
                                             << QStringLiteral("从规则 2 移除目的节点 0x00000101");
    // Rule 3 does not exist yet, so this one step writes three things: the rule, its source and
    // its destination. They count as one entry and are undone together.
    QTest::newRow("crosspoint on a new rule")
        << MakeStep([] { return ProjectSteps::addCrosspoint(3, 0x201, 0x102); }) << StoreWay([] {
               MatrixDbStaticRuleListAdd(3);
               MatrixDbStaticRuleAddSrc(3, 0x201);
               MatrixDbStaticRuleAddDst(3, 0x102);
           })
        << QStringLiteral("连接交叉点 0x00000201 → 0x00000102");
    // Rule 1 already has 0x101 as its source, so only the destination is added. An undo must then
    // leave that source alone, since the step did not write it.
    QTest::newRow("crosspoint on a rule that has the source")
        << MakeStep([] { return ProjectSteps::addCrosspoint(1, 0x101, 0x102); })
        << StoreWay([] { MatrixDbStaticRuleAddDst(1, 0x102); }) << QStringLiteral("连接交叉点 0x00000101 → 0x00000102");
    QTest::newRow("register matrix") << MakeStep([] {
        return ProjectSteps::registerMatrix(2, QStringLiteral("二号"), QStringLiteral("SIM0002"), 0x7F000102u);
    }) << StoreWay([] { MatrixDbMatrixAdd(2, QStringLiteral("二号"), QStringLiteral("SIM0002"), 0x7F000102u); })
                                     << QStringLiteral("登记矩阵 SIM0002");
    QTest::newRow("re-register matrix") << MakeStep([] {
        return ProjectSteps::replaceMatrix(1, QStringLiteral("新"), QStringLiteral("SIM0009"), 0x7F000109u);
    }) << StoreWay([] { MatrixDbMatrixReplace(1, QStringLiteral("新"), QStringLiteral("SIM0009"), 0x7F000109u); })
                                        << QStringLiteral("重新登记矩阵 SIM0009");
    // Only the matrix id and the new address are given. The serial number in the text, SIM0001,
    // has to come from the row already stored.
    QTest::newRow("change matrix address")
        << MakeStep([] { return ProjectSteps::changeMatrixIp(1, 0x7F000201u); })
        << StoreWay([] { MatrixDbMatrixChangeIp(1, 0x7F000201u); }) << QStringLiteral("修改矩阵 SIM0001 的地址");
    // The path is asked for when the lambda is called, not here, because m_project is still empty
    // while the table is being filled.
    const auto csv = [this] { return writeCsv(m_project->path(QStringLiteral("nodes.csv"))); };
    // The step is given the import as a function and not a list of rows, so it cannot know
    // beforehand what will be added. The 2 in its text is the number of data rows in the CSV.
    QTest::newRow("import nodes from CSV") << MakeStep([csv] {
        return ProjectSteps::importCommonNodes([csv] { return MatrixDbCommDevCsvImport(1, csv(), nullptr); });
    }) << StoreWay([csv] { MatrixDbCommDevCsvImport(1, csv(), nullptr); })
                                           << QStringLiteral("导入普通节点（2 个）");
    QTest::newRow("remove matrix") << MakeStep([] { return ProjectSteps::removeMatrix(1); })
                                   << StoreWay([] { MatrixDbMatrixDelete(1); }) << QStringLiteral("删除矩阵 SIM0001");
}

void tst_ProjectHistory::eachKindUndoneAndRedone()
{
    QFETCH(MakeStep, step);
    QFETCH(StoreWay, storeWay);
    QFETCH(QString, text);

    const QStringList before = dump();
    // run is static and finds the history made in init by itself; 0 means the step was carried
    // out.
    QCOMPARE(ProjectHistory::run(step()), 0);
    const QStringList after = dump();
    // Without this check a step that changed nothing would pass all the comparisons below.
    QVERIFY(after != before);
    QCOMPARE(m_history->stack()->count(), 1);
    QCOMPARE(m_history->stack()->text(0), text);

    // Undo, redo and undo again: the second undo shows that a redo leaves the step as able to be
    // undone as its first run did.
    QVERIFY(m_history->undo());
    QCOMPARE(dump(), before);
    QVERIFY(m_history->redo());
    QCOMPARE(dump(), after);
    QVERIFY(m_history->undo());
    QCOMPARE(dump(), before);

    // The history list moves the stack itself, past the guarded calls.
    m_history->stack()->setIndex(1);
    QCOMPARE(dump(), after);

    // The file goes back to the seeded rows, and the store's own functions then make the change on
    // it. The stack is not told: it stands at 0 while the file already has the change, so nothing
    // after this may redo.
    m_history->stack()->setIndex(0);
    storeWay();
    QCOMPARE(dump(), after);
}

void tst_ProjectHistory::stepsOverTheSameRowsUndoInOrder()
{
    const QStringList start = dump();
    // Set 5 is changed by each step: a member taken away with node 0x101, a
    // member added, the set renamed, then the set deleted with all of it.
    QCOMPARE(ProjectHistory::run(ProjectSteps::deleteCommonNode(0x101)), 0);
    QCOMPARE(ProjectHistory::run(ProjectSteps::addSetMember(5, 0x201, MemberKind::CommonNode)), 0);
    QCOMPARE(ProjectHistory::run(ProjectSteps::renameSet(5, QStringLiteral("五"))), 0);
    // Id 0x101 is free again after the first step and now names a new node. On the way back 新甲
    // must be gone before the first step's undo can restore 甲 under the same id.
    QCOMPARE(ProjectHistory::run(ProjectSteps::addCommonNode(0x101, QStringLiteral("新甲"))), 0);
    QCOMPARE(ProjectHistory::run(ProjectSteps::addSetMember(5, 0x101, MemberKind::CommonNode)), 0);
    // Set 5 has four members by now: it began with 0x101, 0x102 and Super6, lost 0x101, gained
    // 0x201, and then got 0x101 back. Undoing this step has to restore those four and the name 五,
    // not the members of the seed.
    QCOMPARE(ProjectHistory::run(ProjectSteps::deleteSet(5)), 0);
    const QStringList end = dump();
    QCOMPARE(m_history->stack()->count(), 6);

    // The loop ends when undo returns false, which a refusal would cause as well as an empty
    // history. The index check after it tells the two apart.
    while (m_history->undo()) { }
    QCOMPARE(m_history->stack()->index(), 0);
    QCOMPARE(dump(), start);
    while (m_history->redo()) { }
    QCOMPARE(dump(), end);
    // One call walks back over the six steps, the way a click in a history list does.
    m_history->stack()->setIndex(0);
    QCOMPARE(dump(), start);
}

// The store keeps the statements of a step prepared for its undo and redo;
// another program making a table they name again leaves them right.
void tst_ProjectHistory::keptStatementsFollowAnotherProgramsTables()
{
    QCOMPARE(ProjectHistory::run(ProjectSteps::deleteCommonNode(0x101)), 0);
    // One undo and one redo use the statements of both directions once, before the other program
    // changes the table under them.
    QVERIFY(m_history->undo());
    QVERIFY(m_history->redo());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(m_project->projectFile());
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Set 5 is dropped and made again with 258, which is 0x102, as its single member; Super6
        // is no longer in it. Node 0x101 is still absent, as the deletion left it, so the undo
        // finds the row it wants to add free.
        for (const char *sql :
             { "drop table set_5", "CREATE TABLE set_5 (type INT,id INTEGER PRIMARY KEY AUTOINCREMENT)",
               "insert into set_5 values (1, 258)" })
            QVERIFY2(query.exec(QLatin1String(sql)), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    QVERIFY(m_history->undo());
    // One member is the 0x102 the other program wrote, the second is the 0x101 the undo put back.
    // A statement still bound to the dropped table could not give this count.
    QCOMPARE(MatrixDbSetContentGetNum(5), 2);
    QCOMPARE(MatrixDbSetContentGetType(5, 0x101), 1);
    QCOMPARE(MatrixDbSetContentGetType(5, 0x102), 1);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("甲"));
}

void tst_ProjectHistory::fileChangedOutsideRefuses_data()
{
    // True means the deletion of node 0x101 is undone after the outside change; false means it was
    // undone before and is now redone. The SQL writes ids in decimal: 257 is 0x101 and 258 is
    // 0x102.
    QTest::addColumn<bool>("undo");
    QTest::addColumn<QString>("outside");
    QTest::addColumn<bool>("refused");
    // The undo would insert row 257, but the id is taken, and by another name.
    QTest::newRow("undo after another program added the node again")
        << true << QStringLiteral("insert into comm_device_list values (257, '外')") << true;
    QTest::newRow("undo after another program put the node back in its set")
        << true << QStringLiteral("insert into set_5 values (1, 257)") << true;
    // The redo expects to take 0x101 out of rule 1, but the row has already gone, so the file is
    // not as the undo left it.
    QTest::newRow("redo after another program took the node out of a rule")
        << false << QStringLiteral("delete from static_rule_1_src where id=257") << true;
    // The row is still there but its name is not the one the step knows. Deleting it would lose 外,
    // which a later undo could not bring back.
    QTest::newRow("redo after another program renamed the node")
        << false << QStringLiteral("update comm_device_list set name='外' where id=257") << true;
    // Rows the step does not touch are not its business: it goes ahead and
    // leaves them as the other program wrote them.
    QTest::newRow("undo after another program renamed another node")
        << true << QStringLiteral("update comm_device_list set name='外' where id=258") << false;
}

void tst_ProjectHistory::fileChangedOutsideRefuses()
{
    QFETCH(bool, undo);
    QFETCH(QString, outside);
    QFETCH(bool, refused);

    // An older step on a different record, so that the end of the test can tell an emptied history
    // from one that dropped just the refused step.
    QCOMPARE(ProjectHistory::run(ProjectSteps::renameSet(6, QStringLiteral("先"))), 0);
    QCOMPARE(ProjectHistory::run(ProjectSteps::deleteCommonNode(0x101)), 0);
    if (!undo)
        QVERIFY(m_history->undo());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(m_project->projectFile());
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(outside), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    // Taken after the outside change: a refusal has to leave the other program's work in place,
    // not bring back an earlier state.
    const QStringList changed = dump();

    QSignalSpy refusals(m_history.get(), &ProjectHistory::refused);
    QCOMPARE(undo ? m_history->undo() : m_history->redo(), !refused);
    // These checks fit an undo that goes ahead: 甲 is back, and 0x102 keeps the outside name. A
    // redo row that is not refused would need its own, because 0x101 would be gone after it.
    if (!refused) {
        QCOMPARE(refusals.count(), 0);
        QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QStringLiteral("甲"));
        QCOMPARE(MatrixDbCommDevGetNameByID(0x102), QStringLiteral("外"));
        QCOMPARE(m_history->stack()->count(), 2);
        return;
    }
    // One refusal gives one signal, and its first argument names the step that could not be done.
    QCOMPARE(refusals.count(), 1);
    QVERIFY(refusals.at(0).at(0).toString().contains(QStringLiteral("删除节点 0x00000101")));
    QCOMPARE(dump(), changed);
    // The older steps rest on what was changed: the history is emptied.
    QTRY_COMPARE(m_history->stack()->count(), 0);
    // Emptying the history drops its steps without undoing them, so the file still has the rows
    // the other program left.
    QCOMPARE(dump(), changed);
}

void tst_ProjectHistory::refusedAndEmptyStepsAreNotKept_data()
{
    // A negative result is a refusal. A step that finds nothing to change gives 0 like one that
    // was done, so the caller cannot tell them apart by the result.
    QTest::addColumn<MakeStep>("step");
    QTest::addColumn<int>("result");
    QTest::newRow("node id taken") << MakeStep([] { return ProjectSteps::addCommonNode(0x101, QStringLiteral("x")); })
                                   << -2;
    // Matrices answer a taken id with -1 where nodes answer with -2, so callers should test for a
    // negative value and not for one code.
    QTest::newRow("matrix id taken") << MakeStep([] {
        return ProjectSteps::registerMatrix(1, QStringLiteral("x"), QStringLiteral("S"), 1);
    }) << -1;
    QTest::newRow("member of a set that does not exist")
        << MakeStep([] { return ProjectSteps::addSetMember(77, 0x101, MemberKind::CommonNode); }) << -2;
    QTest::newRow("key of a super node that does not exist")
        << MakeStep([] { return ProjectSteps::addKey(0xFFFFFE10u, 0, QStringLiteral("x")); }) << -2;
    QTest::newRow("rename to the same name")
        << MakeStep([] { return ProjectSteps::renameSet(5, QStringLiteral("集合五")); }) << 0;
    QTest::newRow("rename of a node that is not there")
        << MakeStep([] { return ProjectSteps::renameCommonNode(0x999, QStringLiteral("x")); }) << 0;
    QTest::newRow("delete of a set that is not there") << MakeStep([] { return ProjectSteps::deleteSet(77); }) << 0;
}

void tst_ProjectHistory::refusedAndEmptyStepsAreNotKept()
{
    QFETCH(MakeStep, step);
    QFETCH(int, result);
    const QStringList before = dump();
    QCOMPARE(ProjectHistory::run(step()), result);
    // Neither kind may leave an entry: undoing it would do nothing the user could see.
    QCOMPARE(m_history->stack()->count(), 0);
    QCOMPARE(dump(), before);
}

void tst_ProjectHistory::withoutHistoryTheStepIsOnlyDone()
{
    // Letting the history go also clears current(). run must then still carry out the step, with
    // nothing kept to undo it.
    m_history.reset();
    QVERIFY(!ProjectHistory::current());
    QCOMPARE(ProjectHistory::run(ProjectSteps::deleteCommonNode(0x101)), 0);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x101), QString());
    // Type 0 is the answer for an id that is not a member, so the deletion reached the set as well
    // as the node.
    QCOMPARE(MatrixDbSetContentGetType(5, 0x101), 0);
}

void tst_ProjectHistory::rowsAreWrittenAllOrNothing()
{
    const QStringList before = dump();
    // The node goes, the member of set 6 comes, and then a member of a set
    // that has no member table fails: nothing of it is written.
    ProjectRows::Rows rows { ProjectRows::commonNode(0x102), ProjectRows::typed(ProjectRows::setMember(6, 0x201), 1),
                             ProjectRows::typed(ProjectRows::setMember(77, 0x201), 1) };
    // A bare row asks for the record to be absent, and a typed one for it to be there with that
    // type. The third fails because there is no table set_77, and the two before it have to be
    // rolled back.
    QCOMPARE(ProjectRows::write(rows), -2);
    QCOMPARE(dump(), before);
    QVERIFY(MatrixDbGetLastError().contains(QStringLiteral("set_77")));
    // The same list without the row that failed now goes through, which shows that the failure
    // came from that row and left nothing behind that blocks a later write.
    rows.removeLast();
    QCOMPARE(ProjectRows::write(rows), 0);
    QCOMPARE(MatrixDbCommDevGetNameByID(0x102), QString());
    QCOMPARE(MatrixDbSetContentGetType(6, 0x201), int(SET_TYPE_COMM_DEVICE));
}

void tst_ProjectHistory::keepsTheNewestThousand()
{
    const int extra = 5;
    // The names 0 to 4 differ from one another and from the seeded one, so each rename is a real
    // change and is kept; a rename to the same name would not count towards the limit.
    for (int i = 0; i < extra; ++i)
        QCOMPARE(ProjectHistory::run(ProjectSteps::renameCommonNode(0x102, QString::number(i))), 0);
    const QStringList oldest = dump();
    for (int i = 0; i < ProjectHistory::MaxSteps; ++i)
        QCOMPARE(ProjectHistory::run(ProjectSteps::renameCommonNode(0x102, QStringLiteral("n%1").arg(i))), 0);
    QCOMPARE(m_history->stack()->count(), ProjectHistory::MaxSteps);
    // MaxSteps + 5 steps were run and the first five have fallen off the old end. Undoing what is
    // left therefore stops at the name 4, not at the seeded 乙.
    while (m_history->undo()) { }
    QCOMPARE(dump(), oldest);
}

QTEST_GUILESS_MAIN(tst_ProjectHistory)
#include "tst_projecthistory.moc"
