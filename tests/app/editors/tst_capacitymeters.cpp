#include "editortestsupport.h"
#include "windowfixture.h"

#include "capacity.h"
#include "capacitymeter.h"
#include "inputcheck.h"
#include "listeditorkit.h"
#include "mtxlistmodel.h"
#include "qcrosspointgriddlg.h"
#include "qmtxmanagerdlg.h"
#include "qsetcontentmanagerdlg.h"
#include "qstaticrulecontentmanagerdlg.h"
#include "qstaticrulemanagerdlg.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "qsupernodekeymanagerdlg.h"
#include "qsupernodemanagerdlg.h"
#include "statusline.h"

#include "halvex.h"
#include "halvex_platform.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace EditorTest;
using Level = CapacityMeter::Level;
Q_DECLARE_METATYPE(CapacityMeter::Level)

namespace {

constexpr uint Super = 0xFFFFFE06u;
constexpr uint Key = 0;
constexpr uint SetId = 12;
const QString Serial = QStringLiteral("SN0001");

// Common nodes 0x0100 + i for i in [first, first + count).
void addNodes(uint first, int count)
{
    for (int i = 0; i < count; ++i)
        QCOMPARE(MatrixDbCommDevAdd(0x0100u + first + uint(i), QStringLiteral("N%1").arg(first + uint(i))), 0);
}

void addKeyNodes(uint key, uint first, int count)
{
    for (int i = 0; i < count; ++i)
        QCOMPARE(MatrixDbSuperDevKeyContentAdd(Super, key, 0x0100u + first + uint(i), KEY_CONTENT_TYPE_COMM_DEVICE), 0);
}

int keyMembers(uint key)
{
    return MatrixDbSuperDevKeyContentGetNum(Super, key);
}

// Clicks the add button of the source row that offers id.
void clickSource(QTableView *table, uint id)
{
    int row = rowCount(table) - 1;
    while (row >= 0 && cellRole(table, row, 0).toUInt() != id)
        --row;
    QVERIFY2(row >= 0, "no source row offers the member");
    clickRowButton(table, row);
}

} // namespace

// The meters on the editing pages and the matrix page's download buttons,
// driven the way a user meets them: a member past a limit is refused at the
// field with a message, and a project already over opens with every part
// that cannot be sent shown red and its download off.
class TestCapacityMeters : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void levels_data();
    void levels();
    void longReadingWrapsInANarrowColumn();
    void keyMeterFollowsMembers_data();
    void keyMeterFollowsMembers();
    void missingSetIsNamed();
    void keyMemberPastLimitIsRefused_data();
    void keyMemberPastLimitIsRefused();
    void recordPastFrameIsRefused();
    void rulePastLimitIsRefused();
    void overCapacityProjectOpens();

private:
    template<typename Page> Page *show(Page *page);
    QString message() const { return statusline::current(m_line); }

    // Hundreds of members are stored one by one here; on a memory-backed
    // project that takes a fraction of the time.
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
    // Pages shown on their own post to the main window's line.
    std::unique_ptr<QMainWindow> m_main;
    QStatusLineWidget *m_line = nullptr;
    std::vector<std::unique_ptr<QWidget>> m_pages;
};

void TestCapacityMeters::init()
{
    QVERIFY(m_fixture.init());
    m_main.reset(new QMainWindow);
    m_line = new QStatusLineWidget;
    m_main->setCentralWidget(m_line);
    QCOMPARE(MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED), 0);
    QCOMPARE(MatrixDbSuperDevKeyAdd(Super, Key, QStringLiteral("Call")), 0);
}

void TestCapacityMeters::cleanup()
{
    m_pages.clear();
    m_main.reset();
    m_fixture.cleanup();
}

template<typename Page> Page *TestCapacityMeters::show(Page *page)
{
    m_pages.emplace_back(page);
    showPage(page);
    return page;
}

void TestCapacityMeters::levels_data()
{
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("limit");
    QTest::addColumn<Level>("level");
    QTest::newRow("empty") << 0 << 1460 << Level::Fits;
    QTest::newRow("just under 90 %") << 1313 << 1460 << Level::Fits;
    QTest::newRow("90 %") << 1314 << 1460 << Level::Near;
    QTest::newRow("full") << 1460 << 1460 << Level::Near;
    QTest::newRow("one over") << 1461 << 1460 << Level::Over;
    QTest::newRow("56 of 63") << 56 << 63 << Level::Fits;
    QTest::newRow("57 of 63") << 57 << 63 << Level::Near;
    QTest::newRow("64 of 63") << 64 << 63 << Level::Over;
    QTest::newRow("no limit") << 5 << 0 << Level::Fits;
}

