// The large-site sample is written behind the library's back, so these tests
// read it back through the library's exported functions: a file the store
// cannot read, or reads differently, fails here rather than in a benchmark.
// Both samples must be projects the editors could make (their own export
// goes back in through the import), and the default one must be a site the
// matrices can receive. Runs in a private network namespace: the downloads
// reach a simulated matrix on 127.0.1.1.

#include "largesite.h"

#include "halvex.h"
#include "halvex_files.h"
#include "halvex_platform.h"
#include "halvex_transfer.h"
#include "link/wxap.h"
#include "qmatrixsim.h"
#include "store/datadir.h"
#include "store/stores.h"
#include "temporaryproject.h"
#include "transfer/project_reader.h"
#include "transfer/transfer_texts.h"

#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <set>

namespace {

const int kFramePayload = 1460;
const int kKeyMembers = 63;

largesite::Shape smallShape()
{
    largesite::Shape shape;
    shape.zones = 3;
    shape.nodesPerZone = 20;
    shape.superNodes = 4;
    shape.keysPerSuperNode = 5;
    shape.membersPerKey = 10;
    shape.sets = 12;
    shape.membersPerSet = 10;
    shape.rules = 15;
    shape.membersPerRule = 10;
    shape.matrices = 7;
    return shape;
}

enum Sample { Small, ThreeHundredSets, Receivable, OverCapacity };

largesite::Shape sample(int which)
{
    switch (Sample(which)) {
    case Small:
        return smallShape();
    case ThreeHundredSets: {
        // Sets numbered from 256 up exist, and share their numbers with nodes.
        largesite::Shape shape = largesite::overCapacity();
        shape.zones = 10;
        return shape;
    }
    case Receivable:
        return largesite::Shape();
    case OverCapacity:
        break;
    }
    return largesite::overCapacity();
}

void addSamples()
{
    QTest::addColumn<int>("sample");
    QTest::newRow("small") << int(Small);
    QTest::newRow("300 sets, 300 nodes") << int(ThreeHundredSets);
    QTest::newRow("receivable large site") << int(Receivable);
    QTest::newRow("over-capacity large site") << int(OverCapacity);
}

// What the open project's downloads would send: the largest super node record
// and key, and the channel list as the download text carries it.
struct Sizes {
    int largestRecord = 0;
    int smallestRecord = INT_MAX;
    int largestKey = 0;
    QByteArray channelList; // what follows "MtxChannelList:", without the line feed
    int text = 0; // the whole download text
};

Sizes projectSizes(const QString &serial)
{
    Sizes sizes;
    transfer::ProjectPicture picture = transfer::readProjectPicture();
    for (unsigned int super : picture.supers) {
        int record = 6;
        for (const transfer::ProjectKey &key : picture.keys) {
            if (key.super != super || key.nodes.empty())
                continue;
            record += 5 + 4 * int(key.nodes.size());
            sizes.largestKey = qMax(sizes.largestKey, int(key.nodes.size()));
        }
        sizes.largestRecord = qMax(sizes.largestRecord, record);
        sizes.smallestRecord = qMin(sizes.smallestRecord, record);
    }
    QList<transfer::RuleMembers> rules;
    for (const transfer::ProjectRule &rule : picture.rules)
        rules.append({ transfer::toList(rule.src), transfer::toList(rule.dst) });
    const QByteArray text = transfer::channelListText(serial, rules);
    sizes.text = text.size();
    const QByteArray key("MtxChannelList:");
    sizes.channelList = text.mid(text.indexOf(key) + key.size());
    sizes.channelList.chop(1);
    return sizes;
}

// The matrix's report with the list, its other lines at their longest.
int longestReport(const QString &serial, const QByteArray &channelList, bool *fits)
{
    QMatrixSim longest(serial, QHostAddress(QStringLiteral("127.255.255.255")));
    QMatrixSim::Settings settings;
    settings.netmask = settings.gateway = settings.managerIp = settings.backupMsIp = 0xFFFFFFFFu;
    settings.version = settings.jbDepth = INT_MIN;
    longest.setSettings(settings);
    *fits = longest.setChannelList(channelList);
    // Measured with the list in place even when the simulator refuses it.
    return longest.reportText().size() - longest.channelList().size() + channelList.size() + 1;
}

} // namespace

