// The pre-flight of "下发到全网" on a registry filled directly: which matrix
// is ready, which needs attention and which is blocked, and why.

#include "mtxapplycheck.h"
#include "mtxnotation.h"
#include "mtxtestsupport.h"
#include "windowfixture.h"

#include <QTest>

#include <memory>

using namespace mtxtest;

namespace {

const QString kSerial = QStringLiteral("M1");

// A rule with n sources from 0x100 and one destination, in the notation.
QString bigRule(int n)
{
    // The members count up in hexadecimal: bigRule(3) is "1:100,101,102>20", and bigRule(163) runs
    // from 100 to 1a2.
    QStringList sources;
    for (int i = 0; i < n; ++i)
        sources << QString::number(0x100 + i, 16);
    return QStringLiteral("1:%1>20").arg(sources.join(QLatin1Char(',')));
}

} // namespace

// One table-driven test. Each row sets up the project, the registration and what was heard of the
// matrix M1, then compares the single row that the pre-flight returns for it.
class TestMtxApplyCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void verdict_data();
    void verdict();

private:
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
};

void TestMtxApplyCheck::init()
{
    QVERIFY(m_fixture.init());
}

void TestMtxApplyCheck::cleanup()
{
    m_fixture.cleanup();
}

void TestMtxApplyCheck::verdict_data()
{
    QTest::addColumn<QString>("rules"); // the project's
    QTest::addColumn<QString>("heard"); // "" never, "a" once from 127.0.0.2, "mismatch", "conflict"
    QTest::addColumn<QString>("reported"); // the matrix's rules
    QTest::addColumn<QString>("registered"); // the registered address
    QTest::addColumn<bool>("base");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("toSend");
    QTest::addColumn<QString>("reason");

    // Verdicts travel through the table as int, so the enum needs no registration with Qt's
    // meta-type system.
    const int ready = int(MtxApplyCheck::Verdict::Ready);
    const int warning = int(MtxApplyCheck::Verdict::Warning);
    const int blocked = int(MtxApplyCheck::Verdict::Blocked);
    const int rules = MtxApplyCheck::Rules;
    const int base = MtxApplyCheck::BaseSettings;
    // The last column is only a part of the expected reason, matched with contains(), so the
    // wording around it may change.
    QTest::newRow("never heard") << "1:10>20"
                                 << ""
                                 << ""
                                 << "127.0.0.2" << false << blocked << 0 << "从未收到";
    QTest::newRow("agrees") << "1:10>20"
                            << "a"
                            << "1:10>20"
                            << "127.0.0.2" << false << warning << 0 << "已与项目一致";
    QTest::newRow("rules differ") << "1:10>20"
                                  << "a"
                                  << "1:30>40"
                                  << "127.0.0.2" << false << ready << rules << "将发送静态规则";
    // A differing address alone leaves nothing to send while base settings are not ticked. The
    // next row ticks them, and the same difference becomes Ready with base settings to send.
    QTest::newRow("only the address differs") << "1:10>20"
                                              << "a"
                                              << "1:10>20"
                                              << "127.0.0.9" << false << warning << 0 << "只有地址不同";
    QTest::newRow("the address, base settings ticked") << "1:10>20"
                                                       << "a"
                                                       << "1:10>20"
                                                       << "127.0.0.9" << true << ready << base << "将发送基本设置";
    // The rules do go out here, but the address stays wrong, so the verdict is Warning although
    // there is something to send.
    QTest::newRow("rules and the address, base settings not ticked")
        << "1:10>20"
        << "a"
        << ""
        << "127.0.0.9" << false << warning << rules << "不改地址";
    QTest::newRow("stated address in doubt") << "1:10>20"
                                             << "mismatch"
                                             << ""
                                             << "127.0.0.2" << false << blocked << 0 << "地址不符";
    // The reason must name the second sender, hence the address as the expected text.
    QTest::newRow("two senders") << "1:10>20"
                                 << "conflict"
                                 << ""
                                 << "127.0.0.2" << false << blocked << 0 << "127.0.0.3";
    // 163 members over one rule make a text of more than 1459 characters.
    QTest::newRow("rules over a frame") << bigRule(163) << "a"
                                        << ""
                                        << "127.0.0.2" << false << blocked << rules << "超出一帧";
    // The length counts only if the rules have to be sent: the same long rule already on the
    // matrix does not block.
    QTest::newRow("over a frame but agreeing on rules")
        << bigRule(163) << "a" << bigRule(163) << "127.0.0.2" << false << warning << 0 << "已与项目一致";
}

void TestMtxApplyCheck::verdict()
{
    QFETCH(QString, rules);
    QFETCH(QString, heard);
    QFETCH(QString, reported);
    QFETCH(QString, registered);
    QFETCH(bool, base);
    QFETCH(int, verdict);
    QFETCH(int, toSend);
    QFETCH(QString, reason);
    // The project and the registration are in place before anything is reported. An empty heard
    // value then skips the whole report and leaves the matrix silent.
    storeRules(rules);
    registerMatrix(1, kSerial, registered.toLatin1().constData(), QStringLiteral("机房"));
    if (heard == QLatin1String("a")) {
        reportFrom(kSerial, "127.0.0.2", "127.0.0.2");
    } else if (heard == QLatin1String("mismatch")) {
        // The two addresses given for one report differ, which is the doubt this case needs. The
        // conflict below instead takes two reports, each consistent in itself but from different
        // addresses.
        reportFrom(kSerial, "127.0.0.2", "127.0.0.7");
    } else if (heard == QLatin1String("conflict")) {
        reportFrom(kSerial, "127.0.0.2", "127.0.0.2");
        reportFrom(kSerial, "127.0.0.3", "127.0.0.3");
    }
    if (!heard.isEmpty()) {
        // Only a matrix that was heard gets rules and the two flags. An empty notation here means
        // a matrix that reported having no rules, which is not the same as silence.
        reportRules(kSerial, reported);
        MatrixManagersetRuleGetFlag(kSerial);
        MatrixManagersetSuperGetFlag(kSerial);
    }

    MtxApplyCheck::Options options;
    options.baseSettings = base;
    const QList<MtxApplyCheck::Row> rows = MtxApplyCheck::check(options);
    // One matrix is registered, so there is exactly one row, whether or not it was heard.
    QCOMPARE(rows.size(), 1);
    const MtxApplyCheck::Row &row = rows.first();
    QCOMPARE(row.serial, kSerial);
    QCOMPARE(row.name, QStringLiteral("机房"));
    QVERIFY2(row.reason.contains(reason), qPrintable(row.reason));
    QCOMPARE(int(row.verdict), verdict);
    // A blocked row may give 0 whatever the table says, since nothing will be sent. Any other
    // value has to match: "rules over a frame" accepts 0 or Rules.
    if (verdict != int(MtxApplyCheck::Verdict::Blocked) || row.toSend != 0)
        QCOMPARE(row.toSend, toSend);
    // The row for one serial says the same.
    QCOMPARE(MtxApplyCheck::checkOne(kSerial, options).reason, row.reason);
}

QTEST_MAIN(TestMtxApplyCheck)
#include "tst_mtxapplycheck.moc"
