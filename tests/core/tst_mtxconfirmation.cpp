// Whether a download counts as confirmed, driven with what the matrix's next
// report left in the registry: no page, no network.

#include "mtxconfirmation.h"

#include <QTest>

namespace {

using Part = MtxConfirmation::Part;
using Verdict = MtxConfirmation::Verdict;

// The serial number the lookups below answer for; others get an empty Seen.
const QString kSerial = QStringLiteral("SIM0001");

// The settings as sent. Addresses have their first octet in the highest byte, so 0x7F000002 is
// 127.0.0.2. Fields not set here are zero.
MATRIX_BASE_CFG settings()
{
    MATRIX_BASE_CFG cfg = {};
    cfg.ipAddress = 0x7F000002;
    cfg.netmask = 0xFFFFFF00;
    cfg.gateway = 0x7F000001;
    cfg.managerIp = 0x7F000001;
    cfg.backupMsIp = 0x7F000003;
    cfg.jbDepth = 60;
    return cfg;
}

// A report that has arrived. The agrees flag and the settings are set independently, so a row can
// make them contradict each other and show which one counts for a part.
MtxConfirmation::Seen reported(bool agrees, const MATRIX_BASE_CFG &cfg = settings())
{
    MtxConfirmation::Seen seen;
    seen.reported = true;
    seen.agrees = agrees;
    seen.cfg = cfg;
    return seen;
}

} // namespace

// Needed to carry these types through the test's data columns.
Q_DECLARE_METATYPE(MtxConfirmation::Part)
Q_DECLARE_METATYPE(MtxConfirmation::Verdict)
Q_DECLARE_METATYPE(MtxConfirmation::Seen)

class TestMtxConfirmation : public QObject
{
    Q_OBJECT

private slots:
    void nextReportDecides_data();
    void nextReportDecides();
    void rowWaitsWhileAnyPartWaits();
};

void TestMtxConfirmation::nextReportDecides_data()
{
    QTest::addColumn<Part>("part");
    QTest::addColumn<MtxConfirmation::Seen>("seen");
    // NotYet here means that check() returns no outcome at all; it is not a verdict that check()
    // is expected to hand out.
    QTest::addColumn<Verdict>("beforeDeadline");
    QTest::addColumn<Verdict>("afterDeadline");

    // Each of these copies differs from settings() in a single field, so a row fails if that field
    // is left out of the comparison.
    MATRIX_BASE_CFG gateway = settings();
    gateway.gateway = 0x7F0000FE;
    MATRIX_BASE_CFG depth = settings();
    depth.jbDepth = 30;
    MATRIX_BASE_CFG backup = settings();
    backup.backupMsIp = 0;

    // Where the first column is Confirmed the second is never reached, as the test stops at the
    // first decision.
    QTest::newRow("rules agree") << Part::StaticRules << reported(true) << Verdict::Confirmed << Verdict::Confirmed;
    QTest::newRow("rules not reported yet")
        << Part::StaticRules << MtxConfirmation::Seen() << Verdict::NotYet << Verdict::Failed;
    // The comparison flag of a matrix that never reported the part is not
    // trusted, whatever it says.
    MtxConfirmation::Seen agreesUnreported;
    agreesUnreported.agrees = true;
    QTest::newRow("rules agree unreported")
        << Part::StaticRules << agreesUnreported << Verdict::NotYet << Verdict::Failed;
    // A differing report does not fail the download at once, since a later one may still agree.
    // Only the deadline turns it into Failed.
    QTest::newRow("rules reported with a differing rule")
        << Part::StaticRules << reported(false) << Verdict::NotYet << Verdict::Failed;
    QTest::newRow("super nodes agree") << Part::SuperNodes << reported(true) << Verdict::Confirmed
                                       << Verdict::Confirmed;
    QTest::newRow("super nodes reported differing")
        << Part::SuperNodes << reported(false) << Verdict::NotYet << Verdict::Failed;
    // Settings are judged by comparing their values with those sent: agrees is false here and they
    // still count as confirmed. The rows below have it true with one differing field and are not
    // confirmed.
    QTest::newRow("settings as sent") << Part::BaseSettings << reported(false) << Verdict::Confirmed
                                      << Verdict::Confirmed;
    QTest::newRow("settings with a differing gateway")
        << Part::BaseSettings << reported(true, gateway) << Verdict::NotYet << Verdict::Failed;
    QTest::newRow("settings with a differing depth")
        << Part::BaseSettings << reported(true, depth) << Verdict::NotYet << Verdict::Failed;
    QTest::newRow("settings with a differing backup server")
        << Part::BaseSettings << reported(true, backup) << Verdict::NotYet << Verdict::Failed;
    MtxConfirmation::Seen settingsUnreported;
    // The values match what was sent, but reported keeps its default, so equal values alone must
    // not confirm.
    settingsUnreported.cfg = settings();
    QTest::newRow("settings not reported yet")
        << Part::BaseSettings << settingsUnreported << Verdict::NotYet << Verdict::Failed;
}