class TestLargeSite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readsBackThroughTheLibrary_data() { addSamples(); }
    void readsBackThroughTheLibrary();
    void goesBackInThroughTheImport_data() { addSamples(); }
    void goesBackInThroughTheImport();
    void keysReachNodesThroughNestedSets();
    void defaultSiteFitsEveryFrame();
    void overCapacitySiteDoesNot();
    void downloadReachesTheSimulator();
    void refusesExistingFiles();
    void refusesShapesTheEditorsCannotMake();

private:
    bool openSite(const largesite::Shape &shape);

    testsupport::TemporaryProject m_site;
};

void TestLargeSite::initTestCase()
{
    WxapInitialOn({ QHostAddress(QStringLiteral("127.0.0.1")) });
    MatrixManagerInitial();
}

void TestLargeSite::init()
{
    // The tool writes the project list itself.
    QVERIFY(m_site.makeDirectory());
}

void TestLargeSite::cleanup()
{
    MatrixManagerclearMatrix();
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

void TestLargeSite::readsBackThroughTheLibrary()
{
    QFETCH(int, sample);
    const largesite::Shape shape = ::sample(sample);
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

void TestLargeSite::goesBackInThroughTheImport()
{
    QFETCH(int, sample);
    const largesite::Shape shape = ::sample(sample);
    QVERIFY(openSite(shape));
    const QString document = m_site.path() + QStringLiteral("/site.json");
    QString error;
    QCOMPARE(MatrixDbProjectExport(1, document, &error), 0);
    QCOMPARE(MatrixDbProjectImport(document, 2, QStringLiteral("再导入"), &error), 0);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(MatrixDbReload(2), 0);
    QCOMPARE(MatrixDbCommDevGetDeviceNum(), int(shape.zones * shape.nodesPerZone));
    QCOMPARE(MatrixDbSetGetNum(), int(shape.sets));
    QCOMPARE(MatrixDbStaticRuleListGetNum(), int(shape.rules));
    QCOMPARE(MatrixDbMatrixGetNum(), int(shape.matrices));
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

void TestLargeSite::defaultSiteFitsEveryFrame()
{
    QVERIFY(openSite(largesite::Shape()));
    // The longest serial is the one the limits are judged by.
    const QString serial = largesite::matrixSerial(100);
    const Sizes sizes = projectSizes(serial);
    QVERIFY2(sizes.largestRecord <= kFramePayload, qPrintable(QString::number(sizes.largestRecord)));
    QVERIFY(sizes.largestKey <= kKeyMembers);
    QVERIFY2(sizes.text <= transfer::kMaxConfigText, qPrintable(QString::number(sizes.text)));
    bool fits = false;
    const int report = longestReport(serial, sizes.channelList, &fits);
    QVERIFY2(fits, qPrintable(QString::number(report)));
    // Full enough to show what a site near its limits looks like: the super
    // node records, and the rule list against the report that repeats it.
    QVERIFY2(sizes.largestRecord >= kFramePayload * 85 / 100, qPrintable(QString::number(sizes.largestRecord)));
    QVERIFY2(report >= kFramePayload * 85 / 100, qPrintable(QString::number(report)));
    QVERIFY(sizes.smallestRecord > 6);

    // The library's own measure, which the downloads and the meters decide
    // by, agrees: against the tightest registered matrix, never heard, so
    // with the longest report lines.
    MATRIX_RULE_CAPACITY rules;
    QCOMPARE(MatrixDbCapacityRules(QString(), &rules), 0);
    QVERIFY2(rules.fits, qPrintable(MatrixDbCapacityRuleText(&rules)));
    QCOMPARE(rules.textSize, sizes.text);
    QVERIFY2(rules.textSize >= rules.limit * 85 / 100, qPrintable(QString::number(rules.textSize)));
    QVector<MATRIX_SUPER_CAPACITY> supers(27);
    QCOMPARE(MatrixDbCapacitySupers(supers.data(), supers.size()), 27);
    int largest = 0;
    for (const MATRIX_SUPER_CAPACITY &super : supers) {
        QVERIFY2(super.fits, qPrintable(MatrixDbCapacitySuperText(&super)));
        largest = qMax(largest, super.size);
    }
    QCOMPARE(largest, sizes.largestRecord);
}

void TestLargeSite::overCapacitySiteDoesNot()
{
    QVERIFY(openSite(largesite::overCapacity()));
    const Sizes sizes = projectSizes(largesite::matrixSerial(1));
    QVERIFY(sizes.largestRecord > kFramePayload);
    QVERIFY(sizes.text > transfer::kMaxConfigText);
    // Too large for a frame, yet every key can still be stated in a key block:
    // the record size alone is what refuses it.
    QVERIFY(sizes.largestKey <= kKeyMembers);
    MATRIX_RULE_CAPACITY rules;
    QCOMPARE(MatrixDbCapacityRules(QString(), &rules), 0);
    QVERIFY(!rules.fits);
    MATRIX_SUPER_CAPACITY super;
    QCOMPARE(MatrixDbCapacitySuper(0xFFFFFE06u, &super), 0);
    QVERIFY(!super.fits);
    QCOMPARE(super.keysOver, 0);
    QCOMPARE(MatrixDbDownloadSuperNode(largesite::matrixSerial(1)), -2);
    QCOMPARE(MatrixDbDownloadStaticRule(largesite::matrixSerial(1)), -2);
}

void TestLargeSite::downloadReachesTheSimulator()
{
    QVERIFY(openSite(largesite::Shape()));
    const QString serial = largesite::matrixSerial(1);
    QMatrixSim matrix(serial, QHostAddress(largesite::matrixAddress(1)));
    matrix.setReportInterval(0);
    QVERIFY2(matrix.start(), qPrintable(matrix.errorString() + QStringLiteral(" (run inside netns-run)")));
    matrix.reportNow();
    QTRY_VERIFY(MatrixManagergetBaseInfoGetFlag(serial));
    QTRY_COMPARE(MatrixManagergetSuperNum(serial), 32);

    QSignalSpy applied(&matrix, &QMatrixSim::applied);
    QCOMPARE(MatrixDbDownloadStaticRule(serial), 0);
    QTRY_VERIFY(applied.contains({ QStringLiteral("channelList") }));
    QCOMPARE(matrix.channelList(), projectSizes(serial).channelList);
    QCOMPARE(MatrixDbDownloadSuperNode(serial), 0);
    // The clear-all frame, then one record per super node.
    QTRY_COMPARE(applied.count(), 1 + 1 + 27);
    QCOMPARE(matrix.programming().size(), 27);

    // The matrix reports what it now holds, and the page's comparison agrees.
    matrix.reportNow();
    QTRY_COMPARE(MatrixManagergetSuperNum(serial), 32);
    QTRY_VERIFY(MatrixManagergetRuleGetFlag(serial));
    QCOMPARE(MatrixManagerDiffLoadProject(), 0);
    MATRIX_DIFF_SUMMARY summary;
    QCOMPARE(MatrixManagerDiffGetSummary(serial, &summary), 0);
    QVERIFY(summary.online);
    QVERIFY(summary.addressAgrees);
    QVERIFY(summary.rulesAgree);
    QVERIFY(summary.supersAgree);
}

void TestLargeSite::refusesExistingFiles()
{
    QString error;
    QVERIFY(largesite::writeSite(m_site.path(), QStringLiteral("a"), smallShape(), &error));
    QVERIFY(!largesite::writeSite(m_site.path(), QStringLiteral("b"), smallShape(), &error));
    QVERIFY(error.contains(QLatin1String("exists")));
    QVERIFY(!largesite::writeProject(m_site.projectFile(1), smallShape(), &error));
}

void TestLargeSite::refusesShapesTheEditorsCannotMake()
{
    // Groups stop at 32, so a zone holds 33 common nodes at most.
    largesite::Shape shape;
    shape.nodesPerZone = 34;
    QString error;
    QVERIFY(!largesite::writeProject(m_site.projectFile(1), shape, &error));
    QVERIFY(!QFile::exists(m_site.projectFile(1)));
    shape.nodesPerZone = 33;
    QVERIFY2(largesite::writeProject(m_site.projectFile(1), shape, &error), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestLargeSite)
#include "tst_largesite.moc"
