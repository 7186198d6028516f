/*
 * Checks the byte strings that QKeyNameDownload builds, calling its static functions directly, so
 * no page, store or socket is needed. The header text is the super node's id in hexadecimal and a
 * line feed; a key text adds a line with the key index, an equals sign and the name in GB2312. The
 * last test covers names too long for the buffer, which must be cut between characters and still
 * end in the line feed.
 */
#include "qkeynamedownload.h"

#include <QTest>
#include <QTextCodec>

// The texts of the key-name download, built without the network.
class TestKeyNameMessages : public QObject
{
    Q_OBJECT

private slots:
    void headerText_data();
    void headerText();
    void keyText_data();
    void keyText();
    void overlongNameIsCutAtCharacter_data();
    void overlongNameIsCutAtCharacter();
};

void TestKeyNameMessages::headerText_data()
{
    QTest::addColumn<uint>("superId");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("number 6") << 0xFFFFFE06u << QByteArray("ID:FFFFFE06\n");
    QTest::newRow("number 32") << 0xFFFFFE20u << QByteArray("ID:FFFFFE20\n");
    // The id is written in upper-case hexadecimal with as many digits as it needs, so 0x1A gives
    // two and not eight.
    QTest::newRow("no padding") << 0x1Au << QByteArray("ID:1A\n");
}

void TestKeyNameMessages::headerText()
{
    QFETCH(uint, superId);
    QFETCH(QByteArray, text);
    // The function takes an int, so 0xFFFFFE06 arrives as a negative number and must still be
    // printed as unsigned.
    QCOMPARE(QKeyNameDownload::headerText(int(superId)), text);
}

void TestKeyNameMessages::keyText_data()
{
    QTest::addColumn<uint>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("index 0 named A") << 0u << QStringLiteral("A") << QByteArray("ID:FFFFFE06\n0=A\n");
    // The index is written in decimal exactly as passed: 31 stays 31 and is not raised to a key
    // number of 32.
    QTest::newRow("index, not number") << 31u << QStringLiteral("Fire") << QByteArray("ID:FFFFFE06\n31=Fire\n");
    QTest::newRow("GB2312 text") << 2u << QStringLiteral("中文") << QByteArray("ID:FFFFFE06\n2=\xD6\xD0\xCE\xC4\n");
    QTest::newRow("empty name") << 1u << QString() << QByteArray("ID:FFFFFE06\n1=\n");
    QTest::newRow("outside GB2312 substituted") << 0u << QString::fromUtf8("\xF0\x9F\x98\x80")
                                                << QByteArray("ID:FFFFFE06\n0=") +
                                                       QTextCodec::codecForName("GB2312")->fromUnicode(
                                                           QString::fromUtf8("\xF0\x9F\x98\x80")) +
                                                       QByteArray("\n");
}

void TestKeyNameMessages::keyText()
{
    QFETCH(uint, key);
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QCOMPARE(QKeyNameDownload::keyText(int(0xFFFFFE06u), key, name), text);
}

void TestKeyNameMessages::overlongNameIsCutAtCharacter_data()
{
    QTest::addColumn<uint>("key");
    QTest::addColumn<QString>("name");
    // Counted in UTF-16 units, as QString::left() does, so a surrogate pair counts as two.
    QTest::addColumn<int>("keptCharacters");
    QTest::addColumn<int>("bytes");

    // "ID:FFFFFE06\n0=" is 14 bytes and the closing line feed one more, so a
    // name may take 112 bytes behind key index 0 and 111 behind index 10.
    QTest::newRow("ascii that fits exactly") << 0u << QString(112, QLatin1Char('a')) << 112 << 127;
    QTest::newRow("ascii one too long") << 0u << QString(113, QLatin1Char('a')) << 112 << 127;
    QTest::newRow("ascii far too long") << 0u << QString(300, QLatin1Char('a')) << 112 << 127;
    QTest::newRow("two-byte, even room") << 0u << QString(100, QChar(0x4E2D)) << 56 << 127;
    // The 111 bytes of room hold 55 two-byte characters and leave one byte unused: 15 + 110 + 1 =
    // 126.
    QTest::newRow("two-byte, odd room") << 10u << QString(100, QChar(0x4E2D)) << 55 << 126;
    // The single-byte letter uses up the odd byte: 15 + 1 + 110 + 1 = 127.
    QTest::newRow("mixed fills odd room") << 10u << QLatin1String("a") + QString(100, QChar(0x4E2D)) << 56 << 127;
    QTest::newRow("two-byte after odd ascii") << 0u << QString(111, QLatin1Char('a')) + QString(3, QChar(0x4E2D))
                                              << 111 << 126;
    QTest::newRow("surrogate pair kept whole")
        << 0u << QString(111, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80") << 113 << 127;
}

void TestKeyNameMessages::overlongNameIsCutAtCharacter()
{
    QFETCH(uint, key);
    QFETCH(QString, name);
    QFETCH(int, keptCharacters);
    QFETCH(int, bytes);

    const QByteArray text = QKeyNameDownload::keyText(int(0xFFFFFE06u), key, name);
    QCOMPARE(text.size(), bytes);
    // The extra byte is the closing NUL, which has to fit into the buffer as well.
    QVERIFY(text.size() + 1 <= QKeyNameDownload::BufferSize);
    QVERIFY(text.endsWith('\n'));
    QTextCodec *codec = QTextCodec::codecForName("GB2312");
    const QString expected =
        QStringLiteral("ID:FFFFFE06\n%1=").arg(key) + name.left(keptCharacters) + QLatin1Char('\n');
    // The expected text also goes through the codec, so that characters GB2312 lacks are compared
    // in their substituted form.
    QCOMPARE(codec->toUnicode(text), codec->toUnicode(codec->fromUnicode(expected)));
}

QTEST_MAIN(TestKeyNameMessages)
#include "tst_keynamemessages.moc"