// One download, looked at before and after its deadline with the same state
// of the registry: only a report that agrees with what was sent confirms it.
void TestMtxConfirmation::nextReportDecides()
{
    QFETCH(Part, part);
    QFETCH(MtxConfirmation::Seen, seen);
    QFETCH(Verdict, beforeDeadline);
    QFETCH(Verdict, afterDeadline);

    // Fixed times, handed to check() as the current time, keep the test independent of the clock.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1000000, Qt::UTC);
    const QDateTime deadline = start.addSecs(10);
    // Answers only for the serial and part that were sent. A question about anything else gets an
    // unreported Seen and could not lead to Confirmed.
    const auto lookup = [&](const QString &serial, Part asked) {
        return serial == kSerial && asked == part ? seen : MtxConfirmation::Seen();
    };
    // The second look falls exactly on the deadline, at 10 seconds, which already counts as
    // expired.
    const QList<QDateTime> times { start.addSecs(1), deadline };
    const QList<Verdict> expected { beforeDeadline, afterDeadline };
    MtxConfirmation confirmation;
    confirmation.sent(kSerial, part, settings(), deadline);
    for (int look = 0; look < times.size(); ++look) {
        const QList<MtxConfirmation::Outcome> decided = confirmation.check(times.at(look), lookup);
        // Nothing decided: the row must expect NotYet at this look, and the matrix must still be
        // waiting.
        if (decided.isEmpty()) {
            QCOMPARE(Verdict::NotYet, expected.at(look));
            QVERIFY(confirmation.isWaiting(kSerial));
            continue;
        }
        QCOMPARE(decided.size(), 1);
        QCOMPARE(decided.first().verdict, expected.at(look));
        QCOMPARE(decided.first().part, part);
        // Only one part was sent, so its decision also completes the row.
        QVERIFY(decided.first().rowDone);
        QVERIFY(!confirmation.isWaiting(kSerial));
        break;
    }
}

// Rules and super nodes sent to one matrix, and settings to another: the row
// keeps its waiting mark until the last of its parts is decided.
void TestMtxConfirmation::rowWaitsWhileAnyPartWaits()
{
    const QString other = QStringLiteral("SIM0002");
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1000000, Qt::UTC);
    MtxConfirmation confirmation;
    // The rules and super nodes go out with empty settings, because those two parts are judged by
    // the agrees flag and not by the settings.
    confirmation.sent(kSerial, Part::StaticRules, MATRIX_BASE_CFG(), start.addSecs(10));
    confirmation.sent(kSerial, Part::SuperNodes, MATRIX_BASE_CFG(), start.addSecs(12));
    confirmation.sent(other, Part::BaseSettings, settings(), start.addSecs(10));

    // Captured by reference below, so changing it later changes what the lookup answers.
    bool rulesBack = true;
    const auto lookup = [&](const QString &serial, Part part) {
        if (serial == kSerial && part == Part::StaticRules && rulesBack)
            return reported(true);
        return MtxConfirmation::Seen();
    };
    // At 1 second only the rules have been reported. The row is not done, as the super nodes of
    // the same matrix are open until 12 seconds.
    QList<MtxConfirmation::Outcome> decided = confirmation.check(start.addSecs(1), lookup);
    QCOMPARE(decided.size(), 1);
    QCOMPARE(decided.first().part, Part::StaticRules);
    QCOMPARE(decided.first().verdict, Verdict::Confirmed);
    QVERIFY(!decided.first().rowDone);
    QVERIFY(confirmation.isWaiting(kSerial));

    // The settings of the other matrix fail at their deadline; the super
    // nodes still wait.
    rulesBack = false;
    // The lookup no longer confirms the rules, and their deadline is now too. A single outcome
    // shows that a decided part is dropped and not judged again.
    decided = confirmation.check(start.addSecs(10), lookup);
    QCOMPARE(decided.size(), 1);
    QCOMPARE(decided.first().serial, other);
    QCOMPARE(decided.first().verdict, Verdict::Failed);
    QVERIFY(decided.first().rowDone);
    QVERIFY(confirmation.isWaiting(kSerial));

    // The last open part expires. This completes the row and leaves nothing waiting for either
    // matrix.
    decided = confirmation.check(start.addSecs(12), lookup);
    QCOMPARE(decided.size(), 1);
    QCOMPARE(decided.first().part, Part::SuperNodes);
    QCOMPARE(decided.first().verdict, Verdict::Failed);
    QVERIFY(decided.first().rowDone);
    QVERIFY(confirmation.isEmpty());
}

QTEST_GUILESS_MAIN(TestMtxConfirmation)
#include "tst_mtxconfirmation.moc"
