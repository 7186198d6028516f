// A member's kind as the pages word it. The kind arrives as the store keeps
// it, so any number may come in; one that names no kind must read as unknown.

#include "membertexts.h"

#include <QTest>

class TestMemberTexts : public QObject
{
    Q_OBJECT

private slots:
    void storedNumber_data();
    void storedNumber();
};

void TestMemberTexts::storedNumber_data()
{
    QTest::addColumn<uint>("stored");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("kindText");
    QTest::addColumn<QString>("idText"); // of the identifier 0xFFFFFE0A

    QTest::newRow("common node") << 1u << true << QStringLiteral("普通节点") << QStringLiteral("FFFFFE0A");
    QTest::newRow("super node") << 2u << true << QStringLiteral("超级节点") << QStringLiteral("10");
    QTest::newRow("set") << 3u << true << QStringLiteral("集合") << QStringLiteral("4294966794");
    QTest::newRow("zero") << 0u << false << QStringLiteral("不明节点") << QStringLiteral("4294966794");
    QTest::newRow("past the kinds") << 4u << false << QStringLiteral("不明节点") << QStringLiteral("4294966794");
    QTest::newRow("all bits") << 0xFFFFFFFFu << false << QStringLiteral("不明节点") << QStringLiteral("4294966794");
}

void TestMemberTexts::storedNumber()
{
    QFETCH(uint, stored);
    QFETCH(bool, known);

    const std::optional<MemberKind> kind = memberKindOf(stored);
    QCOMPARE(kind.has_value(), known);
    if (kind)
        QCOMPARE(memberKindValue(*kind), stored);
    QTEST(MemberTexts::kindText(stored), "kindText");
    QTEST(MemberTexts::memberIdText(stored, 0xFFFFFE0Au), "idText");
    if (!known)
        QVERIFY(MemberTexts::memberName(stored, 1).isEmpty());
}

QTEST_GUILESS_MAIN(TestMemberTexts)
#include "tst_membertexts.moc"
