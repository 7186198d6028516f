// The project's tables as each of their writers declares them: the stores
// while a project is edited, the project database writer that imports a
// document, and the large-site sample. SQLite keeps a table's declaration as
// first written, so a file from any of them must declare its tables alike.

#include "domain/constants.h"
#include "files/projectmodel.h"
#include "largesite.h"
#include "storetestsupport.h"

#include <QtTest>

namespace {

const unsigned int kSuper = halvex::domain::superNodeId(6);

QString declaration(const QString &file, const QString &table)
{
    QList<QVariantList> rows;
    storetest::runSql(
        file, { QStringLiteral("select sql from sqlite_master where type='table' and name='%1'").arg(table) }, &rows);
    return rows.value(0).value(0).toString();
}

// A super node with key 0, set 1 and rule 1, one of each per-object table.
halvex::files::ProjectModel smallProject()
{
    halvex::files::ProjectModel project;
    project.commonNodes.append({ 0x100, QStringLiteral("n") });
    halvex::files::SuperNodeRecord super;
    super.id = kSuper;
    super.name = QStringLiteral("s");
    super.keys.append({ 0, QStringLiteral("k"), { { 0x100, KEY_CONTENT_TYPE_COMM_DEVICE } } });
    project.superNodes.append(super);
    project.sets.append({ 1, QStringLiteral("set"), { { 0x100, SET_TYPE_COMM_DEVICE } } });
    project.rules.append({ 1, { 0x100 }, { 0x100 } });
    return project;
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.makeDirectory()); }
    void cleanup() { m_fixture.stop(); }
    void declarations_data();
    void declarations();

private:
    storetest::Fixture m_fixture;
};

void TestSchema::declarations_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expected");
    const QString super = QString::number(kSuper);
    const auto row
        = [](const QString &table, const char *columns) {
              QTest::newRow(qPrintable(table))
                  << table << QStringLiteral("CREATE TABLE ") + table + QLatin1Char(' ') + QLatin1String(columns);
          };
    row(QStringLiteral("set_list"), "(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)");
    row(QStringLiteral("static_rule_list"), "(id INTEGER PRIMARY KEY AUTOINCREMENT)");
    row(QStringLiteral("comm_device_list"), "(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)");
    row(QStringLiteral("super_device_list"), "(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,type TEXT)");
    row(QStringLiteral("matrix_list"), "(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,serial TEXT,ip INTEGER)");
    row(QStringLiteral("proxy_list"), "(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)");
    row(QStringLiteral("super_dev_%1_key").arg(super), "(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL)");
    row(QStringLiteral("super_dev_%1_key_0").arg(super), "(id INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER)");
    row(QStringLiteral("set_1"), "(type INT,id INTEGER PRIMARY KEY AUTOINCREMENT)");
    row(QStringLiteral("static_rule_1_src"), "(id INTEGER PRIMARY KEY AUTOINCREMENT)");
    row(QStringLiteral("static_rule_1_dst"), "(id INTEGER PRIMARY KEY AUTOINCREMENT)");
}

void TestSchema::declarations()
{
    QFETCH(QString, table);
    QFETCH(QString, expected);

    // Written by the document import's writer.
    const QString imported = m_fixture.path(QStringLiteral("imported.db"));
    QString error;
    QVERIFY2(halvex::files::writeProjectDatabase(imported, smallProject(), &error), qPrintable(error));
    QCOMPARE(declaration(imported, table), expected);

    // Written by the large-site sample, whose first super node is number 6.
    largesite::Shape shape;
    shape.zones = 1;
    shape.nodesPerZone = 1;
    shape.superNodes = 1;
    shape.keysPerSuperNode = 1;
    shape.membersPerKey = 1;
    shape.sets = 1;
    shape.membersPerSet = 1;
    shape.rules = 1;
    shape.membersPerRule = 2;
    shape.matrices = 1;
    QVERIFY2(largesite::writeSite(m_fixture.path(), QStringLiteral("site"), shape, &error), qPrintable(error));
    QCOMPARE(declaration(m_fixture.projectFile(1), table), expected);
    QCOMPARE(declaration(m_fixture.listFile(), QStringLiteral("matrix_system_list")), testsupport::projectListSchema());
    m_fixture.stop();

    // Built by the stores, object by object.
    QVERIFY(m_fixture.startProject());
    QCOMPARE(MatrixDbCommDevAdd(0x100, QStringLiteral("n")), 0);
    QCOMPARE(MatrixDbSuperDevAdd(kSuper, QStringLiteral("s"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(kSuper, 0, QStringLiteral("k")), 0);
    QCOMPARE(MatrixDbSetAdd(1, QStringLiteral("set")), 0);
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(declaration(m_fixture.projectFile(1), table), expected);
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
