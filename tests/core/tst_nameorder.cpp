// The order lists sort names and identifiers in: pinyin for Chinese names,
// numbers inside names by value, case ignored, identifiers by number.

#include "nameorder.h"

#include <QtTest>

#include <algorithm>

// Lets the language travel through a data column.
Q_DECLARE_METATYPE(language::Language)

class TestNameOrder : public QObject
{
    Q_OBJECT

private slots:
    void sorts_data();
    void sorts();
};

void TestNameOrder::sorts_data()
{
    using language::Language;
    QTest::addColumn<Language>("language");
    // Values in the expected order, each strictly before the next.
    QTest::addColumn<QVariantList>("sorted");
    const auto texts = [](std::initializer_list<const char *> list) {
        QVariantList values;
        for (const char *text : list)
            values << QString::fromUtf8(text);
        return values;
    };
    // By code point 上海 would come first, as 上 is U+4E0A and 北 is U+5317.
    QTest::newRow("cities by pinyin") << Language::Chinese << texts({ "北京", "上海", "天津" });
    // Character by character, 节点10 would come before 节点2.
    QTest::newRow("numbers in names by value")
        << Language::Chinese << texts({ "节点2", "节点10", "节点10a", "区2节点1", "区10节点1" });
    QTest::newRow("case ignored") << Language::Chinese << texts({ "alpha", "Beta", "gamma" });
    QTest::newRow("English, numbers by value") << Language::English << texts({ "desk 9", "Desk 10", "Door" });
    // 0x1A3F2 is 107506, which as text would sort before 2. The last value does not fit a signed
    // 32-bit number.
    QTest::newRow("identifiers by number")
        << Language::Chinese << QVariantList { qint64(2), qint64(10), qint64(0x1A3F2), qint64(4294967040) };
    QTest::newRow("empty, numbers, then texts")
        << Language::Chinese << QVariantList { QVariant(), qint64(7), QStringLiteral("7a") };
}

void TestNameOrder::sorts()
{
    QFETCH(language::Language, language);
    QFETCH(QVariantList, sorted);
    // Neighbours are compared both ways, so an order that calls them equal, or each less than the
    // other, fails.
    for (int i = 0; i + 1 < sorted.size(); ++i) {
        QVERIFY2(nameorder::lessThan(sorted.at(i), sorted.at(i + 1), language),
                 qPrintable(sorted.at(i).toString() + QStringLiteral(" before ") + sorted.at(i + 1).toString()));
        QVERIFY(!nameorder::lessThan(sorted.at(i + 1), sorted.at(i), language));
    }
    // Prepending reverses the list, so the sort starts with every pair in the wrong order.
    QVariantList shuffled;
    for (const QVariant &value : sorted)
        shuffled.prepend(value);
    std::stable_sort(shuffled.begin(), shuffled.end(),
                     [language](const QVariant &a, const QVariant &b) { return nameorder::lessThan(a, b, language); });
    QCOMPARE(shuffled, sorted);
}

QTEST_GUILESS_MAIN(TestNameOrder)
#include "tst_nameorder.moc"
