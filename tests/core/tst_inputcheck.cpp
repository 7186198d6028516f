/*
 * Feeds tables of texts to the checks in inputcheck and compares their verdicts with the expected
 * ones. Each _data() method fills columns that the test method of the same name fetches by name,
 * once per row, so a column's name and type must match on both sides. The two parsers are also
 * judged by what they write through their output pointer, the name check by whether the problem
 * text it returns is empty.
 */
#include "inputrules.h"

#include <QtTest>

#include <arpa/inet.h>

// The checks every typed field goes through.
class TestInputCheck : public QObject
{
    Q_OBJECT

private slots:
    void dottedQuad_data();
    void dottedQuad();
    void decimal_data();
    void decimal();
    void names_data();
    void names();
};

void TestInputCheck::dottedQuad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "192.168.1.10" << true;
    QTest::newRow("zeros") << "0.0.0.0" << true;
    QTest::newRow("all ones") << "255.255.255.255" << true;
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("octet 256") << "10.0.0.256" << false;
    QTest::newRow("letter O") << "255.255.0.O" << false;
    QTest::newRow("inner blank") << "10.0. 0.1" << false;
    QTest::newRow("leading zero") << "10.0.0.01" << false;
    QTest::newRow("four digits") << "10.0.0.0001" << false;
    QTest::newRow("short form inet_addr takes") << "10.1" << false;
    QTest::newRow("one number inet_addr takes") << "167772161" << false;
    QTest::newRow("negative") << "10.0.0.-1" << false;
    QTest::newRow("trailing dot") << "10.0.0.1." << false;
    // The three bytes are the UTF-8 form of U+FF11. Unicode counts it as a digit, so a check built
    // on QChar::isDigit() would accept it.
    QTest::newRow("full-width digit") << QString::fromUtf8("10.0.0.\xef\xbc\x91") << false;
}

void TestInputCheck::dottedQuad()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // No valid row yields this value, so it shows whether a refused text left the caller's address
    // untouched.
    unsigned int address = 0x12345678u;
    QCOMPARE(inputcheck::parseDottedQuad(text, &address), valid);
    if (valid)
        QCOMPARE(address, static_cast<unsigned int>(inet_addr(text.toLatin1().constData())));
    else
        QCOMPARE(address, 0x12345678u);
}

void TestInputCheck::decimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    QTest::addColumn<bool>("valid");
    QTest::newRow("inside") << "26" << qint64(1) << qint64(2999) << true;
    // Both ends belong to the range: 1 and 2999 pass, 0 and 3000 do not.
    QTest::newRow("low end") << "1" << qint64(1) << qint64(2999) << true;
    QTest::newRow("high end") << "2999" << qint64(1) << qint64(2999) << true;
    QTest::newRow("above") << "3000" << qint64(1) << qint64(2999) << false;
    QTest::newRow("below") << "0" << qint64(1) << qint64(2999) << false;
    QTest::newRow("negative allowed") << "-5" << qint64(-10) << qint64(10) << true;
    QTest::newRow("hexadecimal") << "0x10" << qint64(1) << qint64(2999) << false;
    QTest::newRow("word") << "forty" << qint64(0) << qint64(100) << false;
    QTest::newRow("blank") << " 4" << qint64(0) << qint64(100) << false;
    QTest::newRow("plus") << "+4" << qint64(0) << qint64(100) << false;
    QTest::newRow("empty") << "" << qint64(0) << qint64(100) << false;
    QTest::newRow("huge") << "99999999999999999999" << qint64(0) << qint64(100) << false;
    // Past 64 bits a conversion yields 0, which the range would let through.
    QTest::newRow("19 digits past 64 bits") << "9999999999999999999" << qint64(0) << qint64(100) << false;
    // The same on the negative side, where the limit is -9223372036854775808. It has 19 digits as
    // well, so counting digits cannot tell the two apart.
    QTest::newRow("19 digits past 64 bits, negative") << "-9999999999999999999" << qint64(-100) << qint64(100) << false;
}

void TestInputCheck::decimal()
{
    QFETCH(QString, text);
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    QFETCH(bool, valid);
    // What a refusal leaves in here is not checked, unlike the address above.
    qint64 value = -1;
    QCOMPARE(inputcheck::parseDecimal(text, low, high, &value), valid);
    if (valid)
        QCOMPARE(value, text.toLongLong());
}

void TestInputCheck::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    // The verdict under NameRule::KeyName. The equals sign is the one row where it differs from
    // the default rule.
    QTest::addColumn<bool>("key");
    QTest::newRow("chinese") << QString::fromUtf8("调度台6") << true << true;
    QTest::newRow("blanks only") << "  " << false << false;
    QTest::newRow("blanks inside") << " a b " << true << true;
    // Both characters lie outside the basic plane and take two UTF-16 units each, so surrogates
    // must be judged in pairs.
    QTest::newRow("pair of surrogates") << QString::fromUtf8("𠀀😀") << true << true;
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + QStringLiteral("a") << false << false;
    QTest::newRow("lone low surrogate") << QStringLiteral("a") + QString(QChar(0xDC00)) << false << false;
    QTest::newRow("right-to-left override")
        << QStringLiteral("abc") + QString(QChar(0x202E)) + QStringLiteral("txt") << false << false;
    QTest::newRow("right-to-left isolate") << QString(QChar(0x2067)) + QStringLiteral("x") << false << false;
    QTest::newRow("ESC") << QStringLiteral("a\x1b[31m") << false << false;
    // 32767 is also the default maximum length of a QLineEdit.
    QTest::newRow("longest a field takes") << QString(32767, QLatin1Char('x')) << true << true;
    QTest::newRow("one longer") << QString(32768, QLatin1Char('x')) << false << false;
    QTest::newRow("equals") << "a=b" << true << false;
    QTest::newRow("line feed") << "Hall\n5=Injected" << false << false;
    QTest::newRow("carriage return") << "Hall\r" << false << false;
    QTest::newRow("tab") << "a\tb" << false << false;
    // A string of length one holding U+0000, not an empty string.
    QTest::newRow("NUL") << QString(QChar(0)) << false << false;
    QTest::newRow("line separator") << QString(QChar(0x2028)) << false << false;
}

void TestInputCheck::names()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QFETCH(bool, key);
    QCOMPARE(inputcheck::nameProblem(name).isEmpty(), plain);
    QCOMPARE(inputcheck::nameProblem(name, inputcheck::NameRule::KeyName).isEmpty(), key);
}

QTEST_GUILESS_MAIN(TestInputCheck)
#include "tst_inputcheck.moc"
