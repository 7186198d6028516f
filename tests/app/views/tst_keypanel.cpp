/*
 * Drives the key panel widget from its public calls: a test writes nodes, sets and keys to the
 * store, hands the panel a super node with setSuperNode, then reads keys, tooltip and geometry
 * back. The data is in place before setSuperNode runs. The fixture is set up and taken down around
 * each test, so no test relies on keys stored by another.
 */
#include "keypanelwidget.h"
#include "mtxnotation.h"
#include "mtxtestsupport.h"
#include "windowfixture.h"

#include <QSignalSpy>
#include <QtTest>

class TestKeyPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheKeysOfItsType_data();
    void showsTheKeysOfItsType();
    void keysCarryNamesCountsAndExpandedMembers();
    void clickOnAKeyAsksForItsMembers();
    void scalesWithItsWidth();

private:
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Unused, windowtest::Fixture::Backing::Memory };
};

void TestKeyPanel::init()
{
    QVERIFY(m_fixture.init());
}

void TestKeyPanel::cleanup()
{
    m_fixture.cleanup();
}

void TestKeyPanel::showsTheKeysOfItsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("columns");
    QTest::newRow("wireless") << int(SUPER_DEVICE_TYPE_WIRELESS) << 8 << 4;
    QTest::newRow("wired") << int(SUPER_DEVICE_TYPE_WIRED) << 32 << 8;
}

void TestKeyPanel::showsTheKeysOfItsType()
{
    QFETCH(int, type);
    // The super node is added with an explicit type, so one test body covers both data rows.
    const unsigned int super = mtxtest::superId(QStringLiteral("7"));
    QCOMPARE(MatrixDbSuperDevAdd(super, QStringLiteral("调度台7"), SUPER_DEVICE_TYPE(type)), 0);
    KeyPanelWidget panel;
    panel.setSuperNode(super);
    QTEST(panel.keyCount(), "keys");
    QTEST(panel.columns(), "columns");
    // keyCount gives the slots of the device type, not the keys that are set: a new super node
    // shows them all as undefined.
    for (int i = 0; i < panel.keyCount(); ++i)
        QVERIFY(!panel.key(i).defined);

    // An id of 0 stands for no super node and must clear the panel left by the previous one.
    panel.setSuperNode(0);
    QCOMPARE(panel.keyCount(), 0);
}

void TestKeyPanel::keysCarryNamesCountsAndExpandedMembers()
{
    MatrixDbCommDevAdd(0x105, QStringLiteral("大厅"));
    MatrixDbCommDevAdd(0x106, QStringLiteral("前台"));
    MatrixDbCommDevAdd(0x107, QStringLiteral("后台"));
    // Set 5 holds node 106 and set 6; set 6 holds 107 and, again, 105.
    mtxtest::storeSets(QStringLiteral("5: c106 t6; 6: c107 c105"));
    // Key 3 is listed without members, so it is defined but empty; key 1 is not listed and stays
    // undefined; 31 is the last of 32 keys.
    mtxtest::storeKeys(QStringLiteral("6/0: c105 t5; 6/3:; 6/31: c107"));
    const unsigned int super = mtxtest::superId(QStringLiteral("6"));
    MatrixDbSuperDevKeyChangeName(super, 0, QStringLiteral("全呼"));

    KeyPanelWidget panel;
    panel.setSuperNode(super);
    QCOMPARE(panel.keyCount(), 32);
    QVERIFY(panel.key(0).defined);
    QCOMPARE(panel.key(0).name, QStringLiteral("全呼"));
    // Only direct members count here: node 105 and set 5. The expansion goes 5, 6, 105, 107, 106,
    // and the direct 105 that follows is a repeat, which leaves three nodes.
    QCOMPARE(panel.key(0).memberCount, 2);
    // In the order the download sends them: members by identifier (set 5
    // before node 105), sets depth first, each node once.
    QCOMPARE(panel.key(0).reached, (QVector<unsigned int> { 0x105, 0x107, 0x106 }));
    QVERIFY(panel.key(3).defined);
    QCOMPARE(panel.key(3).memberCount, 0);
    QCOMPARE(panel.key(31).reached, QVector<unsigned int> { 0x107 });
    QVERIFY(!panel.key(1).defined);

    const QString tip = panel.toolTipFor(0);
    QVERIFY2(tip.contains(QStringLiteral("00000106 前台")), qPrintable(tip));
    QVERIFY(tip.contains(QStringLiteral("到达 3 个节点")));
}

void TestKeyPanel::clickOnAKeyAsksForItsMembers()
{
    mtxtest::storeKeys(QStringLiteral("6/2: c105"));
    const unsigned int super = mtxtest::superId(QStringLiteral("6"));
    KeyPanelWidget panel;
    panel.setSuperNode(super);
    panel.resize(800, panel.heightForWidth(800));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy clicked(&panel, &KeyPanelWidget::keyClicked);

    // Positions come from keyRect after the resize, so they match the layout on screen.
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, panel.keyRect(0).center().toPoint());
    QCOMPARE(clicked.count(), 0); // an unset key has no member page

    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, panel.keyRect(2).center().toPoint());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toUInt(), super);
    QCOMPARE(clicked.at(0).at(1).toInt(), 2);
}

void TestKeyPanel::scalesWithItsWidth()
{
    mtxtest::storeKeys(QStringLiteral("6/0:"));
    KeyPanelWidget panel;
    panel.setSuperNode(mtxtest::superId(QStringLiteral("6")));
    QVERIFY(panel.heightForWidth(1200) > panel.heightForWidth(600));
    panel.resize(1200, panel.heightForWidth(1200));
    // Key 31 is the last one, so its rectangle inside the panel means the rows fit the height.
    // Eight columns in 1200 pixels allow at most 150 each.
    const QRectF last = panel.keyRect(31);
    QVERIFY(panel.rect().contains(last.toRect()));
    QVERIFY(last.width() > 100);
}

QTEST_MAIN(TestKeyPanel)
#include "tst_keypanel.moc"
