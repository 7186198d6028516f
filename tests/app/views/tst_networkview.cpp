/*
 * Follows matrix data from the registry to the screen: registrations and network reports go in,
 * NetworkState::collect derives a state for each matrix, and the view draws tiles grouped by
 * subnet. NetworkState::History holds the recent online and offline samples handed to the view
 * along with the current time. The last test covers the panel that swaps a page's list for the
 * view and back. Data must be registered and heard before collect is called, since its result is a
 * plain vector passed on to the view.
 */
#include "mtxnetworkpanel.h"
#include "mtxnetworkview.h"
#include "mtxnotation.h"
#include "mtxtestsupport.h"
#include "networkstate.h"
#include "registry/qmatrixmanager.h"
#include "windowfixture.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QtTest>

using NetworkState::State;

class TestNetworkView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statesFollowTheRegistry_data();
    void statesFollowTheRegistry();
    void tilesAreGroupedBySubnet();
    void historyKeepsTenMinutes();
    void panelReplacesTheListWhileShown();

private:
    // The tests compare exact matrix counts, so no registration may carry over from one test to
    // the next.
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
};

void TestNetworkView::init()
{
    QVERIFY(m_fixture.init());
}

void TestNetworkView::cleanup()
{
    m_fixture.cleanup();
}

void TestNetworkView::statesFollowTheRegistry_data()
{
    QTest::addColumn<bool>("registered");
    // A plus sign separates two senders. An equals sign separates a sender from the address it
    // states; without one the two are the same.
    QTest::addColumn<QString>("heardFrom"); // empty: not heard
    QTest::addColumn<QString>("reportedRules");
    QTest::addColumn<int>("state");

    QTest::newRow("registered, silent") << true << QString() << QString() << int(State::Offline);
    QTest::newRow("registered, agrees") << true << "10.0.0.5" << "1:101>102" << int(State::Online);
    QTest::newRow("registered, rules differ") << true << "10.0.0.5" << "1:101>103" << int(State::Disagrees);
    QTest::newRow("registered, heard elsewhere") << true << "10.0.0.9" << "1:101>102" << int(State::AddressMismatch);
    QTest::newRow("heard, not registered") << false << "10.0.0.5" << QString() << int(State::Unregistered);
    // Heard from 10.0.0.5, then the same serial from 10.0.0.6.
    QTest::newRow("two senders") << true << "10.0.0.5+10.0.0.6" << "1:101>102" << int(State::Conflict);
    // Heard from 10.0.0.5 stating 10.0.0.7.
    QTest::newRow("states another address") << true << "10.0.0.5=10.0.0.7" << "1:101>102"
                                            << int(State::AddressMismatch);
}

void TestNetworkView::statesFollowTheRegistry()
{
    QFETCH(bool, registered);
    QFETCH(QString, heardFrom);
    QFETCH(QString, reportedRules);
    QFETCH(int, state);
    const QString serial = QStringLiteral("SN-1");
    mtxtest::storeRules(QStringLiteral("1:101>102"));
    if (registered)
        mtxtest::registerMatrix(1, serial, "10.0.0.5", QStringLiteral("机房"));
    if (!heardFrom.isEmpty()) {
        const QStringList senders = heardFrom.split(QLatin1Char('+'));
        const QString first = senders.first().section(QLatin1Char('='), 0, 0);
        const QString stated = senders.first().section(QLatin1Char('='), -1);
        // What the report datagrams witnessed, as the link tells the registry
        // before the report is taken in.
        Witness witness;
        witness.sender = mtxtest::hostOrder(first.toLatin1().constData());
        witness.stated = mtxtest::hostOrder(stated.toLatin1().constData());
        witness.nowMs = trustClockMs();
        matrixManager()->hear(serial, witness);
        mtxtest::reportOnline(serial, first.toLatin1().constData());
        mtxtest::reportRules(serial, reportedRules);
        if (senders.size() > 1) {
            // The second sender states its own address and keeps the same time, so the only thing
            // that differs from the first is where the serial was heard.
            witness.sender = witness.stated = mtxtest::hostOrder(senders.at(1).toLatin1().constData());
            matrixManager()->hear(serial, witness);
        }
    }

    // One serial must give one matrix, also when two senders use it or when it is heard without
    // being registered.
    const QVector<NetworkState::Matrix> matrices = NetworkState::collect(true);
    QCOMPARE(matrices.size(), 1);
    QCOMPARE(int(matrices.first().state), state);

    MtxNetworkView view;
    NetworkState::History history;
    // The sample and the view's current time are both 1000, so the sample is brand new to the
    // view.
    history.record(matrices, 1000);
    view.resize(700, 400);
    view.setMatrices(matrices, history, 1000);
    QCOMPARE(int(view.stateOf(serial)), state);
    QVERIFY(view.tileRect(serial).isValid());
    QVERIFY(view.toolTipAt(view.tileRect(serial).center()).contains(NetworkState::stateText(State(state))));

    // The tile is painted in its state's colour.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grab().toImage();
    const QRect tile = view.tileRect(serial);
    // The point is a fixed offset into the tile's coloured dot, so moving the dot in the painting
    // means changing it here. Widget coordinates index image pixels directly, which holds at a
    // device pixel ratio of 1.
    const QColor dot = image.pixelColor(tile.left() + 13, tile.top() + 14);
    QCOMPARE(dot.rgb(), MtxNetworkView::colourOf(State(state)).rgb());
}

