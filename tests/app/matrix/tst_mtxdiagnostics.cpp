/*
 * Feeds sender and stated addresses into the shared matrixManager() through hear(), then checks
 * how the diagnostics panel words them. One test asks MtxDiagnosticsPanel::rowTexts() for a row
 * directly, with no window; the other opens QMtxManagerDlg and reads the panel's table. Both
 * depend on the registry state that the fixture sets up before each run, so hear() has to come
 * after init().
 */
#include "mtxdiagnosticspanel.h"
#include "mtxtestsupport.h"
#include "qmtxmanagerdlg.h"
#include "registry/qmatrixmanager.h"
#include "windowfixture.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The diagnostics panel: what the registry knows of each heard matrix's
// senders, as the installer reads it.
class TestMtxDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsNameSendersAndWarnings_data();
    void rowsNameSendersAndWarnings();
    void foldedUntilAskedThenFollowsTheCheck();

private:
    static void hear(const QString &serial, const char *sender, const char *stated);
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
};

// Qt Test runs this before every data row as well. The rows all reuse serial SN-1, so a sender
// left from an earlier row could show up as a conflict in the next.
void TestMtxDiagnostics::init()
{
    QVERIFY(m_fixture.init());
}

void TestMtxDiagnostics::cleanup()
{
    m_fixture.cleanup();
}

// What a text report's datagram tells the registry.
void TestMtxDiagnostics::hear(const QString &serial, const char *sender, const char *stated)
{
    // Sender and stated address vary separately so that a mismatch can be staged; the local
    // address is fixed, and the row test expects it in column 3.
    Witness witness;
    witness.sender = mtxtest::hostOrder(sender);
    witness.stated = mtxtest::hostOrder(stated);
    witness.local = mtxtest::hostOrder("127.0.0.1");
    witness.nowMs = trustClockMs();
    matrixManager()->hear(serial, witness);
}

void TestMtxDiagnostics::rowsNameSendersAndWarnings_data()
{
    // Values are streamed in the order the columns are added, so each row gives the second
    // datagram before the first.
    QTest::addColumn<QString>("second");  // a second datagram "sender=stated", or empty
    QTest::addColumn<QString>("first");   // "sender=stated"
    QTest::addColumn<QString>("warning"); // a text the warnings column holds; empty: no warning

    QTest::newRow("trusted, on a local subnet") << QString() << "127.0.0.5=127.0.0.5" << QString();
    QTest::newRow("states another address") << QString() << "127.0.0.5=127.0.0.7"
                                            << QStringLiteral("声明地址与发送地址不符");
    QTest::newRow("two senders") << "127.0.0.6=127.0.0.6" << "127.0.0.5=127.0.0.5"
                                 << QStringLiteral("冲突：也从 127.0.0.6 收到");
    // 203.0.113.0/24 is set aside for documentation: no host here is on it.
    QTest::newRow("off every local subnet") << QString() << "203.0.113.9=203.0.113.9"
                                            << QStringLiteral("不在本机任何地址的子网上");
}

void TestMtxDiagnostics::rowsNameSendersAndWarnings()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, warning);
    const QString serial = QStringLiteral("SN-1");
    const QByteArray sender = first.section(QLatin1Char('='), 0, 0).toLatin1();
    const QByteArray stated = first.section(QLatin1Char('='), 1).toLatin1();
    hear(serial, sender.constData(), stated.constData());
    // Only the part before "=" is used, for both addresses, so the second datagram adds no
    // mismatch of its own.
    if (!second.isEmpty()) {
        const QByteArray other = second.section(QLatin1Char('='), 0, 0).toLatin1();
        hear(serial, other.constData(), other.constData());
    }

    const QStringList texts
        = MtxDiagnosticsPanel::rowTexts(serial, QDateTime::currentMSecsSinceEpoch(), MtxSubnet::localSubnets());
    QCOMPARE(texts.size(), MtxDiagnosticsPanel::headers().size());
    QCOMPARE(texts.at(0), serial);
    QCOMPARE(texts.at(1), QString::fromLatin1(sender));
    QCOMPARE(texts.at(2), QString::fromLatin1(stated));
    QCOMPARE(texts.at(3), QStringLiteral("127.0.0.1"));
    // The number of seconds depends on timing, so only the wording around it is checked.
    QVERIFY2(texts.at(4).contains(QStringLiteral("秒前")), qPrintable(texts.at(4)));
    if (warning.isEmpty())
        QVERIFY2(texts.last().isEmpty(), qPrintable(texts.last()));
    else
        QVERIFY2(texts.last().contains(warning), qPrintable(texts.last()));
}

void TestMtxDiagnostics::foldedUntilAskedThenFollowsTheCheck()
{
    QMtxManagerDlg page;
    page.show();
    // A child widget reports itself visible only when its ancestors are shown, so the visibility
    // checks need the page on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MtxDiagnosticsPanel *panel = page.diagnostics();
    QVERIFY(panel);
    QVERIFY(!panel->isExpanded());
    QVERIFY(!panel->table()->isVisible());

    // Heard while the panel is folded, with no check before the count: unfolding alone has to fill
    // the table.
    hear(QStringLiteral("SN-A"), "127.0.0.5", "127.0.0.5");
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("m_btnDiagnostics")), Qt::LeftButton);
    QVERIFY(panel->isExpanded());
    QVERIFY(panel->table()->isVisible());
    QCOMPARE(panel->table()->rowCount(), 1);

    // Heard while the panel is open, so the new row is expected once a check has run.
    hear(QStringLiteral("SN-B"), "127.0.0.6", "127.0.0.6");
    QVERIFY(mtxtest::checkNow(page));
    QCOMPARE(panel->table()->rowCount(), 2);
    QCOMPARE(panel->table()->item(1, 0)->text(), QStringLiteral("SN-B"));
}

QTEST_MAIN(TestMtxDiagnostics)
#include "tst_mtxdiagnostics.moc"