void TestCapacityMeters::levels()
{
    QFETCH(int, used);
    QFETCH(int, limit);
    QFETCH(Level, level);
    QCOMPARE(CapacityMeter::levelOf(used, limit), level);
    CapacityMeter meter;
    meter.setReading(used, limit, QStringLiteral("m"), QStringLiteral("tip"));
    QCOMPARE(meter.level(), level);
    meter.setReading(used, limit, QStringLiteral("m"), QStringLiteral("tip"), true);
    QCOMPARE(meter.level(), Level::Over);
}

// A set's line in the half-width column of a 1143-pixel window: it takes a
// second line rather than losing the limit to an ellipsis, and gives it back
// when the column is wide again.
void TestCapacityMeters::longReadingWrapsInANarrowColumn()
{
    QWidget column;
    auto *layout = new QVBoxLayout(&column);
    auto *meter = new CapacityMeter(&column);
    layout->addWidget(meter);
    layout->addStretch();
    const QString text = QStringLiteral("集合 2 为 1 个超级节点各占 8 字节；最满的超级节点 6：36 / 1,460 字节");
    meter->setReading(36, 1460, text, QStringLiteral("tip"));
    const int lineHeight = meter->fontMetrics().height();
    const int textWidth = meter->fontMetrics().horizontalAdvance(text);
    column.resize(textWidth * 2 / 3, 200);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    QTRY_VERIFY(meter->height() >= 2 * lineHeight);
    column.resize(textWidth * 2, 200);
    QTRY_VERIFY(meter->height() < 2 * lineHeight);
    QVERIFY(meter->height() >= lineHeight);
}

void TestCapacityMeters::keyMeterFollowsMembers_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<Level>("level");
    QTest::newRow("56") << 56 << Level::Fits;
    QTest::newRow("57 is amber") << 57 << Level::Near;
    QTest::newRow("63 is amber") << 63 << Level::Near;
    // Only an older project or an import can hold this: the page refuses it.
    QTest::newRow("64 is red") << 64 << Level::Over;
}

void TestCapacityMeters::keyMeterFollowsMembers()
{
    QFETCH(int, members);
    QFETCH(Level, level);
    addNodes(0, members);
    addKeyNodes(Key, 0, members);
    auto *page = show(new QSuperNodeKeyContentManagerDlg);
    page->selectKey(Super, Key);
    QCOMPARE(page->keyMeter()->used(), members);
    QCOMPARE(page->keyMeter()->limit(), 63);
    QCOMPARE(page->keyMeter()->level(), level);
    QVERIFY(page->keyMeter()->text().contains(QStringLiteral("%1 / 63").arg(members)));
    QVERIFY(page->keyMeter()->tip().contains(QStringLiteral("最多 63 个成员")));
    // The record itself has room: 6 + 5 + 4 x 64 bytes at most.
    QCOMPARE(page->superMeter()->used(), 6 + 5 + 4 * members);
    QCOMPARE(page->superMeter()->level(), members > 63 ? Level::Over : Level::Fits);
}

// A set deleted behind the key's back expands to nothing: the meters do not
// count it and say so.
void TestCapacityMeters::missingSetIsNamed()
{
    addNodes(0, 3);
    addKeyNodes(Key, 0, 3);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(Super, Key, 40, KEY_CONTENT_TYPE_SET), 0);
    QCOMPARE(MatrixDbSetAdd(SetId, QStringLiteral("Staff")), 0);
    QCOMPARE(MatrixDbSetContentAdd(SetId, 41, SET_TYPE_SET), 0);
    auto *page = show(new QSuperNodeKeyContentManagerDlg);
    page->selectKey(Super, Key);
    QCOMPARE(page->keyMeter()->used(), 3);
    QVERIFY2(page->keyMeter()->tip().contains(QStringLiteral("已不存在的成员不计入：集合 40")),
             qPrintable(page->keyMeter()->tip()));
    auto *set = show(new QSetContentManagerDlg);
    set->selectSet(SetId);
    QVERIFY2(set->meter()->tip().contains(QStringLiteral("集合 41")), qPrintable(set->meter()->tip()));
}

void TestCapacityMeters::keyMemberPastLimitIsRefused_data()
{
    QTest::addColumn<bool>("throughSet");
    QTest::newRow("directly") << false;
    QTest::newRow("through a set") << true;
}

