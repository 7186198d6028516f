// Which reports the registry believes, on a clock the test sets: silence
// windows, one serial from two senders, an address change we asked for, and
// the caps that keep one sender from filling the registry.

#include "halvex_registry.h"
#include "registry/qmatrixmanager.h"

#include <QtTest>

namespace {

const QString Serial = QStringLiteral("M1");
const unsigned int A = 0x7F000002u;
const unsigned int B = 0x7F000003u;
const unsigned int C = 0x7F000004u;

} // namespace

class TestRegistryTrust : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QMatrixManager> m_registry;

    Heard hear(const QString &serial, unsigned int sender, qint64 at, unsigned int stated = 0)
    {
        Witness w;
        w.sender = sender;
        w.stated = stated ? stated : sender;
        w.nowMs = at;
        return m_registry->hear(serial, w);
    }
    // serial reports from sender every interval ms in [from, to].
    void reports(const QString &serial, unsigned int sender, qint64 from, qint64 to, qint64 interval)
    {
        for (qint64 t = from; t <= to; t += interval)
            hear(serial, sender, t);
    }
    MatrixEntry *entry(const QString &serial = Serial) { return m_registry->find(serial); }
    unsigned int flags(const QString &serial = Serial) { return QMatrixManager::trustFlags(*entry(serial)); }