void TestNetworkView::tilesAreGroupedBySubnet()
{
    // The matrix of the other subnet is registered between the two that belong together, so the
    // grouping cannot come from the order of registration.
    mtxtest::registerMatrix(1, QStringLiteral("A"), "10.0.1.5");
    mtxtest::registerMatrix(2, QStringLiteral("B"), "10.0.2.5");
    mtxtest::registerMatrix(3, QStringLiteral("C"), "10.0.1.200");
    MtxNetworkView view;
    view.resize(800, 600);
    // Grouping needs no samples, so an empty history will do.
    view.setMatrices(NetworkState::collect(false), NetworkState::History(), 0);
    QCOMPARE(view.matrixCount(), 3);
    QCOMPARE(view.groupCount(), 2);
    // A and C share 10.0.1.0/24 and so one group's row.
    QCOMPARE(view.tileRect(QStringLiteral("A")).top(), view.tileRect(QStringLiteral("C")).top());
    QVERIFY(view.tileRect(QStringLiteral("B")).top() > view.tileRect(QStringLiteral("A")).bottom());
}

void TestNetworkView::historyKeepsTenMinutes()
{
    NetworkState::Matrix on;
    on.serial = QStringLiteral("A");
    on.state = State::Online;
    // The copy keeps the serial, so both samples land in the history of the same matrix.
    NetworkState::Matrix off = on;
    off.state = State::Offline;
    NetworkState::History history;
    history.record({ on }, 0);
    history.record({ off }, 2000);
    QCOMPARE(history.of(QStringLiteral("A")).size(), 2);
    QVERIFY(history.of(QStringLiteral("A")).at(0).online);
    QVERIFY(!history.of(QStringLiteral("A")).at(1).online);

    // The window now reaches back to 1000: the sample at 2000 stays and the new one joins it,
    // which makes two.
    history.record({ on }, NetworkState::History::WindowMs + 1000);
    QCOMPARE(history.of(QStringLiteral("A")).size(), 2); // the sample at 0 is older than the window
    // Recording no matrices still ages the history. The newest sample is at WindowMs + 1000,
    // nearly two windows back by now.
    history.record({}, 3 * NetworkState::History::WindowMs);
    QVERIFY(history.of(QStringLiteral("A")).isEmpty()); // not seen for a whole window: forgotten
}

void TestNetworkView::panelReplacesTheListWhileShown()
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *list = new QWidget(&page);
    layout->addWidget(list);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    layout->addLayout(buttons);
    // Declared after the page, so the panel is destroyed first, while the page and layouts it was
    // given still exist.
    MtxNetworkPanel panel(&page, layout, buttons, { list });
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(list->isVisible());

    // Registered after the panel was built, so a count of 1 below shows that the panel does not
    // rely on what the registry held at construction.
    mtxtest::registerMatrix(1, QStringLiteral("A"), "10.0.1.5");
    QTest::mouseClick(panel.button(), Qt::LeftButton);
    QVERIFY(panel.isShown());
    QVERIFY(!list->isVisible());
    QVERIFY(panel.view()->isVisible());
    QCOMPARE(panel.view()->matrixCount(), 1);

    // The same button switches back to the list.
    QTest::mouseClick(panel.button(), Qt::LeftButton);
    QVERIFY(list->isVisible());
}

QTEST_MAIN(TestNetworkView)
#include "tst_networkview.moc"