void TestCapacityMeters::keyMemberPastLimitIsRefused()
{
    QFETCH(bool, throughSet);
    addNodes(0, 64);
    // 62 nodes on the key itself and a set of one more: 63, the most a key states.
    addKeyNodes(Key, 0, 62);
    QCOMPARE(MatrixDbSetAdd(SetId, QStringLiteral("Staff")), 0);
    QCOMPARE(MatrixDbSetContentAdd(SetId, 0x0100u + 62, SET_TYPE_COMM_DEVICE), 0);
    QCOMPARE(MatrixDbSuperDevKeyContentAdd(Super, Key, SetId, KEY_CONTENT_TYPE_SET), 0);
    const int setBefore = MatrixDbSetContentGetNum(SetId);

    QTableView *members = nullptr;
    if (throughSet) {
        auto *page = show(new QSetContentManagerDlg);
        page->selectSet(SetId);
        members = page->findChild<QTableView *>(QStringLiteral("m_tableSetContent"));
        QVERIFY(page->meter()->text().contains(QStringLiteral("集合 12")));
        clickSource(page->findChild<QTableView *>(QStringLiteral("m_tableCommonNode")), 0x0100u + 63);
        QCOMPARE(MatrixDbSetContentGetNum(SetId), setBefore);
    } else {
        auto *page = show(new QSuperNodeKeyContentManagerDlg);
        page->selectKey(Super, Key);
        QCOMPARE(page->keyMeter()->used(), 63);
        members = page->findChild<QTableView *>(QStringLiteral("m_tableKeyContent"));
        clickSource(page->findChild<QTableView *>(QStringLiteral("m_tableCommonNode")), 0x0100u + 63);
        QCOMPARE(page->keyMeter()->used(), 63);
    }
    QCOMPARE(keyMembers(Key), 63);
    QVERIFY(inputcheck::isMarked(members));
    const QString why = message();
    QVERIFY2(why.contains(QStringLiteral("超级节点 6 的键 1 将有 64 个成员")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("超出一个键最多的 63 个 1 个")), qPrintable(why));
}

// Six keys of 60, 60, 60, 60, 60 and 56 members: 6 + 6 x 5 + 4 x 356 = 1,460
// bytes, exactly one frame.
void TestCapacityMeters::recordPastFrameIsRefused()
{
    addNodes(0, 61);
    for (uint key = 0; key < 6; ++key) {
        if (key > 0)
            QCOMPARE(MatrixDbSuperDevKeyAdd(Super, key, QStringLiteral("K%1").arg(key)), 0);
        addKeyNodes(key, 0, key == 5 ? 56 : 60);
    }
    auto *keys = show(new QSuperNodeKeyManagerdlg);
    keys->selectSuperNode(Super);
    QCOMPARE(keys->meter()->used(), 1460);
    QCOMPARE(keys->meter()->level(), Level::Near);
    QVERIFY(keys->meter()->text().contains(QStringLiteral("1,460 / 1,460 字节")));
    QVERIFY(keys->meter()->tip().contains(QStringLiteral("一帧")));

    auto *page = show(new QSuperNodeKeyContentManagerDlg);
    page->selectKey(Super, 5);
    clickSource(page->findChild<QTableView *>(QStringLiteral("m_tableCommonNode")), 0x0100u + 60);
    QCOMPARE(keyMembers(5), 56);
    const QString why = message();
    QVERIFY2(why.contains(QStringLiteral("超级节点 6 的配置将有 1,464 字节")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("超出一帧的 1,460 字节 4 字节")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("最大的键 1 有 60 个成员")), qPrintable(why));
    QCOMPARE(page->superMeter()->used(), 1460);

    // A member the key holds already adds nothing and is the store's to judge.
    statusline::post(m_line, QStringLiteral("-"));
    clickSource(page->findChild<QTableView *>(QStringLiteral("m_tableCommonNode")), 0x0100u);
    QCOMPARE(keyMembers(5), 56);
    QVERIFY(!message().contains(QStringLiteral("1,464")));
}

void TestCapacityMeters::rulePastLimitIsRefused()
{
    // One rule with a destination, its sources growing until one more would
    // not fit: the figures are the library's, whatever the matrix's lines.
    addNodes(0, 200);
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x0100u), 0);
    uint next = 1;
    while (Capacity::rules().textSize + 9 <= Capacity::rules().limit)
        QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x0100u + next++), 0);
    const int sources = MatrixDbStaticRuleGetSrcNum(1);

    auto *list = show(new QStaticRuleManagerDlg);
    QCOMPARE(list->meter()->level(), Level::Near);
    QVERIFY(list->meter()->text().startsWith(QStringLiteral("规则 ")));

    auto *page = show(new QStaticRuleContentManagerDlg);
    page->selectStaticRule(1);
    QTableView *choices = page->findChild<QTableView *>(QStringLiteral("m_tableComSrc"));
    clickSource(choices, 0x0100u + next);
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), sources);
    QVERIFY(inputcheck::isMarked(page->findChild<QTableView *>(QStringLiteral("m_tableSrc"))));
    const QString why = message();
    QVERIFY2(why.contains(QStringLiteral("不能加入：静态规则将有")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("最大的规则是第 1 条")), qPrintable(why));

    // A destination costs as much, and is refused the same way; a member
    // taken away makes room again.
    clickSource(page->findChild<QTableView *>(QStringLiteral("m_tableComDst")), 0x0100u + next);
    QCOMPARE(MatrixDbStaticRuleGetDstNum(1), 1);
    clickRowButton(page->findChild<QTableView *>(QStringLiteral("m_tableSrc")), 0);
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), sources - 1);
    clickSource(choices, 0x0100u + next);
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), sources);

    // The crosspoint grid adds members through the same check.
    auto *grid = show(new QCrosspointGridDlg);
    QCOMPARE(grid->addCrosspoint(0x0100u + next + 1, 0x0100u, 1), 0u);
    QCOMPARE(MatrixDbStaticRuleGetSrcNum(1), sources);
    QVERIFY2(message().contains(QStringLiteral("不能加入：静态规则将有")), qPrintable(message()));
    QCOMPARE(grid->meter()->level(), Level::Near);
}

