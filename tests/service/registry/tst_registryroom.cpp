// A flood of reports from more forged addresses than the registry has room
// for, each with a made-up serial, against the library's own registry and
// store: the matrices registered in the open project are still admitted
// while it lasts, also one registered after the registry filled up.

#include "halvex_registry.h"
#include "halvex_store.h"
#include "registry/intake.h"
#include "registry/qmatrixmanager.h"
#include "temporaryproject.h"

#include <QtTest>

using namespace halvex;

namespace {

const unsigned int ForgedBase = 0x0A000001u; // 10.0.0.1 and up, one serial each
const unsigned int Honest = 0x7F000201u; // 127.0.2.1

QByteArray report(const QString &serial, unsigned int address)
{
    return "DevType:2\nSerial:" + serial.toLatin1() + "\nIPAddress:" + QHostAddress(address).toString().toLatin1()
        + "\nMtxChannelList:0,\n";
}

void hear(const QString &serial, unsigned int sender)
{
    const QByteArray payload = report(serial, sender);
    registry::intake()->textReport(sender, 0, payload.constData(), payload.size());
}

} // namespace

class TestRegistryRoom : public QObject
{
    Q_OBJECT

private:
    testsupport::TemporaryProject m_project;

private slots:
    void initTestCase()
    {
        QVERIFY(m_project.startProject());
        QCOMPARE(MatrixManagerInitial(), 0);
    }

    void registeredMatricesAreAdmittedDuringAFlood()
    {
        QCOMPARE(MatrixDbMatrixAdd(1, QStringLiteral("honest"), QStringLiteral("HONEST"), Honest), 0);
        for (int i = 0; i < QMatrixManager::MaxMatrices + 100; ++i)
            hear(QStringLiteral("FORGED%1").arg(i), ForgedBase + unsigned(i));
        QCOMPARE(MatrixManagergetMatrixNum(), QMatrixManager::MaxMatrices);

        hear(QStringLiteral("HONEST"), Honest);
        QVERIFY(MatrixManagergetBaseInfoGetFlag(QStringLiteral("HONEST")));
        QCOMPARE(MatrixManagergetMatrixNum(), QMatrixManager::MaxMatrices);
        // The forged entry heard least recently made the room.
        QVERIFY(!MatrixManagergetBaseInfoGetFlag(QStringLiteral("FORGED0")));
        QVERIFY(MatrixManagergetBaseInfoGetFlag(QStringLiteral("FORGED1")));

        // Registered while the flood lasts, and admitted at its next report.
        hear(QStringLiteral("LATE"), Honest + 1);
        QVERIFY(!MatrixManagergetBaseInfoGetFlag(QStringLiteral("LATE")));
        QCOMPARE(MatrixDbMatrixAdd(2, QStringLiteral("late"), QStringLiteral("LATE"), Honest + 1), 0);
        hear(QStringLiteral("LATE"), Honest + 1);
        QVERIFY(MatrixManagergetBaseInfoGetFlag(QStringLiteral("LATE")));
        QVERIFY(!MatrixManagergetBaseInfoGetFlag(QStringLiteral("FORGED1")));

        // Made-up serials stay out.
        hear(QStringLiteral("FORGED-AGAIN"), ForgedBase + 0x10000u);
        QVERIFY(!MatrixManagergetBaseInfoGetFlag(QStringLiteral("FORGED-AGAIN")));
        QCOMPARE(MatrixManagergetMatrixNum(), QMatrixManager::MaxMatrices);
    }
};

QTEST_GUILESS_MAIN(TestRegistryRoom)
#include "tst_registryroom.moc"
