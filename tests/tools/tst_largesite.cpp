// The large-site sample is written behind the library's back, so these tests
// read it back through the library's exported functions: a file the store
// cannot read, or reads differently, fails here rather than in a benchmark.

#include "largesite.h"

#include "halvex.h"
#include "store/datadir.h"
#include "store/stores.h"
#include "temporaryproject.h"

#include <QtTest>

#include <set>

class TestLargeSite : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsBackThroughTheLibrary_data();
    void readsBackThroughTheLibrary();
    void keysReachNodesThroughNestedSets();
    void refusesExistingFiles();

private:
    bool openSite(const largesite::Shape &shape);

    testsupport::TemporaryProject m_site;
};

void TestLargeSite::init()
{
    // The tool writes the project list itself.
    QVERIFY(m_site.makeDirectory());
}

void TestLargeSite::cleanup()
{
    m_site.stop();
}

bool TestLargeSite::openSite(const largesite::Shape &shape)
{
    QString error;
    if (!largesite::writeSite(m_site.path(), QStringLiteral("大型站点"), shape, &error)) {
        qWarning() << error;
        return false;
    }
    halvex::store::setDataDirectoryForTesting(m_site.path());
    MatrixDbInitial();
    return MatrixDbSystemGetNum() == 1 && MatrixDbReload(1) == 0;
}

namespace {

largesite::Shape smallShape()
{
    largesite::Shape shape;
    shape.zones = 3;
    shape.nodesPerZone = 20;
    shape.superNodes = 4;
    shape.keysPerSuperNode = 5;
    shape.sets = 12;
    shape.rules = 15;
    shape.matrices = 7;
    return shape;
}

} // namespace

void TestLargeSite::readsBackThroughTheLibrary_data()
{
    QTest::addColumn<unsigned int>("zones");
    QTest::addColumn<bool>("full");
    QTest::newRow("small") << 3u << false;
    // Sets numbered from 256 up exist, and share their numbers with nodes.
    QTest::newRow("300 nodes") << 3u << true;
    QTest::newRow("large site") << 30u << true;
}

void TestLargeSite::readsBackThroughTheLibrary()
{
    QFETCH(unsigned int, zones);
    QFETCH(bool, full);
    largesite::Shape shape = full ? largesite::Shape() : smallShape();
    shape.zones = zones;
    QVERIFY(openSite(shape));
    QCOMPARE(MatrixDbProxyGetNum(), int(shape.zones));
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), int(shape.zones * shape.nodesPerZone));
    QCOMPARE(MatrixDbSuperDevGetDeviceNum(), int(shape.superNodes));
    QCOMPARE(MatrixDbSetGetNum(), int(shape.sets));
    QCOMPARE(MatrixDbStaticRuleListGetNum(), int(shape.rules));
    QCOMPARE(MatrixDbMatrixGetNum(), int(shape.matrices));
    for (unsigned int n = 6; n < 6 + shape.superNodes; ++n) {
        const unsigned int super = n | 0xFFFFFE00u;
        QCOMPARE(MatrixDbSuperDevGetTypeByID(super), unsigned(SUPER_DEVICE_TYPE_WIRED));
        QCOMPARE(MatrixDbSuperDevKeyGetKeyNum(super), int(shape.keysPerSuperNode));
        for (unsigned int key = 0; key < shape.keysPerSuperNode; ++key)
            QCOMPARE(MatrixDbSuperDevKeyContentGetNum(super, key), int(shape.membersPerKey));
    }
    for (unsigned int set = 1; set <= shape.sets; ++set)
        QCOMPARE(MatrixDbSetContentGetNum(set), int(shape.membersPerSet));
    for (unsigned int rule = 1; rule <= shape.rules; ++rule)
        QCOMPARE(MatrixDbStaticRuleGetSrcNum(rule) + MatrixDbStaticRuleGetDstNum(rule), int(shape.membersPerRule));
    QCOMPARE(MatrixDbMatrixGetSerial(shape.matrices), largesite::matrixSerial(shape.matrices));
    QCOMPARE(MatrixDbMatrixGetIp(1), (127u << 24) | 0x101u);
    // Every rule member is a node of the project.
    for (unsigned int node : {largesite::commonNode(shape, 0), largesite::commonNode(shape, shape.nodesPerZone)})
        QVERIFY(!MatrixDbCommDevGetNameByID(node).isEmpty());
}

void TestLargeSite::keysReachNodesThroughNestedSets()
{
    const largesite::Shape shape = smallShape();
    QVERIFY(openSite(shape));
    // Set 3 holds set 4 and nine nodes; set 4 holds ten nodes of its own.
    QList<unsigned int> nodes;
    CommunicationSetExpanseToNode(3, &nodes);
    const std::set<unsigned int> distinct(nodes.begin(), nodes.end());
    QVERIFY(distinct.size() > shape.membersPerSet);
    for (unsigned int node : distinct)
        QVERIFY2(!MatrixDbCommDevGetNameByID(node).isEmpty(), qPrintable(QString::number(node, 16)));
    // The first key of the first super node holds a super node, a set of each
    // kind and common nodes.
    const unsigned int super = 6 | 0xFFFFFE00u;
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(super, 0, 3), int(KEY_CONTENT_TYPE_SET));
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(super, 0, 1), int(KEY_CONTENT_TYPE_SET));
    QCOMPARE(MatrixDbSuperDevKeyContentGetType(super, 0, 7 | 0xFFFFFE00u), int(KEY_CONTENT_TYPE_SUPER_DEVICE));
}

void TestLargeSite::refusesExistingFiles()
{
    QString error;
    QVERIFY(largesite::writeSite(m_site.path(), QStringLiteral("a"), smallShape(), &error));
    QVERIFY(!largesite::writeSite(m_site.path(), QStringLiteral("b"), smallShape(), &error));
    QVERIFY(error.contains(QLatin1String("exists")));
    QVERIFY(!largesite::writeProject(m_site.projectFile(1), smallShape(), &error));
}

QTEST_GUILESS_MAIN(TestLargeSite)
#include "tst_largesite.moc"