// An older project (or an import) that no frame can carry: it opens, its
// meters are red, and the matrix page offers no download of the parts over.
void TestCapacityMeters::overCapacityProjectOpens()
{
    addNodes(0, 200);
    addKeyNodes(Key, 0, 70);
    QCOMPARE(MatrixDbStaticRuleListAdd(1), 0);
    for (uint i = 0; i < 170; ++i)
        QCOMPARE(MatrixDbStaticRuleAddSrc(1, 0x0100u + i), 0);
    QCOMPARE(MatrixDbStaticRuleAddDst(1, 0x0100u + 199), 0);
    QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("Hall"), Serial, 0x0A000002u), 0);
    // Online, so that nothing but the sizes stands in the way of a download.
    MatrixManageraddMatrix(Serial);
    MATRIX_BASE_CFG cfg = {};
    cfg.ipAddress = inet_addr("10.0.0.2");
    MatrixManagerReportBaseCfg(Serial, &cfg);
    MatrixManagersetBaseInfoGetFlag(Serial);

    auto *matrices = show(new QMtxManagerDlg);
    {
        // The check runs on the library's thread; the page follows when done.
        QSignalSpy checked(matrices, &QMtxManagerDlg::checked);
        matrices->runCheck();
        QVERIFY(checked.wait(10000));
    }
    auto *table = matrices->findChild<QTableView *>(QStringLiteral("m_tableMtxList"));
    QCOMPARE(rowCount(table), 1);
    const struct {
        int column;
        const char *reason;
    } parts[] = { { 4, "静态规则" }, { 5, "超级节点 6 的键 1 有 70 个成员" } };
    for (const auto &part : parts) {
        const QModelIndex icon = table->model()->index(0, part.column);
        QVERIFY(!icon.flags().testFlag(Qt::ItemIsEnabled));
        QCOMPARE(icon.data(MtxListModel::StateRole).toInt(), 1);
        const QString tip = icon.data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.startsWith(QStringLiteral("不能下载：") + QString::fromUtf8(part.reason)), qPrintable(tip));
    }
    // The page itself refuses too, whatever reaches it.
    matrices->on_iconClicked(Serial, MTX_DB_ICON_SUPER_NODE);
    QVERIFY2(message().contains(QStringLiteral("超级节点 6 的键 1 有 70 个成员")), qPrintable(message()));

    auto *content = show(new QSuperNodeKeyContentManagerDlg);
    content->selectKey(Super, Key);
    QCOMPARE(rowCount(content->findChild<QTableView *>(QStringLiteral("m_tableKeyContent"))), 70);
    QCOMPARE(content->keyMeter()->level(), Level::Over);
    QCOMPARE(content->superMeter()->level(), Level::Over);
    auto *supers = show(new QSuperNodeManagerDlg);
    QCOMPARE(supers->panelMeter()->level(), Level::Over);
    auto *rules = show(new QStaticRuleManagerDlg);
    QCOMPARE(rules->meter()->level(), Level::Over);
    auto *grid = show(new QCrosspointGridDlg);
    QCOMPARE(grid->meter()->level(), Level::Over);

    // Members may still go, and once everything fits the downloads are back.
    for (uint i = 63; i < 70; ++i)
        QCOMPARE(MatrixDbSuperDevKeyContentDelete(Super, Key, 0x0100u + i), 0);
    for (uint i = 50; i < 170; ++i)
        QCOMPARE(MatrixDbStaticRuleDeleteSrc(1, 0x0100u + i), 0);
    {
        // The check runs on the library's thread; the page follows when done.
        QSignalSpy checked(matrices, &QMtxManagerDlg::checked);
        matrices->runCheck();
        QVERIFY(checked.wait(10000));
    }
    for (const auto &part : parts) {
        const QModelIndex icon = table->model()->index(0, part.column);
        QVERIFY(icon.flags().testFlag(Qt::ItemIsEnabled));
        QVERIFY(!icon.data(Qt::ToolTipRole).toString().contains(QStringLiteral("不能下载")));
    }
}

QTEST_MAIN(TestCapacityMeters)
#include "tst_capacitymeters.moc"