private slots:
    void init() { m_registry = std::make_unique<QMatrixManager>(); }
    void cleanup() { m_registry.reset(); }

    // Gone one tick after its window: 10 s, or five of its intervals when it
    // reports more slowly.
    void silenceWindow_data()
    {
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<qint64>("window");
        QTest::newRow("every 500 ms") << qint64(500) << qint64(10000);
        QTest::newRow("every 2 s") << qint64(2000) << qint64(10000);
        QTest::newRow("every 3 s") << qint64(3000) << qint64(15000);
        QTest::newRow("every 12 s") << qint64(12000) << qint64(60000);
    }

    void silenceWindow()
    {
        QFETCH(qint64, interval);
        QFETCH(qint64, window);
        const qint64 last = 40 * interval;
        reports(Serial, A, 0, last, interval);
        QCOMPARE(entry()->hearing.reportIntervalMs, int(interval));
        QCOMPARE(m_registry->expireSilent(last + window), 0);
        QVERIFY(entry());
        QCOMPARE(m_registry->expireSilent(last + window + 1), 1);
        QVERIFY(!entry());
        QCOMPARE(m_registry->matrixNum(), 0);
        // Heard again, it starts from nothing.
        QCOMPARE(hear(Serial, A, last + window + 2), Heard::Taken);
        QVERIFY(!entry()->baseInfoGetFlag && !entry()->superGetFlag && !entry()->ruleGetFlag);
        QCOMPARE(entry()->hearing.reportIntervalMs, 0);
    }

    void duplicateCopiesDoNotShortenTheInterval()
    {
        for (qint64 t = 0; t <= 20000; t += 1000) {
            hear(Serial, A, t);
            hear(Serial, A, t + 1);
        }
        QCOMPARE(entry()->hearing.reportIntervalMs, 1000);
    }

    // Entries a caller made, never heard on the network, are the caller's.
    void addedEntriesStay()
    {
        QCOMPARE(m_registry->addMatrix(Serial), 0);
        QCOMPARE(m_registry->expireSilent(1000000), 0);
        QVERIFY(entry());
    }

    void oneSenderHoldsEightSerials()
    {
        for (int i = 0; i < 20; ++i)
            hear(QStringLiteral("F%1").arg(i), A, i);
        QCOMPARE(m_registry->matrixNum(), 8);
        QCOMPARE(m_registry->ignoredCount(), 12);
        // Repeats of an ignored serial are counted once.
        hear(QStringLiteral("F19"), A, 30);
        QCOMPARE(m_registry->ignoredCount(), 12);
        // Another sender is not held back, and a freed slot is free again.
        QCOMPARE(hear(QStringLiteral("HONEST"), B, 40), Heard::Taken);
        QCOMPARE(m_registry->removeMatrix(QStringLiteral("F0")), 0);
        QCOMPARE(hear(QStringLiteral("F8"), A, 50), Heard::Taken);
        QCOMPARE(hear(QStringLiteral("F9"), A, 60), Heard::Ignored);
    }

    // A sender's serials that fall silent give their slots back: one that
    // keeps reporting holds its slot, one that expired does not.
    void silentSerialFreesItsSlot()
    {
        for (int i = 0; i < 8; ++i)
            hear(QStringLiteral("F%1").arg(i), A, 0);
        reports(QStringLiteral("F0"), A, 1000, 12000, 1000);
        QCOMPARE(hear(QStringLiteral("NEW0"), A, 12000), Heard::Ignored);
        QCOMPARE(m_registry->expireSilent(12000), 7);
        QCOMPARE(hear(QStringLiteral("NEW0"), A, 12001), Heard::Taken);
        for (int i = 1; i < 7; ++i)
            QCOMPARE(hear(QStringLiteral("NEW%1").arg(i), A, 12001), Heard::Taken);
        QCOMPARE(hear(QStringLiteral("NEW7"), A, 12001), Heard::Ignored);
        QCOMPARE(m_registry->matrixNum(), 8);
    }

    void registryHoldsAtMost4096()
    {
        for (unsigned int i = 0; i < 4100; ++i)
            hear(QStringLiteral("S%1").arg(i), 0x0A000000u + i / 8, 0);
        QCOMPARE(m_registry->matrixNum(), QMatrixManager::MaxMatrices);
        QCOMPARE(m_registry->ignoredCount(), 4);
    }

    // A full registry still admits the project's matrices, each in the place
    // of the unregistered entry heard least recently; never in the place of
    // a registered one or of one a caller made, and never past its sender's
    // eight serials.
    void registeredSerialsFindRoom()
    {
        const QSet<QString> registered
            = { QStringLiteral("REG1"), QStringLiteral("REG2"), QStringLiteral("REG3"), QStringLiteral("S1") };
        m_registry->setRegisteredCheck([&registered](const QString &serial) { return registered.contains(serial); });
        m_registry->addMatrix(QStringLiteral("MADE"));
        for (unsigned int i = 0; i < QMatrixManager::MaxMatrices - 1; ++i)
            hear(QStringLiteral("S%1").arg(i), 0x0A000000u + i / 8, 1000 + i);
        hear(QStringLiteral("S0"), 0x0A000000u, 9000);
        QCOMPARE(m_registry->matrixNum(), QMatrixManager::MaxMatrices);
        QCOMPARE(hear(QStringLiteral("NEW"), C, 9001), Heard::Ignored);

        QCOMPARE(hear(QStringLiteral("REG1"), A, 9002), Heard::Taken);
        QVERIFY(!entry(QStringLiteral("S2")));
        QVERIFY(entry(QStringLiteral("S0")) && entry(QStringLiteral("S1")) && entry(QStringLiteral("MADE")));
        QCOMPARE(hear(QStringLiteral("REG2"), A, 9003), Heard::Taken);
        QVERIFY(!entry(QStringLiteral("S3")));
        QCOMPARE(m_registry->matrixNum(), QMatrixManager::MaxMatrices);
        // S8 to S15 share one sender, which holds its eight.
        QCOMPARE(hear(QStringLiteral("REG3"), 0x0A000001u, 9004), Heard::Ignored);
        QVERIFY(entry(QStringLiteral("S4")));
    }

    void secondSenderIsAConflict()
    {
        reports(Serial, A, 0, 2000, 500);
        QCOMPARE(m_registry->sendRefusal(Serial), 0);
        QCOMPARE(hear(Serial, B, 2100), Heard::Refused);
        QCOMPARE(flags(), unsigned(MATRIX_TRUST_CONFLICT));
        QCOMPARE(entry()->hearing.otherSenderIp, B);
        QCOMPARE(m_registry->sendRefusal(Serial), -4);
        // The first sender keeps reporting, the second falls silent: after a
        // window without it the conflict ends and the first is the matrix.
        reports(Serial, A, 2500, 13000, 500);
        m_registry->expireSilent(12100);
        QCOMPARE(flags(), unsigned(MATRIX_TRUST_CONFLICT));
        m_registry->expireSilent(12101);
        QCOMPARE(flags(), 0u);
        QCOMPARE(entry()->hearing.senderIp, A);
        QCOMPARE(m_registry->sendRefusal(Serial), 0);
    }

    void lastSenderStandingIsTheMatrix()
    {
        reports(Serial, A, 0, 2000, 500);
        entry()->baseInfoGetFlag = entry()->ruleGetFlag = entry()->superGetFlag = true;
        entry()->rules.push_back(RuleEntry{1, {0xA001}, {0xB001}});
        reports(Serial, B, 1000, 14000, 500);
        m_registry->expireSilent(12001);
        QCOMPARE(flags(), 0u);
        QCOMPARE(entry()->hearing.senderIp, B);
        // What the first sender said is forgotten; the new one's next report fills it.
        QVERIFY(!entry()->baseInfoGetFlag && !entry()->ruleGetFlag && !entry()->superGetFlag);
        QVERIFY(entry()->rules.empty());
        QCOMPARE(hear(Serial, B, 14500), Heard::Taken);
        QCOMPARE(hear(Serial, A, 14600), Heard::Refused);
    }

    void movedAddressIsNoConflict()
    {
        reports(Serial, A, 0, 2000, 500);
        entry()->hearing.movedToIp = B;
        QCOMPARE(hear(Serial, B, 2500), Heard::Taken);
        QCOMPARE(flags(), 0u);
        QCOMPARE(entry()->hearing.senderIp, B);
        // Only the address we asked for: a third one is still a conflict, and
        // so is the old one.
        QCOMPARE(hear(Serial, C, 2600), Heard::Refused);
        QCOMPARE(hear(Serial, A, 2700), Heard::Refused);
        QCOMPARE(entry()->hearing.otherSenderIp, A);
    }

    // A move that never happens is not waited for for ever.
    void movedAddressIsWaitedForAMinute()
    {
        reports(Serial, A, 0, 61000, 500);
        entry()->hearing.movedToIp = B;
        entry()->hearing.movedAtMs = 1000;
        m_registry->expireSilent(61000);
        QCOMPARE(entry()->hearing.movedToIp, B);
        m_registry->expireSilent(61001);
        QCOMPARE(entry()->hearing.movedToIp, 0u);
        QCOMPARE(hear(Serial, B, 61100), Heard::Refused);
    }

    void statedAddressMustBeTheSender()
    {
        QCOMPARE(hear(Serial, A, 0, B), Heard::Taken);
        QCOMPARE(flags(), unsigned(MATRIX_TRUST_ADDRESS_MISMATCH));
        QCOMPARE(m_registry->sendRefusal(Serial), -5);
        entry()->baseInfoGetFlag = true;
        // Once the report states where it comes from, its base settings are
        // taken in again (and with them the registry's address).
        hear(Serial, A, 500, A);
        QCOMPARE(flags(), 0u);
        QCOMPARE(m_registry->sendRefusal(Serial), 0);
        QVERIFY(!entry()->baseInfoGetFlag);
    }

    void superRecordsFollowTheSender()
    {
        hear(QStringLiteral("FIRST"), A, 0);
        hear(QStringLiteral("SECOND"), A, 0);
        hear(QStringLiteral("LIAR"), B, 0, A);
        QCOMPARE(m_registry->lastFromSender(A)->serial, QStringLiteral("SECOND"));
        QCOMPARE(m_registry->lastFromSender(B)->serial, QStringLiteral("LIAR"));
        QVERIFY(!m_registry->lastFromSender(C));

        // The answer follows removals, silence and entries without a sender
        // of their own, which count by the address they stated.
        QCOMPARE(m_registry->removeMatrix(QStringLiteral("SECOND")), 0);
        QCOMPARE(m_registry->lastFromSender(A)->serial, QStringLiteral("FIRST"));
        m_registry->addMatrix(QStringLiteral("ADDED"));
        entry(QStringLiteral("ADDED"))->srcIp = A;
        QCOMPARE(m_registry->lastFromSender(A)->serial, QStringLiteral("ADDED"));
        hear(QStringLiteral("LATER"), A, 5000);
        QCOMPARE(m_registry->lastFromSender(A)->serial, QStringLiteral("LATER"));
        QCOMPARE(m_registry->expireSilent(12000), 2);
        QCOMPARE(m_registry->lastFromSender(A)->serial, QStringLiteral("LATER"));
        QCOMPARE(m_registry->expireSilent(16000), 1);
        QCOMPARE(m_registry->lastFromSender(A)->serial, QStringLiteral("ADDED"));
        QVERIFY(!m_registry->lastFromSender(B));
        m_registry->clearMatrix();
        QVERIFY(!m_registry->lastFromSender(A));
        hear(QStringLiteral("AGAIN"), A, 20000);
        QCOMPARE(m_registry->lastFromSender(A)->serial, QStringLiteral("AGAIN"));
    }
};

QTEST_GUILESS_MAIN(TestRegistryTrust)
#include "tst_registrytrust.moc"
